/*
 * Reads a text file of the user's own dates and tells which of their texts belong to a given day.
 * The file arrives in pieces of any size; the reader joins them into lines, and each line becomes
 * a date, a fault or nothing. A faulty line is warned of and skipped, while limits on bytes, dates
 * and faults end the reading early and keep the dates found so far. finish must follow the last
 * piece, or a last line without a line end is lost. Matching a day is separate and works on the
 * parsed dates alone.
 */
#include "calendar/own_dates.h"

#include <array>
#include <chrono>

#include "runtime/shown_text.h"
#include "runtime/trimmed.h"

namespace calendar {

namespace {

using rt::trimmed;

constexpr int kDaysPerWeek = 7;
constexpr int kMostNth = 5;  // no month has a sixth of any weekday
constexpr int kMaxMonth = 12;
// The file's first bytes when an editor (Windows' Notepad) marks it as UTF-8.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kForms = "DD.MM, DD.MM.YYYY, last WEEKDAY MM or N WEEKDAY MM";

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A size as the warning says it: whole mebibytes, or else kibibytes.
std::string sizeText(size_t bytes)
{
    // 1048576 gives "1 MiB" and 65536 gives "64 KiB"; a size that is no whole number of kibibytes
    // is rounded down.
    constexpr size_t kKiB = 1024;
    constexpr size_t kMiB = kKiB * kKiB;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB" : std::to_string(bytes / kKiB) + " KiB";
}

// The first word and what follows it.
std::string_view firstWord(std::string_view& text)
{
    // The argument itself is shortened: "2 Sat 05 Regatta" returns "2" and leaves "Sat 05
    // Regatta", so repeated calls walk along the line. With nothing left the word is empty. Both
    // are views into the caller's line.
    text = trimmed(text);
    size_t end = 0;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    const std::string_view word = text.substr(0, end);
    text = trimmed(text.substr(end));
    return word;
}

// The line without its comment: from a '#' that starts the line or follows
// a blank. A '#' inside a word ("Crew#3") is text.
std::string_view withoutComment(std::string_view line)
{
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || isBlank(line[i - 1])))
            return line.substr(0, i);
    return line;
}

// A number of one to `digits` digits, the whole word.
std::optional<int> number(std::string_view word, size_t digits)
{
    // The limit on length also keeps the sum below from overflowing.
    if (word.empty() || word.size() > digits)
        return std::nullopt;
    int value = 0;
    for (char c : word) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Lower case for the letters weekday names use: ASCII, and Cyrillic А to Я
// and Ё (two bytes each in UTF-8).
std::string lowered(std::string_view word)
{
    std::string out(word);
    // Going byte by byte is enough: the second byte of a letter lies between 0x80 and 0xBF, so it
    // is never taken for a capital or for a first byte. The length does not change.
    for (size_t i = 0; i < out.size(); ++i) {
        // Plain char may be signed, and then no byte would equal 0xD0.
        auto& c = reinterpret_cast<unsigned char&>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            c = c - 'A' + 'a';
        } else if (i + 1 < out.size()) {
            auto& next = reinterpret_cast<unsigned char&>(out[i + 1]);
            if (c == 0xD0 && next >= 0x90 && next <= 0x9F) {  // А to П
                next += 0x20;
            } else if (c == 0xD0 && next >= 0xA0 && next <= 0xAF) {  // Р to Я
                // The small letters from р on have another first byte: Р is D0 A0 and р is D1 80.
                c = 0xD1;
                next -= 0x20;
            } else if (c == 0xD0 && next == 0x81) {  // Ё
                c = 0xD1;
                next = 0x91;
            }
        }
    }
    return out;
}

// Weekdays run from 1 for Monday to 7 for Sunday and are compared directly with the date's
// dayOfWeek.
struct WeekdayNames {
    int weekday;
    std::array<const char*, 4> names;  // in lower case
};

constexpr WeekdayNames kWeekdays[] = {
    {1, {"mon", "monday", "пн", "понедельник"}},
    {2, {"tue", "tuesday", "вт", "вторник"}},
    {3, {"wed", "wednesday", "ср", "среда"}},
    {4, {"thu", "thursday", "чт", "четверг"}},
    {5, {"fri", "friday", "пт", "пятница"}},
    {6, {"sat", "saturday", "сб", "суббота"}},
    {7, {"sun", "sunday", "вс", "воскресенье"}},
};

