// The screen-saver host's window the command line names, if any.
#pragma once

#include <optional>
#include <string>

namespace rt {

// Without a host's window the program is the plain full-screen clock.
struct HostRequest {
    bool root = false;                     // --root
    std::optional<std::string> windowId;  // --window-id ID, as written
    bool hosted() const { return root || windowId.has_value(); }
};

}  // namespace rt
