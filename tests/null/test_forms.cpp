// The forms every program sets up alike (programs/forms.h), on the tests'
// platform: the user's own dates come from the platform's files, read when
// the clock first shows a day and again on each new day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/own_dates_book.h"
#include "programs/forms.h"
#include "runtime/null/platform.h"

TEST(ProgramForms, TheOwnDatesComeFromThePlatformsFilesOnEachNewDay)
{
    rt::null::NullPlatform platform;
    rt::null::NullUserFiles& files = platform.userFiles();
    std::vector<std::string> warnings;
    const auto book = programs::ownDatesBook(files, [&](const std::string& line) { warnings.push_back(line); });

    EXPECT_TRUE(book->textsOn(rt::Date(2026, 7, 25)).empty()) << "no file, no dates";
    EXPECT_TRUE(warnings.empty()) << "a missing file is no fault";

    files.put(files.ownDatesPath(), "25.07 Crew reunion\n26.07 Regatta\n31.02 Never\n");
    EXPECT_TRUE(book->textsOn(rt::Date(2026, 7, 25)).empty()) << "read once a day";
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(book->textsOn(rt::Date(2026, 7, 26)), std::vector<std::string>{"Regatta"});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind(files.ownDatesPath() + ":3: ", 0), 0u) << warnings[0];
}
