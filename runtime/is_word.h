// Whether a setting's text is one of its words, as the settings file and
// the command line may give it in any case (Dog, DOG, dog).
#pragma once

#include <string_view>

namespace rt {

// `word` is lower-case ASCII.
inline bool isWord(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    // Letters alone are folded: a digit or a dash has no other case (the
    // control character 0x11 is no '1').
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] | 0x20) : text[i];
        if (c != word[i])
            return false;
    }
    return true;
}

}  // namespace rt
