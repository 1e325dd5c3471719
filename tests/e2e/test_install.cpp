// The installed program, as a user gets it: installed into a fresh prefix,
// started the way the menu entry starts it, under Xvfb with a real sound
// server. It must show the clock and, at the half hour, ring the sound
// installed beside it, found through the link it was started by.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <filesystem>

#include "packaging/bell_moment.h"
#include "support/xsession.h"
#include "support/process_report.h"

using testing_support::XSession;
using testing_support::waitUntil;

namespace {

QString installInto(const QString& prefix)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(SHIPCLOCK_CMAKE),
            {QStringLiteral("--install"), QStringLiteral(SHIPCLOCK_BINARY_DIR), QStringLiteral("--prefix"), prefix});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QString::fromLocal8Bit(p.readAll()) + QStringLiteral("\ncmake --install failed");
    return {};
}

// The command of the installed desktop entry.
QString menuCommand(const QString& prefix)
{
    QSettings entry(prefix + QStringLiteral("/share/applications/org.shipclock.ShipClock.desktop"), QSettings::IniFormat);
    return entry.value(QStringLiteral("Desktop Entry/Exec")).toString();
}

}  // namespace

TEST(Install, TheInstalledProgramShowsTheClockAndRingsItsOwnSounds)
{
    QTemporaryDir prefixDir;
    ASSERT_TRUE(prefixDir.isValid());
    const QString prefix = prefixDir.path();
    const QString error = installInto(prefix);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    // The layout: the program folder with the sounds, the links to it.
    const QString program = prefix + QStringLiteral("/lib/shipclock/shipclock");
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    for (int n = 1; n <= 9; ++n)
        EXPECT_TRUE(QFileInfo::exists(prefix + QStringLiteral("/lib/shipclock/sound/%1.wav").arg(n))) << n;
    for (const char* link : {"/bin/shipclock", "/libexec/xscreensaver/shipclock"}) {
        const QFileInfo info(prefix + QString::fromLatin1(link));
        EXPECT_TRUE(info.isSymLink()) << link;
        EXPECT_TRUE(std::filesystem::read_symlink(info.filePath().toStdString()).is_relative()) << link;
        EXPECT_EQ(info.canonicalFilePath(), QFileInfo(program).canonicalFilePath()) << link;
    }
    for (const char* file : {"/share/xscreensaver/config/shipclock.xml", "/share/applications/screensavers/shipclock.desktop",
                             "/share/metainfo/org.shipclock.ShipClock.metainfo.xml",
                             "/share/icons/hicolor/16x16/apps/shipclock.png", "/share/icons/hicolor/32x32/apps/shipclock.png"})
        EXPECT_TRUE(QFileInfo::exists(prefix + QString::fromLatin1(file))) << file;
    for (const QFileInfo& drawn : QDir(QStringLiteral(SHIPCLOCK_SOURCE_DIR "/assets/pictures"))
                                      .entryInfoList({QStringLiteral("lifebuoy-*.png")})) {
        const QString size = drawn.baseName().section(QLatin1Char('-'), 1);
        if (size.toInt() > 32) {
            EXPECT_TRUE(QFileInfo::exists(prefix + QStringLiteral("/share/icons/hicolor/%1x%1/apps/shipclock.png").arg(size)))
                << size.toStdString();
        }
    }

    // Started as the menu starts it: the entry's command found on the path.
    const QString command = menuCommand(prefix);
    ASSERT_EQ(command, QStringLiteral("shipclock"));
    const QString found = QStandardPaths::findExecutable(command, {prefix + QStringLiteral("/bin")});
    ASSERT_FALSE(found.isEmpty());

    bells_test::PulseServer pulse;
    ASSERT_TRUE(pulse.start()) << pulse.error().toStdString();
    ASSERT_FALSE(packaging_test::fakeTimeLibrary().isEmpty()) << "libfaketime is not installed";
    XSession x(800, 600);
    bells_test::Recording recording;
    ASSERT_TRUE(recording.start(pulse));
    const QDateTime strikeAt = QDateTime::currentDateTime().addSecs(6);
    QProcess& clock = x.launch(found, {}, packaging_test::bellAt(strikeAt, pulse));

    const QImage screen = x.waitForSettledScreen();
    ASSERT_FALSE(screen.isNull()) << testing_support::describe(clock);
    EXPECT_NE(screen.pixel(screen.width() / 3, screen.height() - 5), qRgb(255, 255, 255));
    // The process runs the real file, however it was started.
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(clock.processId())).canonicalFilePath(),
              QFileInfo(program).canonicalFilePath());

    // Before the half hour: silence. After it: the bell from its own folder.
    // Reading the recording as it comes keeps parec from stalling on a full pipe.
    std::vector<double> samples;
    waitUntil([&] { samples = recording.samples(); return QDateTime::currentDateTime() > strikeAt.addMSecs(-500); }, 20000);
    const double before = packaging_test::peak(samples);
    waitUntil([&] { recording.samples(); return QDateTime::currentDateTime() > strikeAt.addSecs(3); }, 20000);
    const double after = packaging_test::peak(recording.stop());
    EXPECT_LT(before, 0.01) << "sound before the half hour";
    EXPECT_GT(after, 0.05) << "no bell at the half hour: " << testing_support::describe(clock);
    EXPECT_EQ(clock.state(), QProcess::Running);
}
