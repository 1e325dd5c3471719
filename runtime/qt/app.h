// Running a program on Qt: the application object, made once the display
// is chosen, its fonts, and the end of the process.
#pragma once

#include <memory>
#include <string>

#include "runtime/qt/display.h"

class QApplication;

namespace rt::qt {

class WaylandDisplay;

// Chooses the display (display.h) and makes the application object over
// the program's arguments, which must outlive it (a --platform of the
// program's own is taken out of them first: Qt would take it for its
// own). Nullptr, with what is
// missing in `error`, when no display can be used; `needsX`: only an X
// display will do. Where the clock's own Wayland windows are chosen,
// `wayland` is the connection for them, and the application object runs
// on Qt's offscreen platform, which paints and runs the event loop and
// opens no display of its own.
std::unique_ptr<QApplication> startUp(int& argc, char** argv, bool needsX, DisplayChoice choice,
                                      std::unique_ptr<WaylandDisplay>& wayland, std::string& error);

// Ends the process at once: the sound player's thread, stuck on a stalled
// sound server, would otherwise hold the end up.
[[noreturn]] void endProcess(int status);

// Maps the classic Windows font names onto faces Debian ships with the same
// metrics or the nearest look.
void installFontSubstitutes();

}  // namespace rt::qt
