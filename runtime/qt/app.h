// Running a form on Qt: the application's fonts, and the event loop from
// the form's load to its end; and the event loop of a program that shows
// no window.
#pragma once

#include <functional>
#include <memory>

class QApplication;
class QCoreApplication;

namespace rt {

class Form;

// Loads and shows the form, then runs the event loop until the form ends.
int runForm(QApplication& app, Form& form);
// The same for forms that showForms loads and shows; it returns false when
// start-up already ended the program.
int runForms(QApplication& app, const std::function<bool()>& showForms);

// Maps the classic Windows font names onto faces Debian ships with the same
// metrics or the nearest look.
void installFontSubstitutes();

// The application object of a program without windows, for as long as it
// lives, and its event loop.
class WindowlessApp {
public:
    WindowlessApp(int argc, char** argv);
    ~WindowlessApp();
    // Runs the event loop until exit().
    static int exec();
    static void exit(int status);

private:
    int argc_;  // the application object keeps a reference to it
    std::unique_ptr<QCoreApplication> core_;
};

}  // namespace rt
