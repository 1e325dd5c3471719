// Makes the nine bell sounds, 1.wav to 9.wav, into the folder it is given:
// file N strikes the ship's bell N times, in pairs with a breath between
// the pairs and any odd strike last; file 9, for noon, strikes eight bells
// and then one deeper, longer stroke.
//
// The bell is built from the partials of struck brass: inharmonic tones
// near 0.5, 1, 1.2, 1.5, 2, 2.5 and 3 times the strike note, each dying away
// on its own, the higher ones sooner, over a short bright clank of the
// clapper. Each partial has a weak twin a fraction of a hertz above it, for
// the slow warble of a real bell. Everything is computed, nothing is random, so
// every build makes the same files.
//
//     makebells OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kStrikeNote = 660.0;       // Hz
constexpr double kInPairSeconds = 0.36;     // from one strike of a pair to the next
constexpr double kBetweenPairsSeconds = 1.0;  // from a pair's second strike to the next pair
constexpr double kNoonPauseSeconds = 1.6;   // before the deep noon stroke
constexpr double kNoonNote = kStrikeNote * 0.75;
constexpr double kNoonDecayScale = 1.8;     // the noon stroke rings this much longer
constexpr double kNoonLoudness = 1.15;
constexpr double kTailSeconds = 4.0;        // left for the last strike to die away
constexpr double kFadeSeconds = 1.5;        // the end fades, so the hum is not cut off
constexpr double kAttackSeconds = 0.0015;   // the clapper's hit rises this fast
constexpr double kPeak = 0.85;              // of full scale, the loudest sample of all files
constexpr int kNoonFile = 9;
constexpr double kTwinLevel = 0.3;          // of each partial's warble twin

struct Partial {
    double ratio;      // of the strike note
    double amplitude;
    double decay;      // seconds to fall to 1/e
    double beatHz;     // its twin this far above it
};

// The bell's partials, and the clapper's clank: high, short, dense.
constexpr Partial kPartials[] = {
    {0.502, 0.45, 2.60, 0.30},  // hum
    {1.000, 1.00, 1.70, 0.45},  // strike note
    {1.194, 0.55, 1.30, 0.55},  // minor third
    {1.506, 0.30, 1.00, 0.35},  // fifth
    {2.012, 0.65, 0.80, 0.60},  // nominal
    {2.518, 0.32, 0.55, 0.70},
    {2.986, 0.28, 0.40, 0.80},
    {4.22, 0.22, 0.060, 0.0},   // clank
    {5.37, 0.18, 0.040, 0.0},
    {6.83, 0.14, 0.025, 0.0},
    {8.11, 0.10, 0.018, 0.0},
};

// Adds one strike of the bell at `start` seconds.
void strike(std::vector<double>& out, double start, double note, double decayScale, double loudness)
{
    const size_t first = size_t(start * kRate);
    for (const Partial& p : kPartials) {
        const double decay = p.decay * decayScale;
        const size_t length = std::min(out.size() - first, size_t(decay * 9 * kRate));
        const double f = note * p.ratio;
        // Each partial starts at its own phase, as a real bell's do; its
        // weaker twin starts in step with it, so the hit is whole, and then
        // drifts to make the slow warble.
        const double phase = p.ratio * 2.1;
        for (size_t i = 0; i < length; ++i) {
            const double t = double(i) / kRate;
            const double attack = std::min(1.0, t / kAttackSeconds);
            const double tone = std::sin(2 * std::numbers::pi * f * t + phase) +
                                kTwinLevel * std::sin(2 * std::numbers::pi * (f + p.beatHz) * t + phase);
            out[first + i] += loudness * p.amplitude * tone * attack * std::exp(-t / decay);
        }
    }
}

void fadeOut(std::vector<double>& out)
{
    const size_t fade = std::min(out.size(), size_t(kFadeSeconds * kRate));
    for (size_t i = 0; i < fade; ++i)
        out[out.size() - fade + i] *= 0.5 + 0.5 * std::cos(std::numbers::pi * double(i) / double(fade));
}

// The strike times of a bell of `count` strikes: in pairs, odd one last.
std::vector<double> strikeTimes(int count)
{
    std::vector<double> times;
    double t = 0.05;
    for (int k = 0; k < count; ++k) {
        times.push_back(t);
        t += (k % 2 == 0) ? kInPairSeconds : kBetweenPairsSeconds;
    }
    return times;
}

std::vector<double> bell(int file)
{
    const int count = file == kNoonFile ? 8 : file;
    const std::vector<double> times = strikeTimes(count);
    double end = times.back() + kTailSeconds;
    const double noonAt = times.back() + kNoonPauseSeconds;
    if (file == kNoonFile)
        end = noonAt + kTailSeconds * kNoonDecayScale;
    std::vector<double> out(size_t(end * kRate), 0.0);
    for (double t : times)
        strike(out, t, kStrikeNote, 1.0, 1.0);
    if (file == kNoonFile)
        strike(out, noonAt, kNoonNote, kNoonDecayScale, kNoonLoudness);
    fadeOut(out);
    return out;
}

void put16(std::ofstream& f, uint16_t v) { f.put(char(v & 0xff)); f.put(char(v >> 8)); }
void put32(std::ofstream& f, uint32_t v) { put16(f, uint16_t(v & 0xffff)); put16(f, uint16_t(v >> 16)); }

// 16-bit PCM, mono.
bool writeWave(const std::filesystem::path& path, const std::vector<double>& samples, double gain)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    f.write("RIFF", 4); put32(f, 36 + dataBytes); f.write("WAVE", 4);
    f.write("fmt ", 4); put32(f, 16); put16(f, 1); put16(f, 1);
    put32(f, kRate); put32(f, kRate * 2); put16(f, 2); put16(f, 16);
    f.write("data", 4); put32(f, dataBytes);
    for (double s : samples) {
        const long v = std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767);
        put16(f, uint16_t(int16_t(v)));
    }
    return bool(f);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    std::vector<std::vector<double>> bells;
    double loudest = 0;
    for (int file = 1; file <= kNoonFile; ++file) {
        bells.push_back(bell(file));
        for (double s : bells.back())
            loudest = std::max(loudest, std::abs(s));
    }
    // One gain for all, so that a strike is as loud in every file.
    const double gain = kPeak / loudest;
    for (int file = 1; file <= kNoonFile; ++file) {
        const auto path = folder / (std::to_string(file) + ".wav");
        if (!writeWave(path, bells[file - 1], gain)) {
            std::fprintf(stderr, "makebells: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
