// The bells all day as the other copies of the program see them: the
// ringer ("shipclock.exe /bells") runs once per user session, known by a
// mutex in the session's own namespace, and waits in a hidden window of a
// class of its own, which the settings dialog and the setup find to end it
// (WM_CLOSE) or to have it read the settings again. The setup's script
// names the same window class.
#pragma once

#include <string>

#include "runtime/win32/win32.h"

namespace programs::windows {

// Held by the ringer while it runs.
inline constexpr const wchar_t* kRingerMutex = L"Local\\shipclock-bells";
inline constexpr const wchar_t* kRingerWindowClass = L"shipclock bells";

// Whether a ringer runs in this session.
bool ringerRuns();

// The message that has a ringer read its settings again.
UINT settingsChangedMessage();

// Turns the bells all day on: the ringer starts with the session from now
// on, and now, unless it runs already, when it reads its settings again.
// False, with the reason, when the session cannot be told to start it.
bool startBellsAllDay(std::string& error);

// Turns them off: nothing starts the ringer with the session, and the one
// that runs ends. False, with the reason, when the session's entry stays.
bool stopBellsAllDay(std::string& error);

// Has a running ringer read its settings again; nothing when none runs.
void tellRingerSettingsChanged();

}  // namespace programs::windows
