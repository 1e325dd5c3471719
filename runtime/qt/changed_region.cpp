/*
 * Turns the scene's pending changes into a QRegion through setRects, which neither sorts nor
 * merges and so relies on mergeChanges giving disjoint rectangles in band order.
 */
#include "runtime/qt/changed_region.h"

#include <vector>

#include "runtime/changed_area.h"

namespace rt::qt {

QRegion takeChangedRegion(Scene& scene)
{
    const std::vector<ChangedRect> merged = mergeChanges(scene.takeChanges());
    std::vector<QRect> rects;
    rects.reserve(merged.size());
    for (const ChangedRect& r : merged)
        rects.emplace_back(r.x, r.y, r.width, r.height);
    QRegion changed;
    changed.setRects(rects.data(), int(rects.size()));
    return changed;
}

}  // namespace rt::qt
