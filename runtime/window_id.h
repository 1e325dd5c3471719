// A host's window as the command line (--window-id) or the screen-saver
// host (XSCREENSAVER_WINDOW) names it: an X window id, in hexadecimal after
// "0x" or in decimal, blanks around it allowed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rt {

// Nullopt when the text is neither form, or is 0, or is beyond 32 bits.
std::optional<uint32_t> parseWindowId(std::string_view text);

}  // namespace rt
