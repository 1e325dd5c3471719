/*
 * Form_Load blackens the window, spreads it over the screen and raises it topmost; a click or
 * character key unloads it.
 */
#include "form/dark_form.h"

#include "runtime/resume_next.h"

DarkForm::DarkForm(rt::Services services) : rt::Form(std::move(services), "Form1")
{
    setIcon("lifebuoy.ico");
}

void DarkForm::Form_Load()
{
    // Each step is trapped alone, so one failure skips nothing after it.
    rt::ResumeNext step;
    step([&] { WindowState = 0; });
    step([&] { setBackColour(rt::kBlack); });
    step([&] { Width = Screen.Width; });
    step([&] { Height = Screen.Height; });
    step([&] { Move(0, 0); });
    step([&] { SetTopMost(); });
}

void DarkForm::Form_Click()
{
    Unload();
}

void DarkForm::Form_KeyPress(int16_t& KeyAscii)
{
    (void)KeyAscii;
    Unload();
}
