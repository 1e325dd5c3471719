// KDE's configuration files as the desktop's times are read from them (the
// input is a file's text): any bytes read without harm, each value read is
// one line, a number read writes back the same, and the file read again over
// itself gives the same values.
#include <string>

#include "fuzz/checks.h"
#include "programs/linux/kde_config.h"

namespace {

struct Asked {
    const char* group;
    const char* key;
};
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
        if (!value)
            continue;
        fuzz::require(value->find('\n') == std::string::npos, "a value is one line", *value);
        if (const auto number = programs::desktop::kdeNumber(*value))
            fuzz::require(programs::desktop::kdeNumber(std::to_string(*number)) == number,
                          "a number written back reads the same", *value);
        programs::desktop::kdeSwitch(*value);
    }
    return 0;
}
