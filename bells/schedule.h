// Which bell a half-hour point strikes, and how many times its sound is
// played: the count of the watch, by the watch system the user chose, and
// the sixteen bells of the New Year.
#pragma once

#include "runtime/datetime.h"
#include "settings/bell_settings.h"

namespace bells {

inline constexpr int kBellsOfWatchEnd = 8;
inline constexpr int kNoonBell = 9;  // the noon sound, in place of eight bells at 12:00

// The file, 1 to 9, of the point at this second of the day (a multiple of
// half an hour).
int BellOf(int pointSecond, settings::Watches watches);

// How many times the point's sound is played on this day: twice at the
// midnight that begins 1 January when the user asks for the New Year's
// sixteen bells (eight for the old year, eight for the new), else once.
int TimesStruck(const rt::Date& day, int pointSecond, bool newYear);

}  // namespace bells
