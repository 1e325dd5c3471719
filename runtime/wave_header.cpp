#include "runtime/wave_header.h"

#include <algorithm>

namespace rt {

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kPcmBits = 16;
constexpr size_t kRiffBytes = 12;   // "RIFF", the file's length, "WAVE"
constexpr size_t kChunkBytes = 8;   // a chunk's name and length
constexpr size_t kFormatBytes = 16; // the part of "fmt " every encoding has

uint16_t le16(std::string_view bytes, size_t at)
{
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

uint32_t le32(std::string_view bytes, size_t at)
{
    return uint32_t(le16(bytes, at)) | uint32_t(le16(bytes, at + 2)) << 16;
}

}  // namespace

std::optional<WaveHeader> readWaveHeader(std::string_view head, uint64_t fileBytes)
{
    head = head.substr(0, std::min<uint64_t>({head.size(), kWaveHeaderBytes, fileBytes}));
    if (head.size() < kRiffBytes || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE")
        return std::nullopt;
    WaveHeader header;
    // Chunks follow one another, each padded to an even length.
    for (uint64_t at = kRiffBytes; at + kChunkBytes <= head.size();) {
        const std::string_view name = head.substr(size_t(at), 4);
        const uint32_t size = le32(head, size_t(at) + 4);
        const uint64_t body = at + kChunkBytes;
        if (name == "data") {
            // A file cut short (a copy that stopped half way) holds less
            // than its header says: only what is there plays.
            header.dataBytes = std::min<uint64_t>(size, fileBytes - body);
            return header;
        }
        if (name == "fmt ") {
            if (size < kFormatBytes || body + kFormatBytes > head.size())
                return std::nullopt;
            const size_t f = size_t(body);
            header.format =
                WaveFormat{le16(head, f), le16(head, f + 2), le32(head, f + 4), le32(head, f + 8), le16(head, f + 14)};
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

bool isPlayablePcm16(const WaveHeader& header)
{
    const auto& f = header.format;
    return f && f->encoding == kPcm && f->channels > 0 && f->sampleRate > 0 && f->bitsPerSample == kPcmBits &&
           header.dataBytes > 0;
}

uint64_t waveMilliseconds(const WaveHeader& header)
{
    if (!header.format || header.format->bytesPerSecond == 0)
        return 0;
    return header.dataBytes * 1000 / header.format->bytesPerSecond;
}

}  // namespace rt
