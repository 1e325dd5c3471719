// The emblem's tip under Wine and openbox, in Russian: the pointer resting
// on the emblem brings up the system's tooltip beside it, holding the credit
// pixel for pixel as the system's tooltip of that sentence shows it (in the
// tests' own program); it goes when the pointer leaves the emblem or clicks
// it, and neither ends the clock.
#include <gtest/gtest.h>

#include <optional>

#include "support/emblem_tip.h"
#include "support/process_report.h"
#include "support/unmanaged_windows.h"
#include "support/wine_session.h"

using namespace testing_support;
using windows_test::WineSession;

namespace {

// The system's tooltip of the sentence, as the tests' own program shows it
// on the bare display.
QImage referenceTip(WineSession& wine, const UnmanagedWindows& windows, const QString& text)
{
    const QPoint at(40, 40);
    QProcess& reference = wine.run(windows_test::kTooltipReference,
                                   {QString::number(at.x()), QString::number(at.y()), text}, russianLocale());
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
    const QImage shot = tip ? drawnArea(wine, tip->geometry) : QImage();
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
    const QImage expected = referenceTip(wine, windows, kEmblemCredit);
    ASSERT_FALSE(expected.isNull()) << "the system showed no tooltip of the tests' own";

    ASSERT_TRUE(movePointer(wine, kOnBarePhotograph));
    QProcess& clock = wine.runClock(QStringLiteral("ru_RU.UTF-8"), {}, kNoHandOverTheEmblem);
    ASSERT_NE(wine.findWindow(windows_test::kClockTitle, 60000), 0u) << describe(clock);
    wine.waitForSettledScreen(30000);
    walkOverTheEmblem(wine, windows, clock, expected);
}
