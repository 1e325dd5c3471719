// The bells' former player, kept here only to be measured beside the one
// the clock uses: Qt Multimedia's QSoundEffect on a thread of its own.
#pragma once

#include <QString>

#include <memory>

#include "runtime/services.h"

std::unique_ptr<rt::SoundPlayer> makeQtSoundPlayer();
