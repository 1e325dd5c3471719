// The emblem's tip as the tests of both programs check it, on a screen of
// 1024 x 768 under a window manager, in Russian: what the tip holds, where
// the pointer goes, and the pointer's walk over the emblem once the clock
// is up.
#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

#include "support/process_report.h"
#include "support/unmanaged_windows.h"
#include "support/wait.h"
#include "support/xsession.h"

namespace testing_support {

inline const QString kEmblemCredit =
    QStringLiteral("Заставку сделал Стрельмах, она опубликована на сайте клуба Зорвен.");

// As the dismissal tests place them: the emblem's middle, and bare
// photograph.
inline constexpr QPoint kOnTheEmblem{512, 225};
inline constexpr QPoint kOnBarePhotograph{100, 650};

// The clock's time for libfaketime: at a quarter past three the hour and
// minute hands point right, and the second hand reaches the emblem only a
// minute on. No bead of theirs is in front of the emblem, where its tip
// would be hidden as its picture is.
inline const QString kNoHandOverTheEmblem = QStringLiteral("2026-12-12 03:15:02");

inline QProcessEnvironment russianLocale()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    return env;
}

inline bool movePointer(const XSession& x, QPoint at)
{
    return x.xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

// With the clock up and the pointer on bare photograph: the pointer resting
// on the emblem brings up a tooltip window beside it that shows, pixel for
// pixel, `expected`; the tip goes when the pointer leaves for bare
// photograph, comes again and goes at a click on the emblem; neither that
// click nor moving the pointer about ends the clock.
inline void walkOverTheEmblem(const XSession& x, const UnmanagedWindows& windows, QProcess& clock,
                              const QImage& expected)
{
    ASSERT_TRUE(movePointer(x, kOnTheEmblem));
    const std::optional<UnmanagedWindow> tip = windows.waitBeside(kOnTheEmblem);
    ASSERT_TRUE(tip) << "no tooltip came up over the emblem";
    EXPECT_EQ(tip->geometry.width(), expected.width());
    EXPECT_EQ(tip->geometry.height(), expected.height());
    // Over the clock a window not drawn yet shows the clock's pixels.
    EXPECT_TRUE(waitUntil([&] { return x.screenshot().copy(tip->geometry) == expected; }, 5000))
        << "the tip is not the credit as the platform's tooltip draws it";

    ASSERT_TRUE(movePointer(x, kOnBarePhotograph));
    EXPECT_TRUE(waitUntil([&] { return !windows.isShown(tip->id); }, 5000)) << "the tip stayed after the pointer left";

    ASSERT_TRUE(movePointer(x, kOnTheEmblem));
    const std::optional<UnmanagedWindow> again = windows.waitBeside(kOnTheEmblem);
    ASSERT_TRUE(again) << "no tooltip the second time";
    ASSERT_TRUE(x.xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return !windows.isShown(again->id); }, 5000)) << "the tip stayed after a click";
    EXPECT_FALSE(clock.waitForFinished(1500)) << "the click on the emblem ended the clock";

    for (const QPoint at : {kOnBarePhotograph, kOnTheEmblem, QPoint(900, 120), kOnTheEmblem, kOnBarePhotograph})
        ASSERT_TRUE(movePointer(x, at));
    EXPECT_FALSE(clock.waitForFinished(1500)) << "pointer motion ended the clock";
    EXPECT_EQ(clock.state(), QProcess::Running) << describe(clock);
}

}  // namespace testing_support
