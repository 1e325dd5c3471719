// Program-level services of the runtime: checking for a display before Qt
// would abort on a missing one, and running a form to its end.
#pragma once

class QApplication;

namespace rt {

class Form;

// Whether the platform Qt will use can be reached. For X11 this opens and
// closes a connection to the display.
bool displayAvailable();

// Loads and shows the form, then runs the event loop until the form ends.
int runForm(QApplication& app, Form& form);

// Maps the classic Windows font names onto faces Debian ships with the same
// metrics or the nearest look.
void installFontSubstitutes();

}  // namespace rt
