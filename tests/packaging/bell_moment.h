// Runs the real program with its clock shifted so that a half-hour point
// comes a few seconds after launch (libfaketime, relative offset: every
// program started with the same offset shares one clock), and counts the
// sound streams a PulseAudio server opens.
#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bells/pulse_server.h"
#include "support/xsession.h"

namespace packaging_test {

using testing_support::fakeTimeLibrary;

// A relative libfaketime offset to the millisecond ("-16803624.607"). Whole
// seconds would not do: cutting off the fraction sets the fake clock up to
// a second ahead, and the half hour would strike before `strikeAt`.
inline QString fakeTimeOffset(qint64 msecs)
{
    const qint64 magnitude = msecs < 0 ? -msecs : msecs;
    return QStringLiteral("%1%2.%3")
        .arg(msecs < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 1000)
        .arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
}

// The environment of programs whose clocks read 12:30:00 (one bell) when
// the real clock reaches `strikeAt`, playing to `server`, in the clock's
// own locale, whose decimal comma the sound path must survive.
inline QProcessEnvironment bellAt(const QDateTime& strikeAt, const bells_test::PulseServer& server)
{
    const QDateTime fake(QDate(2026, 6, 1), QTime(12, 30, 0));
    QProcessEnvironment env;
    env.insert(QStringLiteral("LD_PRELOAD"), fakeTimeLibrary());
    env.insert(QStringLiteral("FAKETIME"), fakeTimeOffset(strikeAt.msecsTo(fake)));
    env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    env.insert(QStringLiteral("PULSE_SERVER"), server.address());
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    return env;
}

// Counts the playback streams that appear on the server from now on.
class StreamCounter {
public:
    bool start(const bells_test::PulseServer& server)
    {
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start(QStringLiteral("pactl"), {QStringLiteral("-s"), server.address(), QStringLiteral("subscribe")});
        return p_.waitForStarted(10000);
    }
    int newStreams()
    {
        p_.waitForReadyRead(100);
        out_ += QString::fromLocal8Bit(p_.readAll());
        return int(out_.count(QLatin1String("'new' on sink-input")));
    }
    ~StreamCounter()
    {
        p_.kill();
        p_.waitForFinished(5000);
    }

private:
    QProcess p_;
    QString out_;
};

inline double peak(const std::vector<double>& samples)
{
    double m = 0;
    for (double s : samples)
        m = std::max(m, std::abs(s));
    return m;
}

// What a sound server hears around a half-hour point: its new streams
// counted and its sound recorded, from start() on.
class HalfHourListener {
public:
    bool start()
    {
        return pulse_.start() && streams_.start(pulse_) && recording_.start(pulse_);
    }
    const bells_test::PulseServer& pulse() const { return pulse_; }
    QString error() const { return pulse_.error(); }
    // Waits until a few seconds past the point (reading the recording as
    // it comes keeps parec from stalling on a full pipe), then tells the
    // loudest sound heard.
    double loudestPast(const QDateTime& strikeAt)
    {
        testing_support::waitUntil([&] { recording_.samples(); return QDateTime::currentDateTime() > strikeAt.addSecs(4); },
                                   30000);
        return peak(recording_.stop());
    }
    int newStreams() { return streams_.newStreams(); }

private:
    bells_test::PulseServer pulse_;
    StreamCounter streams_;
    bells_test::Recording recording_;
};

}  // namespace packaging_test