// The Russian word agrees with the weekday's gender, hence three forms. They must stay in lower
// case, as only the word read is lowered.
constexpr const char* kLastWords[] = {"last", "последний", "последняя", "последнее"};

std::optional<int> weekdayOf(std::string_view word)
{
    const std::string w = lowered(word);
    for (const WeekdayNames& day : kWeekdays)
        for (const char* name : day.names)
            if (w == name)
                return day.weekday;
    return std::nullopt;
}

bool isLast(std::string_view word)
{
    const std::string w = lowered(word);
    for (const char* last : kLastWords)
        if (w == last)
            return true;
    return false;
}

// A line with a reason and no date. The reason must not be empty, for endLine tells a fault from a
// blank line by it.
OwnDateLine faulty(std::string why)
{
    return OwnDateLine{std::nullopt, std::move(why)};
}

// "DD.MM" or "DD.MM.YYYY", one or two digits for the day and the month.
OwnDateLine dayAndMonth(std::string_view word, std::string_view text)
{
    // The caller has already seen a dot in the word. In "12.04.2027" the dots are at 2 and 5, so
    // the month is the two characters from 3; in "25.07" there is no second dot and the month runs
    // to the end.
    const size_t dot = word.find('.');
    const size_t secondDot = word.find('.', dot + 1);
    const auto day = number(word.substr(0, dot), 2);
    const auto month = number(word.substr(dot + 1, secondDot == std::string_view::npos ? std::string_view::npos
                                                                                       : secondDot - dot - 1),
                              2);
    std::optional<int> year;
    if (secondDot != std::string_view::npos) {
        const std::string_view y = word.substr(secondDot + 1);
        // Exactly four digits: "12.04.27" is refused, and so is a third dot, which would be part
        // of the year.
        year = y.size() == 4 ? number(y, 4) : std::nullopt;
        if (!year)
            return faulty("\"" + rt::shownText(word) + "\" is not a date: write " + std::string(kForms));
    }
    if (!day || !month)
        return faulty("\"" + rt::shownText(word) + "\" is not a date: write " + std::string(kForms));
    // Every year: a day that some year has (29.02 is kept for leap years).
    const rt::Date check(year ? *year : 2000, *month, *day);
    // So 30.02 is refused, and 29.02.2027 too, while 29.02 alone passes. Year 0 is refused because
    // 0 in the result means that no year was given.
    if (!check.ok() || (year && *year == 0))
        return faulty(rt::shownText(word) + " is no day of the calendar");
    if (text.empty())
        return faulty("no text after " + rt::shownText(word));
    const auto kind = year ? OwnDate::Kind::OneYear : OwnDate::Kind::EveryYear;
    return OwnDateLine{OwnDate{kind, *day, *month, year.value_or(0), 0, 0, std::string(text)}, {}};
}

// "last WEEKDAY MM" or "N WEEKDAY MM", the first word already read.
OwnDateLine weekdayInMonth(std::string_view first, std::optional<int> nth, std::string_view rest)
{
    // Each call takes one word off the rest, so the weekday must be read before the month, and
    // what remains is the text.
    const std::string_view dayWord = firstWord(rest);
    const std::string_view monthWord = firstWord(rest);
    const auto weekday = weekdayOf(dayWord);
    if (!weekday)
        return faulty("\"" + rt::shownText(dayWord) + "\" is not a weekday: write Mon to Sun, or Пн to Вс");
    const auto month = number(monthWord, 2);
    if (!month || *month < 1 || *month > kMaxMonth)
        return faulty("\"" + rt::shownText(monthWord) + "\" is not a month: write 01 to 12");
    // The caller lets any single digit through, so 0 and 6 to 9 are caught here.
    if (nth && (*nth < 1 || *nth > kMostNth))
        return faulty(rt::shownText(first) + " " + rt::shownText(dayWord) + " is no weekday of a month: write 1 to 5");
    if (rest.empty())
        return faulty("no text after " + rt::shownText(first) + " " + rt::shownText(dayWord) + " " +
                      rt::shownText(monthWord));
    const auto kind = nth ? OwnDate::Kind::NthWeekday : OwnDate::Kind::LastWeekday;
    return OwnDateLine{OwnDate{kind, 0, *month, 0, *weekday, nth.value_or(0), std::string(rest)}, {}};
}

