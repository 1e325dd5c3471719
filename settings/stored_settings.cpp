/*
 * Carries settings between a store's texts and typed values by walking the schema's rows. Reading
 * and writing both ask sectionsOf which sections the wanted parts touch, then go section by
 * section. Reading lets each row's take fill the choices and turns a refusal into a warning;
 * writing asks each row for its text.
 */
#include "settings/stored_settings.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "runtime/shown_text.h"

namespace settings {

namespace {

bool among(Part part, std::initializer_list<Part> parts)
{
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

bool holdsKeyOf(const std::string& section, std::initializer_list<Part> parts)
{
    return std::any_of(keys().begin(), keys().end(),
                       [&](const Key& key) { return key.section == section && among(key.part, parts); });
}

// The sections the parts' keys are kept in, in the order the schema names
// the sections first (the bells' before the screen saver's, whatever the part).
std::vector<std::string> sectionsOf(std::initializer_list<Part> parts)
{
    std::vector<std::string> sections;
    // The search keeps a section once, at its first row's place, even when that row belongs to
    // another part and only a later one is wanted.
    for (const Key& key : keys())
        if (std::find(sections.begin(), sections.end(), key.section) == sections.end() &&
            holdsKeyOf(key.section, parts))
            sections.push_back(key.section);
    return sections;
}

void readKey(const Store& store, const Key& key, Choices& choices, const Warn& warn)
{
    const std::optional<std::string> text = store.value(key.section, key.name);
    if (!text)
        return;
    // The store's own words are turned only for take; the warning below quotes the text as it was
    // kept.
    const std::string given = key.type == Type::Switch ? store.switchText(*text) : *text;
    if (key.take(given, choices))
        return;
    const std::string fallback = key.fallback ? key.fallback : key.text(Settings{});
    warn(store.place() + ": " + store.keyName(key.section, key.name) + "=" + rt::shownText(*text) + " is not " +
         key.wants + "; using " + fallback);
}

}  // namespace

Choices read(const Store& store, std::initializer_list<Part> parts, const Warn& warn)
{
    Choices choices;
    for (const std::string& section : sectionsOf(parts)) {
        for (const Key& key : keys())
            if (among(key.part, parts) && key.section == section)
                readKey(store, key, choices, warn);
        // Names are looked up among all rows, not just the parts', so another part's key in the
        // same section is not called a stranger.
        for (const std::string& name : store.names(section))
            if (!findKey(section, name))
                warn(store.place() + ": " + rt::shownText(store.keyName(section, name)) + " is not a setting of " +
                     sectionSubject(section) + "; ignored");
    }
    return choices;
}

bool write(Store& store, const Settings& settings, std::initializer_list<Part> parts, std::string& error)
{
    for (const std::string& section : sectionsOf(parts)) {
        std::vector<std::pair<std::string, std::string>> values;
        for (const Key& key : keys())
            if (among(key.part, parts) && key.section == section)
                values.emplace_back(key.name, key.text(settings));
        // A failure stops here: earlier sections have already gone to the store, later ones are
        // not tried.
        if (!store.write(section, values, error))
            return false;
    }
    return true;
}

}  // namespace settings
