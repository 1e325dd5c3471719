/*
 * Builds the form factories handed to the shell and the book of own dates that the clocks share.
 * The book holds a function that reads the dates file when called; each call of a factory makes
 * one new form from what the factory keeps.
 */
#include "programs/forms.h"

#include <utility>

#include "calendar/own_dates_book.h"
#include "form/dark_form.h"
#include "form/form1.h"
#include "runtime/user_files.h"

namespace programs {

std::shared_ptr<calendar::OwnDatesBook> ownDatesBook(rt::UserFiles& files, std::function<void(const std::string&)> warn)
{
    // Keeps `files` by reference, so it must outlive the book; `warn` is kept by value for every
    // reading.
    return std::make_shared<calendar::OwnDatesBook>([&files, warn = std::move(warn)] {
        return calendar::ReadOwnDates(
            files.ownDatesPath(),
            [&files](const std::string& path, const auto& take) { return files.readInPieces(path, take); }, warn);
    });
}

shell::Shell::Forms clockForms(const settings::Settings& settings, std::shared_ptr<calendar::OwnDatesBook> ownDates,
                               std::function<void()> ringing)
{
    // Keeps copies of the settings, so `settings` may go after the call. Each form gets the same
    // book.
    auto makeClock = [bells = settings.bells, display = settings.display,
                      ownDates = std::move(ownDates)](rt::Services services) -> std::unique_ptr<rt::Form> {
        auto form = std::make_unique<Form1>(std::move(services));
        form->Bells = bells;
        form->Display = display;
        form->OwnDates = ownDates;
        return form;
    };
    auto makeDark = [](rt::Services services) -> std::unique_ptr<rt::Form> {
        return std::make_unique<DarkForm>(std::move(services));
    };
    return {std::move(makeClock), std::move(makeDark), settings.display.monitors, std::move(ringing)};
}

}  // namespace programs
