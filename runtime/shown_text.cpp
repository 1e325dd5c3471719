#include "runtime/shown_text.h"

#include <cstdio>

namespace rt {

namespace {

// The length of the UTF-8 sequence at `at` and the character it encodes;
// 0 when the bytes there are not UTF-8.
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
    if (at + more >= text.size())
        return 0;
    code = c & (0x3F >> more);
    for (size_t k = 1; k <= more; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return more + 1;
}

// Characters that end a line, or move the cursor, on a terminal or in a log.
bool isControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

}  // namespace

std::string shownText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const size_t length = utf8At(text, at, code);
        char escape[16];
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02x", unsigned(static_cast<unsigned char>(text[at])));
            out += escape;
            ++at;
            continue;
        }
        if (code == '\n')
            out += "\\n";
        else if (code == '\r')
            out += "\\r";
        else if (code == '\t')
            out += "\\t";
        else if (code < 0x80 && isControl(code))
            std::snprintf(escape, sizeof escape, "\\x%02x", unsigned(code)), out += escape;
        else if (isControl(code))
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(code)), out += escape;
        else
            out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

bool isUtf8(std::string_view text)
{
    char32_t code = 0;
    for (size_t at = 0, length = 0; at < text.size(); at += length)
        if ((length = utf8At(text, at, code)) == 0)
            return false;
    return true;
}

bool isOneLine(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const size_t length = utf8At(text, at, code);
        if (length == 0 || isControl(code))
            return false;
        at += length;
    }
    return true;
}

}  // namespace rt
