// The settings window as a user drives it, offscreen: its controls show the
// settings it was given, OK saves what they say and Cancel saves nothing,
// the bell button strikes the bell at the slider's volume on a private sound
// server, and the texts follow the locale. Then the real clock obeys the
// file the window saved.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

#include <vector>

#include "bells/pulse_server.h"
#include "bells/wav.h"
#include "calendar/own_dates.h"
#include "programs/linux/autostart.h"
#include "programs/linux/background_lock.h"
#include "programs/linux/clock/settings_dialog.h"
#include "runtime/qt/sound.h"
#include "runtime/qt/user_files.h"
#include "support/deadline.h"
#include "support/process_report.h"
#include "support/settings_parts.h"
#include "support/xsession.h"

using namespace programs::clock;
using namespace programs::desktop;

using settings::BellSettings;
using settings::QuietHours;

namespace {

// What the program gives the window: the settings, the file they are kept
// in (it outlives the window), the user's files, the bell beside the
// program with the system's player, and the dates example.
programs::SettingsWindowInput input(settings::Store& file, const settings::Settings& shown = {})
{
    static rt::qt::QtUserFiles files;
    return {shown,
            file,
            files,
            programs::firstBell(QFileInfo(QStringLiteral(SHIPCLOCK_PROGRAM)).path().toStdString()),
            [](int volume) { return rt::qt::makeSystemSoundPlayer(volume); },
            calendar::kOwnDatesExample};
}

settings::Settings withBells(const BellSettings& bells)
{
    settings::Settings s;
    s.bells = bells;
    return s;
}

template <typename T>
T* control(SettingsDialog& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QPushButton* button(SettingsDialog& dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox*>()->button(which);
}

// Clicks a check box or radio button on its box: a row may be wider than
// the box and its text, and a click beside the text does nothing.
void clickBox(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Types a time into a time edit as a user would: the hours, then the minutes.
void typeTime(QTimeEdit* edit, const char* hours, const char* minutes)
{
    edit->setFocus();
    edit->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(edit, QString::fromLatin1(hours));
    edit->setSelectedSection(QDateTimeEdit::MinuteSection);
    QTest::keyClicks(edit, QString::fromLatin1(minutes));
}

BellSettings readBack(const QString& path)
{
    return settings::settle(testing_support::readBellSettings(path, [](const QString& w) { ADD_FAILURE() << w.toStdString(); }), {});
}

// Every part the window shows, as the program reads them from the file.
settings::Settings stored(const QString& path)
{
    return settings::settle(readSettingsFile(path, {settings::Part::Bells, settings::Part::Display, settings::Part::Background},
                                             [](const QString& w) { ADD_FAILURE() << w.toStdString(); }),
                            {});
}

}  // namespace

TEST(SettingsDialog, ShowsTheSettingsAndSavesWhatTheUserChose)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config/shipclock/shipclock.conf"));
    bells_test::PulseServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const QByteArray savedServer = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", server.address().toUtf8());
    const auto restore = qScopeGuard([&] {
        savedServer.isNull() ? qunsetenv("PULSE_SERVER") : qputenv("PULSE_SERVER", savedServer);
    });
    QtSettingsStore file(path);
    SettingsDialog dialog(input(file));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    auto* bellsBox = control<QCheckBox>(dialog, "bells");
    auto* quiet = control<QCheckBox>(dialog, "quiet");
    auto* from = control<QTimeEdit>(dialog, "quietFrom");
    auto* to = control<QTimeEdit>(dialog, "quietTo");
    auto* volume = control<QSlider>(dialog, "volume");
    ASSERT_TRUE(bellsBox && quiet && from && to && volume);
    EXPECT_TRUE(bellsBox->isChecked());
    EXPECT_FALSE(quiet->isChecked());
    EXPECT_FALSE(from->isEnabled());
    EXPECT_EQ(volume->value(), 100);

    clickBox(quiet);
    EXPECT_TRUE(from->isEnabled() && to->isEnabled());
    typeTime(from, "23", "15");
    typeTime(to, "06", "45");
    volume->setFocus();
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(volume, Qt::Key_PageDown);  // ten at a time
    QTest::keyClick(volume, Qt::Key_Right);
    EXPECT_EQ(volume->value(), 41);

    QTest::mouseClick(control<QPushButton>(dialog, "strike"), Qt::LeftButton);
    QString stream;
    EXPECT_TRUE(testing_support::waitUntil([&] { return !(stream = server.clockStream()).isEmpty(); }, 10000, 50))
        << "no bell was struck";
    EXPECT_TRUE(stream.contains(QStringLiteral("media.name = \"Ship's bells: one bell\""))) << stream.toStdString();
    EXPECT_TRUE(stream.contains(QRegularExpression(QStringLiteral("Volume: .*/ *41% /")))) << stream.toStdString();
    EXPECT_FALSE(QFile::exists(path)) << "only OK writes the file";

    QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(readBack(path), (BellSettings{true, QuietHours{23 * 60 + 15, 6 * 60 + 45}, 41}));

    // Opened again on the saved settings, it shows them; bells switched off
    // are saved as off.
    SettingsDialog again(input(file, stored(path)));
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(control<QTimeEdit>(again, "quietFrom")->time(), QTime(23, 15));
    EXPECT_EQ(control<QSlider>(again, "volume")->value(), 41);
    clickBox(control<QCheckBox>(again, "bells"));
    EXPECT_FALSE(control<QTimeEdit>(again, "quietFrom")->isEnabled());
    QTest::mouseClick(button(again, QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_FALSE(readBack(path).enabled);
}

// The picture's settings: shown as given, chosen as a user would, and saved
// beside the bells' in the same file.
TEST(SettingsDialog, SavesThePicturesSettingsBesideTheBells)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shipclock.conf"));
    QtSettingsStore file(path);
    SettingsDialog dialog(input(file));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* monitors = control<QComboBox>(dialog, "monitors");
    auto* night = control<QSlider>(dialog, "nightBrightness");
    auto* drift = control<QCheckBox>(dialog, "drift");
    ASSERT_TRUE(monitors && night && drift);
    EXPECT_EQ(dialog.chosen().display, settings::DisplaySettings{});

    monitors->setFocus();
    QTest::keyClick(monitors, Qt::Key_End);
    night->setFocus();
    QTest::keyClick(night, Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(night, Qt::Key_PageUp);  // ten at a time
    EXPECT_EQ(control<QLabel>(dialog, "nightBrightnessText")->text(), QStringLiteral("40 %"));
    clickBox(drift);
    QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const settings::DisplaySettings saved{settings::Monitors::PrimaryDark, 40, true};
    EXPECT_EQ(settings::settle(testing_support::readDisplaySettings(path, [](const QString& w) { ADD_FAILURE() << w.toStdString(); }), {}),
              saved);
    EXPECT_EQ(readBack(path), BellSettings{});

    SettingsDialog again(input(file, stored(path)));
    EXPECT_EQ(control<QComboBox>(again, "monitors")->currentIndex(), 2);
    EXPECT_EQ(control<QSlider>(again, "nightBrightness")->value(), 40);
    EXPECT_EQ(again.chosen().display, saved);
}

TEST(SettingsDialog, TheWatchesAndTheNewYearAreSavedAndShownAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shipclock.conf"));
    QtSettingsStore file(path);
    SettingsDialog dialog(input(file));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* watches = control<QComboBox>(dialog, "watches");
    auto* newYear = control<QCheckBox>(dialog, "newYear");
    ASSERT_TRUE(watches && newYear);
    EXPECT_EQ(watches->currentIndex(), 0);
    EXPECT_FALSE(newYear->isChecked());
    watches->setFocus();
    QTest::keyClick(watches, Qt::Key_Down);
    clickBox(newYear);
    QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    const BellSettings saved = readBack(path);
    EXPECT_EQ(saved.watches, settings::Watches::Dog);
    EXPECT_TRUE(saved.newYear);

    SettingsDialog again(input(file, withBells(saved)));
    EXPECT_EQ(control<QComboBox>(again, "watches")->currentIndex(), 1);
    EXPECT_TRUE(control<QCheckBox>(again, "newYear")->isChecked());
    // With the bells off there is nothing to count.
    clickBox(control<QCheckBox>(again, "bells"));
    EXPECT_FALSE(control<QComboBox>(again, "watches")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(again, "newYear")->isEnabled());
}

namespace {

// Stands in for the desktop's editor: what the window asks it to open.
class Opener : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace

// "Your dates…" makes the file with the commented example when there is
// none, leaves one that is there as it is, and hands it to the desktop.
TEST(SettingsDialog, YourDatesMakesTheFileAndOpensIt)
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    const QString dates = dir.filePath(QStringLiteral("config/shipclock/dates.txt"));
    Opener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");

    QtSettingsStore file(dir.filePath(QStringLiteral("shipclock.conf")));
    SettingsDialog dialog(input(file));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* yourDates = control<QPushButton>(dialog, "dates");
    ASSERT_TRUE(yourDates);
    EXPECT_EQ(yourDates->text(), QStringLiteral("Your dates…"));
    QTest::mouseClick(yourDates, Qt::LeftButton);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(dates));
    QFile made(dates);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray example = made.readAll();
    made.close();
    EXPECT_EQ(example, QByteArray(calendar::kOwnDatesExample));
    // The example is all comments: it adds no date until the user writes one.
    int warnings = 0;
    rt::qt::QtUserFiles files;
    EXPECT_TRUE(calendar::ReadOwnDates(
                    dates.toStdString(), [&](const std::string& path, const auto& take) { return files.readInPieces(path, take); },
                    [&](const std::string&) { ++warnings; })
                    .empty());
    EXPECT_EQ(warnings, 0);

    // The user's own file stays as it is.
    ASSERT_TRUE(made.open(QIODevice::WriteOnly | QIODevice::Truncate));
    made.write("25.07 Reunion\n");
    made.close();
    QTest::mouseClick(yourDates, Qt::LeftButton);
    EXPECT_EQ(opener.opened.size(), 2u);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), QByteArray("25.07 Reunion\n"));

    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    qputenv("XDG_CONFIG_HOME", saved);
}

