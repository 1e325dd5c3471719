// The user's own dates: what each line of the file says or why it cannot be
// read, the days each form falls on, the reader fed in pieces of any size
// (a byte order mark, Windows line ends, a huge line, bad bytes, too many
// dates), the real file through the platform's reading, and the caption
// that shows them with the day's holiday, read again on a new day.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

#include "calendar/own_dates.h"
#include "calendar/own_dates_book.h"
#include "support/form_fixture.h"

using calendar::OwnDate;
using Kind = calendar::OwnDate::Kind;
using testing_support::FormHarness;

namespace {

OwnDate date(Kind kind, int day, int month, int year, int weekday, int nth, const char* text)
{
    return OwnDate{kind, day, month, year, weekday, nth, text};
}

// A real file, read as the platform reads the user's files.
rt::FileRead platformRead(const std::string& path, const std::function<bool(std::string_view)>& take)
{
    return testing_support::platform().userFiles().readInPieces(path, take);
}

struct LineCase {
    std::string line;
    std::optional<OwnDate> date;
    const char* fault;  // a word the fault must hold; nullptr: none
};

}  // namespace

TEST(OwnDateLine, ReadsTheFourFormsAndSaysWhatIsWrongWithTheRest)
{
    const LineCase cases[] = {
        // The four forms, one or two digits, English and Russian weekdays in any case.
        {"25.07 Crew reunion", date(Kind::EveryYear, 25, 7, 0, 0, 0, "Crew reunion"), nullptr},
        {"5.3 День рождения командира", date(Kind::EveryYear, 5, 3, 0, 0, 0, "День рождения командира"), nullptr},
        {"29.02 Leap day", date(Kind::EveryYear, 29, 2, 0, 0, 0, "Leap day"), nullptr},
        {"12.04.2027 Commissioning", date(Kind::OneYear, 12, 4, 2027, 0, 0, "Commissioning"), nullptr},
        {"last Sun 07 Navy Day", date(Kind::LastWeekday, 0, 7, 0, 7, 0, "Navy Day"), nullptr},
        {"LAST sunday 7 Navy Day", date(Kind::LastWeekday, 0, 7, 0, 7, 0, "Navy Day"), nullptr},
        {"последнее Вс 07 День ВМФ", date(Kind::LastWeekday, 0, 7, 0, 7, 0, "День ВМФ"), nullptr},
        {"2 Sat 05 Regatta", date(Kind::NthWeekday, 0, 5, 0, 6, 2, "Regatta"), nullptr},
        {"1 ПОНЕДЕЛЬНИК 12 Сбор", date(Kind::NthWeekday, 0, 12, 0, 1, 1, "Сбор"), nullptr},
        // Blanks, tabs and comments.
        {"\t 01.01  Two  spaces kept inside  ", date(Kind::EveryYear, 1, 1, 0, 0, 0, "Two  spaces kept inside"), nullptr},
        {"08.03 Crew#3 party # a note", date(Kind::EveryYear, 8, 3, 0, 0, 0, "Crew#3 party"), nullptr},
        {"", std::nullopt, nullptr},
        {"   ", std::nullopt, nullptr},
        {"# 25.07 a date commented out", std::nullopt, nullptr},
        {"  #", std::nullopt, nullptr},
        // Days that no calendar has, and impossible numbers.
        {"31.02 No such day", std::nullopt, "31.02"},
        {"00.13 No such month", std::nullopt, "00.13"},
        {"29.02.2027 Not a leap year", std::nullopt, "29.02.2027"},
        {"32.01 Too late", std::nullopt, "32.01"},
        {"1.2.27 Short year", std::nullopt, "1.2.27"},
        {"123.01 Long day", std::nullopt, "123.01"},
        {"last Xyz 07 Nothing", std::nullopt, "Xyz"},
        {"last Sun 13 Nothing", std::nullopt, "13"},
        {"6 Sun 07 Sixth Sunday", std::nullopt, "1 to 5"},
        {"0 Sun 07 Zeroth Sunday", std::nullopt, "1 to 5"},
        {"last Sun Nothing", std::nullopt, "Nothing"},
        // Something that is no date at all, or a date without its text.
        {"Birthday 25.07", std::nullopt, "Birthday"},
        {"25.07", std::nullopt, "no text"},
        {"25.07   # only a comment", std::nullopt, "no text"},
        {"last Sun 07", std::nullopt, "no text"},
        // Bytes that are not UTF-8, and a line too long for anyone's date.
        {"25.07 \xff\xfe Latin-1 caf\xe9", std::nullopt, "UTF-8"},
        {"25.07 \xed\xa0\x80 a surrogate", std::nullopt, "UTF-8"},
        {"25.07 \xd0", std::nullopt, "UTF-8"},
        {"25.07 " + std::string(10000, 'x'), std::nullopt, "longer"},
        // A word shown in a fault has its control characters escaped: the
        // warning stays one line.
        {"25.07\x1b[2J Crew", std::nullopt, "\"25.07\\x1b[2J\" is not a date"},
        {std::string("last S\0at 07 x", 14), std::nullopt, "\"S\\x00at\" is not a weekday"},
        {"last Sun\r 07 x", std::nullopt, "\"Sun\\r\" is not a weekday"},
    };
    for (const LineCase& c : cases) {
        const calendar::OwnDateLine read = calendar::ReadOwnDateLine(c.line);
        const std::string shown = c.line.substr(0, 60);
        EXPECT_EQ(read.date, c.date) << shown;
        if (c.fault)
            EXPECT_NE(read.fault.find(c.fault), std::string::npos) << shown << ": " << read.fault;
        else
            EXPECT_EQ(read.fault, "") << shown;
    }
}

