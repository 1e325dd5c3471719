// Small WAV helpers for the bell tests: write tones and garbage, read
// 16-bit PCM back, and measure what is in it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <complex>
#include <cstring>
#include <numbers>
#include <vector>

namespace bells_test {

// Turns tones into WAV bytes and back, and measures recordings. The writing path runs from
// writeTone through waveBytes to writeFile; the reading path from readWave to parseWave, while
// headerless recordings enter through rawToMono. Both readers yield mono doubles, which the
// measuring functions take as plain vectors with sample-index windows. No state is shared, and
// unusable input gives empty or zero results instead of an error.
struct Wave {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<double> samples;  // mono, -1 to 1 (channels averaged)
};

// The header is always 44 bytes, so callers can patch fields at fixed offsets, such as channels at
// 22 or bits at 34; changing the layout breaks them.
inline QByteArray waveBytes(const std::vector<double>& mono, int rate)
{
    QByteArray out;
    auto put16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    auto put32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    const quint32 dataBytes = quint32(mono.size() * 2);
    // The RIFF size leaves out its own first 8 bytes: one second at 44100 has 88200 data bytes, so
    // the field holds 88236.
    out.append("RIFF", 4); put32(36 + dataBytes); out.append("WAVE", 4);
    out.append("fmt ", 4); put32(16); put16(1); put16(1); put32(rate); put32(rate * 2); put16(2); put16(16);
    out.append("data", 4); put32(dataBytes);
    // Clamping comes before scaling, so 1.5 becomes 32767 instead of wrapping to a negative
    // sample.
    for (double s : mono)
        put16(quint16(qint16(std::lround(std::clamp(s, -1.0, 1.0) * 32767))));
    return out;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A steady sine tone with short fades, 16-bit mono.
inline bool writeTone(const QString& path, double hz, double seconds, int rate = 44100, double level = 0.5)
{
    std::vector<double> s(size_t(seconds * rate));
    // A hundredth of a second, 441 samples at 44100, ramps each end so that the tone starts and
    // stops without a click.
    const size_t fade = rate / 100;
    for (size_t i = 0; i < s.size(); ++i) {
        double g = level;
        if (i < fade) g *= double(i) / fade;
        if (s.size() - i < fade) g *= double(s.size() - i) / fade;
        s[i] = g * std::sin(2 * std::numbers::pi * hz * double(i) / rate);
    }
    return writeFile(path, waveBytes(s, rate));
}

inline Wave parseWave(const QByteArray& b)
{
    Wave w;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return w;
    qsizetype pos = 12;
    while (pos + 8 <= b.size()) {
        const char* c = b.data() + pos;
        const quint32 size = qFromLittleEndian<quint32>(c + 4);
        const qsizetype body = pos + 8;
        if (std::memcmp(c, "fmt ", 4) == 0) {
            w.channels = qFromLittleEndian<quint16>(b.data() + body + 2);
            w.rate = int(qFromLittleEndian<quint32>(b.data() + body + 4));
            w.bits = qFromLittleEndian<quint16>(b.data() + body + 14);
        } else if (std::memcmp(c, "data", 4) == 0 && w.bits == 16 && w.channels > 0) {
            // Samples are taken only once a format chunk has declared 16 bits. A data size
            // reaching past the end, as in a cut-off file, is limited to the bytes present.
            const qsizetype end = std::min<qsizetype>(b.size(), body + size);
            for (qsizetype p = body; p + 2 * w.channels <= end; p += 2 * w.channels) {
                double sum = 0;
                for (int ch = 0; ch < w.channels; ++ch)
                    sum += qFromLittleEndian<qint16>(b.data() + p + 2 * ch) / 32768.0;
                w.samples.push_back(sum / w.channels);
            }
        }
        // Chunks are padded to an even length: a 5-byte body moves the position by 8 + 5 + 1 = 14.
        pos = body + size + (size & 1);
    }
    return w;
}

inline Wave readWave(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parseWave(f.readAll());
}

// Raw signed 16-bit little-endian samples, as parec records them.
inline std::vector<double> rawToMono(const QByteArray& b, int channels)
{
    std::vector<double> out;
    // An incomplete last frame is dropped: 10 bytes of stereo give two samples. The channel count
    // must be positive, or the loop would not advance.
    for (qsizetype p = 0; p + 2 * channels <= b.size(); p += 2 * channels) {
        double sum = 0;
        for (int ch = 0; ch < channels; ++ch)
            sum += qFromLittleEndian<qint16>(b.data() + p + 2 * ch) / 32768.0;
        out.push_back(sum / channels);
    }
    return out;
}

inline double rms(const std::vector<double>& s, size_t from = 0, size_t to = SIZE_MAX)
{
    // The default end means the whole recording; an empty range measures 0.
    to = std::min(to, s.size());
    if (from >= to)
        return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += s[i] * s[i];
    return std::sqrt(sum / double(to - from));
}

// The amplitude of the sine at `hz` in samples [from, from + n).
inline double toneAmplitude(const std::vector<double>& s, size_t from, size_t n, double hz, int rate)
{
    if (from + n > s.size() || n == 0)
        return 0;
    std::complex<double> acc = 0;
    const double w = 2 * std::numbers::pi * hz / rate;
    for (size_t i = 0; i < n; ++i)
        acc += s[from + i] * std::polar(1.0, -w * double(i));
    // A sine of amplitude A correlates to about A * n / 2, so this scaling gives back A. It is
    // closest when the window holds whole cycles, as 2205 samples of 440 Hz at 44100 do (22
    // cycles).
    return 2 * std::abs(acc) / double(n);
}

// The frequency, in whole hertz between lo and hi, with the most energy
// (a plain DFT probe at each candidate; slow but exact enough).
inline double dominantFrequency(const std::vector<double>& s, int rate, double lo, double hi, double step = 5)
{
    // Starting below zero lets the first candidate win even in silence, which therefore returns
    // lo; equal powers keep the lower frequency.
    double best = 0, bestPower = -1;
    for (double f = lo; f <= hi; f += step) {
        std::complex<double> acc = 0;
        const double w = 2 * std::numbers::pi * f / rate;
        for (size_t i = 0; i < s.size(); ++i)
            acc += s[i] * std::polar(1.0, -w * double(i));
        if (std::norm(acc) > bestPower) {
            bestPower = std::norm(acc);
            best = f;
        }
    }
    return best;
}

// The loudest stretch of a recording: the samples of the window of the
// given length with the highest RMS.
inline std::vector<double> loudestWindow(const std::vector<double>& s, size_t length)
{
    if (s.size() <= length)
        return s;
    size_t bestStart = 0;
    double best = -1;
    // Windows overlap by about three quarters, so a sound straddling two windows is still caught
    // nearly whole. The length must be at least 4 for the step to be above zero.
    for (size_t start = 0; start + length <= s.size(); start += length / 4) {
        const double r = rms(s, start, start + length);
        if (r > best) { best = r; bestStart = start; }
    }
    return std::vector<double>(s.begin() + bestStart, s.begin() + bestStart + length);
}

}  // namespace bells_test
