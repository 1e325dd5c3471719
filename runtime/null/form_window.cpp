/*
 * Draws nothing: it records the pictures a form paints and measures how much would need
 * repainting. Picture areas and brightness changes wait until repaintPending() joins them to the
 * scene's changes, counts the pixels and clears them.
 */
#include "runtime/null/form_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/changed_area.h"
#include "runtime/form.h"

namespace rt::null {

void NullFormWindow::paintPicture(const Picture& picture, const RectF& target)
{
    painted_.push_back(Painted{picture.name(), target});
    // The whole pixels the picture touches are repainted with it.
    const int left = int(std::floor(target.x)), top = int(std::floor(target.y));
    // From x 1.5 with width 2 the picture ends at 3.5, so left is 1 and the width 3.
    pictureAreas_.push_back(ChangedRect{left, top, int(std::ceil(target.right())) - left,
                                        int(std::ceil(target.bottom())) - top});
}

void NullFormWindow::setBrightness(int percent)
{
    if (percent == brightness_)
        return;
    brightness_ = percent;
    wholePending_ = true;
}

int64_t NullFormWindow::repaintPending()
{
    const Size frame = frame_.isEmpty() ? size_ : frame_;
    std::vector<ChangedRect> due = form_.scene().takeChanges();
    due.insert(due.end(), pictureAreas_.begin(), pictureAreas_.end());
    pictureAreas_.clear();
    // The whole frame replaces the areas collected above, which are still taken so that the next
    // call does not count them.
    if (std::exchange(wholePending_, false))
        due = {ChangedRect{0, 0, frame.width, frame.height}};
    int64_t pixels = 0;
    for (const ChangedRect& r : mergeChanges(due)) {
        // Only the part inside the frame counts: x -5 with width 20 leaves 15 pixels across.
        const int w = std::min(r.x + r.width, frame.width) - std::max(r.x, 0);
        const int h = std::min(r.y + r.height, frame.height) - std::max(r.y, 0);
        if (w > 0 && h > 0)
            pixels += int64_t(w) * h;
    }
    return pixels;
}

std::vector<std::string> NullFormWindow::shownControls() const
{
    const Size s = frame_.isEmpty() ? size_ : frame_;
    std::vector<std::string> names;
    for (const SceneItem* item : form_.scene().paintOrder(RectF{0, 0, double(s.width), double(s.height)}))
        names.push_back(item->name);
    return names;
}

}  // namespace rt::null
