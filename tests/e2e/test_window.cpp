// The real program under Xvfb and openbox: the window covers the screen and
// stays above, the photograph shows where no control is, and exactly the
// right clicks and keys close it.
#include <gtest/gtest.h>

#include <QPainter>

#include <cctype>

#include "support/xsession.h"
#include "support/process_report.h"

using testing_support::XSession;
using testing_support::waitUntil;

namespace {

// Each test launches the built program on a virtual display through XSession, finds its window by
// the name Form1, and judges it from outside through xdotool, xprop, screenshots or the way the
// process exits. The first two tests have a display of their own. The Dismissal cases share one
// and launch a fresh clock each, so a case must leave no clock behind. Their order is fixed:
// window found, screen settled, window active, input sent, exit awaited.
const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);

// A QProcessEnvironment starts empty, not as a copy of the system's, so the launcher is handed
// just these two entries. LC_ALL outranks LANG and the separate LC_ variables.
QProcessEnvironment russian()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    return env;
}

// Compares channel by channel and ignores alpha. With tolerance 12, (100, 100, 100) is near (112,
// 88, 100) but not (113, 100, 100).
bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace

TEST(Window, CoversTheScreenStaysAboveAndTakesTheKeyboard)
{
    XSession x(1024, 768);
    QProcess& clock = x.launch(kProgram, {}, russian());
    const qulonglong id = x.findWindow(QStringLiteral("Form1"));
    ASSERT_NE(id, 0u) << testing_support::describe(clock);

    const QString geometry =
        x.command(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QString::number(id)}).out;
    EXPECT_TRUE(geometry.contains(QLatin1String("Position: 0,0"))) << geometry.toStdString();
    EXPECT_TRUE(geometry.contains(QLatin1String("Geometry: 1024x768"))) << geometry.toStdString();

    // The property is a list of states the window may hold together, so the check looks for the
    // one name inside the output instead of comparing the whole.
    const QString state =
        x.command(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id), QStringLiteral("_NET_WM_STATE")})
            .out;
    EXPECT_TRUE(state.contains(QLatin1String("_NET_WM_STATE_ABOVE"))) << state.toStdString();

    // The window manager hands over the focus in its own time, hence the polling. Output that is
    // no number converts to 0, which can't equal the id asserted above, so a failed query just
    // means another try.
    EXPECT_TRUE(waitUntil([&] {
        return x.command(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).out.trimmed().toULongLong()
            == id;
    }));
}

TEST(Window, ThePhotographShowsWhereNoControlIs)
{
    XSession x(1024, 768);
    QProcess& clock = x.launch(kProgram, {}, russian());
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << testing_support::describe(clock);
    const QImage shot = x.waitForSettledScreen();
    ASSERT_FALSE(shot.isNull());

    // The photograph as the window stretches it.
    QImage expected(1024, 768, QImage::Format_RGB32);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter p(&expected);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture fills the rectangle without keeping its proportions, so a window that kept
        // them would show other pixels at the bare points.
        p.drawImage(QRect(0, 0, 1024, 768), QImage(QStringLiteral(SHIPCLOCK_SOURCE_DIR "/assets/pictures/background.jpg")));
    }
    // Bare points: away from the captions, the emblem and the dial.
    const QPoint bare[] = {{60, 700}, {250, 400}, {900, 120}, {780, 650}, {20, 120}};
    // The tolerance of 12 a channel leaves room for small differences between two scalings of a
    // JPEG. The points fit this screen size alone.
    for (QPoint pt : bare)
        EXPECT_TRUE(near(shot.pixel(pt), expected.pixel(pt), 12))
            << pt.x() << "," << pt.y() << " shows " << std::hex << shot.pixel(pt) << " expected " << expected.pixel(pt);
}

// One row of the table. The text in `what` also becomes the test's name, so two rows must still
// differ once their punctuation and spaces turn into underscores.
struct DismissCase {
    const char* what;
    QStringList xdotool;  // empty: mouse movement only
    bool closes;
};

class Dismissal : public ::testing::TestWithParam<DismissCase> {
protected:
    // Runs once before the first case, when no fixture object exists yet, which is why the display
    // is held in a static member.
    static void SetUpTestSuite() { x_ = new XSession(1024, 768); }
    static void TearDownTestSuite()
    {
        delete x_;
        x_ = nullptr;
    }
    static XSession* x_;
};
XSession* Dismissal::x_ = nullptr;

