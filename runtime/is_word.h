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
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] | 0x20) != word[i])
            return false;
    return true;
}

}  // namespace rt
