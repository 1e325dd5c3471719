// A sound folder whose nine files are steady tones of their own, so that a
// recording tells which file was played.
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bells/pulse_server.h"
#include "bells/wav.h"

namespace bells_test {

// File N of the sound folder is a steady tone of its own.
inline double toneOf(int file) { return 300.0 + 100.0 * file; }

// Writes 1.wav to 9.wav into `soundFolder`.
inline bool writeToneFiles(const QString& soundFolder, double seconds)
{
    for (int n = 1; n <= 9; ++n)
        if (!writeTone(soundFolder + QStringLiteral("/%1.wav").arg(n), toneOf(n), seconds))
            return false;
    return true;
}

// Which file a recording holds: the file whose tone is strongest in its
// loudest half second.
inline int fileHeard(const std::vector<double>& recording)
{
    const std::vector<double> loud = loudestWindow(recording, kRecordRate / 2);
    int best = 0;
    double bestAmplitude = 0;
    for (int n = 1; n <= 9; ++n) {
        const double a = toneAmplitude(loud, 0, loud.size(), toneOf(n), kRecordRate);
        if (a > bestAmplitude) {
            bestAmplitude = a;
            best = n;
        }
    }
    return best;
}

// A sound server with a recorder on its sink's monitor. Empty when both
// started, else what went wrong.
struct Listening {
    PulseServer server;
    Recording rec;

    QString start()
    {
        if (!server.start())
            return server.error();
        return rec.start(server) ? QString() : QStringLiteral("the recorder heard nothing from the sink");
    }
};

// How much of a recording, in 50 ms windows, holds sound: in all, and the
// longest quiet stretch between two loud windows (a gap between two tones).
struct Loudness {
    size_t windows = 0;
    size_t longestGap = 0;
};

inline Loudness loudnessOf(const std::vector<double>& heard)
{
    constexpr size_t kWindow = kRecordRate / 20;
    Loudness loud;
    size_t quietRun = 0;
    bool begun = false;
    for (size_t from = 0; from + kWindow <= heard.size(); from += kWindow) {
        if (rms(heard, from, from + kWindow) > 0.05) {
            if (begun)
                loud.longestGap = std::max(loud.longestGap, quietRun);
            begun = true;
            quietRun = 0;
            ++loud.windows;
        } else {
            ++quietRun;
        }
    }
    return loud;
}

// How many seconds of steady tone a recording holds: all its sound's energy
// over a second's at the level of its loudest half second. A player short
// of the processor leaves gaps of silence inside a tone, each shorter than
// a window, that spread it over more windows; they add nothing to what is
// heard. A tone struck again while it plays is heard for longer, gaps or
// not.
inline double toneSeconds(const std::vector<double>& heard)
{
    const double level = rms(loudestWindow(heard, kRecordRate / 2));
    if (level <= 0)
        return 0;
    const double all = rms(heard);
    return all * all * double(heard.size()) / (level * level * kRecordRate);
}

// Whether a recording holds file `file`'s tone of `seconds`, `times` times
// in a row, with no quiet stretch longer than `longestGapMs` between them.
inline ::testing::AssertionResult tonesInARow(const std::vector<double>& heard, int file, int times, double seconds,
                                              int longestGapMs)
{
    constexpr double kWithinSeconds = 0.2;
    const Loudness loud = loudnessOf(heard);
    const double toneHeard = toneSeconds(heard);
    const int heardFile = fileHeard(heard);
    if (heardFile != file || std::abs(toneHeard - seconds * times) > kWithinSeconds ||
        loud.longestGap * 50 > size_t(longestGapMs))
        return ::testing::AssertionFailure() << "file " << heardFile << ", " << toneHeard << " s of its tone over "
                                             << loud.windows * 50 << " ms, the longest gap " << loud.longestGap * 50
                                             << " ms";
    return ::testing::AssertionSuccess();
}

// Keeps reading the recorder for a while: a recorder left unread fills its
// pipe and drops what the sink plays meanwhile.
inline std::vector<double> recordFor(Recording& rec, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        rec.samples();
    return rec.stop();
}

}  // namespace bells_test
