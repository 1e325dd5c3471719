// The program that waits in the background (shipclock --background): it
// shows nothing and holds no pictures; when the desktop has been idle for
// the set time it starts the clock, the same program as a process of its
// own, and once that ends, dismissed, crashed or killed, it waits for the
// next idle period. With the bells all day it strikes them itself, shown
// clock or not, and the clock it starts keeps silent.
//
// It is a program file of its own beside the clock's, shipclock-background,
// which loads nothing of Qt's windows and pictures: `shipclock --background`
// hands over to it, or, where it is missing, waits itself.
#pragma once

#include "programs/linux/command_line.h"

namespace programs::background {

// The name of the waiting program's file, beside the clock's.
inline constexpr const char* kBackgroundProgram = "shipclock-background";

// The variable in which the waiting program tells the clock it starts how
// many seconds the desktop had been idle by then: the clock counts its
// time on screen on from there, to lock the session on the user's return
// where the desktop would have.
inline constexpr const char* kIdleSecondsVariable = "SHIPCLOCK_IDLE_SECONDS";

// Reads the settings file under the command line's choices and waits until
// the session ends or SIGTERM comes; returns the exit status.
int runBackground(int argc, char** argv, const programs::desktop::CommandLine& commandLine);

}  // namespace programs::background
