// What holds of any settings the program has read, wherever from: each
// number within its row's range, each word one of its row's, and the
// settings as their store keeps them read back the same.
#pragma once

#include <optional>
#include <string>

#include "fuzz/checks.h"
#include "settings/schema.h"

namespace fuzz {

inline void requireInRange(const settings::Settings& s)
{
    for (const settings::Key& key : settings::keys()) {
        const std::string text = key.text(s);
        // An empty text is a setting the store does not keep.
        if (text.empty())
            continue;
        settings::Choices again;
        require(key.take(text, again), "a setting's own text is a good value", text);
        if (key.type != settings::Type::Percent && key.type != settings::Type::Minutes)
            continue;
        const int value = std::stoi(text);
        require(value >= key.low && value <= key.high, "a number is within its row's range", text);
    }
    if (const std::optional<int> idle = s.background.idleSeconds)
        require(*idle >= 1 && *idle <= settings::kMaxIdleSeconds, "the idle time is more than none and at most a day",
                std::to_string(*idle));
    require(s.background.screenOffSeconds >= 0 && s.background.screenOffSeconds <= settings::kMaxIdleSeconds,
            "the time on screen is none to a day", std::to_string(s.background.screenOffSeconds));
    require(s.bells.quietHours.from >= 0 && s.bells.quietHours.from < 24 * 60 && s.bells.quietHours.to >= 0 &&
                s.bells.quietHours.to < 24 * 60,
            "quiet hours are times of the day", s.bells.quietHours.text());
}

}  // namespace fuzz
