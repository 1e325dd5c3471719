// The clock's forms as every program sets them up: the clock with the
// user's settings and own dates, and the black form over a monitor that
// shows no clock. One book of the user's dates serves every monitor's form.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "settings/schema.h"
#include "shell/shell.h"

namespace calendar {
class OwnDatesBook;
}

namespace rt {
class UserFiles;
}

namespace programs {

// The user's own dates file among the platform's `files`, read when the
// clock first shows a day and again on each new day; each line that cannot
// be read is told to `warn`.
std::shared_ptr<calendar::OwnDatesBook> ownDatesBook(rt::UserFiles& files, std::function<void(const std::string&)> warn);

// The forms the shell makes, over the monitors the settings choose;
// `ringing` is told each time a clock in a host's window that rings is laid
// out.
shell::Shell::Forms clockForms(const settings::Settings& settings, std::shared_ptr<calendar::OwnDatesBook> ownDates,
                               std::function<void()> ringing = {});

}  // namespace programs
