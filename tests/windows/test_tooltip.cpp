// The emblem's tip under Wine and openbox, in Russian: the pointer resting
// on the emblem brings up the system's tooltip beside it, holding the credit
// pixel for pixel as the system's tooltip of that sentence shows it (in the
// tests' own program); it goes when the pointer leaves the emblem or clicks
// it, and neither ends the clock.
#include <gtest/gtest.h>

#include <optional>

#include "support/process_report.h"
#include "support/unmanaged_windows.h"
#include "support/wine_session.h"

using testing_support::UnmanagedWindow;
using testing_support::UnmanagedWindows;
using testing_support::waitUntil;
using windows_test::WineSession;

namespace {

const QString kCredit = QStringLiteral("Заставку сделал Стрельмах, она опубликована на сайте клуба Зорвен.");

// At 1024 x 768, as the dismissal tests place them: the emblem's middle,
// and bare photograph.
const QPoint kEmblem(512, 225);
const QPoint kBare(100, 650);

QProcessEnvironment russian()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    return env;
}

// The system's tooltip of the sentence, as the tests' own program shows it
// on the bare display.
QImage referenceTip(WineSession& wine, const UnmanagedWindows& windows, const QString& text)
{
    const QPoint at(40, 40);
    QProcess& reference =
        wine.run(windows_test::kTooltipReference, {QString::number(at.x()), QString::number(at.y()), text}, russian());
    std::optional<UnmanagedWindow> tip;
    waitUntil(
        [&] {
            // Wine puts a tooltip's frame a pixel before the place asked.
            for (const UnmanagedWindow& w : windows.shown())
                if ((w.geometry.topLeft() - at).manhattanLength() <= 4)
                    tip = w;
            return tip.has_value();
        },
        60000, 100);
    const QImage shot = tip ? testing_support::drawnArea(wine, tip->geometry) : QImage();
    WineSession::stop(reference);
    EXPECT_TRUE(waitUntil([&] { return !tip || !windows.isShown(tip->id); }, 10000)) << "the reference stayed";
    return shot;
}

}  // namespace

TEST(WindowsTooltip, TheEmblemShowsTheCreditWhileThePointerRestsOnIt)
{
    ASSERT_TRUE(windows_test::programBuilt());
    ASSERT_TRUE(windows_test::programBuilt(windows_test::kTooltipReference));
    WineSession wine;
    const UnmanagedWindows windows(wine.display());
    const QImage expected = referenceTip(wine, windows, kCredit);
    ASSERT_FALSE(expected.isNull()) << "the system showed no tooltip of the tests' own";

    const auto moveTo = [&](QPoint at) {
        ASSERT_TRUE(wine.xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
    };
    moveTo(kBare);
    // At a quarter past three no hand's bead is in front of the emblem (see
    // the same test of the Linux program).
    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {}, QStringLiteral("2026-12-12 03:15:02"));
    ASSERT_NE(wine.findWindow(windows_test::kClockTitle, 60000), 0u) << testing_support::describe(clock);
    wine.waitForSettledScreen(30000);

    moveTo(kEmblem);
    const std::optional<UnmanagedWindow> tip = windows.waitBeside(kEmblem);
    ASSERT_TRUE(tip) << "no tooltip came up over the emblem";
    EXPECT_EQ(tip->geometry.width(), expected.width());
    EXPECT_EQ(tip->geometry.height(), expected.height());
    // Over the clock a window not drawn yet shows the clock's pixels.
    EXPECT_TRUE(waitUntil([&] { return wine.screenshot().copy(tip->geometry) == expected; }, 5000))
        << "the tip is not the credit as the system draws it";

    // Off the emblem onto bare photograph, the tip goes.
    moveTo(kBare);
    EXPECT_TRUE(waitUntil([&] { return !windows.isShown(tip->id); }, 5000)) << "the tip stayed after the pointer left";

    // A click on the emblem takes the tip away and leaves the clock.
    moveTo(kEmblem);
    const std::optional<UnmanagedWindow> again = windows.waitBeside(kEmblem);
    ASSERT_TRUE(again) << "no tooltip the second time";
    ASSERT_TRUE(wine.xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return !windows.isShown(again->id); }, 5000)) << "the tip stayed after a click";
    EXPECT_FALSE(clock.waitForFinished(1500)) << "the click on the emblem ended the clock";

    // Moving the pointer about, over the emblem and off it, ends nothing.
    for (const QPoint at : {kBare, kEmblem, QPoint(900, 120), kEmblem, kBare})
        moveTo(at);
    EXPECT_FALSE(clock.waitForFinished(1500)) << "pointer motion ended the clock";
    EXPECT_EQ(clock.state(), QProcess::Running) << testing_support::describe(clock);
}
