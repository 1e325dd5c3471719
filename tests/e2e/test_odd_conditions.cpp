// The real program under odd conditions: tiny and huge screens, a sound
// folder that is missing or holds a bad noon bell, no sound server, the
// clock jumping, other locales, SIGTERM. In every case the clock keeps
// running, keeps ticking and shows nothing wrong: the photograph rather than
// a white window, and the centre cap on the screen's centre.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <functional>
#include <ostream>

#include "support/form_fixture.h"
#include "support/process_report.h"
#include "support/param_name.h"
#include "support/xsession.h"

using testing_support::FormHarness;
using testing_support::XSession;
using testing_support::fakeTimeLibrary;
using testing_support::waitUntil;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
const QString kCap = QStringLiteral(SHIPCLOCK_SOURCE_DIR "/assets/pictures/centercap.gif");

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Whether the centre cap shows with its middle on the screen's centre, give
// or take the rounding of twips to pixels.
bool capCentred(const QImage& shot)
{
    const QImage cap = QImage(kCap).convertToFormat(QImage::Format_ARGB32);
    if (cap.isNull() || shot.isNull())
        return false;
    const int left = shot.width() / 2 - cap.width() / 2, top = shot.height() / 2 - cap.height() / 2;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int opaque = 0, same = 0;
            for (int y = 0; y < cap.height(); ++y)
                for (int x = 0; x < cap.width(); ++x) {
                    const QRgb c = cap.pixel(x, y);
                    if (qAlpha(c) < 255)
                        continue;
                    ++opaque;
                    const QPoint p(left + dx + x, top + dy + y);
                    same += shot.rect().contains(p) && near(shot.pixel(p), c, 24);
                }
            if (opaque > 0 && same >= opaque * 95 / 100)
                return true;
        }
    return false;
}

// Pure white at points away from every control: the window was not painted.
int whitePoints(const QImage& shot)
{
    const int w = shot.width(), h = shot.height();
    const QPoint bare[] = {{w / 3, h - 5}, {w / 12, h / 2}, {w - w / 12, h / 2}, {w - 5, h / 12}, {w / 4, h - h / 10}};
    int white = 0;
    for (QPoint p : bare)
        white += shot.pixel(p) == qRgb(255, 255, 255);
    return white;
}

// The square around the dial, where the second hand moves every second.
QImage dial(const QImage& shot)
{
    const int side = std::min(shot.width(), shot.height());
    return shot.copy((shot.width() - side) / 2, (shot.height() - side) / 2, side, side);
}

struct Launch {
    QProcessEnvironment env;
    QString program = kProgram;
};

struct OddCase {
    const char* name;
    int width = 1024;
    int height = 768;
    // Prepares the program's folder and environment in a temporary folder.
    std::function<void(XSession&, Launch&)> prepare = nullptr;
    // Done once the first frame shows, before the checks.
    std::function<void(XSession&)> disturb = nullptr;
    int runMs = 5000;
};

void PrintTo(const OddCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs a copy of the program from a folder of its own, with this sound
// folder beside it (or none), and a clock three seconds before noon, so that
// the noon bell is asked for while the test watches.
std::function<void(XSession&, Launch&)> soundFolder(std::function<void(const QDir&)> fill)
{
    return [fill](XSession& x, Launch& s) {
        const QDir dir(x.tempPath(QStringLiteral("app")));
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        s.program = dir.filePath(QStringLiteral("shipclock"));
        QFile::remove(s.program);
        ASSERT_TRUE(QFile::copy(kProgram, s.program));
        if (fill) {
            ASSERT_TRUE(dir.mkpath(QStringLiteral("sound")));
            fill(QDir(dir.filePath(QStringLiteral("sound"))));
        }
        ASSERT_FALSE(fakeTimeLibrary().isEmpty()) << "libfaketime is not installed";
        s.env.insert(QStringLiteral("LD_PRELOAD"), fakeTimeLibrary());
        s.env.insert(QStringLiteral("FAKETIME"), QStringLiteral("@2026-12-12 11:59:57"));
        s.env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    };
}

void writeFile(const QString& path, const QByteArray& data, qint64 size = -1)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    if (size >= 0) {
        ASSERT_TRUE(f.resize(size));  // the rest is a hole: sparse
    }
}

// A 16-bit mono PCM header announcing `dataBytes` of samples.
QByteArray waveHeader(quint32 dataBytes)
{
    QByteArray h;
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) h.append(char(v >> (8 * i))); };
    auto u16 = [&](quint16 v) { for (int i = 0; i < 2; ++i) h.append(char(v >> (8 * i))); };
    h.append("RIFF");
    u32(36 + dataBytes);
    h.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    h.append("data");
    u32(dataBytes);
    return h;
}

