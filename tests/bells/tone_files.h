// A sound folder whose nine files are steady tones of their own, so that a
// recording tells which file was played.
#pragma once

#include <QString>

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

}  // namespace bells_test
