// Someone else's text inside one of our one-line messages (a warning on
// standard error naming a value of the settings file, an argument, a word
// of the dates file): control characters, line and paragraph separators and
// bytes that are not UTF-8 are written as escapes (\n, \x1b, \u2028), so
// that the message stays one line and shows what was there.
#pragma once

#include <string>
#include <string_view>

namespace rt {

std::string shownText(std::string_view text);

// Whether the bytes are UTF-8 text.
bool isUtf8(std::string_view text);

// Whether a message is one line of printable UTF-8 text, as shownText
// makes any text.
bool isOneLine(std::string_view text);

}  // namespace rt
