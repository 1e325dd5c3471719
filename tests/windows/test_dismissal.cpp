// The Windows program under Wine and openbox: a click on the bare window or
// a key that gives a character ends it at once; clicks on its controls,
// keys that give none and mouse movement leave it running.
#include <gtest/gtest.h>

#include "support/param_name.h"
#include "support/wine_session.h"

using testing_support::waitUntil;
using windows_test::WineSession;

namespace {

QStringList clickAt(int x, int y)
{
    return {QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
            QStringLiteral("1")};
}

QStringList key(const char* name)
{
    return {QStringLiteral("key"), QString::fromLatin1(name)};
}

struct Input {
    const char* name;
    QStringList xdotool;
};

void PrintTo(const Input& c, std::ostream* os)
{
    *os << c.name;
}

// The clock, up and painted, with the keyboard's focus.
QProcess& runReady(WineSession& wine)
{
    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"));
    const qulonglong id = wine.findWindow(windows_test::kClockTitle, 60000);
    EXPECT_NE(id, 0u) << testing_support::describe(clock);
    wine.waitForSettledScreen(30000);
    EXPECT_TRUE(wine.activate(id));
    return clock;
}

class WindowsDismissal : public ::testing::TestWithParam<Input> {};

}  // namespace

// At 1024 x 768 the dial's centre is at (512, 384), the title's middle near
// (512, 515), the emblem near (512, 230), the date caption at the top left
// and the 3 o'clock marks near (826, 380).
TEST(WindowsDismissalLeavesItRunning, OnClicksOnControlsKeysWithoutACharacterAndMovement)
{
    ASSERT_TRUE(windows_test::programBuilt());
    const Input inputs[] = {
        {"click on the centre cap", clickAt(512, 384)},
        {"click on the title", clickAt(512, 516)},
        {"click on the emblem", clickAt(512, 225)},
        {"click on the date caption", clickAt(20, 10)},
        {"click on a dial mark", clickAt(826, 382)},
        {"Shift alone", key("Shift_L")},
        {"Ctrl alone", key("Control_L")},
        {"an arrow key", key("Left")},
        {"F1", key("F1")},
        {"Delete", key("Delete")},
        {"mouse movement",
         {QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("650"), QStringLiteral("mousemove"),
          QStringLiteral("700"), QStringLiteral("100")}},
    };
    WineSession wine;
    QProcess& clock = runReady(wine);
    // One clock takes them all in turn: each must leave it running.
    for (const Input& input : inputs) {
        ASSERT_TRUE(wine.xdotool(input.xdotool)) << input.name;
        EXPECT_FALSE(clock.waitForFinished(1500)) << input.name << " ended the clock";
        if (clock.state() != QProcess::Running)
            return;
    }
    // And it still hears what ends it: the inputs left the focus with it.
    ASSERT_TRUE(wine.xdotool(key("a")));
    EXPECT_TRUE(clock.waitForFinished(10000)) << "a letter after the other inputs did not end the clock";
}

TEST_P(WindowsDismissal, EndsItAtOnce)
{
    ASSERT_TRUE(windows_test::programBuilt());
    WineSession wine;
    QProcess& clock = runReady(wine);
    ASSERT_TRUE(wine.xdotool(GetParam().xdotool));
    EXPECT_TRUE(clock.waitForFinished(10000)) << "still running";
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0) << testing_support::describe(clock);
}

INSTANTIATE_TEST_SUITE_P(Inputs, WindowsDismissal,
                         ::testing::Values(Input{"ClickOnBarePhotograph", clickAt(100, 650)},
                                           Input{"ClickBesideTheDial", clickAt(250, 400)},
                                           Input{"Escape", key("Escape")},
                                           Input{"Space", key("space")},
                                           Input{"Return", key("Return")},
                                           Input{"Letter", key("a")},
                                           Input{"Digit", key("5")},
                                           Input{"CtrlWithALetter", key("ctrl+a")}),
                         testing_support::ParamName());
