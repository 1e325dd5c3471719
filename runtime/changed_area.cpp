#include "runtime/changed_area.h"

#include <algorithm>
#include <utility>

namespace rt {

namespace {

using Span = std::pair<int, int>;  // left, right (exclusive)

// The spans of the rectangles that cover the whole band, joined where they
// overlap or touch.
std::vector<Span> bandSpans(const std::vector<ChangedRect>& rects, int top, int bottom)
{
    std::vector<Span> spans;
    for (const ChangedRect& r : rects)
        if (r.width > 0 && r.y <= top && r.y + r.height >= bottom)
            spans.emplace_back(r.x, r.x + r.width);
    std::sort(spans.begin(), spans.end());
    std::vector<Span> joined;
    for (const Span& s : spans) {
        if (!joined.empty() && s.first <= joined.back().second)
            joined.back().second = std::max(joined.back().second, s.second);
        else
            joined.push_back(s);
    }
    return joined;
}

}  // namespace

std::vector<ChangedRect> mergeChanges(const std::vector<ChangedRect>& rects)
{
    // Every top and bottom edge starts a band within which no rectangle
    // begins or ends.
    std::vector<int> edges;
    edges.reserve(rects.size() * 2);
    for (const ChangedRect& r : rects)
        if (r.width > 0 && r.height > 0) {
            edges.push_back(r.y);
            edges.push_back(r.y + r.height);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<ChangedRect> merged;
    std::vector<Span> above;  // the spans of the last band kept
    size_t aboveFirst = 0;    // its first rectangle in `merged`
    int aboveBottom = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges[i], bottom = edges[i + 1];
        std::vector<Span> spans = bandSpans(rects, top, bottom);
        if (spans.empty())
            continue;
        if (!above.empty() && aboveBottom == top && spans == above) {
            for (size_t k = aboveFirst; k < merged.size(); ++k)
                merged[k].height += bottom - top;
        } else {
            aboveFirst = merged.size();
            for (const Span& s : spans)
                merged.push_back(ChangedRect{s.first, top, s.second - s.first, bottom - top});
            above = std::move(spans);
        }
        aboveBottom = bottom;
    }
    return merged;
}

}  // namespace rt
