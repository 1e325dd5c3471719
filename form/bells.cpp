// The ship's bells: at each half-hour point of the day the bell of the
// four-hour watch is struck, one to eight strikes by the half hour of the
// watch (bells/schedule.h) and the noon bell at 12:00, by playing its sound
// from the "sound" folder beside the program. The request never waits for
// the sound.
#include "bells/bell_sounds.h"
#include "bells/schedule.h"
#include "bells/strike_guard.h"
#include "form/form1.h"

void Form1::Timer1_Timer()
{
    rt::ResumeNext step;
    rt::DateTime now;
    step([&] { now = Now(); });
    int point = -1;
    step([&] { point = bells::DuePoint(now, LastBellTick, LastBellStruck); });
    // Off the points nothing plays, and BellPath keeps the last bell's path.
    if (point < 0)
        return;
    // The user's word comes last: bells switched off or quiet hours leave
    // the point silent, the noon bell included.
    if (!Bells.strikes(point))
        return;
    const int bell = bells::BellOf(point, Bells.watches);
    step([&] { BellPath = App.Path + bells::BellFile(bell); });
    const int times = bells::TimesStruck(now.date(), point, Bells.newYear);
    step([&] { services().sound.play(BellPath, bells::BellName(bell), times); });
}