int daysInMonth(int year, int month)
{
    using namespace std::chrono;
    return int(unsigned(year_month_day_last(std::chrono::year(year), month_day_last(std::chrono::month(unsigned(month))))
                            .day()));
}

}  // namespace

// The month is tested first for every kind; a date that is not valid matches nothing.
bool OwnDate::fallsOn(const rt::Date& date) const
{
    if (!date.ok() || date.month() != month)
        return false;
    switch (kind) {
    case Kind::EveryYear:
        return date.day() == day;
    case Kind::OneYear:
        return date.day() == day && date.year() == year;
    case Kind::LastWeekday:
        // The last such weekday is the one with no other a week later: in July 2026, Sunday the
        // 26th gives 33, more than 31, but the 19th gives 26.
        return date.dayOfWeek() == weekday && date.day() + kDaysPerWeek > daysInMonth(date.year(), date.month());
    case Kind::NthWeekday:
        // Days 1 to 7 hold the first of each weekday, 8 to 14 the second: for 9 May, (9 - 1) / 7 +
        // 1 is 2. A fifth weekday matches nothing in a month that has only four.
        return date.dayOfWeek() == weekday && (date.day() - 1) / kDaysPerWeek + 1 == nth;
    }
    return false;
}

// Returns a date, a fault, or neither for a blank or comment line. The length and the encoding are
// tested before anything is parsed, so the warnings below quote only valid UTF-8.
OwnDateLine ReadOwnDateLine(std::string_view line)
{
    if (line.size() > kLongestOwnDateLine)
        return faulty("longer than " + std::to_string(kLongestOwnDateLine) + " bytes");
    if (!rt::isUtf8(line))
        return faulty("not UTF-8 text");
    std::string_view rest = trimmed(withoutComment(line));
    if (rest.empty())
        return {};
    const std::string_view first = firstWord(rest);
    // Any dot in the first word chooses the date form, so a mistyped word with a dot gets the
    // message about dates.
    if (first.find('.') != std::string_view::npos)
        return dayAndMonth(first, rest);
    if (isLast(first))
        return weekdayInMonth(first, std::nullopt, rest);
    // One digit only: "12 Sat 05" falls through to the fault below.
    if (const auto nth = number(first, 1))
        return weekdayInMonth(first, nth, rest);
    return faulty("\"" + rt::shownText(first) + "\" is not a date: write " + std::string(kForms));
}

// Takes the next piece of the file, which may end in the middle of a line. Returns false once no
// more is wanted.
bool OwnDatesReader::feed(std::string_view bytes)
{
    if (full_)
        return false;
    // With a limit of 100 bytes and 90 already taken, a piece of 20 is cut to 10. A file of
    // exactly 100 is not over the limit. The count never passes the limit, so the subtraction
    // cannot wrap.
    const bool last = bytes_ + bytes.size() > limits_.bytes;
    if (last)
        bytes = bytes.substr(0, limits_.bytes - bytes_);
    bytes_ += bytes.size();
    while (!full_ && !bytes.empty()) {
        const size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        if (!tooLong_) {
            // Stops collecting, so a huge line cannot fill the memory; the mark stays until the
            // line ends, and the line still counts in the numbering.
            if (line_.size() + piece.size() > kLongestOwnDateLine + 1)  // room for a '\r'
                tooLong_ = true;
            else
                line_.append(piece);
        }
        if (end == std::string_view::npos)
            break;
        endLine();
        bytes.remove_prefix(end + 1);
    }
    // The line cut by the limit is dropped, since its first half might read as a whole date. If
    // another limit has already ended the reading, its warning is enough.
    if (last && !full_) {
        warn_(lineNumber_,
              "only the first " + sizeText(limits_.bytes) + " of the file are read; this line and the rest are not");
        line_.clear();
        full_ = true;
    }
    return !full_;
}

