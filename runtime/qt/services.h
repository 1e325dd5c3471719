// The outside world on Qt: the system clock, the system locale's date texts,
// a screen's size and the program's folder.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <string>

#include "runtime/qt/program_file.h"
#include "runtime/services.h"

class QScreen;

namespace rt::qt {

inline Date toDate(const QDate& d)
{
    return d.isValid() ? Date(d.year(), d.month(), d.day()) : Date();
}

inline QDate toQDate(const Date& d)
{
    return d.ok() ? QDate(d.year(), d.month(), d.day()) : QDate();
}

inline DateTime toDateTime(const QDateTime& t)
{
    return DateTime(toDate(t.date()), Time::fromMsecsSinceStartOfDay(t.time().msecsSinceStartOfDay()));
}

class QtClock final : public Clock {
public:
    DateTime now() const override { return toDateTime(QDateTime::currentDateTime()); }
};

class QtLocale final : public Locale {
public:
    explicit QtLocale(QLocale locale = QLocale::system()) : locale_(std::move(locale)) {}
    std::string shortDate(const Date& date) const override;
    std::string dayName(int dayOfWeek) const override;
    int firstDayOfWeek() const override { return int(locale_.firstDayOfWeek()); }

private:
    QLocale locale_;
};

// A monitor's, or with none the built-in 1024 x 768 at 96 dots per inch.
ScreenInfo screenInfo(const QScreen* screen);

}  // namespace rt::qt