TEST(OwnDate, FallsOnItsDaysAlone)
{
    const struct {
        const char* line;
        std::vector<rt::Date> on;
        std::vector<rt::Date> notOn;
    } cases[] = {
        {"25.07 x", {rt::Date(2026, 7, 25), rt::Date(2030, 7, 25)}, {rt::Date(2026, 7, 24), rt::Date(2026, 8, 25)}},
        {"29.02 x", {rt::Date(2028, 2, 29)}, {rt::Date(2027, 2, 28), rt::Date(2027, 3, 1)}},
        {"12.04.2027 x", {rt::Date(2027, 4, 12)}, {rt::Date(2026, 4, 12), rt::Date(2028, 4, 12)}},
        // The last Sunday of July: 26 July 2026, 31 July 2022, 25 July 2027.
        {"last Sun 07 x", {rt::Date(2026, 7, 26), rt::Date(2022, 7, 31), rt::Date(2027, 7, 25)},
         {rt::Date(2026, 7, 19), rt::Date(2022, 7, 24), rt::Date(2026, 8, 30)}},
        // The last Friday of February, in a leap year and another.
        {"last fri 02 x", {rt::Date(2028, 2, 25), rt::Date(2027, 2, 26)}, {rt::Date(2028, 2, 18)}},
        // The second Saturday of May: 9 May 2026, 8 May 2027, 14 May 2022.
        {"2 Sat 05 x", {rt::Date(2026, 5, 9), rt::Date(2027, 5, 8), rt::Date(2022, 5, 14)},
         {rt::Date(2026, 5, 2), rt::Date(2026, 5, 16), rt::Date(2026, 5, 10)}},
        // A fifth Sunday, in the years March has one.
        {"5 Вс 03 x", {rt::Date(2026, 3, 29)}, {rt::Date(2026, 3, 22), rt::Date(2027, 3, 28)}},
    };
    for (const auto& c : cases) {
        const auto read = calendar::ReadOwnDateLine(c.line);
        ASSERT_TRUE(read.date) << c.line;
        for (const rt::Date& d : c.on)
            EXPECT_TRUE(read.date->fallsOn(d)) << c.line << " on " << testing_support::text(d);
        for (const rt::Date& d : c.notOn)
            EXPECT_FALSE(read.date->fallsOn(d)) << c.line << " on " << testing_support::text(d);
    }
}

namespace {

struct Warning {
    int line;
    std::string fault;
};

struct ReadResult {
    std::vector<OwnDate> dates;
    std::vector<Warning> warnings;
};

// Feeds the bytes in pieces of `piece` bytes.
ReadResult readInPieces(const std::string& bytes, size_t piece)
{
    ReadResult result;
    calendar::OwnDatesReader reader([&](int line, const std::string& fault) { result.warnings.push_back({line, fault}); });
    for (size_t at = 0; at < bytes.size(); at += piece)
        if (!reader.feed(std::string_view(bytes).substr(at, piece)))
            break;
    reader.finish();
    result.dates = reader.dates();
    return result;
}

std::vector<std::string> textsOf(const std::vector<OwnDate>& dates)
{
    std::vector<std::string> texts;
    for (const OwnDate& d : dates)
        texts.push_back(d.text);
    return texts;
}

}  // namespace

