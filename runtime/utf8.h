// UTF-8, one character at a time: read where someone else's text is shown
// or converted (the registry's UTF-16), written where a character is made.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// The length of the UTF-8 sequence at `at` and the character it encodes;
// 0 when the bytes there are not UTF-8 (an overlong form, a surrogate,
// beyond U+10FFFF, or cut short).
size_t utf8At(std::string_view text, size_t at, char32_t& code);

// Appends a character, U+0000 to U+10FFFF and no surrogate, as UTF-8.
void appendUtf8(std::string& text, char32_t code);

}  // namespace rt
