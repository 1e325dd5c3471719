// Running a form on Qt: the application's fonts, and the event loop from
// the form's load to its end.
#pragma once

class QApplication;

namespace rt {

class Form;

// Loads and shows the form, then runs the event loop until the form ends.
int runForm(QApplication& app, Form& form);

// Maps the classic Windows font names onto faces Debian ships with the same
// metrics or the nearest look.
void installFontSubstitutes();

}  // namespace rt
