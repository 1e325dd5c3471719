// The settings read over the store interface from a flat store, as the
// registry gives them: one key of names and texts, every section's side by
// side, no way to list a section's names. The input is the store: names and
// texts, "name=text", each ended by a NUL byte (which neither may hold).
// Each warning is one line naming the store; the settings read are within
// their rows' ranges; written back into the store and read again they are
// the same, without a warning.
#include <map>
#include <vector>

#include "fuzz/settings_checks.h"
#include "settings/stored_settings.h"

namespace {

class FlatStore final : public settings::Store {
public:
    std::map<std::string, std::string> values;

    std::string place() const override { return "HKEY_CURRENT_USER\\Software\\shipclock"; }
    std::string keyName(const std::string&, const std::string& name) const override { return name; }
    std::optional<std::string> value(const std::string&, const std::string& name) const override
    {
        const auto found = values.find(name);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }
    std::vector<std::string> names(const std::string&) const override { return {}; }
    bool write(const std::string&, const std::vector<std::pair<std::string, std::string>>& written,
               std::string&) override
    {
        // As the registry's store: an empty text takes the value out.
        for (const auto& [name, text] : written)
            if (text.empty())
                values.erase(name);
            else
                values[name] = text;
        return true;
    }
};

constexpr std::initializer_list<settings::Part> kParts = {settings::Part::Bells, settings::Part::Display,
                                                          settings::Part::Background};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FlatStore store;
    for (const std::string& entry : fuzz::splitAtNul(fuzz::text(data, size))) {
        const size_t equals = entry.find('=');
        if (equals != std::string::npos)
            store.values[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    const auto warn = [&](const std::string& w) {
        fuzz::requireOneLine(w);
        fuzz::require(w.rfind(store.place() + ": ", 0) == 0, "a warning names the store", w);
    };
    const settings::Settings read = settings::settle(settings::read(store, kParts, warn), {});
    fuzz::requireUsable(read);

    std::string error;
    fuzz::require(settings::write(store, read, kParts, error), "the store takes what was read");
    int warnings = 0;
    const settings::Settings again =
        settings::settle(settings::read(store, kParts, [&](const std::string&) { ++warnings; }), {});
    fuzz::require(again == read, "what was read, written back, reads the same");
    fuzz::require(warnings == 0, "what the program wrote it reads without a warning");
    return 0;
}
