// The screen-saver host's window the command line names, if any, and how
// its id is written.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace rt {

// Without a host's window the program is the plain full-screen clock.
struct HostRequest {
    bool root = false;                  // --root
    std::optional<QString> windowId;    // --window-id ID
    bool hosted() const { return root || windowId.has_value(); }
};

// A window id: hexadecimal with a leading 0x, or decimal. Nullopt when the
// text is neither, or is 0.
std::optional<uint32_t> parseWindowId(const QString& text);

}  // namespace rt
