// What a WAV file's header says: its sound's format and where its data is,
// as both platforms' players need it (one to refuse a file it cannot play,
// the other to know how long a bell rings). Read from the file's first
// bytes alone: a WAV file that a program writes keeps its format and the
// start of its data there, however long the sound.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rt {

// How much of a file the header is looked for in.
inline constexpr size_t kWaveHeaderBytes = 64 * 1024;

struct WaveFormat {
    uint16_t encoding = 0;  // 1: plain PCM
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t bitsPerSample = 0;
};

struct WaveHeader {
    std::optional<WaveFormat> format;  // from the "fmt " chunk before the data
    uint64_t dataBytes = 0;            // the data's length, as far as the file holds it
};

// The header of a file of `fileBytes` bytes whose first bytes are `head`
// (at most kWaveHeaderBytes are looked at); nullopt when it is no RIFF WAVE
// file or has no data chunk there.
std::optional<WaveHeader> readWaveHeader(std::string_view head, uint64_t fileBytes);

// Whether the file's sound is 16-bit PCM with something to play.
bool isPlayablePcm16(const WaveHeader& header);

// How long the data plays, in milliseconds; 0 when the format does not say.
uint64_t waveMilliseconds(const WaveHeader& header);

}  // namespace rt
