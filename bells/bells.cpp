// The ship's bells, struck every half hour.
#include "form/form1.h"

void Form1::Timer1_Timer() {}
