/*
 * Holds borrowed pointers to items sorted back to front, and answers from that list what to paint
 * in an area and what lies under a pixel. Edits of an item call changing() before and after, which
 * keeps its old area and asks once for a repaint. takeChanges() then pairs the old areas with the
 * present ones and lets the next change ask again. An item must be removed before it is destroyed.
 */
#include "runtime/scene.h"

#include <algorithm>
#include <cmath>

#include "runtime/platform.h"

namespace rt {

RectF SceneItem::bounds() const
{
    if (picture) {
        const Size s = picture->pixelSize();
        return RectF{double(pos.x), double(pos.y), double(s.width), double(s.height)};
    }
    if (text) {
        const RectF b = text->bounds();
        return RectF{b.x + pos.x, b.y + pos.y, b.width, b.height};
    }
    return RectF{double(pos.x), double(pos.y), 0, 0};
}

namespace {
// The whole pixels an item covers; none while it is hidden or empty.
std::optional<ChangedRect> areaOf(const SceneItem& item)
{
    if (!item.visible)
        return std::nullopt;
    const RectF b = item.bounds();
    if (b.isEmpty())
        return std::nullopt;
    // Rounded outwards so that partly covered pixels count: x 10.3 with width 5.4 ends at 15.7,
    // giving left 10, right 16 and width 6.
    const int left = int(std::floor(b.x)), top = int(std::floor(b.y));
    const int right = int(std::ceil(b.right())), bottom = int(std::ceil(b.bottom()));
    return ChangedRect{left, top, right - left, bottom - top};
}

bool overlap(const ChangedRect& a, const ChangedRect& b)
{
    // Right and bottom edges are exclusive: x 0 with width 10 and x 10 only touch, so they stay
    // separate.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

ChangedRect bounding(const ChangedRect& a, const ChangedRect& b)
{
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return ChangedRect{left, top, std::max(a.x + a.width, b.x + b.width) - left,
                       std::max(a.y + a.height, b.y + b.height) - top};
}
}  // namespace

void Scene::add(SceneItem& item)
{
    // Numbered before sort(), which breaks ties of z by it; an item added again comes in front of
    // its equals.
    item.made = ++made_;
    item.pos = Point{item.pos.x + offset_.x, item.pos.y + offset_.y};
    items_.push_back(&item);
    sort();
    // A new item was shown nowhere before.
    item.changed = true;
    // Recorded here, ahead of changing(), which would otherwise take the item's present area for
    // one already on screen.
    changed_.push_back(Changed{&item, std::nullopt});
    changing(item);
}

void Scene::remove(SceneItem& item)
{
    // Must come before the erasing: it keeps the area the item leaves. The record outlives the
    // item with a null pointer, so takeChanges() still reports that area.
    changing(item);
    for (Changed& c : changed_)
        if (c.item == &item)
            c.item = nullptr;
    item.changed = false;
    items_.erase(std::remove(items_.begin(), items_.end(), &item), items_.end());
}

void Scene::setOffset(Point offset)
{
    if (offset == offset_)
        return;
    const Point by{offset.x - offset_.x, offset.y - offset_.y};
    offset_ = offset;
    for (SceneItem* item : items_) {
        changing(*item);
        item->pos = Point{item->pos.x + by.x, item->pos.y + by.y};
        changing(*item);
    }
}

void Scene::move(SceneItem& item, Point pos)
{
    pos = Point{pos.x + offset_.x, pos.y + offset_.y};
    if (item.pos == pos)
        return;
    changing(item);
    item.pos = pos;
    changing(item);
}

void Scene::setVisible(SceneItem& item, bool visible)
{
    if (item.visible == visible)
        return;
    // Shown or hidden, its area is repainted.
    changing(item);
    item.visible = visible;
    changing(item);
}

void Scene::setZ(SceneItem& item, double z)
{
    if (item.z == z)
        return;
    changing(item);
    item.z = z;
    sort();
    changing(item);
}

void Scene::update(SceneItem& item, const std::function<void()>& change)
{
    changing(item);
    change();
    changing(item);
}

void Scene::sort()
{
    std::stable_sort(items_.begin(), items_.end(), [](const SceneItem* a, const SceneItem* b) {
        return a->z != b->z ? a->z < b->z : a->made < b->made;
    });
}

// The first change of an item since the last takeChanges() keeps where it
// was shown; any change that leaves it visible asks for one repaint.
void Scene::changing(SceneItem& item)
{
    const std::optional<ChangedRect> area = areaOf(item);
    if (!item.changed) {
        item.changed = true;
        changed_.push_back(Changed{&item, area});
    }
    // A hidden or empty item is recorded but asks for nothing. The flag is set before the call so
    // that a change made inside it does not ask twice. The call can come before the edit is
    // applied, so the callback must put off takeChanges() until the edit is done.
    if (area && !pending_) {
        pending_ = true;
        if (changesPending_)
            changesPending_();
    }
}

std::vector<const SceneItem*> Scene::frontToBack() const
{
    return std::vector<const SceneItem*>(items_.rbegin(), items_.rend());
}

std::vector<const SceneItem*> Scene::paintOrder(const RectF& area) const
{
    std::vector<const SceneItem*> out;
    for (const SceneItem* item : items_) {
        if (!item->visible)
            continue;
        const RectF b = item->bounds();
        if (!b.isEmpty() && b.x < area.right() && area.x < b.right() && b.y < area.bottom() && area.y < b.bottom())
            out.push_back(item);
    }
    return out;
}

const SceneItem* Scene::at(Point pixel) const
{
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->visible && (*it)->bounds().meetsPixel(pixel))
            return *it;
    return nullptr;
}

std::vector<ChangedRect> Scene::takeChanges()
{
    std::vector<ChangedRect> changes;
    changes.reserve(changed_.size() * 2);
    for (const Changed& c : changed_) {
        std::optional<ChangedRect> now;
        if (c.item) {
            c.item->changed = false;
            now = areaOf(*c.item);
        }
        // A 10 pixel wide item moved from x 0 to x 4 gives one rectangle 14 wide; moved to x 20 it
        // gives two of 10.
        if (c.shown && now && overlap(*c.shown, *now)) {
            changes.push_back(bounding(*c.shown, *now));
            continue;
        }
        if (c.shown)
            changes.push_back(*c.shown);
        if (now)
            changes.push_back(*now);
    }
    changed_.clear();
    pending_ = false;
    return changes;
}

}  // namespace rt
