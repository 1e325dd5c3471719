// A text without the blanks (spaces and tabs) around it, as the settings
// file, the command line and the user's dates file may give it.
#pragma once

#include <string_view>

namespace rt {

inline std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace rt
