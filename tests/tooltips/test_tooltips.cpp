// The emblem's tip on the real program under Xvfb and openbox, in Russian:
// the pointer resting on the emblem brings up a tooltip window beside it
// that holds the credit, pixel for pixel the tooltip Qt draws of that
// sentence (shown by this test on the same display); it goes when the
// pointer leaves the emblem or clicks it, and neither the pointer nor that
// click ends the clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QToolTip>

#include <memory>
#include <optional>

#include "support/deadline.h"
#include "support/emblem_tip.h"
#include "support/process_report.h"
#include "support/unmanaged_windows.h"
#include "support/wait.h"
#include "support/xsession.h"

using namespace testing_support;

namespace {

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
            shot = drawnArea(*XServer::session, tip->geometry);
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
    const QImage expected = referenceTip(kEmblemCredit);
    ASSERT_FALSE(expected.isNull()) << "Qt showed no tooltip of its own here";

    ASSERT_TRUE(movePointer(x, kOnBarePhotograph));
    QProcess& clock = x.launchAt(kNoHandOverTheEmblem, QStringLiteral(SHIPCLOCK_PROGRAM), {}, russianLocale());
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << describe(clock);
    x.waitForSettledScreen();
    walkOverTheEmblem(x, *XServer::windows, clock, expected);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::startDeadline();
    ::testing::AddGlobalTestEnvironment(new XServer);
    return RUN_ALL_TESTS();
}
