// A setting's value in the registry, as the Windows program reads and
// writes it: strings in UTF-16 however their writer ended them, numbers of
// four bytes, and nothing for any other type. Whatever a value holds, its
// text is UTF-8.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "programs/windows/registry_value.h"
#include "runtime/shown_text.h"

using programs::windows::kRegistryNumber;
using programs::windows::kRegistryString;
using programs::windows::registryStringBytes;
using programs::windows::registryValueText;

namespace {

// These tests feed raw value bytes to registryValueText and compare the text, then check
// registryStringBytes on its own and as the inverse of the first. No registry is touched: units()
// spells the bytes that one would hold. The types declared here are those the reader must turn
// down.
constexpr uint32_t kExpandString = 2;  // REG_EXPAND_SZ
constexpr uint32_t kBinary = 3;        // REG_BINARY
constexpr uint32_t kBigEndianNumber = 5;
constexpr uint32_t kStrings = 7;  // REG_MULTI_SZ
constexpr uint32_t kLongNumber = 11;  // REG_QWORD

// UTF-16LE of a literal's code units, its own ending NUL left out: a
// value's bytes as a test spells them.
template <size_t N>
std::string units(const char16_t (&text)[N])
{
    std::string out;
    // Stops one short to drop the NUL the compiler adds, so u"50" gives four bytes and u"50\0"
    // gives six. A value's own ending must be written out in the literal.
    for (size_t k = 0; k + 1 < N; ++k) {
        // Low byte first: U+0411 becomes 0x11, 0x04.
        out += char(text[k] & 0xFF);
        out += char(text[k] >> 8);
    }
    return out;
}

}  // namespace

TEST(RegistryValue, TextOfEachTypeAndLength)
{
    // For strings the rows fix these rules: all ending NULs go but an inner one stays, an odd last
    // byte is dropped, and each surrogate without its partner becomes U+FFFD. Numbers must have
    // exactly four bytes, lowest first: 01 02 03 04 is 0x04030201, or 67305985.
    const struct {
        const char* what;
        uint32_t type;
        // Bytes containing NULs are given with an explicit length, since a string built from a
        // bare literal would end at the first one.
        std::string bytes;
        // No value and an empty text are different answers: a string of no bytes reads as "", a
        // number of no bytes as nothing.
        std::optional<std::string> text;
    } cases[] = {
        {"a string with its NUL", kRegistryString, units(u"true\0"), "true"},
        {"a string without one", kRegistryString, units(u"50"), "50"},
        {"a string with several", kRegistryString, units(u"50\0\0\0"), "50"},
        {"the empty string", kRegistryString, units(u"\0"), ""},
        {"no bytes at all", kRegistryString, "", ""},
        {"Cyrillic", kRegistryString, units(u"Бить склянки\0"), "Бить склянки"},
        {"a pair of surrogates", kRegistryString, units(u"\U0001F514\0"), "\U0001F514"},
        {"an odd last byte after the NUL", kRegistryString, units(u"50\0") + "\x01", "50"},
        {"one byte", kRegistryString, "5", ""},
        {"an odd byte count's half character", kRegistryString, units(u"dog") + "g", "dog"},
        {"a NUL inside is the value's", kRegistryString, units(u"50\0x\0"), std::string("50\0x", 4)},
        {"a high surrogate alone, last", kRegistryString, units(u"a\xD83D"), "a\uFFFD"},
        {"a high surrogate before another", kRegistryString, units(u"\xD83D\xD83D\xDD14"), "\uFFFD\U0001F514"},
        {"a low surrogate alone", kRegistryString, units(u"\xDD14z"), "\uFFFDz"},
        {"swapped surrogates", kRegistryString, units(u"\xDD14\xD83D\0"), "\uFFFD\uFFFD"},
        {"the last BMP character", kRegistryString, units(u"\xFFFF"), "\uFFFF"},
        {"a number", kRegistryNumber, std::string("\x2a\0\0\0", 4), "42"},
        {"the largest number", kRegistryNumber, "\xff\xff\xff\xff", "4294967295"},
        {"a number's bytes in order", kRegistryNumber, std::string("\x01\x02\x03\x04"), "67305985"},
        {"a number of three bytes", kRegistryNumber, std::string("\x01\0\0", 3), std::nullopt},
        {"a number of five bytes", kRegistryNumber, std::string("\x01\0\0\0\0", 5), std::nullopt},
        {"a number of no bytes", kRegistryNumber, "", std::nullopt},
        {"a string to expand", kExpandString, units(u"%TEMP%\0"), std::nullopt},
        {"a list of strings", kStrings, units(u"a\0b\0\0"), std::nullopt},
        {"bytes", kBinary, "\x01", std::nullopt},
        {"a big-endian number", kBigEndianNumber, std::string("\0\0\0\x2a", 4), std::nullopt},
        {"a number of eight bytes", kLongNumber, std::string("\x2a\0\0\0\0\0\0\0", 8), std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> text = registryValueText(c.type, c.bytes);
        EXPECT_EQ(text, c.text) << c.what;
        // Refused values have no text to look at. For the others this also holds the table's own
        // expected strings to UTF-8.
        if (text) {
            EXPECT_TRUE(rt::isUtf8(*text)) << c.what;
        }
    }
}

TEST(RegistryValue, WrittenAsAStringWithItsNulAndReadTheSame)
{
    // The writer adds one NUL, so even the empty text takes two bytes.
    EXPECT_EQ(registryStringBytes("true"), units(u"true\0"));
    EXPECT_EQ(registryStringBytes(""), units(u"\0"));
    // U+1F514 lies beyond 16 bits: less 0x10000 it is 0xF514, whose upper ten bits, 0x3D, give
    // 0xD83D and whose lower ten, 0x114, give 0xDD14.
    EXPECT_EQ(registryStringBytes("\U0001F514"), units(u"\xD83D\xDD14\0"));
    // Bytes that are not UTF-8 cannot be UTF-16: each is U+FFFD.
    EXPECT_EQ(registryStringBytes("a\xff\xc3"), units(u"a\uFFFD\uFFFD\0"));
    // The texts cover UTF-8 sequences of one to four bytes. None ends in a NUL, because the reader
    // would strip it and the round trip would not match.
    for (const std::string text : {"11:00-13:00", "primary-dark", "Бить склянки", "\U0001F514 \u00e9\u20ac",
                                   "\x7f\u2028", "0"})
        EXPECT_EQ(registryValueText(kRegistryString, registryStringBytes(text)), text) << text;
}
