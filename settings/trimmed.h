// A setting's text without the blanks around it, as the settings file and
// the command line may give it.
#pragma once

#include <string_view>

namespace settings_text {

inline std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace settings_text
