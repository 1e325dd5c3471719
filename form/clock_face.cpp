// The dial ring of minute and hour marks and the three bead hands, placed
// where clock/dial.h works out.
#include "clock/dial.h"
#include "form/form1.h"

namespace {

// Places beads 0 to count - 1 of one hand along its ray, one bead width
// apart, bead 0 on the centre. The first failing bead ends the placing; the
// beads before it keep their new places.
void PlaceHand(Form1& f, rt::ImageArray& beads, float count, float position, double step)
{
    const float bound = rt::Sng(count - 1.0);
    f.Counter = 0;
    while (f.Counter <= bound) {
        const int16_t k = rt::CInt(f.Counter);
        const dial::Place place = dial::BeadPlace(f.Counter, f.Rad(position), step, beads(k).Width, {f.CenterX, f.CenterY});
        beads(k).Left = place.left;
        beads(k).Top = place.top;
        f.Counter = rt::Sng(f.Counter + 1.0);
    }
}

}  // namespace

double Form1::Rad(const float& Grad)
{
    return dial::Rad(Grad);
}

// Builds the ring once, at start-up (dial::MarkPlace). Hour marks are
// brought to the front in rising order, so they stay in front of the hands
// and the centre cap. Nothing is trapped: the first failure ends the ring
// where it stands.
void Form1::MakeCircle()
{
    Counter = 0;
    while (Counter <= dial::kLastMinuteMark) {
        const int16_t k = rt::CInt(Counter);
        ImgS.Load(k);
        const dial::Place place = dial::MarkPlace(Rad(Counter), dial::kMinuteMarkStep, Radius, ImgS(k).Width, {CenterX, CenterY});
        ImgS(k).Left = place.left;
        ImgS(k).Top = place.top;
        ImgS(k).Visible = true;
        Counter = rt::Sng(Counter + 1.0);
    }
    Counter = 0;
    while (Counter <= dial::kLastHourMark) {
        const int16_t k = rt::CInt(Counter);
        ImgB.Load(k);
        const dial::Place place = dial::MarkPlace(Rad(Counter), dial::kHourMarkStep, Radius, ImgB(k).Width, {CenterX, CenterY});
        ImgB(k).Left = place.left;
        ImgB(k).Top = place.top;
        ImgB(k).Visible = true;
        ImgB(k).ZOrder(0);
        Counter = rt::Sng(Counter + 1.0);
    }
}

// Sets the three hands to the current time (dial::HandPositionsAt). The
// clock is read once, so the three hands always agree on one instant, even
// across a change of minute or hour.
void Form1::Rotate()
{
    const rt::DateTime now = Now();
    const dial::HandPositions at = dial::HandPositionsAt(Hour(now), Minute(now), Second(now));
    PlaceHand(*this, ImgSH, HourBeadCount, at.hour, dial::kHourHandStep);
    PlaceHand(*this, ImgSM, MinuteBeadCount, at.minute, dial::kMinuteHandStep);
    PlaceHand(*this, ImgSS, SecondBeadCount, at.second, dial::kSecondHandStep);
}

// A hand that cannot be placed (a bead start-up failed to create, say) must
// not close the screen saver: the beads already placed keep their places
// and the next tick tries again.
void Form1::Timer_Timer()
{
    rt::ResumeNext step;
    step([&] { Rotate(); });
    step([&] { ShowForTheTime(); });
}
