// The one window of the clock and everything on it. The controls are
// declared in their order of creation, which is also their stacking order
// from front to back. The handlers are defined next to their subsystem:
// start-up and dismissal in form/, the dial and hands in clock/, the
// holiday caption in calendar/, the bells in bells/.
#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

#include "bells/strike_guard.h"
#include "runtime/controls.h"
#include "runtime/form.h"
#include "runtime/resume_next.h"
#include "runtime/timer.h"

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
    // The date caption: the date, " , " and the weekday's full name.
    QString DateCaption(const QDate& date, int weekday) const;

    // Controls, front to back.
    rt::Timer Timer2;
    rt::Timer Timer1;
    rt::PictureBox PctFon;
    rt::Timer Timer;
    rt::Image Image1;
    rt::Label Label4;
    rt::Label Label3;
    rt::Label Label2;
    rt::Label Label1;
    rt::ImageArray ImgSM;
    rt::ImageArray ImgSS;
    rt::ImageArray ImgSH;
    rt::Image ImgCenter;
    rt::ImageArray ImgB;
    rt::ImageArray ImgS;

    // Form-level variables. The dial centre and radius are 32-bit so that
    // screens wider than 4369 pixels still get a centred dial.
    int32_t CenterX = 0;
    int32_t CenterY = 0;
    int32_t Radius = 0;
    float HourBeadCount = 0;
    float MinuteBeadCount = 0;
    float SecondBeadCount = 0;
    float Counter = 0;
    QDate Today;
    QDate ShownDate;  // the day Label3 was last written for by Timer2; a new day rewrites it
    double BellTime = 0;
    QString BellPath;
    bells::StrikeGuard BellGuard;  // strikes each half-hour point once

private:
    void LoadBeads(rt::ResumeNext& step, rt::ImageArray& beads, float count);
};
