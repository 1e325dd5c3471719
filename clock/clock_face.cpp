// The dial ring of minute and hour marks and the three bead hands.
//
// Angles are in degrees, 0 pointing from the centre to 3 o'clock and growing
// clockwise on screen (y grows downward). Positions are evaluated in double
// and rounded once to single when stored in Left or Top.
#include <cmath>

#include "form/form1.h"

namespace {

// Degrees per unit of each hand's position, and per index of each kind of mark.
constexpr double kMinuteMarkStep = 6;
constexpr double kHourMarkStep = 30;
constexpr double kHourHandStep = 30;
constexpr double kMinuteHandStep = 6;
constexpr double kSecondHandStep = 6;

constexpr float kLastMinuteMark = 59;
constexpr float kLastHourMark = 11;

// Places beads 0 to count - 1 of one hand along its ray, one bead width
// apart, bead 0 on the centre. The first failing bead ends the placing; the
// beads before it keep their new places.
void PlaceHand(Form1& f, rt::ImageArray& beads, float count, float position, double step)
{
    const float bound = rt::Sng(count - 1.0);
    f.Counter = 0;
    while (f.Counter <= bound) {
        const int16_t k = rt::CInt(f.Counter);
        const double w = beads(k).Width;
        beads(k).Left = f.Counter * std::cos(f.Rad(position) * step) * w + f.CenterX - w / 2;
        beads(k).Top = f.Counter * std::sin(f.Rad(position) * step) * w + f.CenterY - w / 2;
        f.Counter = rt::Sng(f.Counter + 1.0);
    }
}

}  // namespace

// The quotient is kept in single precision like the callers' angles, and the
// constant is 3.141592654 rather than pi to full double precision, so every
// angle comes out exactly as the dial's figures were worked out.
double Form1::Rad(const float& Grad)
{
    const float quotient = Grad / 180.0f;
    return quotient * 3.141592654;
}

// Builds the ring once, at start-up. Each mark's top edge lies half its
// *width* above its point of the ring, so marks less high than wide sit a
// little high; the dial was laid out that way. Hour marks are brought to the
// front in rising order, so they stay in front of the hands and the centre
// cap. Nothing is trapped: the first failure ends the ring where it stands.
void Form1::MakeCircle()
{
    Counter = 0;
    while (Counter <= kLastMinuteMark) {
        const int16_t k = rt::CInt(Counter);
        ImgS.Load(k);
        ImgS(k).Left = Radius * std::cos(Rad(Counter) * kMinuteMarkStep) + CenterX - ImgS(k).Width / 2;
        ImgS(k).Top = Radius * std::sin(Rad(Counter) * kMinuteMarkStep) + CenterY - ImgS(k).Width / 2;
        ImgS(k).Visible = true;
        Counter = rt::Sng(Counter + 1.0);
    }
    Counter = 0;
    while (Counter <= kLastHourMark) {
        const int16_t k = rt::CInt(Counter);
        ImgB.Load(k);
        ImgB(k).Left = Radius * std::cos(Rad(Counter) * kHourMarkStep) + CenterX - ImgB(k).Width / 2;
        ImgB(k).Top = Radius * std::sin(Rad(Counter) * kHourMarkStep) + CenterY - ImgB(k).Width / 2;
        ImgB(k).Visible = true;
        ImgB(k).ZOrder(0);
        Counter = rt::Sng(Counter + 1.0);
    }
}

// Sets the three hands to the current time. The clock is read once, so the
// three hands always agree on one instant, even across a change of minute
// or hour. Positions count steps from 3 o'clock: subtracting 15 minutes or
// seconds, or 3 hours, turns the clock's 12 o'clock into that direction.
// The quotients by 60 are single precision, like the positions themselves.
void Form1::Rotate()
{
    const rt::DateTime now = Now();
    const float s = rt::Sng(Second(now) - 15);
    const float m = float(Minute(now)) + float(Second(now)) / 60.0f - 15.0f;
    const float h = float(Hour(now)) + float(Minute(now)) / 60.0f - 3.0f;
    PlaceHand(*this, ImgSH, HourBeadCount, h, kHourHandStep);
    PlaceHand(*this, ImgSM, MinuteBeadCount, m, kMinuteHandStep);
    PlaceHand(*this, ImgSS, SecondBeadCount, s, kSecondHandStep);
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
