// A value of the registry as the Windows program reads a setting from it
// (the input's first byte is the value's type, the rest its bytes, of any
// length): its text is UTF-8 and never ends in a NUL; a number is four
// bytes, in decimal within 32 bits; a string written back as the program
// writes it reads the same, and without a surrogate alone it is the value's
// own bytes again. Any text written as a string reads back the same.
#include <string>

#include "fuzz/checks.h"
#include "programs/windows/registry_value.h"
#include "runtime/shown_text.h"

namespace {

using programs::windows::kRegistryNumber;
using programs::windows::kRegistryString;
using programs::windows::registryStringBytes;
using programs::windows::registryValueText;

unsigned unitAt(std::string_view bytes, size_t k)
{
    return static_cast<unsigned char>(bytes[2 * k]) | unsigned(static_cast<unsigned char>(bytes[2 * k + 1])) << 8;
}

// The value's UTF-16 up to its last character that is not NUL, when every
// surrogate in it has its pair.
std::optional<std::string> pairedUnits(std::string_view bytes)
{
    size_t units = bytes.size() / 2;
    while (units > 0 && unitAt(bytes, units - 1) == 0)
        --units;
    for (size_t k = 0; k < units; ++k) {
        const unsigned unit = unitAt(bytes, k);
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return std::nullopt;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (k + 1 == units || unitAt(bytes, k + 1) < 0xDC00 || unitAt(bytes, k + 1) > 0xDFFF)
                return std::nullopt;
            ++k;
        }
    }
    return std::string(bytes.substr(0, 2 * units));
}

void checkNumber(std::string_view bytes, const std::string& text)
{
    fuzz::require(bytes.size() == 4, "a number is four bytes", text);
    uint64_t value = 0;
    for (const char c : text) {
        fuzz::require(c >= '0' && c <= '9', "a number is in decimal", text);
        value = value * 10 + unsigned(c - '0');
        fuzz::require(value <= 0xFFFFFFFFu, "a number is within 32 bits", text);
    }
    fuzz::require(!text.empty() && (text == "0" || text.front() != '0'), "a number has no leading zero", text);
    const uint64_t own = static_cast<unsigned char>(bytes[0]) | uint64_t(static_cast<unsigned char>(bytes[1])) << 8 |
                         uint64_t(static_cast<unsigned char>(bytes[2])) << 16 |
                         uint64_t(static_cast<unsigned char>(bytes[3])) << 24;
    fuzz::require(value == own, "a number is its bytes, least first", text);
}

void checkString(std::string_view bytes, const std::string& text)
{
    fuzz::require(text.empty() || text.back() != '\0', "a string's text does not end in a NUL", text);
    const std::string written = registryStringBytes(text);
    fuzz::require(registryValueText(kRegistryString, written) == text, "a string written back reads the same", text);
    if (const auto units = pairedUnits(bytes))
        fuzz::require(written == *units + std::string(2, '\0'),
                      "a string without a surrogate alone is its own bytes, ended by one NUL", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint32_t type = data[0];
    const std::string_view bytes = fuzz::text(data + 1, size - 1);
    const std::optional<std::string> text = registryValueText(type, bytes);
    if (text) {
        fuzz::require(rt::isUtf8(*text), "a value's text is UTF-8", *text);
        if (type == kRegistryNumber)
            checkNumber(bytes, *text);
        else if (type == kRegistryString)
            checkString(bytes, *text);
        else
            fuzz::broken("only a string and a number are read", *text);
    } else {
        fuzz::require(type != kRegistryString, "a string always has a text");
        fuzz::require(type != kRegistryNumber || bytes.size() != 4, "a number of four bytes always has a text");
    }

    // The bytes as a setting's text, written as the program writes it:
    // UTF-16 ended by one NUL, read back the same when it is UTF-8 that
    // does not end in a NUL itself.
    const std::string written = registryStringBytes(bytes);
    fuzz::require(written.size() % 2 == 0 && written.size() >= 2 && written.substr(written.size() - 2) == std::string(2, '\0'),
                  "a string is written as UTF-16 ended by a NUL");
    const auto read = registryValueText(kRegistryString, written);
    fuzz::require(read && rt::isUtf8(*read), "any text written reads as UTF-8");
    if (rt::isUtf8(bytes) && (bytes.empty() || bytes.back() != '\0'))
        fuzz::require(read == std::string(bytes), "a text written as a string reads back the same", bytes);
    return 0;
}
