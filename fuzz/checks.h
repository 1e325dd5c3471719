// What every fuzz target asserts besides "no crash": a broken rule stops
// the run with the rule's words, so that libFuzzer keeps the input as a
// finding and the corpus replay fails on it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/shown_text.h"

namespace fuzz {

[[noreturn]] inline void broken(const char* rule, std::string_view detail)
{
    std::fprintf(stderr, "fuzz: broken rule: %s: %s\n", rule, rt::shownText(detail.substr(0, 300)).c_str());
    std::abort();
}

inline void require(bool holds, const char* rule, std::string_view detail = {})
{
    if (!holds)
        broken(rule, detail);
}

// A message the program writes to standard error: one line, printable.
inline void requireOneLine(std::string_view message)
{
    require(!message.empty(), "a warning says something");
    require(rt::isOneLine(message), "a warning is one printable line", message);
}

inline std::string_view text(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The input as a list of texts, each ended by a NUL byte (arguments, which
// can hold anything else; the registry's names and values alike).
inline std::vector<std::string> splitAtNul(std::string_view input)
{
    std::vector<std::string> parts;
    while (!input.empty()) {
        const size_t end = input.find('\0');
        parts.emplace_back(input.substr(0, end));
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
    return parts;
}

}  // namespace fuzz
