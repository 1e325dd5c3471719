// Program-level services of the runtime: running a form to its end, ending
// cleanly on SIGTERM, and reading what the command line asks for.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QApplication;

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

// Starts catching SIGTERM; call it first thing, so that a signal that comes
// during start-up is kept for the event loop.
void catchTermination();

// Calls `ended` from the event loop once SIGTERM has arrived. The signal
// handler itself only writes to a socket, which is all it may safely do.
void endOnTermination(std::function<void()> ended);

// The screen-saver host's window the command line names, if any. Without
// one the program is the plain full-screen clock.
struct HostRequest {
    bool root = false;                  // --root
    std::optional<QString> windowId;    // --window-id ID
    bool hosted() const { return root || windowId.has_value(); }
};

// A window id: hexadecimal with a leading 0x, or decimal. Nullopt when the
// text is neither, or is 0.
std::optional<uint32_t> parseWindowId(const QString& text);

}  // namespace rt
