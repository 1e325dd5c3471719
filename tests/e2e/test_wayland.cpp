// The real program on a Wayland desktop with no X server: weston with its
// headless backend, its desktop shell and panel, DISPLAY unset. The clock
// starts on Qt's Wayland platform, covers the whole output, panel
// included, and rings. Without any display it says what is missing and fails.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>

#include "packaging/bell_moment.h"
#include "support/command.h"
#include "support/dial_check.h"
#include "support/process_report.h"
#include "support/wait.h"

using namespace testing_support;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
constexpr int kWidth = 1024, kHeight = 768;
// weston's desktop-shell panel runs along the top of the output.
constexpr int kPanelLines = 32;

// A private weston: headless, drawn with pixman, screenshots allowed.
class Weston {
public:
    Weston()
    {
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0700);  // as XDG_RUNTIME_DIR must be
        weston_.setProcessEnvironment(environment());
        weston_.setWorkingDirectory(dir_.path());
        weston_.setProcessChannelMode(QProcess::MergedChannels);
        weston_.setStandardOutputFile(dir_.filePath(QStringLiteral("weston.log")));
        weston_.start(QStringLiteral("weston"),
                      {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                       QStringLiteral("--debug"), QStringLiteral("--socket=") + kSocket,
                       QStringLiteral("--width=%1").arg(kWidth), QStringLiteral("--height=%1").arg(kHeight)});
        weston_.waitForStarted(10000);
    }
    ~Weston()
    {
        for (QProcess* p : {&client_, &weston_}) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        return env;
    }

    // The output as weston-screenshooter saves it, or a null image.
    QImage screenshot()
    {
        QDir dir(dir_.path());
        for (const QString& old : dir.entryList({QStringLiteral("wayland-screenshot*.png")}))
            dir.remove(old);
        QProcess shooter;
        shooter.setProcessEnvironment(environment());
        shooter.setWorkingDirectory(dir_.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
            return {};
        const QStringList shots = dir.entryList({QStringLiteral("wayland-screenshot*.png")});
        return shots.isEmpty() ? QImage() : QImage(dir.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
    }

    QProcess& launch(const QString& program, const QProcessEnvironment& extra = QProcessEnvironment())
    {
        QProcessEnvironment env = environment();
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        client_.setProcessEnvironment(env);
        client_.setProcessChannelMode(QProcess::MergedChannels);
        client_.start(program, {});
        client_.waitForStarted(10000);
        return client_;
    }

private:
    const QString kSocket = QStringLiteral("shipclock-test");
    QTemporaryDir dir_;
    QProcess weston_;
    QProcess client_;
};

// The share of pixels in the top lines that are as they were before.
double unchangedShare(const QImage& now, const QImage& before, int lines)
{
    qint64 same = 0;
    for (int y = 0; y < lines; ++y)
        for (int x = 0; x < now.width(); ++x)
            same += now.pixel(x, y) == before.pixel(x, y);
    return double(same) / (double(lines) * now.width());
}

}  // namespace

// Only WAYLAND_DISPLAY set: the whole clock, at the pixels of a screen of
// the output's size, over the panel; it strikes its bell at the half hour,
// and SIGTERM ends it cleanly.
TEST(Wayland, CoversTheWholeOutputPanelIncludedAndRings)
{
    bells_test::PulseServer pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    packaging_test::StreamCounter streams;
    ASSERT_TRUE(streams.start(pulse));
    Weston weston;
    QImage desktop;
    ASSERT_TRUE(waitUntil([&] { return !(desktop = weston.screenshot()).isNull(); }, 20000, 300))
        << "weston did not start or takes no screenshots";
    ASSERT_EQ(desktop.size(), QSize(kWidth, kHeight));

    const QDateTime strikeAt = QDateTime::currentDateTime().addSecs(12);
    QProcess& clock = weston.launch(kProgram, packaging_test::bellAt(strikeAt, pulse));
    std::vector<std::string> misplaced;
    QImage shot;
    ASSERT_TRUE(waitUntil(
        [&] {
            shot = weston.screenshot();
            return !shot.isNull() && (misplaced = misplacedDial(shot, QRect(0, 0, kWidth, kHeight))).empty();
        },
        30000, 300))
        << join(misplaced) << testing_support::describe(clock);
    EXPECT_LT(unchangedShare(shot, desktop, kPanelLines), 0.05) << "the panel still shows";
    ASSERT_LT(QDateTime::currentDateTime(), strikeAt) << "too slow to start: the half hour went by";
    EXPECT_TRUE(waitUntil([&] { return streams.newStreams() == 1; }, 20000, 200)) << "no bell at the half hour";

    ::kill(pid_t(clock.processId()), SIGTERM);
    ASSERT_TRUE(clock.waitForFinished(5000));
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0) << testing_support::describe(clock);
}

// No display it can use: a message that names what is missing, and a
// non-zero exit, never Qt's abort. The host modes draw into an X window and
// will not take a Wayland display for one.
TEST(Wayland, WithoutADisplayItSaysWhatIsMissing)
{
    QTemporaryDir runtimeDir;
    struct Case {
        QStringList args;
        const char* display;
        const char* wayland;
        std::vector<const char*> said;
    };
    const std::vector<Case> cases = {
        {{}, nullptr, nullptr, {"DISPLAY is not set", "WAYLAND_DISPLAY is not set", "desktop session"}},
        {{}, ":97", "no-such-socket", {"cannot open the X display :97", "cannot reach the Wayland display no-such-socket"}},
        {{QStringLiteral("--root")}, nullptr, "no-such-socket", {"DISPLAY is not set", "X window"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString() + " DISPLAY=" + (c.display ? c.display : "") +
                     " WAYLAND_DISPLAY=" + (c.wayland ? c.wayland : ""));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        if (c.display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        if (c.wayland)
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(c.wayland));
        const CommandResult run = runCommand(kProgram, c.args, env, 10000);
        EXPECT_EQ(run.exitCode, 2) << run.ended;
        for (const char* words : c.said)
            EXPECT_TRUE(run.out.contains(QLatin1String(words))) << run.out.toStdString();
    }
}
