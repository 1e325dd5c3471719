/*
 * Turns configuration text into a map of groups, each holding its keys with their values as raw
 * strings. Reading goes line by line: a header selects the group, and the key lines after it land
 * there. Since the map outlives each read, a later text replaces equal keys and leaves the rest.
 * Values are interpreted only when a caller hands them to the number or switch converters.
 */
#include "programs/linux/kde_config.h"

#include <charconv>

#include "runtime/is_word.h"
#include "runtime/trimmed.h"

namespace programs::desktop {

namespace {

// "[AC][DimDisplay]" as "AC/DimDisplay"; nothing when the line is no header.
std::optional<std::string> groupOf(std::string_view line)
{
    // "[AC][DimDisplay]" takes two turns: "AC" first, then '/' and "DimDisplay". Anything between
    // or after the brackets, even a space, rejects the whole line.
    std::string group;
    while (!line.empty()) {
        if (line.front() != '[')
            return std::nullopt;
        const size_t end = line.find(']');
        if (end == std::string_view::npos)
            return std::nullopt;
        if (!group.empty())
            group += '/';
        group += line.substr(1, end - 1);
        line.remove_prefix(end + 1);
    }
    return group;
}

}  // namespace

void KdeConfig::read(std::string_view text)
{
    // Keys above the first header go here. The pointer stays good while groups are added, because
    // a std::map never moves its elements.
    std::map<std::string, std::string>* group = &groups_["<default>"];
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = rt::trimmed(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const std::optional<std::string> name = groupOf(line);
            // A header that cannot be parsed leaves the group unchanged, so the keys below it join
            // the previous group.
            if (name)
                group = &groups_[*name];
            continue;
        }
        // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c".
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string_view key = rt::trimmed(line.substr(0, equals));
        // "Timeout[$i]" is stored as "Timeout", while "Name[ru]" is skipped so that it cannot
        // overwrite "Name".
        if (const size_t bracket = key.find('['); bracket != std::string_view::npos) {
            // Markers of how the value is kept apply; a language's value is
            // another key.
            if (key.substr(bracket, 2) != "[$")
                continue;
            key = rt::trimmed(key.substr(0, bracket));
        }
        if (!key.empty())
            (*group)[std::string(key)] = std::string(rt::trimmed(line.substr(equals + 1)));
    }
}

std::optional<std::string> KdeConfig::value(const std::string& group, const std::string& key) const
{
    // Looked up with find, as operator[] would create the group and make hasGroup true for it. A
    // key written as "key=" yields an empty string, not nothing.
    const auto g = groups_.find(group);
    if (g == groups_.end())
        return std::nullopt;
    const auto k = g->second.find(key);
    if (k == g->second.end())
        return std::nullopt;
    return k->second;
}

bool KdeConfig::hasGroup(const std::string& group) const
{
    return groups_.count(group) != 0;
}

std::optional<int> kdeNumber(std::string_view text)
{
    text = rt::trimmed(text);
    // One sign: from_chars takes a minus alone, so a plus is passed over
    // unless a second sign follows it.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must reach the end of the text, so "5s" and "1.5" give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<bool> kdeSwitch(std::string_view text)
{
    text = rt::trimmed(text);
    for (const char* word : {"true", "on", "yes", "1"})
        if (rt::isWord(text, word))
            return true;
    for (const char* word : {"false", "off", "no", "0"})
        if (rt::isWord(text, word))
            return false;
    return std::nullopt;
}

}  // namespace programs::desktop
