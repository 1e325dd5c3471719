// Start-up: lays the window over the screen, paints the photograph, places
// the captions, emblem and cap, computes the dial and the hands' bead
// counts, creates the beads, and has the ring and the hands drawn.
#include "form/form1.h"

void Form1::Form_Load()
{
    rt::ResumeNext step;
    step([&] { WindowState = 0; });                                         // 1
    step([&] { Label2.Left = Screen.Width / 2 - Label2.Width / 2; });       // 2
    step([&] { Label2.Top = Screen.Height - Screen.Height / 2 + 1800; });   // 3
    step([&] { Label1.Left = Screen.Width - Label1.Width; });               // 4
    step([&] { Label1.Top = Screen.Height - Label1.Height - 100; });        // 5
    step([&] { Label3.Left = 10; });                                        // 6
    step([&] { Label3.Top = 10; });                                         // 7
    step([&] { Label4.Left = 10; });                                        // 8
    step([&] { Label4.Top = 250; });                                        // 9
    step([&] { Image1.Left = Screen.Width / 2 - Image1.Width / 2; });       // 10
    step([&] { Image1.Top = Screen.Height / 4; });                          // 11
    step([&] { Width = Screen.Width; });                                    // 12
    step([&] { Height = Screen.Height; });                                  // 13
    step([&] { Move(0, 0); });                                              // 14
    step([&] { SetTopMost(); });                                            // 15
    step([&] { PaintPicture(PctFon.Picture, 0, 0, Width, Height); });       // 16
    step([&] { CenterX = rt::CLng(ScaleWidth / 2); });                      // 17
    step([&] { CenterY = rt::CLng(ScaleHeight / 2); });                     // 18
    step([&] { ImgCenter.Left = CenterX - ImgCenter.Width / 2; });          // 19
    step([&] { ImgCenter.Top = CenterY - ImgCenter.Height / 2; });          // 20
    step([&] { ImgB(100).Visible = false; });                               // 21
    step([&] { ImgS(100).Visible = false; });                               // 22
    step([&] { Radius = rt::CLng(CenterY - ImgB(100).Width); });            // 23
    step([&] { HourBeadCount = rt::Sng(rt::Int(2.0 / 3.0 * Radius / ImgSH(0).Width) + 1); });               // 24
    step([&] { MinuteBeadCount = rt::Sng(rt::Int((Radius - ImgB(100).Width * 1.5) / ImgSM(0).Width) + 3); }); // 25
    step([&] { SecondBeadCount = rt::Sng(rt::Int(3.0 / 4.0 * Radius / ImgSS(0).Width) + 2); });             // 26
    LoadBeads(step, ImgSH, HourBeadCount);                                  // 27
    LoadBeads(step, ImgSM, MinuteBeadCount);                                // 28
    LoadBeads(step, ImgSS, SecondBeadCount);                                // 29
    step([&] { ImgCenter.ZOrder(0); });                                     // 30
    step([&] { MakeCircle(); });                                            // 31
    step([&] { Rotate(); });                                                // 32
    int weekday = 0;
    step([&] { weekday = Weekday(Date(), 0); });                            // 33
    step([&] { Today = Date(); });                                          // 34
    step([&] { Label3.Caption = DateCaption(Today, weekday); });            // 35
}

// weekday counts from the locale's first day of the week, as the name does.
QString Form1::DateCaption(const QDate& date, int weekday) const
{
    return DateText(date) + " , " + WeekdayName(weekday, false, 0);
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
