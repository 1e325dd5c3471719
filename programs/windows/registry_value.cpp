#include "programs/windows/registry_value.h"

#include "runtime/utf8.h"

namespace programs::windows {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

uint32_t littleEndian(std::string_view bytes, size_t at, size_t count)
{
    uint32_t value = 0;
    for (size_t k = count; k-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUtf16(std::string& bytes, char32_t unit)
{
    bytes += char(unit & 0xFF);
    bytes += char(unit >> 8);
}

}  // namespace

std::optional<std::string> registryValueText(uint32_t type, std::string_view bytes)
{
    if (type == kRegistryNumber && bytes.size() == 4)
        return std::to_string(littleEndian(bytes, 0, 4));
    if (type != kRegistryString)
        return std::nullopt;
    size_t units = bytes.size() / 2;
    while (units > 0 && littleEndian(bytes, 2 * (units - 1), 2) == 0)
        --units;
    std::string text;
    text.reserve(units);
    for (size_t k = 0; k < units; ++k) {
        const char32_t unit = littleEndian(bytes, 2 * k, 2);
        if (isHighSurrogate(unit) && k + 1 < units) {
            const char32_t next = littleEndian(bytes, 2 * (k + 1), 2);
            if (isLowSurrogate(next)) {
                rt::appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++k;
                continue;
            }
        }
        rt::appendUtf8(text, isHighSurrogate(unit) || isLowSurrogate(unit) ? kReplacement : unit);
    }
    return text;
}

std::string registryStringBytes(std::string_view text)
{
    std::string bytes;
    bytes.reserve(2 * text.size() + 2);
    for (size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const size_t length = rt::utf8At(text, at, code);
        if (length == 0) {
            appendUtf16(bytes, kReplacement);
            ++at;
            continue;
        }
        at += length;
        if (code >= 0x10000) {
            appendUtf16(bytes, 0xD800 + ((code - 0x10000) >> 10));
            appendUtf16(bytes, 0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            appendUtf16(bytes, code);
        }
    }
    appendUtf16(bytes, 0);
    return bytes;
}

}  // namespace programs::windows
