#include "runtime/changed_area.h"

#include <algorithm>
#include <utility>

namespace rt {

namespace {

using Span = std::pair<int, int>;  // left, right (exclusive)

// The spans of the rectangles that cover the whole band, joined where they
// overlap or touch, into `joined`; `spans` is scratch.
void bandSpans(const std::vector<const ChangedRect*>& active, int top, int bottom, std::vector<Span>& spans,
               std::vector<Span>& joined)
{
    spans.clear();
    joined.clear();
    for (const ChangedRect* r : active)
        if (r->y <= top && r->y + r->height >= bottom)
            spans.emplace_back(r->x, r->x + r->width);
    std::sort(spans.begin(), spans.end());
    for (const Span& s : spans) {
        if (!joined.empty() && s.first <= joined.back().second)
            joined.back().second = std::max(joined.back().second, s.second);
        else
            joined.push_back(s);
    }
}

}  // namespace

std::vector<ChangedRect> mergeChanges(const std::vector<ChangedRect>& rects)
{
    // Every top and bottom edge starts a band within which no rectangle
    // begins or ends.
    std::vector<int> edges;
    edges.reserve(rects.size() * 2);
    // The rectangles by their tops: going down the bands, those begun and
    // not yet ended are the only ones a band can meet.
    std::vector<const ChangedRect*> byTop;
    byTop.reserve(rects.size());
    for (const ChangedRect& r : rects)
        if (r.width > 0 && r.height > 0) {
            edges.push_back(r.y);
            edges.push_back(r.y + r.height);
            byTop.push_back(&r);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::stable_sort(byTop.begin(), byTop.end(), [](const ChangedRect* a, const ChangedRect* b) { return a->y < b->y; });

    std::vector<ChangedRect> merged;
    std::vector<const ChangedRect*> active;
    size_t next = 0;
    std::vector<Span> spans, scratch;
    std::vector<Span> above;  // the spans of the last band kept
    size_t aboveFirst = 0;    // its first rectangle in `merged`
    int aboveBottom = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const int top = edges[i], bottom = edges[i + 1];
        std::erase_if(active, [top](const ChangedRect* r) { return r->y + r->height <= top; });
        while (next < byTop.size() && byTop[next]->y <= top)
            active.push_back(byTop[next++]);
        bandSpans(active, top, bottom, scratch, spans);
        if (spans.empty())
            continue;
        if (!above.empty() && aboveBottom == top && spans == above) {
            for (size_t k = aboveFirst; k < merged.size(); ++k)
                merged[k].height += bottom - top;
        } else {
            aboveFirst = merged.size();
            for (const Span& s : spans)
                merged.push_back(ChangedRect{s.first, top, s.second - s.first, bottom - top});
            std::swap(above, spans);
        }
        aboveBottom = bottom;
    }
    return merged;
}

}  // namespace rt
