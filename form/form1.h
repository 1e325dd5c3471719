// The one window of the clock and everything on it. The controls are
// declared in their order of creation, which is also their stacking order
// from front to back. The handlers are defined beside it, one file each:
// start-up, dismissal, the dial and hands (clock_face.cpp), the holiday
// caption, the bells, the night's dimming and the drift; the arithmetic
// they share is in clock/, calendar/ and bells/.
//
// Names: the controls, handlers, procedures and form-level variables keep
// the names and spelling of the clock's first layout (`ImgSH`, `Timer1_Timer`,
// `Rad`), so that the code reads against it line for line; everything new
// follows the house style of the code around it (`DateCaption`,
// `LastBellTick`, `kLastHourMark`, lowerCamel functions in runtime/).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/controls.h"
#include "runtime/datetime.h"
#include "runtime/form.h"
#include "runtime/resume_next.h"
#include "runtime/timer.h"
#include "settings/bell_settings.h"
#include "settings/display_settings.h"

namespace calendar {
class OwnDatesBook;
}

class Form1 : public rt::Form {
public:
    explicit Form1(rt::Services services);

    // Events.
    void Form_Load() override;
    void Form_Click() override;
    void Form_KeyPress(int16_t& KeyAscii) override;
    void Form_Unload(int16_t& Cancel) override;
    void Timer_Timer();
    void Timer1_Timer();
    void Timer2_Timer();

    // Procedures of the form.
    void MakeCircle();
    void Rotate();
    double Rad(const float& Grad);
    // The picture for the moment: dimmed during the bells' quiet hours, and
    // the clock where its drift has it (night_and_drift.cpp).
    void ShowForTheTime();
    // The date caption: the date, " , " and the weekday's full name.
    std::string DateCaption(const rt::Date& date, int weekday) const;

    // Controls, front to back. Their names keep the spelling of the layout
    // the clock was first drawn in; each line says what the control is.
    rt::Timer Timer2;         // once a second: the holiday caption, and the date on a new day
    rt::Timer Timer1;         // once a second: the ship's bells
    rt::PictureBox PctFon;    // the seascape photograph, never shown: painted on the form
    rt::Timer Timer;          // once a second: the hands
    rt::Image Image1;         // the flag emblem above the centre, with the credit as its tip
    rt::Label Label4;         // today's holiday, red or blue
    rt::Label Label3;         // the date and weekday, top left
    rt::Label Label2;         // the title inside the dial, below the centre
    rt::Label Label1;         // the author's credit, bottom right
    rt::ImageArray ImgSM;     // the minute hand's beads, small boats
    rt::ImageArray ImgSS;     // the second hand's beads, dark bars
    rt::ImageArray ImgSH;     // the hour hand's beads, boats
    rt::Image ImgCenter;      // the centre cap, a sailing ship
    rt::ImageArray ImgB;      // the twelve hour marks, ships; element 100 is the template
    rt::ImageArray ImgS;      // the sixty minute marks, grey balls; element 100 is the template

    // Form-level variables. The dial centre and radius are 32-bit so that
    // screens wider than 4369 pixels still get a centred dial.
    int32_t CenterX = 0;
    int32_t CenterY = 0;
    int32_t Radius = 0;
    float HourBeadCount = 0;
    float MinuteBeadCount = 0;
    float SecondBeadCount = 0;
    float Counter = 0;
    rt::Date Today;
    rt::Date ShownDate;  // the day Label3 was last written for by Timer2; a new day rewrites it
    std::string BellPath;
    // What the bells' guard remembers, so that each half-hour point strikes
    // once (bells/strike_guard.h).
    rt::DateTime LastBellTick;
    rt::DateTime LastBellStruck;
    settings::BellSettings Bells;     // on or off, and the quiet hours
    settings::DisplaySettings Display;  // night brightness and drift; the monitors are the runtime's
    // The user's own dates, shown with the day's holiday; none when unset.
    std::shared_ptr<calendar::OwnDatesBook> OwnDates;

private:
    void LoadBeads(rt::ResumeNext& step, rt::ImageArray& beads, float count);
};
