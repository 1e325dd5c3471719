// The emblem's tip on the real program under Xvfb and openbox, in Russian:
// the pointer resting on the emblem brings up a tooltip window over it that
// holds the credit, pixel for pixel the tooltip Qt draws of that sentence
// (shown by this test on the same display); it goes when the pointer leaves
// the emblem or clicks it, and neither the pointer nor that click ends the
// clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QToolTip>

#include <memory>
#include <optional>

#include "support/process_report.h"
#include "support/unmanaged_windows.h"
#include "support/wait.h"
#include "support/xsession.h"

using testing_support::UnmanagedWindow;
using testing_support::UnmanagedWindows;
using testing_support::XSession;
using testing_support::waitRunningEvents;
using testing_support::waitUntil;

namespace {

const QString kCredit = QStringLiteral("Заставку сделал Стрельмах, она опубликована на сайте клуба Зорвен.");

// At 1024 x 768, as the dismissal tests place them: the emblem's middle,
// and bare photograph.
const QPoint kEmblem(512, 225);
const QPoint kBare(100, 650);

// One X session for the binary, with this process's own Qt on it: the
// tooltip it shows is drawn with the same fonts and style as the clock's.
class XServer final : public ::testing::Environment {
public:
    void SetUp() override
    {
        session = std::make_unique<XSession>(1024, 768);
        qputenv("DISPLAY", session->display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        static int argc = 1;
        static char name[] = "tooltip_tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        windows = std::make_unique<UnmanagedWindows>(session->display());
    }
    void TearDown() override
    {
        windows.reset();
        app.reset();
        session.reset();
    }
    static inline std::unique_ptr<XSession> session;
    static inline std::unique_ptr<QApplication> app;
    static inline std::unique_ptr<UnmanagedWindows> windows;
};

QProcessEnvironment russian()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    return env;
}

// Qt's own tooltip of the sentence, as this process shows it on the bare
// display. Qt takes a tooltip away at the first sign of the user (a window
// of this process activated, the pointer leaving): it is shown again until
// one stays for its picture.
QImage referenceTip(const QString& text)
{
    const QPoint at(40, 40);
    QImage shot;
    const bool shown = waitUntil(
        [&] {
            QToolTip::showText(at, text);
            const std::optional<UnmanagedWindow> tip = XServer::windows->waitBeside(at, 5000);
            if (!tip)
                return false;
            shot = testing_support::drawnArea(*XServer::session, tip->geometry);
            return QToolTip::isVisible() && XServer::windows->isShown(tip->id);
        },
        30000, 0);
    QToolTip::hideText();
    waitRunningEvents([] { return !QToolTip::isVisible(); }, 5000);
    return shown ? shot : QImage();
}

}  // namespace

TEST(Tooltip, TheEmblemShowsTheCreditWhileThePointerRestsOnIt)
{
    XSession& x = *XServer::session;
    const UnmanagedWindows& windows = *XServer::windows;
    const QImage expected = referenceTip(kCredit);
    ASSERT_FALSE(expected.isNull()) << "Qt showed no tooltip of its own here";

    const auto moveTo = [&](QPoint at) {
        ASSERT_TRUE(x.xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}));
    };
    moveTo(kBare);
    // At a quarter past three the hour and minute hands point right, and the
    // second hand reaches the emblem only a minute on: no bead of theirs is
    // in front of it, where its own tip would be hidden.
    QProcess& clock = x.launchAt(QStringLiteral("2026-12-12 03:15:02"), QStringLiteral(SHIPCLOCK_PROGRAM), {}, russian());
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << testing_support::describe(clock);
    x.waitForSettledScreen();

    moveTo(kEmblem);
    const std::optional<UnmanagedWindow> tip = windows.waitBeside(kEmblem);
    ASSERT_TRUE(tip) << "no tooltip came up over the emblem";
    EXPECT_EQ(tip->geometry.width(), expected.width());
    EXPECT_EQ(tip->geometry.height(), expected.height());
    // Over the clock a window not drawn yet shows the clock's pixels.
    QImage shown;
    EXPECT_TRUE(waitUntil([&] { return (shown = x.screenshot().copy(tip->geometry)) == expected; }, 5000))
        << "the tip is not the credit as Qt draws it";

    // Off the emblem onto bare photograph, the tip goes.
    moveTo(kBare);
    EXPECT_TRUE(waitUntil([&] { return !windows.isShown(tip->id); }, 5000)) << "the tip stayed after the pointer left";

    // A click on the emblem takes the tip away and leaves the clock.
    moveTo(kEmblem);
    const std::optional<UnmanagedWindow> again = windows.waitBeside(kEmblem);
    ASSERT_TRUE(again) << "no tooltip the second time";
    ASSERT_TRUE(x.xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    EXPECT_TRUE(waitUntil([&] { return !windows.isShown(again->id); }, 5000)) << "the tip stayed after a click";
    EXPECT_FALSE(clock.waitForFinished(1500)) << "the click on the emblem ended the clock";

    // Moving the pointer about, over the emblem and off it, ends nothing.
    for (const QPoint at : {kBare, kEmblem, QPoint(900, 120), kEmblem, kBare})
        moveTo(at);
    EXPECT_FALSE(clock.waitForFinished(1500)) << "pointer motion ended the clock";
    EXPECT_EQ(clock.state(), QProcess::Running) << testing_support::describe(clock);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new XServer);
    return RUN_ALL_TESTS();
}
