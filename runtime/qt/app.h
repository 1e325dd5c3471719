// Running a form on Qt: the application's fonts, and the event loop from
// the form's load to its end.
#pragma once

#include <functional>

class QApplication;

namespace rt {
class Form;
}

namespace rt::qt {

// Loads and shows the form, then runs the event loop until the form ends.
int runForm(QApplication& app, Form& form);
// The same for forms that showForms loads and shows; it returns false when
// start-up already ended the program.
int runForms(QApplication& app, const std::function<bool()>& showForms);

// Maps the classic Windows font names onto faces Debian ships with the same
// metrics or the nearest look.
void installFontSubstitutes();

}  // namespace rt::qt