TEST_P(Dismissal, ClosesOnlyOnBareClicksAndCharacterKeys)
{
    const DismissCase c = GetParam();
    XSession& x = *x_;
    QProcess& clock = x.launch(kProgram, {}, russian());
    const qulonglong id = x.findWindow(QStringLiteral("Form1"));
    ASSERT_NE(id, 0u) << testing_support::describe(clock);
    // A click aimed at a control proves something only once that control is drawn.
    x.waitForSettledScreen();
    // Keys go to the window with the focus. Sent too early they would miss the clock, and the
    // cases that expect it to stay open would pass without testing anything.
    ASSERT_TRUE(waitUntil([&] {
        return x.command(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).out.trimmed().toULongLong()
            == id;
    }));
    // A failed xdotool must stop the case here, or a clock that received no input would count as
    // one that ignored it.
    ASSERT_TRUE(x.xdotool(c.xdotool)) << c.what;

    if (c.closes) {
        EXPECT_TRUE(clock.waitForFinished(5000)) << c.what;
        // A crash would end the process too, so the kind of exit is checked as well; the exit code
        // has a meaning only after a normal one.
        EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(clock.exitCode(), 0);
    } else {
        // False means the clock was still running after 1.5 seconds, so each case of this kind
        // takes that long.
        EXPECT_FALSE(clock.waitForFinished(1500)) << c.what << " closed the clock";
        // The display outlives the case: a clock left running could be the Form1 that the next
        // case finds.
        XSession::stop(clock);
    }
}

namespace {
QStringList clickAt(int px, int py)
{
    // Both steps go into one xdotool call, the pointer moving before button 1, the left one, is
    // clicked: clickAt(20, 10) gives "mousemove 20 10 click 1".
    return {QStringLiteral("mousemove"), QString::number(px), QString::number(py), QStringLiteral("click"),
            QStringLiteral("1")};
}
QStringList key(const char* name)
{
    // The name is an X key name, and xdotool accepts modifiers joined by a plus, as in "ctrl+a".
    return {QStringLiteral("key"), QString::fromLatin1(name)};
}
}  // namespace

// At 1024 x 768: the dial centre is at (512, 384), the title's middle near
// (512, 515), the emblem near (512, 230), the date caption at the top left
// and the 3 o'clock marks near (826, 380).
INSTANTIATE_TEST_SUITE_P(
    Table, Dismissal,
    ::testing::Values(DismissCase{"click on bare photograph", clickAt(100, 650), true},
                      DismissCase{"click on bare photograph beside the dial", clickAt(250, 400), true},
                      DismissCase{"Escape", key("Escape"), true},
                      DismissCase{"space", key("space"), true},
                      DismissCase{"Return", key("Return"), true},
                      DismissCase{"BackSpace", key("BackSpace"), true},
                      DismissCase{"a letter", key("a"), true},
                      DismissCase{"a digit", key("5"), true},
                      DismissCase{"Ctrl with a letter", key("ctrl+a"), true},
                      DismissCase{"click on the centre cap", clickAt(512, 384), false},
                      DismissCase{"click on the title", clickAt(512, 516), false},
                      DismissCase{"click on the emblem", clickAt(512, 225), false},
                      DismissCase{"click on the date caption", clickAt(20, 10), false},
                      DismissCase{"click on a dial mark", clickAt(826, 382), false},
                      DismissCase{"Shift alone", key("Shift_L"), false},
                      DismissCase{"Ctrl alone", key("Control_L"), false},
                      DismissCase{"Alt alone", key("Alt_L"), false},
                      DismissCase{"an arrow key", key("Left"), false},
                      DismissCase{"F1", key("F1"), false},
                      DismissCase{"Delete", key("Delete"), false},
                      DismissCase{"mouse movement",
                                  {QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("650"),
                                   QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("100")},
                                  false}),
    [](const ::testing::TestParamInfo<DismissCase>& instance) {
        // GoogleTest accepts only letters, digits and underscores here, so "Ctrl with a letter"
        // becomes "Ctrl_with_a_letter".
        std::string name = instance.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });
