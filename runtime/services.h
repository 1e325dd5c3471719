// The outside world as the handlers see it: the clock, the locale's date
// texts, the screen, the program's folder and the sound player. Each is an
// interface so that tests can put a fake in its place; the real ones read
// QDateTime, QLocale::system() and QScreen.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>
#include <memory>

class QScreen;

namespace rt {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time, to the millisecond.
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still until told to move; for tests and the soak.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime t = QDateTime(QDate(2026, 1, 1), QTime(0, 0))) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }
    void set(const QDateTime& t) { t_ = t; }
    void advanceMs(qint64 ms) { t_ = t_.addMSecs(ms); }

private:
    QDateTime t_;
};

class Locale {
public:
    virtual ~Locale() = default;
    virtual QString shortDate(const QDate& date) const = 0;
    // Full weekday name; Qt numbering, Monday 1 to Sunday 7.
    virtual QString dayName(int qtDayOfWeek) const = 0;
    virtual Qt::DayOfWeek firstDayOfWeek() const = 0;
};

class QtLocale final : public Locale {
public:
    explicit QtLocale(QLocale locale = QLocale::system()) : locale_(std::move(locale)) {}
    QString shortDate(const QDate& date) const override;
    QString dayName(int qtDayOfWeek) const override;
    Qt::DayOfWeek firstDayOfWeek() const override { return locale_.firstDayOfWeek(); }

private:
    QLocale locale_;
};

// Plays a sound file without waiting for it. A new request stops the sound
// still playing; a file that cannot be played is ignored. `name` says what
// the sound is, as the desktop's volume mixer shows it.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString& path, const QString& name) = 0;
};

class SilentPlayer final : public SoundPlayer {
public:
    void play(const QString&, const QString&) override {}
};

// Screen size in pixels and the twips per pixel of its logical resolution.
struct ScreenInfo {
    int pixelWidth = 1024;
    int pixelHeight = 768;
    double twipsPerPixel = 15.0;   // 1440 / logical dots per inch
    double devicePixelRatio = 1.0; // for choosing 2x pictures
};

// A monitor's, or with none the built-in 1024 x 768 at 96 dots per inch.
ScreenInfo screenInfo(const QScreen* screen);
ScreenInfo primaryScreenInfo();

// What a form needs from outside. References must outlive the form.
struct Services {
    Clock& clock;
    Locale& locale;
    SoundPlayer& sound;
    ScreenInfo screen;
    QString appPath;                 // the program's folder, no trailing separator
    std::function<void()> end;       // ends the program
};

// The real folder of the running executable, resolved through symlinks.
QString executableFolder();

}  // namespace rt
