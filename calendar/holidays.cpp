// The table of holidays, tested in order for a date's day and month.
#include "calendar/holidays.h"

namespace calendar {

namespace {

// A row is either one day of the year, or a holiday kept on a Sunday: the
// seven days from the given one that the Sunday can fall on.
enum class Days { One, SundayOfWeek };

struct HolidayRow {
    Days days;
    int day;     // the day, or the first of the seven
    int month;
    bool blue;   // shown in blue; otherwise in the label's own red
    const char* caption;
    // A one-day holiday that shares its day with a Sunday holiday when it
    // falls on a Sunday: this line goes above the caption, and both in red.
    const char* sundayFirstLine = nullptr;

    constexpr bool covers(int d, int m) const
    {
        return m == month && d >= day && d < day + (days == Days::One ? 1 : 7);
    }
};

constexpr Days One = Days::One;
constexpr Days Sunday = Days::SundayOfWeek;
constexpr bool Blue = true;
constexpr bool Red = false;

// Tested in this order; the first row that covers today decides. 7 and 10
// July come before the Sunday weeks of July that also cover them.
constexpr HolidayRow kHolidays[] = {
    {One, 1, 1, Red, "День тельняшки!"},
    {One, 10, 1, Red, "День инженер-механика, БЧ-5"},
    {One, 12, 1, Red, "День Зорвена !"},
    {One, 15, 1, Red, "День Главного штаба ВМФ!"},
    {One, 25, 1, Red, "День штурмана, БЧ-1!"},
    {One, 27, 1, Blue, "День снятия блокады Ленинграда!"},
    {One, 2, 2, Blue, "День разгрома фашистов в Сталинградской битве!"},
    {One, 23, 2, Red, "День защитника Отечества!"},
    {One, 5, 3, Red, "День Мореходных училищ!"},
    {One, 19, 3, Red, "День моряка-подводника!"},
    {One, 21, 3, Red, "Народный День штурмана!"},
    {One, 22, 3, Red, "Всемирный День Балтийского моря!"},
    {One, 18, 4, Blue, "День победы Александра Невского над немецкими рыцарями на Чудском озере!"},
    {One, 7, 5, Red, "День связиста, БЧ-4, РТС!"},
    {One, 9, 5, Red, "День Победы!"},
    {One, 13, 5, Red, "День Черноморского флота!"},
    {One, 18, 5, Red, "День Балтийского флота!"},
    {One, 21, 5, Red, "День Тихоокеанского флота!"},
    {One, 1, 6, Red, "День Северного флота!"},
    {One, 20, 6, Red, "День минера-торпедиста!"},
    {One, 7, 7, Blue, "День победы русского флота над турецким флотом в бухте Чесма !",
     "День морского и речного флота!"},
    {One, 10, 7, Blue, "День победы русской армии над шведами в Полтавском сражении  !",
     "День рыбака!"},
    {One, 17, 7, Red, "День авиации ВМФ!"},
    {One, 9, 8, Blue, "День победы русского флота над шведами у мыса Гангут !"},
    {One, 23, 8, Blue, "День разгрома немецко-фашистских войск в Курской битве !"},
    {One, 8, 9, Red, "День Новороссийской ВМБ!" " День Бородинского сражения!"},
    {One, 11, 9, Blue, "День победы русской эскадры у мыса Тендра !"},
    {One, 21, 9, Blue, "День победы в Куликовской битве!"},
    {One, 8, 10, Red, "День командира корабля!"},
    {One, 30, 10, Red, "День моряка-надводника!"},
    {One, 7, 11, Blue, "День освобождения Москвы от польских интервентов !"},
    {One, 15, 11, Red, "День Каспийской флотилии!"},
    {One, 19, 11, Red, "День ракетчика и артиллериста!"},
    {One, 27, 11, Red, "День морской пехоты!"},
    {One, 1, 12, Blue, "День победы русской эскадры у мыса Синоп !"},
    {One, 5, 12, Blue, "День начала контрнаступления советских войск в битве под Москвой !"},
    {One, 9, 12, Red, "День Каспийского ВВМКУ!"},
    {One, 24, 12, Blue, "День взятия турецкой крепости Измаил русскими войсками !"},
    // The Sunday holidays. The blue of the April week holds on all its days,
    // though the caption shows only on the Sunday.
    {Sunday, 8, 4, Blue, "День Селёдки!"},
    {Sunday, 1, 7, Red, "День морского и речного флота!"},
    {Sunday, 8, 7, Red, "День рыбака!"},
    {Sunday, 25, 7, Red, "День Военно-Морского Флота!"},
};

const HolidayRow* rowFor(const rt::Date& date)
{
    for (const HolidayRow& row : kHolidays)
        if (row.covers(date.day(), date.month()))
            return &row;
    return nullptr;
}

}  // namespace

Holiday HolidayOn(const rt::Date& date, const std::function<bool()>& isSunday)
{
    Holiday holiday;
    const HolidayRow* row = rowFor(date);
    if (!row)
        return holiday;
    const bool sundayOnly = row->days == Days::SundayOfWeek;
    if (row->blue)
        holiday.colour = rt::kBlue;
    if (!sundayOnly)
        holiday.caption = row->caption;
    if ((sundayOnly || row->sundayFirstLine) && isSunday()) {
        if (sundayOnly) {
            holiday.caption = row->caption;
        } else {
            holiday.colour = rt::kRed;
            holiday.caption = std::string(row->sundayFirstLine) + "\r\n" + holiday.caption;
        }
    }
    return holiday;
}

}  // namespace calendar