TEST(OwnDatesReader, KeepsTheGoodLinesAndWarnsOnceForEachBadOne)
{
    const std::string file = std::string("\xEF\xBB\xBF# My dates\r\n") +  // as Notepad saves it
                             "25.07 Reunion\r\n" +
                             "31.02 Never\r\n" +
                             "25.07 " + std::string(10000, 'x') + "\r\n" +
                             "last Sun 07 Navy Day\n" +
                             "\xff\xfe\n" +
                             "\n" +
                             "2 Sat 05 Regatta";  // no line end at the end of the file
    for (size_t piece : {size_t(1), size_t(7), size_t(4096), file.size()}) {
        const ReadResult r = readInPieces(file, piece);
        EXPECT_EQ(textsOf(r.dates), (std::vector<std::string>{"Reunion", "Navy Day", "Regatta"})) << piece;
        ASSERT_EQ(r.warnings.size(), 3u) << piece;
        EXPECT_EQ(r.warnings[0].line, 3);
        EXPECT_EQ(r.warnings[1].line, 4);
        EXPECT_NE(r.warnings[1].fault.find("longer"), std::string::npos) << r.warnings[1].fault;
        EXPECT_EQ(r.warnings[2].line, 6);
    }
}

TEST(OwnDatesReader, StopsAtTheThousandthDateTheHundredthFaultOrFourMebibytes)
{
    std::string many;
    for (int i = 0; i < 50; ++i)
        many += "bad line\n";
    for (int i = 0; i < 1200; ++i)
        many += "01.01 Date " + std::to_string(i) + "\n";
    ReadResult r = readInPieces(many, 4096);
    ASSERT_EQ(r.dates.size(), calendar::kMostOwnDates);
    EXPECT_EQ(r.dates.back().text, "Date 999");
    ASSERT_EQ(r.warnings.size(), 50u + 1u);
    EXPECT_EQ(r.warnings[50].line, 50 + 1001);
    EXPECT_NE(r.warnings[50].fault.find("first 1000 dates"), std::string::npos) << r.warnings[50].fault;

    // A file of which no line is a date is no file of dates: a hundred
    // faults are said, and the rest of it is not read.
    std::string garbage;
    for (int i = 0; i < 150; ++i)
        garbage += "bad line\n";
    garbage += "01.01 Too late\n";
    r = readInPieces(garbage, 4096);
    EXPECT_TRUE(r.dates.empty());
    ASSERT_EQ(r.warnings.size(), size_t(calendar::kMostOwnDateWarnings) + 1);
    EXPECT_EQ(r.warnings.back().line, calendar::kMostOwnDateWarnings + 1);
    EXPECT_NE(r.warnings.back().fault.find("no file of dates"), std::string::npos) << r.warnings.back().fault;

    // Comments beyond the first 4 MiB are not read, nor a date after them.
    std::string comments = "01.01 First\n";
    while (comments.size() <= calendar::kMostOwnDatesBytes)
        comments += "# " + std::string(1000, '-') + "\n";
    comments += "02.01 Beyond\n";
    r = readInPieces(comments, 65536);
    EXPECT_EQ(textsOf(r.dates), std::vector<std::string>{"First"});
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].fault.find("4 MiB"), std::string::npos) << r.warnings[0].fault;

    // A reader given a smaller limit stops there, and says it in KiB.
    std::vector<std::string> said;
    calendar::OwnDatesReader small([&](int, const std::string& fault) { said.push_back(fault); },
                                   calendar::OwnDatesLimits{.bytes = 64 * 1024});
    EXPECT_FALSE(small.feed(comments));
    small.finish();
    EXPECT_EQ(textsOf(small.dates()), std::vector<std::string>{"First"});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("only the first 64 KiB of the file"), std::string::npos) << said[0];
}

