// What the user's session starts at logon: the value "shipclock" of
// HKCU\Software\Microsoft\Windows\CurrentVersion\Run, the quoted path of
// the ringer's program with "/bells". Written again whatever it held, so
// that an entry left by an earlier install, wherever it pointed, is
// replaced and never doubled.
#pragma once

#include <string>

namespace programs::windows {

// The program the session starts for the bells all day: this one, or,
// from the screen saver, shipclock.exe beside it. Never the .scr file: the
// system would start that through its file type, which drops the arguments
// and shows the screen saver instead. Empty, with the reason, when there is
// none.
std::wstring ringerProgram(std::string& error);

// The command line the session runs: the program quoted, then /bells.
std::wstring ringerCommand(const std::wstring& program);

// False, with the reason, when the value cannot be written or removed.
bool setStartWithSession(std::string& error);
bool removeStartWithSession(std::string& error);

}  // namespace programs::windows
