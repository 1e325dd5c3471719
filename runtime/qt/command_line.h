// What the command line asks for: the plain full-screen clock, or the
// clock as a module of a screen-saver host.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace rt {

// Without the host options the program is the plain full-screen clock, and
// every other argument is ignored.
struct HostRequest {
    bool root = false;                  // --root
    std::optional<QString> windowId;    // --window-id ID
    bool hosted() const { return root || windowId.has_value(); }
};

// Reads --root and --window-id ID (also --window-id=ID, and the single-dash
// spellings screen-saver hosts use). Returns an error text for a
// --window-id without its ID.
std::optional<QString> parseCommandLine(int argc, char** argv, HostRequest& request);

// A window id: hexadecimal with a leading 0x, or decimal. Nullopt when the
// text is neither, or is 0.
std::optional<uint32_t> parseWindowId(const QString& text);

}  // namespace rt
