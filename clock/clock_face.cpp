// The dial ring of minute and hour marks and the three bead hands.
#include "form/form1.h"

double Form1::Rad(const float& Grad)
{
    const float quotient = Grad / 180.0f;
    return quotient * 3.141592654;
}

void Form1::MakeCircle() {}

void Form1::Rotate() {}

void Form1::Timer_Timer()
{
    Rotate();
}
