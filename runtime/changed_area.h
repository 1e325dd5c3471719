// The area a second's changes cover, as one set of rectangles to repaint.
// The changed rectangles (the old and new places of a hundred-odd moved
// sprites) overlap: repainted one by one, a pixel under two of them would
// be painted twice.
#pragma once

#include <vector>

#include "runtime/scene.h"

namespace rt {

// The union of `rects` as disjoint rectangles, in bands from top to bottom:
// the rectangles of a band share its top and height, run left to right and
// never touch; a band of the same spans as the one right above it joins
// it. This is the one form every union of the same pixels takes, whatever
// the order or the overlaps of the rectangles given. Empty rectangles are
// left out.
std::vector<ChangedRect> mergeChanges(const std::vector<ChangedRect>& rects);

}  // namespace rt
