// The Windows screen saver's command line as the system writes it: the
// full-screen clock, the preview in a window of the Display settings, the
// settings dialog; the program's own bells all day; and clear refusals of
// anything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/windows/saver_command_line.h"

namespace {
using programs::windows::parseSaverCommandLine;
using programs::windows::SaverRequest;
using Action = SaverRequest::Action;

struct Case {
    std::vector<std::string> arguments;
    Action action;
    uint64_t window;
    std::string errorMentions;  // for Invalid: a word the message names
};
}  // namespace

TEST(SaverCommandLine, TheSystemsSpellingsAndNothingElse)
{
    const Case cases[] = {
        {{}, Action::FullScreen, 0, ""},                   // started as a plain program
        {{"/s"}, Action::FullScreen, 0, ""},
        {{"/S"}, Action::FullScreen, 0, ""},               // Windows writes it in capitals too
        {{"-s"}, Action::FullScreen, 0, ""},
        {{"/p", "1234"}, Action::Preview, 1234, ""},
        {{"/P", "66666"}, Action::Preview, 66666, ""},
        {{"/p:918"}, Action::Preview, 918, ""},
        {{"-p", "7"}, Action::Preview, 7, ""},
        {{"/c"}, Action::Settings, 0, ""},
        {{"/C:5242"}, Action::Settings, 5242, ""},
        {{"-c"}, Action::Settings, 0, ""},
        {{"/c:nonsense"}, Action::Settings, 0, ""},        // the dialog, owned by nothing
        {{"/bells"}, Action::Bells, 0, ""},               // the bells all day, as the session starts them
        {{"-Bells"}, Action::Bells, 0, ""},
        {{"/bell"}, Action::Invalid, 0, "/bell"},
        {{"/bells:1"}, Action::Invalid, 0, "/bells:1"},
        {{"/p"}, Action::Invalid, 0, "/p"},                // the preview needs its window
        {{"/p", "0"}, Action::Invalid, 0, "0"},
        {{"/p", "12ab"}, Action::Invalid, 0, "12ab"},
        {{"/p", "-5"}, Action::Invalid, 0, "-5"},
        {{"/p", "99999999999999999999999"}, Action::Invalid, 0, "9999"},
        {{"/x"}, Action::Invalid, 0, "/x"},
        {{"/sx"}, Action::Invalid, 0, "/sx"},
        {{"/s:1"}, Action::Invalid, 0, "/s:1"},
        {{"s"}, Action::Invalid, 0, "s"},
        {{"/"}, Action::Invalid, 0, "/"},
        // Shown escaped, so that the message is one line of text.
        {{"/\xafss"}, Action::Invalid, 0, "\"/\\xafss\""},
        {{"/p", "1\n2"}, Action::Invalid, 0, "\"1\\n2\""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments)
            line += a + ' ';
        SCOPED_TRACE(line);
        const SaverRequest r = parseSaverCommandLine(c.arguments);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.window, c.window);
        if (c.action == Action::Invalid)
            EXPECT_NE(r.error.find(c.errorMentions), std::string::npos) << r.error;
        else
            EXPECT_TRUE(r.error.empty()) << r.error;
    }
}
