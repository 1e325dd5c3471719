// A click on bare window area or a key that makes a character closes the
// clock; closing ends the program at once, saving nothing.
#include "form/form1.h"

void Form1::Form_Click()
{
    Unload();
}

void Form1::Form_KeyPress(int16_t& KeyAscii)
{
    (void)KeyAscii;
    Unload();
}

void Form1::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    End();
}