TEST(SettingsDialog, CancelLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shipclock.conf"));
    QString error;
    ASSERT_TRUE(testing_support::writeBellSettings(path, BellSettings{true, QuietHours{}, 70}, error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    QtSettingsStore file(path);
    SettingsDialog dialog(input(file, stored(path)));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    clickBox(control<QCheckBox>(dialog, "bells"));
    QTest::mouseClick(button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(SettingsDialog, SpeaksRussianInARussianLocale)
{
    {
        QtSettingsStore nowhere(QStringLiteral("/nonexistent"));
        SettingsDialog english(input(nowhere));
        EXPECT_EQ(english.windowTitle(), QStringLiteral("Ship Clock Settings"));
    }
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    installSettingsTranslation();
    QtSettingsStore nowhere(QStringLiteral("/nonexistent"));
    SettingsDialog russian(input(nowhere));
    EXPECT_EQ(russian.windowTitle(), QStringLiteral("Настройки морских часов"));
    EXPECT_EQ(control<QPushButton>(russian, "strike")->text(), QStringLiteral("Ударить в рынду"));
    EXPECT_EQ(button(russian, QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(control<QComboBox>(russian, "monitors")->itemText(2),
              QStringLiteral("Только основной монитор, остальные тёмные"));
    EXPECT_EQ(control<QCheckBox>(russian, "drift")->text(), QStringLiteral("Понемногу сдвигать часы, чтобы экран не выгорал"));
    EXPECT_EQ(control<QPushButton>(russian, "dates")->text(), QStringLiteral("Ваши даты…"));
    EXPECT_EQ(control<QCheckBox>(russian, "newYear")->text(), QStringLiteral("Шестнадцать склянок в новогоднюю полночь"));
    EXPECT_EQ(control<QCheckBox>(russian, "background")->text(), QStringLiteral("Показывать часы при бездействии"));
    // The desktop's times, in the forms a number takes after "через".
    const struct {
        int seconds;
        const char* said;
    } times[] = {
        {60, "Ваш рабочий стол блокирует экран через 1 минуту."},
        {120, "Ваш рабочий стол блокирует экран через 2 минуты."},
        {300, "Ваш рабочий стол блокирует экран через 5 минут."},
        {21 * 60, "Ваш рабочий стол блокирует экран через 21 минуту."},
        {90, "Ваш рабочий стол блокирует экран через 1 минуту 30 секунд."},
        {45, "Ваш рабочий стол блокирует экран через 45 секунд."},
    };
    for (const auto& t : times)
        EXPECT_EQ(SettingsDialog::desktopTimesText({t.seconds, std::nullopt, "KDE Plasma"}), QString::fromUtf8(t.said));
    EXPECT_EQ(control<QComboBox>(russian, "lock")->itemText(0), QStringLiteral("Где его заблокировал бы рабочий стол"));
    EXPECT_EQ(control<QCheckBox>(russian, "bellsAllDay")->text(), QStringLiteral("Бить склянки весь день"));
    QLocale::setDefault(QLocale::c());
}

// The file the window saved, obeyed by the real clock: its bell at noon
// plays at the volume chosen, and quiet hours that end at noon let it ring.
TEST(SettingsDialogAndTheClock, TheClockObeysTheSavedFile)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config"));
    const QString path = config + QStringLiteral("/shipclock/shipclock.conf");
    {
        QtSettingsStore file(path);
        SettingsDialog dialog(input(file));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        clickBox(control<QCheckBox>(dialog, "quiet"));
        typeTime(control<QTimeEdit>(dialog, "quietFrom"), "06", "00");
        typeTime(control<QTimeEdit>(dialog, "quietTo"), "12", "00");
        control<QSlider>(dialog, "volume")->setFocus();
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(control<QSlider>(dialog, "volume"), Qt::Key_PageDown);
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    }
    ASSERT_EQ(readBack(path), (BellSettings{true, QuietHours{6 * 60, 12 * 60}, 30}));

    using namespace bells_test;
    PulseServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    testing_support::XSession x;
    QProcessEnvironment env;
    env.insert(QStringLiteral("PULSE_SERVER"), server.address());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    // 11:30 falls in the quiet hours and stays silent; noon rings at 30 %.
    QProcess& clock = x.launchAt(QStringLiteral("2026-12-12 11:29:57"), QStringLiteral(SHIPCLOCK_PROGRAM), {}, env);
    QString stream;
    EXPECT_FALSE(testing_support::waitUntil([&] { return !(stream = server.clockStream()).isEmpty(); }, 8000, 100))
        << "a bell in the quiet hours";
    testing_support::XSession::stop(clock);
    QProcess& noon = x.launchAt(QStringLiteral("2026-12-12 11:59:57"), QStringLiteral(SHIPCLOCK_PROGRAM), {}, env);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !(stream = server.clockStream()).isEmpty(); }, 40000, 50))
        << testing_support::describe(noon);
    EXPECT_TRUE(stream.contains(QStringLiteral("media.name = \"Ship's bells: noon\""))) << stream.toStdString();
    EXPECT_TRUE(stream.contains(QRegularExpression(QStringLiteral("Volume: .*/ *30% /")))) << stream.toStdString();
}

// The desktop's own times beside the clock's: what the desktop does, the
// idle time before it or set (with a warning where a set one comes after
// the desktop has acted), the lock on return and the time on screen; an
// idle time before the desktop's is saved as none, and a lock command the
// window does not show is kept.
TEST(SettingsDialog, ShowsTheDesktopsTimesAndSavesTheClocksBesideThem)
{
    QTemporaryDir dir;
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    const auto restore = qScopeGuard([&] {
        savedConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", savedConfig);
    });
    const QString path = dir.filePath(QStringLiteral("config/shipclock/shipclock.conf"));
    QDir().mkpath(QFileInfo(path).path());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[ScreenSaver]\nIdleMinutes=25\nLockCommand=swaylock -f\n");
    }
    const DesktopTimes kde{300, 120, "KDE Plasma"};
    QtSettingsStore file(path);
    SettingsDialog dialog(input(file, stored(path)), nullptr, {}, kde);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(control<QLabel>(dialog, "desktopTimes")->text(),
              QStringLiteral("Your desktop locks the screen after 5 minutes. It dims or blanks the screens after 2 minutes."));
    auto* before = control<QRadioButton>(dialog, "idleBeforeDesktop");
    auto* set = control<QRadioButton>(dialog, "idleSet");
    auto* minutes = control<QSpinBox>(dialog, "idleMinutes");
    auto* warning = control<QLabel>(dialog, "idleWarning");
    auto* lock = control<QComboBox>(dialog, "lock");
    auto* screenOff = control<QSpinBox>(dialog, "screenOffMinutes");
    ASSERT_TRUE(before && set && minutes && warning && lock && screenOff);
    EXPECT_EQ(before->text(), QStringLiteral("A little before the desktop: after 1 minute 30 seconds of idleness"));
    EXPECT_TRUE(set->isChecked());
    EXPECT_EQ(minutes->value(), 25);
    EXPECT_FALSE(lock->isEnabled());
    EXPECT_FALSE(warning->isVisible()) << "no warning while the clock does not wait";

    clickBox(control<QCheckBox>(dialog, "background"));
    EXPECT_TRUE(lock->isEnabled() && screenOff->isEnabled() && minutes->isEnabled());
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->text(), QStringLiteral("The clock would come on after your desktop has locked the screen, under its lock."));
    minutes->setValue(2);
    EXPECT_EQ(warning->text(), QStringLiteral("The clock would come on after your desktop has dimmed or blanked the screens."));
    minutes->setValue(1);
    EXPECT_FALSE(warning->isVisible());
    minutes->setValue(9);
    clickBox(before);
    EXPECT_TRUE(before->isChecked());
    EXPECT_FALSE(minutes->isEnabled());
    EXPECT_FALSE(warning->isVisible()) << "before the desktop is never after it";

    EXPECT_EQ(lock->currentText(), QStringLiteral("Where the desktop would have locked it"));
    lock->setCurrentIndex(lock->findText(QStringLiteral("Never")));
    EXPECT_EQ(screenOff->value(), 60);
    screenOff->setValue(0);
    EXPECT_EQ(screenOff->text(), QStringLiteral("never"));
    // Off again, so that OK starts no waiting program; what its controls say
    // is saved all the same.
    clickBox(control<QCheckBox>(dialog, "background"));
    QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    EXPECT_EQ(stored(path).background,
              (settings::BackgroundSettings{std::nullopt, false, settings::LockChoice::Never, "swaylock -f", 0}));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_FALSE(text.contains("IdleMinutes")) << text.toStdString();

    // Opened again: before the desktop, with the old default to set instead.
    QtSettingsStore again(path);
    SettingsDialog reopened(input(again, stored(path)), nullptr, {}, DesktopTimes{});
    EXPECT_TRUE(control<QRadioButton>(reopened, "idleBeforeDesktop")->isChecked());
    EXPECT_EQ(control<QRadioButton>(reopened, "idleBeforeDesktop")->text(),
              QStringLiteral("After 10 minutes of idleness, as the desktop does nothing by itself"));
    EXPECT_EQ(control<QLabel>(reopened, "desktopTimes")->text(),
              QStringLiteral("Your desktop neither blanks nor locks the screens by itself."));
    EXPECT_EQ(control<QSpinBox>(reopened, "idleMinutes")->value(), 10);
}

