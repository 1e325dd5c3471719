// The holiday announcement under the date.
#include "form/form1.h"

void Form1::Timer2_Timer() {}