TEST(OwnDatesFile, MissingIsSilentUnreadableIsSaidAndFiftyMegabytesAreQuick)
{
    QTemporaryDir dir;
    std::vector<std::string> warnings;
    const auto warn = [&](const std::string& w) { warnings.push_back(w); };
    const std::string missing = dir.filePath(QStringLiteral("none/dates.txt")).toStdString();
    EXPECT_TRUE(calendar::ReadOwnDates(missing, platformRead, warn).empty());
    EXPECT_TRUE(warnings.empty());

    const std::string folder = dir.path().toStdString();  // a folder is no file to read
    EXPECT_TRUE(calendar::ReadOwnDates(folder, platformRead, warn).empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind(folder + ": cannot be read", 0), 0u) << warnings[0];
    warnings.clear();

    // A bad line names the file and the line.
    const QString small = dir.filePath(QStringLiteral("dates.txt"));
    QFile f(small);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# mine\n31.02 Never\n25.07 Reunion\n");
    f.close();
    const auto dates = calendar::ReadOwnDates(small.toStdString(), platformRead, warn);
    EXPECT_EQ(textsOf(dates), std::vector<std::string>{"Reunion"});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind(small.toStdString() + ":2: ", 0), 0u) << warnings[0];
    warnings.clear();

    // 50 MB in one line without an end, of short bad lines, of short comments.
    for (const char* kind : {"one line", "short bad lines", "short comments"}) {
        const QString huge = dir.filePath(QStringLiteral("huge.txt"));
        QFile h(huge);
        ASSERT_TRUE(h.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const std::string k = kind;
        const QByteArray block = k == "one line"          ? QByteArray(1 << 20, 'x')
                                 : k == "short bad lines" ? QByteArray("bad line\n").repeated((1 << 20) / 9)
                                                          : QByteArray("# a note\n").repeated((1 << 20) / 9);
        h.write("01.01 First\n");
        for (int i = 0; i < 50; ++i)
            h.write(block);
        h.close();
        QElapsedTimer timer;
        timer.start();
        const auto read = calendar::ReadOwnDates(huge.toStdString(), platformRead, warn);
        const qint64 ms = timer.elapsed();
        std::printf("[ figures  ] 50 MB of %s read in %lld ms\n", kind, static_cast<long long>(ms));
        EXPECT_EQ(textsOf(read), std::vector<std::string>{"First"}) << kind;
        EXPECT_LE(warnings.size(), size_t(calendar::kMostOwnDateWarnings) + 1) << kind;
        warnings.clear();
    }
}

TEST(OwnDatesCaption, FollowTheHolidayInItsColourAndAreReadAgainOnANewDay)
{
    std::string file = "07.07 Own seventh of July\n"
                       "12.12 Own twelfth of December\n"
                       "12.12 And a second one\n"
                       "last Sun 07 Own last Sunday\n"
                       "25.07.2030 Only in 2030\n";
    int reads = 0;
    const auto book = std::make_shared<calendar::OwnDatesBook>([&] {
        ++reads;
        return readInPieces(file, file.size()).dates;
    });
    FormHarness h(1024, 768, rt::DateTime(rt::Date(2026, 12, 12), rt::Time(9, 0, 0)));
    Form1& f = *h.form;
    f.OwnDates = book;
    f.Form_Load();
    const struct {
        rt::Date day;
        const char* caption;
        rt::Colour colour;
    } cases[] = {
        // Alone, and two on one day, in the file's order, in the label's red.
        {rt::Date(2026, 12, 12), "Own twelfth of December\r\nAnd a second one", rt::kRed},
        // With a holiday: the holiday first, in its colour.
        {rt::Date(2026, 7, 7), "День победы русского флота над турецким флотом в бухте Чесма !\r\nOwn seventh of July",
         rt::kBlue},
        // With a Sunday's two-line holiday.
        {rt::Date(2030, 7, 7),
         "День морского и речного флота!\r\nДень победы русского флота над турецким флотом в бухте Чесма !\r\n"
         "Own seventh of July",
         rt::kRed},
        // The last Sunday of July, also the Navy's day.
        {rt::Date(2026, 7, 26), "День Военно-Морского Флота!\r\nOwn last Sunday", rt::kRed},
        // A date of one year: shown in it, not in another.
        {rt::Date(2030, 7, 25), "Only in 2030", rt::kRed},
        {rt::Date(2026, 7, 25), "", rt::kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing_support::text(c.day));
        h.clock.set(rt::DateTime(c.day, rt::Time(12, 0, 0)));
        f.Timer2_Timer();
        f.Timer2_Timer();
        EXPECT_EQ(f.Label4.Caption.value(), c.caption);
        EXPECT_EQ(f.Label4.ForeColor.value(), c.colour);
    }
    // Once a day, however many ticks.
    EXPECT_EQ(reads, int(std::size(cases)));

    // An edit shows from the next day on.
    file = "13.12 Edited\n";
    h.clock.set(rt::DateTime(rt::Date(2026, 12, 12), rt::Time(23, 59, 59)));
    f.Timer2_Timer();
    h.clock.advanceMs(1000);
    f.Timer2_Timer();
    EXPECT_EQ(f.Label4.Caption.value(), "Edited");
}
