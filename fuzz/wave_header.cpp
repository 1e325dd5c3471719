// A bell's WAV file header (the input is the file's first bytes; the file
// is as long as the input, or longer by what its last two bytes say, as a
// header whose data lies beyond the bytes read): a header read never puts
// more data in the file than the file holds, and a bell's length follows
// from its data and its bytes per second.
#include "fuzz/checks.h"
#include "runtime/wave_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view head = fuzz::text(data, size);
    const uint64_t longer = size >= 2 ? (uint64_t(data[size - 1]) << 8 | data[size - 2]) * 4096 : 0;
    for (const uint64_t fileBytes : {uint64_t(size), uint64_t(size) + longer}) {
        const auto header = rt::readWaveHeader(head, fileBytes);
        if (!header)
            continue;
        fuzz::require(header->dataBytes + 20 <= fileBytes, "the data is no more than the file holds after its header");
        const uint64_t ms = rt::waveMilliseconds(*header);
        if (header->format && header->format->bytesPerSecond)
            fuzz::require(ms == header->dataBytes * 1000 / header->format->bytesPerSecond,
                          "a bell lasts its data over its bytes per second");
        else
            fuzz::require(ms == 0, "a header without its rate says no length");
        if (rt::isPlayablePcm16(*header))
            fuzz::require(header->dataBytes > 0 && header->format->bitsPerSample == 16, "playable is 16-bit PCM with data");
    }
    return 0;
}
