#include "programs/windows/saver_command_line.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "runtime/shown_text.h"

namespace programs::windows {

namespace {
// A window handle as the system writes it: a decimal number, not 0.
std::optional<uint64_t> windowNumber(const std::string& text)
{
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end || value == 0)
        return std::nullopt;
    return value;
}

SaverRequest invalid(std::string error)
{
    SaverRequest r;
    r.action = SaverRequest::Action::Invalid;
    r.error = std::move(error);
    return r;
}
}  // namespace

SaverRequest parseSaverCommandLine(const std::vector<std::string>& arguments)
{
    SaverRequest request;
    if (arguments.empty())
        return request;
    const std::string& option = arguments[0];
    if (option.size() < 2 || (option[0] != '/' && option[0] != '-'))
        return invalid("unknown argument \"" + rt::shownText(option) + "\"");
    std::string word = option.substr(1);
    for (char& c : word)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (word == "bells") {
        request.action = SaverRequest::Action::Bells;
        return request;
    }
    const char letter = word[0];
    // What follows the letter: nothing, or ":" and a window.
    const std::string rest = option.substr(2);
    if (!rest.empty() && rest[0] != ':')
        return invalid("unknown option \"" + rt::shownText(option) + "\"");
    const std::string attached = rest.empty() ? std::string() : rest.substr(1);

    switch (letter) {
    case 's':
        if (!rest.empty())
            return invalid("unknown option \"" + rt::shownText(option) + "\"");
        return request;
    case 'p': {
        const std::string text = !rest.empty() ? attached : arguments.size() > 1 ? arguments[1] : std::string();
        const std::optional<uint64_t> window = windowNumber(text);
        if (!window)
            return invalid(text.empty() ? "\"" + rt::shownText(option) + "\" needs the preview window's number"
                                        : "\"" + rt::shownText(text) + "\" is not a window's number");
        request.action = SaverRequest::Action::Preview;
        request.window = *window;
        return request;
    }
    case 'c': {
        request.action = SaverRequest::Action::Settings;
        // A dialog without a good owner is still the dialog.
        if (const std::optional<uint64_t> window = windowNumber(attached))
            request.window = *window;
        return request;
    }
    default:
        return invalid("unknown option \"" + rt::shownText(option) + "\"");
    }
}

}  // namespace programs::windows
