// The program that waits in the background (shipclock --background): it
// shows nothing and holds no pictures; when the desktop has been idle for
// the set time it starts the clock, the same program as a process of its
// own, and once that ends, dismissed, crashed or killed, it waits for the
// next idle period. With the bells all day it strikes them itself, shown
// clock or not, and the clock it starts keeps silent.
#pragma once

#include "settings/background_settings.h"
#include "settings/bell_settings.h"

// Runs until the session ends or SIGTERM comes; returns the exit status.
// Needs the core application object.
int runBackground(const background::BackgroundSettings& settings, const bells::BellSettings& bells);
