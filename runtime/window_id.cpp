/*
 * Reads a window id by cutting off an optional 0x and requiring from_chars to use up all the rest.
 */
#include "runtime/window_id.h"

#include <charconv>

#include "runtime/trimmed.h"

namespace rt {

std::optional<uint32_t> parseWindowId(std::string_view text)
{
    text = trimmed(text);
    int base = 10;
    // "0x1f" leaves "1f" in base 16, which is 31; a bare "0x" stays decimal and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    // Digits alone: from_chars would take a sign.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return std::nullopt;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || value == 0)
        return std::nullopt;
    return value;
}

}  // namespace rt
