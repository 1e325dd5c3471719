// Start-up: lays the window over the screen, paints the photograph, places
// the captions, emblem and cap, computes the dial and the hands' bead
// counts, creates the beads, and has the ring and the hands drawn.
#include "form/form1.h"

void Form1::Form_Load()
{
    rt::ResumeNext step;
    // The layout makes the window maximized; start-up makes it a normal
    // window and sizes it to the whole screen itself.
    step([&] { WindowState = 0; });
    step([&] { Label2.Left = Screen.Width / 2 - Label2.Width / 2; });
    step([&] { Label2.Top = Screen.Height - Screen.Height / 2 + 1800; });
    step([&] { Label1.Left = Screen.Width - Label1.Width; });
    step([&] { Label1.Top = Screen.Height - Label1.Height - 100; });
    step([&] { Label3.Left = 10; });
    step([&] { Label3.Top = 10; });
    step([&] { Label4.Left = 10; });
    step([&] { Label4.Top = 250; });
    step([&] { Image1.Left = Screen.Width / 2 - Image1.Width / 2; });
    step([&] { Image1.Top = Screen.Height / 4; });
    // The window covers the whole screen, above all others.
    step([&] { Width = Screen.Width; });
    step([&] { Height = Screen.Height; });
    step([&] { Move(0, 0); });
    step([&] { SetTopMost(); });
    step([&] { PaintPicture(PctFon.Picture, 0, 0, Width, Height); });
    // The dial is centred on the window and reaches to its top and bottom
    // edges, less one hour mark.
    step([&] { CenterX = rt::CLng(ScaleWidth / 2); });
    step([&] { CenterY = rt::CLng(ScaleHeight / 2); });
    step([&] { ImgCenter.Left = CenterX - ImgCenter.Width / 2; });
    step([&] { ImgCenter.Top = CenterY - ImgCenter.Height / 2; });
    // The mark templates only lend their picture and size to the ring.
    step([&] { ImgB(100).Visible = false; });
    step([&] { ImgS(100).Visible = false; });
    step([&] { Radius = rt::CLng(CenterY - ImgB(100).Width); });
    // Each hand as long as its share of the radius, in whole beads.
    step([&] { HourBeadCount = rt::Sng(rt::Int(2.0 / 3.0 * Radius / ImgSH(0).Width) + 1); });
    step([&] { MinuteBeadCount = rt::Sng(rt::Int((Radius - ImgB(100).Width * 1.5) / ImgSM(0).Width) + 3); });
    step([&] { SecondBeadCount = rt::Sng(rt::Int(3.0 / 4.0 * Radius / ImgSS(0).Width) + 2); });
    LoadBeads(step, ImgSH, HourBeadCount);
    LoadBeads(step, ImgSM, MinuteBeadCount);
    LoadBeads(step, ImgSS, SecondBeadCount);
    // The cap in front of the beads just made; the hour marks made next go
    // in front of it.
    step([&] { ImgCenter.ZOrder(0); });
    step([&] { MakeCircle(); });
    step([&] { Rotate(); });
    int weekday = 0;
    step([&] { weekday = Weekday(Date(), 0); });
    step([&] { Today = Date(); });
    step([&] { Label3.Caption = DateCaption(Today, weekday); });
    step([&] { ShowForTheTime(); });
}

// weekday counts from the locale's first day of the week, as the name does.
std::string Form1::DateCaption(const rt::Date& date, int weekday) const
{
    return DateText(date) + " , " + WeekdayName(weekday, 0);
}

// Elements 1 to count - 1 of a hand, each loaded, shown and brought to the
// front before the next is made.
void Form1::LoadBeads(rt::ResumeNext& step, rt::ImageArray& beads, float count)
{
    float bound = 0;
    step([&] {
        bound = rt::Sng(count - 1.0);
        Counter = 1;
    });
    while (Counter <= bound) {
        step([&] { beads.Load(rt::CInt(Counter)); });
        step([&] { beads(rt::CInt(Counter)).Visible = true; });
        step([&] { beads(rt::CInt(Counter)).ZOrder(0); });
        step([&] { Counter = rt::Sng(Counter + 1.0); });
    }
}
