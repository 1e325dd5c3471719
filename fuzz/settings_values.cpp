// Every value parser of the settings' schema, on the same text: each row as
// the settings store gives it (Key::take) and, where the row has one, as
// the command line gives it (Option::take). A text taken gives a value
// within the row's range, and settings the program can use (the picture's
// brightness each hour, the monitors' roles); written as the store keeps
// it, a stored value reads back the same (the command line's seconds are
// kept as minutes). A switch of the command line, which takes no value,
// says the other way than the default whatever it is given. The same text
// as a name the store holds finds its own row or none.
#include <set>

#include "fuzz/settings_checks.h"

namespace {

// The text as the name of a key in each section, and as a section with
// each row's name: what a store's names are looked up by.
void lookUp(std::string_view text)
{
    std::set<std::string_view> sections;
    for (const settings::Key& key : settings::keys()) {
        fuzz::require(settings::findKey(key.section, key.name) == &key, "each row is found by its own name",
                      key.name);
        if (const settings::Key* found = settings::findKey(text, key.name))
            fuzz::require(found->section == text && std::string_view(found->name) == key.name,
                          "a name found is the row of that section and name", text);
        sections.insert(key.section);
    }
    for (const std::string_view section : sections) {
        if (const settings::Key* found = settings::findKey(section, text))
            fuzz::require(found->section == section && found->name == text,
                          "a name found is the row of that section and name", text);
        const std::string_view subject = settings::sectionSubject(section);
        fuzz::require(subject != settings::sectionSubject("") && rt::isOneLine(subject),
                      "a section with settings says what they are about", section);
    }
    const std::string_view subject = settings::sectionSubject(text);
    fuzz::require(!subject.empty() && rt::isOneLine(subject), "a section's subject is a few words", subject);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    const settings::Settings defaults = settings::settle(settings::Choices{}, settings::Choices{});
    for (const settings::Key& key : settings::keys()) {
        const bool isSwitch = key.option.name && !key.option.valueName;
        for (auto take : {key.take, key.option.take}) {
            settings::Choices given;
            if (!take || !take(text, given)) {
                fuzz::require(!(isSwitch && take == key.option.take), "a switch is taken whatever it is given",
                              key.option.name);
                continue;
            }
            const settings::Settings read = settings::settle(given, {});
            fuzz::requireUsable(read);
            if (isSwitch && take == key.option.take)
                fuzz::require(key.text(read) != key.text(defaults), "a switch says the other way than the default",
                              key.option.name);
            if (take != key.take)
                continue;
            // What the store writes for the row reads back as the same.
            settings::Choices again;
            fuzz::require(key.take(key.text(read), again), "the written value reads back", key.text(read));
            fuzz::require(settings::settle(again, {}) == read, "the written value reads back the same",
                          key.text(read));
        }
    }
    lookUp(text);
    return 0;
}