// The clock that comes on by itself after idleness: checked, OK saves the
// minutes and the bells all day, writes a valid autostart entry and starts
// the waiting program in this session; unchecked, OK removes the entry and
// ends that program.
TEST(SettingsDialogAndTheBackground, StartsWithTheSessionAndAtOnceAndEndsWhenUnchecked)
{
    QTemporaryDir dir;
    testing_support::XSession x;
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The program started from the window inherits this environment.
    const QList<QPair<const char*, QByteArray>> session = {
        {"XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit()},
        {"XDG_RUNTIME_DIR", runtime.toLocal8Bit()},
        {"DISPLAY", x.display().toLocal8Bit()},
        {"PULSE_SERVER", QByteArray("unix:") + dir.filePath(QStringLiteral("no-sound")).toLocal8Bit()},
    };
    QList<QPair<const char*, QByteArray>> saved;
    for (const auto& [name, value] : session) {
        saved.append({name, qgetenv(name)});
        qputenv(name, value);
    }
    const auto restore = qScopeGuard([&] {
        programs::desktop::endBackground();
        for (const auto& [name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    });
    const QString path = dir.filePath(QStringLiteral("config/shipclock/shipclock.conf"));
    const QString program = QStringLiteral(SHIPCLOCK_PROGRAM);
    const auto drive = [&](bool on) {
        QtSettingsStore file(path);
        SettingsDialog dialog(input(file, stored(path)), nullptr, program, DesktopTimes{});
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* background = control<QCheckBox>(dialog, "background");
        auto* minutes = control<QSpinBox>(dialog, "idleMinutes");
        auto* allDay = control<QCheckBox>(dialog, "bellsAllDay");
        EXPECT_EQ(background->isChecked(), !on);
        EXPECT_EQ(minutes->isEnabled(), !on);
        clickBox(background);
        if (on) {
            // Before the desktop, as it comes; a time of the user's own is
            // chosen beside it.
            EXPECT_TRUE(control<QRadioButton>(dialog, "idleBeforeDesktop")->isChecked());
            EXPECT_FALSE(minutes->isEnabled());
            clickBox(control<QRadioButton>(dialog, "idleSet"));
            EXPECT_TRUE(minutes->isEnabled());
            EXPECT_EQ(minutes->value(), 10);
            minutes->setFocus();
            minutes->selectAll();
            QTest::keyClicks(minutes, QStringLiteral("25"));
            clickBox(allDay);
        }
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    };

    drive(true);
    const QString entry = programs::desktop::autostartEntryPath();
    EXPECT_EQ(entry, dir.filePath(QStringLiteral("config/autostart/shipclock-background.desktop")));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("\nExec=\"%1\" --background\n").arg(program)));
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    ASSERT_TRUE(validate.waitForFinished(20000));
    EXPECT_EQ(validate.exitCode(), 0);
    EXPECT_EQ(validate.readAll(), QByteArray());
    EXPECT_EQ(settings::settle(testing_support::readBackgroundSettings(path, [](const QString& w) { ADD_FAILURE() << w.toStdString(); }), {}),
              (settings::BackgroundSettings{25 * 60, true, settings::LockChoice::Desktop, "", 3600}));
    pid_t waiting = 0;
    ASSERT_TRUE(testing_support::waitUntil([&] { return (waiting = programs::desktop::backgroundHolder()) != 0; }, 20000))
        << "no program waits in the background";
    // The waiting program, which the program hands over to.
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(waiting)).canonicalFilePath(),
              QFileInfo(program).dir().canonicalPath() + QStringLiteral("/shipclock-background"));

    drive(false);
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_EQ(programs::desktop::backgroundHolder(), 0);
    EXPECT_TRUE(testing_support::waitUntil([&] { return !QFileInfo::exists(QStringLiteral("/proc/%1/exe").arg(waiting)); }, 5000))
        << "the waiting program still runs";
}

#include "test_settings_dialog.moc"

int main(int argc, char** argv)
{
    // The window is driven offscreen, test discovery included.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::startDeadline();
    return RUN_ALL_TESTS();
}
