// The form's window on a real X server (a private Xvfb), painted the way the
// program paints it there: each piece goes straight into the server's copy
// of the window, and the program keeps no image of the window. What the
// server holds, and what the screen shows, must be what painting the whole
// window at once gives, after seconds of moving hands and after another
// window covered part of it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdio>
#include <memory>
#include <ostream>

#include "support/deadline.h"
#include "support/form_fixture.h"
#include "support/wait.h"
#include "support/xsession.h"

namespace {

using testing_support::FormHarness;

constexpr int kScreenWidth = 2560;
constexpr int kScreenHeight = 1440;

// The private X server the whole binary draws on: Qt's X connection is made
// once, with the application object.
class XServer final : public ::testing::Environment {
public:
    void SetUp() override
    {
        session = std::make_unique<testing_support::XSession>(kScreenWidth, kScreenHeight, false);
        qputenv("DISPLAY", session->display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        testing_support::app();
    }
    static inline std::unique_ptr<testing_support::XSession> session;
};

int differences(const QImage& a, const QImage& b, const char* what, int reportAtMost = 3)
{
    EXPECT_EQ(a.size(), b.size()) << what;
    if (a.size() != b.size())
        return -1;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && differ++ < reportAtMost)
                ADD_FAILURE() << what << " at " << x << "," << y << ": " << std::hex << a.pixel(x, y) << " against "
                              << b.pixel(x, y);
    return differ;
}

QImage rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Runs the form until its window has painted its first frame.
void showAndWait(FormHarness& h)
{
    h.form->Form_Load();
    h.form->run();
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return h.view().paintCount() > 0;
        },
        10000));
}

void secondsGoBy(FormHarness& h, int seconds)
{
    for (int i = 0; i < seconds; ++i) {
        h.clock.advanceMs(1000);
        h.form->Timer_Timer();
        QCoreApplication::processEvents();
    }
}

struct WindowSize {
    int width, height;
};

void PrintTo(const WindowSize& size, std::ostream* os)
{
    *os << size.width << "x" << size.height;
}

class XWindow : public ::testing::TestWithParam<WindowSize> {};

}  // namespace

// Seven seconds: the second hand leaves its first places and comes back over
// some of them, each second's pieces painted and sent one by one.
TEST_P(XWindow, ServerHoldsWhatPaintingTheWholeWindowGives)
{
    const WindowSize size = GetParam();
    FormHarness h(size.width, size.height);
    showAndWait(h);
    ASSERT_TRUE(h.view().keptByServer()) << "the window is painted through Qt's backing store";
    const int firstPaints = h.view().paintCount();
    secondsGoBy(h, 7);
    ASSERT_GT(h.view().paintCount(), firstPaints);

    const QImage held = rgb(h.view().shown());
    ASSERT_FALSE(held.isNull()) << "the window has no copy on the X server";
    const QImage whole = rgb(h.view().grab());
    EXPECT_EQ(differences(held, whole, "server's copy against the whole window painted"), 0);

    // And the screen shows it: the window lies at the screen's top left.
    const QImage screen = XServer::session->screenshot().copy(QRect(QPoint(0, 0), whole.size()));
    EXPECT_EQ(differences(screen, whole, "screen against the whole window painted"), 0);
}

// Dimmed, as at night: the shade is laid over each piece as over the whole.
TEST_P(XWindow, DimmedServerHoldsWhatPaintingTheWholeWindowGives)
{
    const WindowSize size = GetParam();
    FormHarness h(size.width, size.height);
    showAndWait(h);
    h.view().setBrightness(40);
    secondsGoBy(h, 3);

    const QImage held = rgb(h.view().shown());
    ASSERT_FALSE(held.isNull());
    const QImage whole = rgb(h.view().grab());
    EXPECT_EQ(differences(held, whole, "dimmed server's copy against the whole window painted"), 0);
    const QImage full = rgb([&] {
        h.view().setBrightness(100);
        return h.view().grab();
    }());
    EXPECT_NE(differences(whole, full, "dimmed against full brightness", 0), 0) << "nothing was dimmed";
}

// Another window over part of the clock, then gone: the X server shows the
// uncovered part again from its own copy, and the form paints nothing.
TEST_P(XWindow, UncoveredPartComesBackWithoutARepaint)
{
    const WindowSize size = GetParam();
    FormHarness h(size.width, size.height);
    showAndWait(h);
    secondsGoBy(h, 2);
    const QImage before = rgb(h.view().grab());

    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t cover = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, cover, screen->root, int16_t(size.width / 4), int16_t(size.height / 4),
                      uint16_t(size.width / 2), uint16_t(size.height / 2), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, cover);
    xcb_flush(c);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] {
            const QImage shot = XServer::session->screenshot();
            return shot.pixel(size.width / 2, size.height / 2) == qRgb(0, 0, 0);
        },
        30000));
    const int paints = h.view().paintCount();
    xcb_destroy_window(c, cover);
    xcb_flush(c);
    QImage screenNow;
    testing_support::waitUntil(
        [&] {
            QCoreApplication::processEvents();
            screenNow = XServer::session->screenshot().copy(QRect(QPoint(0, 0), before.size()));
            return screenNow.pixel(size.width / 2, size.height / 2) == before.pixel(size.width / 2, size.height / 2);
        },
        30000);
    EXPECT_EQ(differences(screenNow, before, "screen after the cover went"), 0);
    EXPECT_EQ(h.view().paintCount(), paints);
}

INSTANTIATE_TEST_SUITE_P(Sizes, XWindow,
                         ::testing::Values(WindowSize{1024, 768}, WindowSize{641, 479},
                                           WindowSize{kScreenWidth, kScreenHeight}),
                         [](const auto& instance) {
                             return std::to_string(instance.param.width) + "x" + std::to_string(instance.param.height);
                         });

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::startDeadline();
    ::testing::AddGlobalTestEnvironment(new XServer);
    return RUN_ALL_TESTS();
}