void OwnDatesReader::finish()
{
    // An overlong line is tested for by its mark, because nothing may have been stored of it.
    if (!full_ && (!line_.empty() || tooLong_))
        endLine();
    full_ = true;
}

void OwnDatesReader::endLine()
{
    std::string_view line = line_;
    // Left in place, the mark would become part of the first word and spoil the date there.
    if (lineNumber_ == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        line.remove_prefix(kByteOrderMark.size());
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const OwnDateLine read = tooLong_ ? faulty("longer than " + std::to_string(kLongestOwnDateLine) + " bytes")
                                      : ReadOwnDateLine(line);
    if (!read.fault.empty()) {
        fault(read.fault);
    } else if (read.date) {
        // Said only when one more valid date turns up: a file with exactly the limit, followed by
        // comments, gives no warning.
        if (dates_.size() == limits_.dates) {
            // Not a fault of the line: said whatever the count of faults.
            warn_(lineNumber_, "only the first " + std::to_string(limits_.dates) +
                                   " dates are read; this line and the rest of the file are not");
            full_ = true;
        } else {
            dates_.push_back(*read.date);
        }
    }
    line_.clear();
    tooLong_ = false;
    ++lineNumber_;
}

// With a limit of 20, the first 20 faults are each reported and the 21st ends the reading.
void OwnDatesReader::fault(const std::string& why)
{
    if (++warnings_ <= limits_.warnings) {
        warn_(lineNumber_, why + "; skipped");
        return;
    }
    warn_(lineNumber_, "more than " + std::to_string(limits_.warnings) +
                           " lines cannot be read: this is no file of dates; this line and the rest are not read");
    full_ = true;
}

// Keeps the order of the file, and repeats a text whose date is written twice.
std::vector<std::string> OwnDatesOn(const std::vector<OwnDate>& dates, const rt::Date& day)
{
    std::vector<std::string> texts;
    for (const OwnDate& date : dates)
        if (date.fallsOn(day))
            texts.push_back(date.text);
    return texts;
}

std::vector<OwnDate> ReadOwnDates(const std::string& path, const ReadFile& read,
                                  const std::function<void(const std::string&)>& warn)
{
    if (path.empty())
        return {};
    OwnDatesReader reader([&](int line, const std::string& fault) {
        warn(path + ":" + std::to_string(line) + ": " + fault);
    });
    const rt::FileRead result = read(path, [&](std::string_view bytes) { return reader.feed(bytes); });
    // A file that fails part way gives no dates at all, even if some were read; a missing file
    // gives none either, but without a warning.
    if (result == rt::FileRead::Unreadable) {
        warn(path + ": cannot be read; no dates of your own are shown");
        return {};
    }
    if (result == rt::FileRead::Missing)
        return {};
    reader.finish();
    return reader.dates();
}

// Each line starts with #, so the example read as it stands gives no dates and no warnings.
const char* const kOwnDatesExample =
    "# Your own dates, shown under the date like the holidays. One a line:\n"
    "# Ваши даты: они показываются под датой, как праздники. По одной в строке:\n"
    "#\n"
    "#   DD.MM Text              every year (ДД.ММ Текст: каждый год)\n"
    "#   DD.MM.YYYY Text         that year only (ДД.ММ.ГГГГ Текст: только в этом году)\n"
    "#   last WEEKDAY MM Text    the last such weekday of the month (последнее вс 07 Текст)\n"
    "#   N WEEKDAY MM Text       the Nth such weekday of the month, N from 1 to 5 (2 сб 05 Текст)\n"
    "#\n"
    "# Weekdays: Mon Tue Wed Thu Fri Sat Sun, or Пн Вт Ср Чт Пт Сб Вс, or in full.\n"
    "# A line starting with # is a comment; so is the rest of a line after \" #\".\n"
    "# The clock reads this file when it starts and again at midnight.\n"
    "#\n"
    "# 25.07 Crew reunion\n"
    "# 12.04.2027 День ввода корабля в строй\n"
    "# last Sun 07 Navy Day\n"
    "# 2 Sat 05 Regatta\n";

}  // namespace calendar
