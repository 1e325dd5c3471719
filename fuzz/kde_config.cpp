// KDE's configuration files as the desktop's times are read from them (the
// input is a file's text): any bytes read without harm, each value read is
// one line, a number is a sign and digits alone and writes back the same, a
// switch is one of its words in any case, and the file read again over
// itself gives the same values.
#include <algorithm>
#include <string>

#include "fuzz/checks.h"
#include "programs/linux/kde_config.h"
#include "runtime/trimmed.h"

namespace {

struct Asked {
    const char* group;
    const char* key;
};
// The text in lower case, ASCII's letters alone folded.
std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

bool isNumberText(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

constexpr Asked kAsked[] = {{"Daemon", "Autolock"}, {"Daemon", "Timeout"}, {"AC/DimDisplay", "idleTime"},
                            {"AC/DPMSControl", "idleTime"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    programs::desktop::KdeConfig once;
    once.read(text);
    programs::desktop::KdeConfig twice = once;
    twice.read(text);
    for (const Asked& a : kAsked) {
        const auto value = once.value(a.group, a.key);
        fuzz::require(twice.value(a.group, a.key) == value, "a file read over itself gives the same values");
        fuzz::require(twice.hasGroup(a.group) == once.hasGroup(a.group), "a file read over itself has the same groups");
        fuzz::require(!value || once.hasGroup(a.group), "a value's group is there");
        if (!value)
            continue;
        fuzz::require(value->find('\n') == std::string::npos, "a value is one line", *value);
        const std::string_view trimmed = rt::trimmed(*value);
        if (const auto number = programs::desktop::kdeNumber(*value)) {
            fuzz::require(isNumberText(trimmed), "a number is a sign and digits alone", *value);
            fuzz::require(programs::desktop::kdeNumber(std::to_string(*number)) == number,
                          "a number written back reads the same", *value);
        }
        if (const auto on = programs::desktop::kdeSwitch(*value)) {
            const std::string word = lowered(trimmed);
            const bool isOn = word == "true" || word == "on" || word == "yes" || word == "1";
            const bool isOff = word == "false" || word == "off" || word == "no" || word == "0";
            fuzz::require(*on ? isOn : isOff, "a switch is one of its words in any case", *value);
        }
    }
    return 0;
}
