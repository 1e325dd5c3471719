// The form model: the controls drawn on the form, their stacking, which of
// them is under a pixel, and what changed since the last paint.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/geometry.h"
#include "runtime/picture.h"

namespace rt {

class TextBox;

// A control as drawn: a picture or a caption at a whole pixel, with its
// place in the stacking order.
struct SceneItem {
    std::string name;
    Point pos;
    bool visible = true;
    double z = 0;
    uint64_t made = 0;          // order of adding: among equal z, the later is in front
    bool changed = false;       // since the scene's last takeChanges()
    const Picture* picture = nullptr;
    TextBox* text = nullptr;
    // Shown while the mouse pointer rests on the item; empty: none.
    std::string toolTip;

    // The pixels it covers.
    RectF bounds() const;
};

// A changed area in whole pixels.
struct ChangedRect {
    int x, y, width, height;
    friend bool operator==(const ChangedRect&, const ChangedRect&) = default;
};

class Scene {
public:
    // Called at the first change after the last takeChanges().
    explicit Scene(std::function<void()> changesPending) : changesPending_(std::move(changesPending)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void add(SceneItem& item);
    // Every item shown this far from where it is placed (the clock's drift):
    // item positions given to add and move are before the offset, the
    // items' pos after it.
    void setOffset(Point offset);
    Point offset() const { return offset_; }
    void remove(SceneItem& item);

    // Every change to an item goes through these, so that the area it
    // covered and the area it covers now are repainted.
    void move(SceneItem& item, Point pos);
    void setVisible(SceneItem& item, bool visible);
    void setZ(SceneItem& item, double z);
    // The item's look changes in place: `change` alters it.
    void update(SceneItem& item, const std::function<void()>& change);

    // Items from front to back, hidden ones included.
    std::vector<const SceneItem*> frontToBack() const;
    // Visible items from back to front that meet the area: the order to
    // paint them in.
    std::vector<const SceneItem*> paintOrder(const RectF& area) const;
    // The visible item at a pixel, or nullptr for bare window.
    const SceneItem* at(Point pixel) const;

    // Where each item changed since the last call was shown then and where
    // it shows now; where the two overlap (a sprite a few pixels on), the one
    // rectangle holding both, which costs a repaint fewer pieces than their
    // stepped outline. The window shows the scene as it was at the last
    // call, so the places an item passes through in between (a sprite's new
    // left before its new top) were never on screen and are not repainted.
    std::vector<ChangedRect> takeChanges();

private:
    // An item changed since the last takeChanges(); `item` is null once it
    // has left the scene.
    struct Changed {
        SceneItem* item;
        std::optional<ChangedRect> shown;
    };
    // Called before and after every change of an item.
    void changing(SceneItem& item);
    void sort();

    std::function<void()> changesPending_;
    std::vector<SceneItem*> items_;  // back to front
    std::vector<Changed> changed_;
    bool pending_ = false;
    uint64_t made_ = 0;
    Point offset_;
};

}  // namespace rt
