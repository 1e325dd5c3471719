// The picture for the moment, taken on the hands' tick so that it costs no
// wake-up of its own: the whole picture at the night's brightness during
// the bells' quiet hours, and the clock's pictures and captions where the
// drift has them at this time of the hour. Both change only on the minute
// at most; between, they are left alone.
#include <algorithm>
#include <cmath>

#include "clock/drift.h"
#include "form/form1.h"

void Form1::ShowForTheTime()
{
    const rt::Time now = Time();
    const int second = now.hour() * 3600 + now.minute() * 60 + now.second();
    setBrightness(settings::brightnessAt(Display, Bells.quietHours, second));
    if (!Display.drift)
        return;
    const double pixels = std::min(ScaleWidth, ScaleHeight) / twipsPerPixel();
    setDrift(dial::driftOffsetAt(second, int(std::lround(pixels))));
}
