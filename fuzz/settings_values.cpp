// Every value parser of the settings' schema, on the same text: each row as
// the settings store gives it (Key::take) and, where the row has one, as
// the command line gives it (Option::take). A text taken gives a value
// within the row's range; written as the store keeps it, a stored value
// reads back the same (the command line's seconds are kept as minutes).
#include "fuzz/settings_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    for (const settings::Key& key : settings::keys()) {
        for (auto take : {key.take, key.option.valueName ? key.option.take : nullptr}) {
            settings::Choices given;
            if (!take || !take(text, given))
                continue;
            const settings::Settings read = settings::settle(given, {});
            fuzz::requireInRange(read);
            if (take != key.take)
                continue;
            // What the store writes for the row reads back as the same.
            settings::Choices again;
            fuzz::require(key.take(key.text(read), again), "the written value reads back", key.text(read));
            fuzz::require(settings::settle(again, {}) == read, "the written value reads back the same",
                          key.text(read));
        }
    }
    return 0;
}
