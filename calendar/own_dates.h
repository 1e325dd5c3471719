// The user's own dates: a plain UTF-8 text file of one date a line, each
// with the text the holiday caption shows on its day.
//
//     # A comment: a line whose first character is '#', or anything after
//     # a blank followed by '#'.
//     25.07 Crew reunion              every year on 25 July
//     12.04.2027 Commissioning day    on 12 April 2027 alone
//     last Sun 07 Navy Day            the last Sunday of July
//     2 Sat 05 Regatta                the second Saturday of May (1 to 5)
//
// Weekdays are written in English or Russian, short or in full, in any case
// (Sun, Sunday, Вс, воскресенье); "last" may be written "последний",
// "последняя" or "последнее". A line that cannot be read is reported and
// skipped; the others still count.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/datetime.h"
#include "runtime/user_files.h"

namespace calendar {

// Only so many dates are kept; a file with more is read no further.
inline constexpr size_t kMostOwnDates = 1000;
// A line longer than this, in bytes, is not a date of anyone's.
inline constexpr size_t kLongestOwnDateLine = 1024;
// A file with more lines than this that cannot be read is no list of dates
// (a binary file, a wrong file): it is read no further.
inline constexpr int kMostOwnDateWarnings = 100;
// Only so much of a file is read: room for the dates and many comments,
// and a reading that takes a moment, however large the file.
inline constexpr size_t kMostOwnDatesBytes = 4 * 1024 * 1024;

// The three limits together. The program reads with these; a reader given
// smaller ones runs the same code over files a fraction of the size, which
// is how the fuzzer reaches the limits millions of times.
struct OwnDatesLimits {
    size_t dates = kMostOwnDates;
    int warnings = kMostOwnDateWarnings;
    size_t bytes = kMostOwnDatesBytes;
};

struct OwnDate {
    enum class Kind { EveryYear, OneYear, LastWeekday, NthWeekday };
    Kind kind = Kind::EveryYear;
    int day = 0;      // EveryYear, OneYear
    int month = 0;
    int year = 0;     // OneYear
    int weekday = 0;  // LastWeekday, NthWeekday: Monday 1 to Sunday 7
    int nth = 0;      // NthWeekday: 1 to 5
    std::string text;

    bool fallsOn(const rt::Date& date) const;
    bool operator==(const OwnDate&) const = default;
};

// What one line says: a date, nothing at all (a blank line or a comment),
// or why it cannot be read.
struct OwnDateLine {
    std::optional<OwnDate> date;
    std::string fault;  // empty unless the line cannot be read
};

OwnDateLine ReadOwnDateLine(std::string_view line);

// Reads a file's dates from its bytes as they come, in pieces of any size.
// A line too long is never held whole. `warn` gets the number and the
// fault of each line that cannot be read.
class OwnDatesReader {
public:
    using Warn = std::function<void(int line, const std::string& fault)>;
    explicit OwnDatesReader(Warn warn, OwnDatesLimits limits = {}) : warn_(std::move(warn)), limits_(limits) {}

    // False once no more bytes are wanted: the dates are all in.
    bool feed(std::string_view bytes);
    // The last line, if it had no line end.
    void finish();
    const std::vector<OwnDate>& dates() const { return dates_; }

private:
    void endLine();
    void fault(const std::string& why);

    Warn warn_;
    OwnDatesLimits limits_;
    std::vector<OwnDate> dates_;
    std::string line_;
    bool tooLong_ = false;
    bool full_ = false;
    size_t bytes_ = 0;
    int lineNumber_ = 1;
    int warnings_ = 0;
};

// The texts of the dates that fall on a day, in the file's order.
std::vector<std::string> OwnDatesOn(const std::vector<OwnDate>& dates, const rt::Date& day);

// Reads the file at `path` through `read` (the platform's
// UserFiles::readInPieces). A missing file gives no dates, silently; one
// that cannot be read gives none with a warning. Each warning is one line
// naming the file.
using ReadFile = std::function<rt::FileRead(const std::string&, const std::function<bool(std::string_view)>&)>;
std::vector<OwnDate> ReadOwnDates(const std::string& path, const ReadFile& read,
                                  const std::function<void(const std::string&)>& warn);

// What the file holds when the settings window makes it for the user.
extern const char* const kOwnDatesExample;

}  // namespace calendar
