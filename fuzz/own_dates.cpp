// The user's dates file, read as the program reads it (calendar::ReadOwnDates
// over pieces of the file): the input is the file. Read whole and in pieces
// of 1, 7 and 4096 bytes, it gives the same dates and the same warnings;
// each warning is one line naming the file; at most 1,000 dates and as many
// warnings as the reader allows; every date read falls on the days it says
// and, written as a line, reads back the same. A file that fails half way
// gives no dates and a warning.
#include <algorithm>
#include <string>
#include <vector>

#include "calendar/own_dates.h"
#include "fuzz/checks.h"

namespace {

using calendar::OwnDate;

const std::string kPath = "/home/user/.config/shipclock/dates.txt";

struct Reading {
    std::vector<OwnDate> dates;
    std::vector<std::string> warnings;
};

Reading readInPieces(std::string_view file, size_t piece)
{
    Reading r;
    const auto read = [&](const std::string& path, const std::function<bool(std::string_view)>& take) {
        fuzz::require(path == kPath, "the reader reads the file it is given");
        for (size_t at = 0; at < file.size(); at += piece)
            if (!take(file.substr(at, piece)))
                break;
        return rt::FileRead::Read;
    };
    r.dates = calendar::ReadOwnDates(kPath, read, [&](const std::string& w) { r.warnings.push_back(w); });
    return r;
}

const char* const kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// The date as a line of the file.
std::string lineOf(const OwnDate& d)
{
    const auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    // Always four digits: 0040 is a year the file may name.
    const auto year = [](int n) {
        const std::string digits = std::to_string(n);
        return std::string(4 - std::min<size_t>(4, digits.size()), '0') + digits;
    };
    switch (d.kind) {
    case OwnDate::Kind::EveryYear:
        return two(d.day) + "." + two(d.month) + " " + d.text;
    case OwnDate::Kind::OneYear:
        return two(d.day) + "." + two(d.month) + "." + year(d.year) + " " + d.text;
    case OwnDate::Kind::LastWeekday:
        return "last " + std::string(kWeekdays[d.weekday - 1]) + " " + two(d.month) + " " + d.text;
    case OwnDate::Kind::NthWeekday:
        return std::to_string(d.nth) + " " + kWeekdays[d.weekday - 1] + " " + two(d.month) + " " + d.text;
    }
    return {};
}

void checkDate(const OwnDate& d)
{
    fuzz::require(d.month >= 1 && d.month <= 12, "a date's month is 1 to 12", d.text);
    fuzz::require(!d.text.empty() && d.text.find('\n') == std::string::npos, "a date has a text of one line", d.text);
    fuzz::require(rt::isUtf8(d.text), "a date's text is UTF-8", d.text);
    if (d.kind == OwnDate::Kind::LastWeekday || d.kind == OwnDate::Kind::NthWeekday) {
        fuzz::require(d.weekday >= 1 && d.weekday <= 7, "a weekday is 1 to 7");
        fuzz::require(d.kind == OwnDate::Kind::LastWeekday || (d.nth >= 1 && d.nth <= 5), "N is 1 to 5");
        // The last such weekday falls once in its month each year, the Nth
        // at most once (every month has four of each weekday).
        for (int y = 2026; y < 2033; ++y) {
            int days = 0;
            for (int day = 1; day <= 31; ++day) {
                const rt::Date date(y, d.month, day);
                if (date.ok() && d.fallsOn(date)) {
                    fuzz::require(date.dayOfWeek() == d.weekday, "a weekday's date falls on that weekday");
                    ++days;
                }
            }
            const bool once = d.kind == OwnDate::Kind::LastWeekday || d.nth <= 4;
            fuzz::require(once ? days == 1 : days <= 1, "a weekday's date falls once a month", lineOf(d));
        }
    } else {
        // The day is one the calendar has: in a leap year for every year's.
        const rt::Date day(d.kind == OwnDate::Kind::OneYear ? d.year : 2028, d.month, d.day);
        fuzz::require(day.ok() && d.fallsOn(day), "a date falls on its own day", d.text);
    }
    const calendar::OwnDateLine again = calendar::ReadOwnDateLine(lineOf(d));
    fuzz::require(again.date && *again.date == d, "a date written as a line reads back the same", lineOf(d));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view file = fuzz::text(data, size);
    const Reading whole = readInPieces(file, file.size() + 1);
    fuzz::require(whole.dates.size() <= calendar::kMostOwnDates, "at most 1,000 dates");
    // The faults, then one word that the reading stops.
    fuzz::require(whole.warnings.size() <= size_t(calendar::kMostOwnDateWarnings) + 1, "at most 100 faults told",
                  std::to_string(whole.warnings.size()));
    for (const std::string& w : whole.warnings) {
        fuzz::requireOneLine(w);
        fuzz::require(w.rfind(kPath + ":", 0) == 0, "a warning names the file", w);
    }
    for (const OwnDate& d : whole.dates) {
        checkDate(d);
        // The caption of a date's own day shows its text.
        if (d.kind == OwnDate::Kind::EveryYear || d.kind == OwnDate::Kind::OneYear) {
            const rt::Date day(d.kind == OwnDate::Kind::OneYear ? d.year : 2028, d.month, d.day);
            const std::vector<std::string> texts = calendar::OwnDatesOn(whole.dates, day);
            fuzz::require(std::find(texts.begin(), texts.end(), d.text) != texts.end(), "a date's day shows its text",
                          d.text);
        }
    }
    // A file that fails half way (a disk error) gives no dates, and says so.
    std::vector<std::string> warnings;
    const auto failing = [&](const std::string&, const std::function<bool(std::string_view)>& take) {
        take(file.substr(0, file.size() / 2));
        return rt::FileRead::Unreadable;
    };
    fuzz::require(calendar::ReadOwnDates(kPath, failing, [&](const std::string& w) { warnings.push_back(w); }).empty(),
                  "an unreadable file gives no dates");
    fuzz::require(!warnings.empty() && warnings.back().find("cannot be read") != std::string::npos,
                  "an unreadable file is told");
    for (size_t piece : {size_t(1), size_t(7), size_t(4096)}) {
        const Reading pieces = readInPieces(file, piece);
        fuzz::require(pieces.dates == whole.dates, "the dates do not depend on the pieces read",
                      std::to_string(piece));
        fuzz::require(pieces.warnings == whole.warnings, "the warnings do not depend on the pieces read",
                      std::to_string(piece));
    }
    return 0;
}
