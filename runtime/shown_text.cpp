/*
 * Walks text one UTF-8 sequence at a time, with utf8At returning 0 for bytes that are not UTF-8.
 * shownText turns those bytes and control characters into escapes, while the two checks stop at
 * the first one they refuse.
 */
#include "runtime/shown_text.h"

#include <cstdio>

#include "runtime/utf8.h"

namespace rt {

namespace {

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
            // Only one byte is skipped, so decoding resumes at the next and valid text after a bad
            // byte is kept.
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
    // Empty text never enters the loop and counts as UTF-8.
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