// The clock read from a file at every reading, so the test can move it.
std::function<void(XSession&, Launch&)> movableClock()
{
    return [](XSession& x, Launch& s) {
        ASSERT_FALSE(fakeTimeLibrary().isEmpty()) << "libfaketime is not installed";
        writeFile(x.tempPath(QStringLiteral("faketime")), "+0\n");
        s.env.insert(QStringLiteral("LD_PRELOAD"), fakeTimeLibrary());
        s.env.insert(QStringLiteral("FAKETIME_TIMESTAMP_FILE"), x.tempPath(QStringLiteral("faketime")));
        s.env.insert(QStringLiteral("FAKETIME_NO_CACHE"), QStringLiteral("1"));
        s.env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    };
}

std::function<void(XSession&)> moveClock(const char* offset)
{
    return [offset](XSession& x) {
        writeFile(x.tempPath(QStringLiteral("faketime")), QByteArray(offset) + "\n");
    };
}

std::function<void(XSession&, Launch&)> locale(const char* name)
{
    return [name](XSession&, Launch& s) {
        s.env.insert(QStringLiteral("LANG"), QString::fromLatin1(name));
        s.env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(name));
    };
}

class OddConditions : public ::testing::TestWithParam<OddCase> {};

TEST_P(OddConditions, KeepsRunningTickingAndShowsNothingWrong)
{
    const OddCase c = GetParam();
    XSession x(c.width, c.height, false);
    Launch s;
    if (c.prepare)
        c.prepare(x, s);
    if (HasFatalFailure())
        return;
    QProcess& clock = x.launch(s.program, {}, s.env);
    ASSERT_NE(x.findWindow(QStringLiteral("Form1"), 30000), 0u)
        << c.name << ": no window; the program is " << testing_support::describe(clock);
    const QImage first = x.waitForSettledScreen(30000);
    ASSERT_FALSE(first.isNull()) << c.name;
    if (c.disturb)
        c.disturb(x);
    QThread::msleep(c.runMs);

    ASSERT_EQ(clock.state(), QProcess::Running) << c.name << ": " << testing_support::describe(clock);
    const QImage before = x.screenshot();
    QThread::msleep(1200);
    const QImage after = x.screenshot();
    ASSERT_FALSE(before.isNull() || after.isNull()) << c.name;
    EXPECT_EQ(before.size(), QSize(c.width, c.height)) << c.name;
    EXPECT_NE(dial(before), dial(after)) << c.name << ": the hands stood still";
    EXPECT_TRUE(capCentred(after)) << c.name << ": the centre cap is not on the screen's centre";
    EXPECT_EQ(whitePoints(after), 0) << c.name << ": white where the photograph belongs";
    EXPECT_EQ(clock.state(), QProcess::Running) << c.name;

    // And it still ends as it should.
    clock.terminate();
    EXPECT_TRUE(clock.waitForFinished(5000)) << c.name;
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(clock.exitCode(), 0) << c.name;
}

const testing_support::ParamName caseName;

