// Running the clock as a Windows program: its arguments, the process's
// start-up, the event loop, messages to the user and the end.
#pragma once

#include <string>
#include <vector>

namespace rt::win32 {

// The arguments after the program's name, in UTF-8.
std::vector<std::string> arguments();

// Readies the process's main thread (COM, for the imaging component).
void startUp();

// Delivers the window messages until the program ends, and ends it.
[[noreturn]] void runEventLoop();

// Ends the process at once: a sound still playing would otherwise keep it
// alive after the last window has gone.
[[noreturn]] void endProcess(int status);

// A message box owned by nothing; `error` gives it the error icon.
void showMessage(const std::string& text, bool error);

// The logical dots per inch of the primary monitor.
int primaryDpi();

}  // namespace rt::win32
