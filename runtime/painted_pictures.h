// The pictures painted on the form's background, in the order painted: a
// window keeps them to paint its background again (a repaint, a new size or
// back colour), each in its platform's own form (`Painted`).
#pragma once

#include <utility>
#include <vector>

#include "runtime/geometry.h"

namespace rt {

// Whether `outer` holds all of `inner`; an empty rectangle holds nothing
// and is held by nothing.
inline bool holds(const RectF& outer, const RectF& inner)
{
    return !outer.isEmpty() && !inner.isEmpty() && inner.x >= outer.x && inner.y >= outer.y &&
           inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

template <class Painted>
class PaintedPictures {
public:
    struct Entry {
        Painted painted;
        RectF target;  // where it was painted, in frame pixels
    };

    // A picture over the whole frame hides everything painted before it,
    // which is then let go: a clock that paints its photograph again and
    // again keeps one.
    void add(Painted painted, const RectF& target, Size frame)
    {
        if (holds(target, RectF{0, 0, double(frame.width), double(frame.height)}))
            entries_.clear();
        entries_.push_back(Entry{std::move(painted), target});
    }

    // Whether one picture alone covers the area: no back colour shows there.
    bool cover(const RectF& area) const
    {
        for (const Entry& e : entries_)
            if (holds(e.target, area))
                return true;
        return false;
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace rt
