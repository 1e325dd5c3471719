// The bell sounds made at build time, measured from the files themselves:
// how many strikes, paired how, and that they ring like a bell.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "bells/wav.h"
#include "runtime/qt/sound.h"

using namespace bells_test;

namespace {

QString soundFile(int n)
{
    return QStringLiteral(SHIPCLOCK_BINARY_DIR "/sound/%1.wav").arg(n);
}

constexpr double kFrameSeconds = 0.005;
constexpr double kShortGapSeconds = 0.6;   // strikes of one pair are closer than this

// Strike onsets, in seconds: where the energy of the signal's second
// difference, which the clapper's bright hit dominates, jumps well above its
// level just before.
std::vector<double> onsets(const Wave& w)
{
    const size_t frame = size_t(kFrameSeconds * w.rate);
    std::vector<double> env;
    for (size_t from = 2; from + frame <= w.samples.size(); from += frame) {
        double sum = 0;
        for (size_t i = from; i < from + frame; ++i) {
            const double d2 = w.samples[i] - 2 * w.samples[i - 1] + w.samples[i - 2];
            sum += d2 * d2;
        }
        env.push_back(std::sqrt(sum / double(frame)));
    }
    const double loudest = *std::max_element(env.begin(), env.end());
    std::vector<double> out;
    // The level before: 10 to 60 ms back, clear of the hit's own rise.
    const size_t lookFrom = 12, lookTo = 2, refractory = size_t(0.15 / kFrameSeconds);
    size_t last = 0;
    for (size_t i = 0; i < env.size(); ++i) {
        double before = 0;
        for (size_t j = i >= lookFrom ? i - lookFrom : 0; j + lookTo < i; ++j)
            before = std::max(before, env[j]);
        const bool fresh = out.empty() || i - last > refractory;
        if (fresh && env[i] > 0.15 * loudest && env[i] > 2.5 * before) {
            out.push_back(double(i) * kFrameSeconds);
            last = i;
        }
    }
    return out;
}

// ".. .. ." for strikes in pairs: a dot per strike, a space at each long gap.
std::string pattern(const std::vector<double>& at)
{
    std::string s;
    for (size_t i = 0; i < at.size(); ++i) {
        if (i > 0 && at[i] - at[i - 1] > kShortGapSeconds)
            s += ' ';
        s += '.';
    }
    return s;
}

// Seconds after `from` until the signal's level falls to a tenth of its
// loudest 50 ms there.
double ringSeconds(const Wave& w, double from)
{
    const size_t window = size_t(0.05 * w.rate);
    size_t at = size_t(from * w.rate);
    const double peak = rms(w.samples, at, at + window * 2);
    while (at + window <= w.samples.size() && rms(w.samples, at, at + window) > peak / 10)
        at += window;
    return double(at) / w.rate - from;
}

std::vector<double> slice(const Wave& w, double from, double seconds)
{
    const size_t a = std::min(w.samples.size(), size_t(from * w.rate));
    const size_t b = std::min(w.samples.size(), a + size_t(seconds * w.rate));
    return std::vector<double>(w.samples.begin() + a, w.samples.begin() + b);
}

}  // namespace

TEST(BellSounds, StrikeInPairsWithTheOddStrikeLast)
{
    const char* expected[] = {".", "..", ".. .", ".. ..", ".. .. .", ".. .. ..", ".. .. .. .", ".. .. .. ..",
                              ".. .. .. .. ."};
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(rt::qt::isPlayableWave(soundFile(n)));
        const Wave w = readWave(soundFile(n));
        ASSERT_EQ(w.bits, 16);
        EXPECT_EQ(pattern(onsets(w)), expected[n - 1]);
    }
}

TEST(BellSounds, NoonEndsOnADeeperLongerStroke)
{
    const Wave eight = readWave(soundFile(8)), noon = readWave(soundFile(9));
    const std::vector<double> strikes = onsets(noon);
    ASSERT_EQ(strikes.size(), 9u);
    const double last = strikes.back(), before = strikes[7];
    EXPECT_GT(last - before, 1.2) << "the noon stroke stands apart from the eight bells";
    const double note = dominantFrequency(slice(eight, onsets(eight).back(), 0.4), eight.rate, 200, 1500);
    const double deep = dominantFrequency(slice(noon, last + 0.05, 0.4), noon.rate, 200, 1500);
    EXPECT_LT(deep, note * 0.85);
    EXPECT_GT(ringSeconds(noon, last), 1.3 * ringSeconds(eight, onsets(eight).back()));
}

TEST(BellSounds, RingWithInharmonicPartialsTheHigherDyingSooner)
{
    const Wave one = readWave(soundFile(1));
    const double start = onsets(one).at(0);
    const double note = dominantFrequency(slice(one, start + 0.01, 0.25), one.rate, 300, 1200);
    // The amplitude at a frequency in a 0.1 s stretch, through a Hann window
    // so that the neighbouring partials do not leak in.
    auto amplitudeAt = [&](double hz, double from) {
        const std::vector<double> s = slice(one, start + from, 0.1);
        std::vector<double> windowed(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            windowed[i] = s[i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(s.size())));
        return 2 * toneAmplitude(windowed, 0, windowed.size(), hz, one.rate);
    };
    // A partial lies near its ratio of the note, not on it: its line is the
    // loudest within 2 %.
    auto line = [&](double ratio) {
        double best = 0, bestHz = 0;
        for (double hz = note * ratio * 0.98; hz <= note * ratio * 1.02; hz += 2)
            if (const double a = amplitudeAt(hz, 0.01); a > best) {
                best = a;
                bestHz = hz;
            }
        return bestHz;
    };
    auto amplitude = [&](double ratio, double from) { return amplitudeAt(line(ratio), from); };
    // Its time to fall to 1/e, from a straight line through the logarithm of
    // its amplitude over the first second (the warble averages out).
    auto decaySeconds = [&](double ratio) {
        double st = 0, sy = 0, stt = 0, sty = 0;
        const int n = 10;
        for (int k = 0; k < n; ++k) {
            const double t = 0.1 * (k + 1), y = std::log(amplitude(ratio, t) + 1e-9);
            st += t; sy += y; stt += t * t; sty += t * y;
        }
        return -(n * stt - st * st) / (n * sty - st * sy);
    };
    for (double ratio : {0.5, 1.2, 1.5, 2.0, 2.5, 3.0})
        EXPECT_GT(amplitude(ratio, 0.01), 0.15 * amplitude(1.0, 0.01)) << ratio;
    const double hum = decaySeconds(0.5), prime = decaySeconds(1.0), nominal = decaySeconds(2.0),
                 top = decaySeconds(3.0);
    EXPECT_GT(hum, prime);
    EXPECT_GT(prime, nominal);
    EXPECT_GT(nominal, top);
    EXPECT_GT(top, 0.1);  // dies away, but rings: not a click
}
