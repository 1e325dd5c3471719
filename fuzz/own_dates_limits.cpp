// The dates reader's limits, on files far larger than a fuzz input: the
// input repeated, as the platform hands a file over, in pieces, until a
// little past the most bytes read. The reader takes no more than that,
// keeps at most 1,000 dates, tells at most 100 faults and one word that it
// stops, and wants no more pieces once it has stopped. The most bytes read
// are 16 KiB here, not the program's 4 MiB, and the pieces 1 KiB, not 64:
// the same code, reaching its limits 256 times faster, with room still for
// 1,000 dates of the shortest lines and 100 faults (the program's own
// limits are the unit tests').
#include <algorithm>
#include <string>

#include "calendar/own_dates.h"
#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view unit = fuzz::text(data, size);
    if (unit.empty())
        return 0;
    constexpr calendar::OwnDatesLimits kLimits{.bytes = 16 * 1024};
    constexpr size_t kPiece = 1024;
    constexpr size_t kFile = kLimits.bytes + kPiece + 17;
    std::string piece;
    while (piece.size() < kPiece)
        piece.append(unit);
    size_t handed = 0;
    size_t after = 0;  // bytes handed once the reader said it wants no more
    bool stopped = false;
    int warnings = 0;
    int lastLine = 0;
    calendar::OwnDatesReader reader(
        [&](int line, const std::string& fault) {
            fuzz::requireOneLine(fault);
            fuzz::require(line >= lastLine, "warnings come in the file's order");
            lastLine = line;
            ++warnings;
        },
        kLimits);
    // Each piece is the unit over and over, the last one cut short.
    while (handed < kFile) {
        const size_t n = std::min(piece.size(), kFile - handed);
        if (stopped)
            after += n;
        if (!reader.feed(std::string_view(piece).substr(0, n)))
            stopped = true;
        handed += n;
        if (stopped)
            break;
    }
    reader.finish();
    fuzz::require(after == 0, "nothing is handed after the reader stops");
    fuzz::require(stopped || handed <= kLimits.bytes, "a file past the most bytes read is read no further");
    fuzz::require(reader.dates().size() <= kLimits.dates, "at most 1,000 dates");
    fuzz::require(warnings <= kLimits.warnings + 1, "at most 100 faults and one word of stopping",
                  std::to_string(warnings));
    return 0;
}