INSTANTIATE_TEST_SUITE_P(
    Screens, OddConditions,
    ::testing::Values(OddCase{"640x480", 640, 480}, OddCase{"800x600", 800, 600}, OddCase{"1366x768", 1366, 768},
                      OddCase{"5120x1440", 5120, 1440}, OddCase{"7680x4320", 7680, 4320}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Sound, OddConditions,
    ::testing::Values(
        OddCase{"no sound folder", 1024, 768, soundFolder(nullptr)},
        OddCase{"empty noon bell", 1024, 768,
                soundFolder([](const QDir& d) { writeFile(d.filePath(QStringLiteral("9.wav")), {}); })},
        OddCase{"garbage noon bell", 1024, 768,
                soundFolder([](const QDir& d) {
                    QByteArray junk;
                    for (int i = 0; i < 100000; ++i)
                        junk.append(char((i * 7919) >> 3));
                    writeFile(d.filePath(QStringLiteral("9.wav")), "RIFF\xff\xff\xff\x7fWAVEjunk" + junk);
                })},
        OddCase{"200 MB noon bell", 1024, 768,
                soundFolder([](const QDir& d) {
                    const quint32 bytes = 200u * 1024 * 1024;
                    writeFile(d.filePath(QStringLiteral("9.wav")), waveHeader(bytes), 44 + qint64(bytes));
                })},
        OddCase{"a folder named like the noon bell", 1024, 768,
                soundFolder([](const QDir& d) { ASSERT_TRUE(d.mkpath(QStringLiteral("9.wav"))); })},
        OddCase{"no sound server", 1024, 768,
                [](XSession& x, Launch& s) {
                    soundFolder([](const QDir&) {})(x, s);
                    QFile::copy(QStringLiteral(SHIPCLOCK_BINARY_DIR "/sound/9.wav"),
                                x.tempPath(QStringLiteral("app/sound/9.wav")));
                    s.env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/pulse/native"));
                }}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    ClockJumps, OddConditions,
    ::testing::Values(OddCase{"an hour forward", 1024, 768, movableClock(), moveClock("+3600")},
                      OddCase{"an hour back", 1024, 768, movableClock(), moveClock("-3600")},
                      OddCase{"a day forward", 1024, 768, movableClock(), moveClock("+86400")},
                      OddCase{"a day back", 1024, 768, movableClock(), moveClock("-86400")}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Locales, OddConditions,
    ::testing::Values(OddCase{"C", 1024, 768, locale("C")}, OddCase{"ru_RU", 1024, 768, locale("ru_RU.UTF-8")},
                      OddCase{"en_US", 1024, 768, locale("en_US.UTF-8")},
                      OddCase{"de_DE", 1024, 768, locale("de_DE.UTF-8")},
                      OddCase{"ar_EG", 1024, 768, locale("ar_EG.UTF-8")},
                      OddCase{"zh_CN", 1024, 768, locale("zh_CN.UTF-8")}),
    caseName);

// SIGTERM, right after the first frame: the program ends at once, with 0.
TEST(OddConditionsSignal, SigtermEndsTheClockPromptlyWithZero)
{
    XSession x(1024, 768, false);
    QProcess& clock = x.launch(kProgram);
    ASSERT_NE(x.findWindow(QStringLiteral("Form1"), 30000), 0u) << testing_support::describe(clock);
    ASSERT_FALSE(x.waitForSettledScreen(30000).isNull());
    QElapsedTimer t;
    t.start();
    clock.terminate();
    ASSERT_TRUE(clock.waitForFinished(5000));
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0);
}

// Qt's offscreen platform has no display connection to tune: the clock runs
// on it, and ends cleanly at SIGTERM.
TEST(OddConditionsSignal, OnAPlatformWithoutADisplayConnectionTheClockRuns)
{
    QTemporaryDir dir;
    QProcess clock;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + dir.filePath(QStringLiteral("nobody-listens")));
    clock.setProcessEnvironment(env);
    clock.start(kProgram, {});
    ASSERT_TRUE(clock.waitForStarted(10000));
    EXPECT_FALSE(clock.waitForFinished(3000)) << testing_support::describe(clock);
    clock.terminate();
    ASSERT_TRUE(clock.waitForFinished(5000));
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0);
}

// The weekday the date caption names under each real locale is today's, as
// the C library of that locale names it (its own data, apart from Qt's).
TEST(OddConditionsLocale, TheDateCaptionNamesTodaysWeekdayInEachLocale)
{
    const QDate today = QDate::currentDate();
    for (const char* name : {"C", "ru_RU", "en_US", "de_DE", "ar_EG", "zh_CN"}) {
        const QByteArray glibcName = QByteArray(name) + (QByteArray(name) == "C" ? "" : ".UTF-8");
        locale_t loc = newlocale(LC_ALL_MASK, glibcName.constData(), locale_t(0));
        ASSERT_NE(loc, locale_t(0)) << name << " is not installed (locale-gen)";
        struct tm tm {};
        tm.tm_year = today.year() - 1900;
        tm.tm_mon = today.month() - 1;
        tm.tm_mday = today.day();
        tm.tm_wday = today.dayOfWeek() % 7;
        char buf[128] = {};
        strftime_l(buf, sizeof buf, "%A", &tm, loc);
        freelocale(loc);
        const QString weekday = QString::fromUtf8(buf);

        FormHarness h(1024, 768, rt::DateTime(rt::Date(today.year(), today.month(), today.day()), rt::Time(12, 0, 0)),
                      QLocale(QString::fromLatin1(name)));
        h.form->Form_Load();
        const QString caption = QString::fromStdString(h.form->Label3.Caption);
        EXPECT_TRUE(caption.endsWith(QStringLiteral(" , ") + weekday, Qt::CaseInsensitive))
            << name << ": \"" << caption.toStdString() << "\" does not end with today's \"" << weekday.toStdString()
            << "\"";
    }
}

}  // namespace
