// A value of the registry as the settings keep it, in bytes as
// RegQueryValueExW gives them and RegSetValueExW takes them: a string
// (REG_SZ) is UTF-16, little-endian, a number (REG_DWORD) four bytes,
// little-endian. Apart from Win32, so that any bytes a value may hold are
// tried on every platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace programs::windows {

// The registry's types of a value that the settings read (winnt.h's
// numbers, which the registry keeps).
inline constexpr uint32_t kRegistryString = 1;  // REG_SZ
inline constexpr uint32_t kRegistryNumber = 4;  // REG_DWORD

// The settings' text of a value: a string as UTF-8, without the NULs that
// end it and an odd last byte (half a character, which some writers count
// in); a surrogate without its pair is U+FFFD, as Windows converts it. A
// number of four bytes in decimal. Nothing for any other type or length:
// the setting is then taken as not set.
std::optional<std::string> registryValueText(uint32_t type, std::string_view bytes);

// A setting's text as the settings write it, a string: UTF-16 with its
// ending NUL (each byte that is not UTF-8 as U+FFFD).
std::string registryStringBytes(std::string_view text);

}  // namespace programs::windows
