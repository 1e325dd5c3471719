// A host's window id as --window-id and XSCREENSAVER_WINDOW give it (the
// input is the text): an id read is an X window's (not 0, 32 bits), and
// written in decimal or in hexadecimal it reads back the same.
#include <cstdio>

#include "fuzz/checks.h"
#include "runtime/window_id.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto id = rt::parseWindowId(fuzz::text(data, size));
    if (!id)
        return 0;
    fuzz::require(*id != 0, "a window id is not 0");
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", unsigned(*id));
    fuzz::require(rt::parseWindowId(hex) == id, "an id written in hexadecimal reads back the same", hex);
    fuzz::require(rt::parseWindowId(std::to_string(*id)) == id, "an id written in decimal reads back the same");
    return 0;
}
