// A WAV file's header as both platforms' players read it: the format from
// "fmt ", the data's length as far as the file holds it, the bell's length
// from them; files that are no WAV files, or whose header lies beyond the
// bytes read, give nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/wave_header.h"

namespace {

std::string le(uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += char(value >> (8 * i) & 0xFF);
    return out;
}

// A WAV file: a second of 16-bit mono at 8 kHz unless told otherwise;
// `before` and `after` are chunks before "fmt " and between it and "data".
std::string wave(uint16_t encoding = 1, uint16_t channels = 1, uint32_t rate = 8000, uint16_t bits = 16,
                 uint32_t dataBytes = 16000, const std::string& before = "", const std::string& after = "")
{
    const uint32_t bytesPerSecond = rate * channels * bits / 8;
    const std::string fmt = le(encoding, 2) + le(channels, 2) + le(rate, 4) + le(bytesPerSecond, 4) +
                            le(channels * bits / 8, 2) + le(bits, 2);
    const std::string body = "WAVE" + before + "fmt " + le(uint32_t(fmt.size()), 4) + fmt + after + "data" +
                             le(dataBytes, 4) + std::string(dataBytes, '\0');
    return "RIFF" + le(uint32_t(body.size()), 4) + body;
}

}  // namespace

TEST(WaveHeader, GivesTheFormatAndTheLengthOfWhatTheFileHolds)
{
    const std::string list = "LIST" + le(3, 4) + "abc" + std::string(1, '\0');  // odd: padded
    const struct {
        const char* what;
        std::string file;
        uint64_t fileBytes;  // 0: the file's own length
        bool header;
        bool playable;
        uint64_t milliseconds;
    } cases[] = {
        {"a bell", wave(), 0, true, true, 1000},
        {"stereo at 44.1 kHz", wave(1, 2, 44100, 16, 44100 * 4 / 2), 0, true, true, 500},
        {"a chunk before the format, padded", wave(1, 1, 8000, 16, 16000, list), 0, true, true, 1000},
        {"a chunk between format and data", wave(1, 1, 8000, 16, 16000, "", list), 0, true, true, 1000},
        {"8 bits: read, not played", wave(1, 1, 8000, 8, 8000), 0, true, false, 1000},
        {"not plain PCM", wave(3), 0, true, false, 1000},
        {"no sound", wave(1, 1, 8000, 16, 0), 0, true, false, 0},
        // A copy cut short plays what it holds: half the data, half a second.
        {"cut short", wave(), 44 + 8000, true, true, 500},
        {"a header alone", wave().substr(0, 36), 0, false, false, 0},
        {"no RIFF", "RIFX" + wave().substr(4), 0, false, false, 0},
        {"no WAVE", wave().replace(8, 4, "AVI "), 0, false, false, 0},
        {"nothing", "", 0, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto header = rt::readWaveHeader(c.file, c.fileBytes ? c.fileBytes : c.file.size());
        ASSERT_EQ(header.has_value(), c.header);
        if (!header)
            continue;
        EXPECT_EQ(rt::isPlayablePcm16(*header), c.playable);
        EXPECT_EQ(rt::waveMilliseconds(*header), c.milliseconds);
    }
}

// A header whose data chunk claims four gigabytes in a file of a few dozen
// bytes rings for as long as the bytes there are, not for days.
TEST(WaveHeader, ADataLengthBeyondTheFileIsTheFilesOwn)
{
    std::string file = wave(1, 1, 8000, 16, 8);
    file.replace(40, 4, le(0xFFFFFFFFu, 4));
    const auto header = rt::readWaveHeader(file, file.size());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->dataBytes, 8u);
    EXPECT_EQ(rt::waveMilliseconds(*header), 0u);  // 8 bytes of 16000 a second
}
