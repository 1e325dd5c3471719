// The dates reader's limits, on files far larger than a fuzz input: the
// input repeated, as the platform hands a file over, in pieces of 64 KiB,
// until a little past 4 MiB. The reader takes no more than 4 MiB, keeps at
// most 1,000 dates, tells at most 100 faults and one word that it stops,
// and wants no more pieces once it has stopped.
#include <algorithm>
#include <string>

#include "calendar/own_dates.h"
#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view unit = fuzz::text(data, size);
    if (unit.empty())
        return 0;
    constexpr size_t kPiece = 64 * 1024;
    constexpr size_t kFile = calendar::kMostOwnDatesBytes + kPiece + 17;
    std::string piece;
    while (piece.size() < kPiece)
        piece.append(unit);
    size_t handed = 0;
    size_t after = 0;  // bytes handed once the reader said it wants no more
    bool stopped = false;
    int warnings = 0;
    int lastLine = 0;
    calendar::OwnDatesReader reader([&](int line, const std::string& fault) {
        fuzz::requireOneLine(fault);
        fuzz::require(line >= lastLine, "warnings come in the file's order");
        lastLine = line;
        ++warnings;
    });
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
    fuzz::require(stopped || handed <= calendar::kMostOwnDatesBytes, "a file past 4 MiB is read no further");
    fuzz::require(reader.dates().size() <= calendar::kMostOwnDates, "at most 1,000 dates");
    fuzz::require(warnings <= calendar::kMostOwnDateWarnings + 1, "at most 100 faults and one word of stopping",
                  std::to_string(warnings));
    return 0;
}
