/*
 * Converts between UTF-8 bytes and single characters; the lead byte sets the length and each later
 * byte carries six bits.
 */
#include "runtime/utf8.h"

namespace rt {

size_t utf8At(std::string_view text, size_t at, char32_t& code)
{
    const auto c = static_cast<unsigned char>(text[at]);
    size_t more = 0;
    char32_t least = 0;
    if (c < 0x80) {
        code = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0)
        more = 1, least = 0x80;
    else if ((c & 0xF0) == 0xE0)
        more = 2, least = 0x800;
    else if ((c & 0xF8) == 0xF0)
        more = 3, least = 0x10000;
    else
        return 0;
    // The last byte needed is at + more, so it must lie inside the text.
    if (at + more >= text.size())
        return 0;
    // Keeps the lead byte's own bits: five, four or three for one, two or three bytes more.
    code = c & (0x3F >> more);
    for (size_t k = 1; k <= more; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    // C0 80 decodes to 0, below its least 0x80, and is refused as overlong.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return more + 1;
}

void appendUtf8(std::string& text, char32_t code)
{
    if (code < 0x80) {
        text += char(code);
    } else if (code < 0x800) {
        // U+00E9 becomes C3 A9.
        text += char(0xC0 | code >> 6);
        text += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += char(0xE0 | code >> 12);
        text += char(0x80 | (code >> 6 & 0x3F));
        text += char(0x80 | (code & 0x3F));
    } else {
        text += char(0xF0 | code >> 18);
        text += char(0x80 | (code >> 12 & 0x3F));
        text += char(0x80 | (code >> 6 & 0x3F));
        text += char(0x80 | (code & 0x3F));
    }
}

}  // namespace rt
