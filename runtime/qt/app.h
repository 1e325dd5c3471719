// Running a program on Qt: the application object, made once the display
// is chosen, its fonts, and the end of the process.
#pragma once

#include <memory>
#include <string>

class QApplication;

namespace rt::qt {

// Chooses the display (display.h) and makes the application object over
// the program's arguments, which must outlive it. Nullptr, with what is
// missing in `error`, when no display can be used; `needsX`: only an X
// display will do.
std::unique_ptr<QApplication> startUp(int& argc, char** argv, bool needsX, std::string& error);

// Ends the process at once: the sound player's thread, stuck on a stalled
// sound server, would otherwise hold the end up.
[[noreturn]] void endProcess(int status);

// Maps the classic Windows font names onto faces Debian ships with the same
// metrics or the nearest look.
void installFontSubstitutes();

}  // namespace rt::qt
