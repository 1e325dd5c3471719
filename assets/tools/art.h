// The drawings. Each draws in the picture's own 1x pixel units; `unit` is
// how many output pixels one of them spans (1, or 2 for the 2x variants).
#pragma once

#include "raster.h"

namespace pics {

RgbaImage drawHourMark(double unit);      // 70 x 55 three-master in profile
RgbaImage drawMinuteMark(double unit);    // 20 x 16 cannonball
RgbaImage drawHourBead(double unit);      // 40 x 40 sailing boat
RgbaImage drawMinuteBead(double unit);    // 20 x 20 the same boat, redrawn small
RgbaImage drawSecondBead(double unit);    // 25 x 7 dark bar
RgbaImage drawCenterCap(double unit);     // 60 x 78 full-rigged ship from ahead
RgbaImage drawFlagFrame(double unit, int phase, int phases);  // 105 x 75
// Square icon of any size; `flat` shades in two tones per colour, for the
// sixteen-colour small icons.
RgbaImage drawLifebuoy(int size, bool flat);

// The seascape at w x h (1600 x 1200 or twice that).
RgbImage drawSeascape(int w, int h);

}  // namespace pics
