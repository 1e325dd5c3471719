// A host's window id as --window-id and XSCREENSAVER_WINDOW give it: X's
// 32-bit ids, in hexadecimal after 0x or in decimal, and nothing else.
#include <gtest/gtest.h>

#include "runtime/window_id.h"

TEST(WindowId, HexadecimalAfter0xOrDecimalNotZeroWithin32Bits)
{
    const struct {
        const char* text;
        std::optional<uint32_t> id;
    } cases[] = {
        {"0x1200007", 0x1200007u}, {"0X2a", 42u},          {"4711", 4711u},     {" \t0x2a ", 42u},
        {"0xffffffff", 0xFFFFFFFFu}, {"4294967295", 0xFFFFFFFFu},
        {"0", std::nullopt},       {"0x0", std::nullopt},   {"0x", std::nullopt}, {"", std::nullopt},
        {"0x100000000", std::nullopt}, {"4294967296", std::nullopt}, {"-5", std::nullopt}, {"+5", std::nullopt},
        {"0x-5", std::nullopt},    {"12ab", std::nullopt},  {"zz", std::nullopt}, {"0x1 2", std::nullopt},
        {"nonsense", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::parseWindowId(c.text), c.id) << c.text;
}
