#include "runtime/scene.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

void Scene::add(SceneItem& item)
{
    item.made = ++made_;
    item.pos = Point{item.pos.x + offset_.x, item.pos.y + offset_.y};
    items_.push_back(&item);
    sort();
    changed(item);
}

void Scene::remove(SceneItem& item)
{
    changed(item);
    items_.erase(std::remove(items_.begin(), items_.end(), &item), items_.end());
}

void Scene::setOffset(Point offset)
{
    if (offset == offset_)
        return;
    const Point by{offset.x - offset_.x, offset.y - offset_.y};
    offset_ = offset;
    for (SceneItem* item : items_) {
        changed(*item);
        item->pos = Point{item->pos.x + by.x, item->pos.y + by.y};
        changed(*item);
    }
}

void Scene::move(SceneItem& item, Point pos)
{
    pos = Point{pos.x + offset_.x, pos.y + offset_.y};
    if (item.pos == pos)
        return;
    changed(item);
    item.pos = pos;
    changed(item);
}

void Scene::setVisible(SceneItem& item, bool visible)
{
    if (item.visible == visible)
        return;
    item.visible = visible;
    // Shown or hidden, its area is repainted.
    if (item.visible)
        changed(item);
    else if (const RectF b = item.bounds(); !b.isEmpty()) {
        item.visible = true;
        changed(item);
        item.visible = false;
    }
}

void Scene::setZ(SceneItem& item, double z)
{
    if (item.z == z)
        return;
    item.z = z;
    sort();
    changed(item);
}

void Scene::update(SceneItem& item, const std::function<void()>& change)
{
    changed(item);
    change();
    changed(item);
}

void Scene::sort()
{
    std::stable_sort(items_.begin(), items_.end(), [](const SceneItem* a, const SceneItem* b) {
        return a->z != b->z ? a->z < b->z : a->made < b->made;
    });
}

void Scene::changed(const SceneItem& item)
{
    if (!item.visible)
        return;
    const RectF b = item.bounds();
    if (b.isEmpty())
        return;
    // The whole pixels the area touches.
    const int left = int(std::floor(b.x)), top = int(std::floor(b.y));
    const int right = int(std::ceil(b.right())), bottom = int(std::ceil(b.bottom()));
    const bool first = changes_.empty();
    changes_.push_back(ChangedRect{left, top, right - left, bottom - top});
    if (first && changesPending_)
        changesPending_();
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
    return std::exchange(changes_, {});
}

}  // namespace rt
