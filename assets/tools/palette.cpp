/*
 * Turns antialiased drawings into indexed pictures in four steps that share nothing but their
 * arguments and results. flatten settles each pixel as transparent or as an 8-bit colour, quantize
 * derives one colour list from the frames it is given, layoutPalette places that list in a
 * fixed-size table around the reserved entry, and mapToPalette gives each pixel its index. The
 * last two steps must be given the same transparent index. The k-means rounds and the final lookup
 * both measure with dist2, so they agree on which colour is nearest.
 */
#include "palette.h"

#include "mathx.h"

#include <array>
#include <map>

namespace pics {

Flat flatten(const RgbaImage& im, Rgb matte, double threshold)
{
    Flat f;
    f.w = im.w;
    f.h = im.h;
    f.colour.resize(size_t(im.w) * im.h);
    f.opaque.resize(size_t(im.w) * im.h);
    for (int y = 0; y < im.h; ++y) {
        for (int x = 0; x < im.w; ++x) {
            const double* p = im.at(x, y);
            const size_t i = size_t(y) * im.w + x;
            const double a = p[3];
            // A pixel exactly at the threshold counts as opaque. A skipped pixel keeps the default
            // black, which carries no meaning: quantize and mapToPalette test opaque before they
            // read a colour.
            if (a < threshold) {
                f.opaque[i] = 0;
                continue;
            }
            f.opaque[i] = 1;
            // The source is premultiplied, so only the matte is weighted here. Red 0.3 at coverage
            // 0.5 over a matte red of 0.2 gives 0.3 + 0.1 = 0.4, stored as 102.
            f.colour[i] = toRgb8({p[0] + matte.r * (1 - a), p[1] + matte.g * (1 - a),
                                  p[2] + matte.b * (1 - a)});
        }
    }
    return f;
}

namespace {

// One distinct colour, channels 0..255, with the number of opaque pixels that have it.
struct Entry {
    double c[3];
    double n;
};

// Stays squared because callers only compare distances with each other.
double dist2(const double* a, const double* b)
{
    // Weights of the eye's sensitivity to the three primaries.
    const double dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

// Half-open range. The boxes are disjoint and together cover the list, so sorting inside one
// leaves the others intact.
struct Box {
    size_t begin, end;  // into the entry list
};

}  // namespace

std::vector<Rgb8> quantize(const std::vector<const Flat*>& frames, int maxColours)
{
    // Keys are packed as 0xRRGGBB and iterated in ascending order, so the entries start out in the
    // same order whatever the order of frames or pixels.
    std::map<uint32_t, double> histogram;
    for (const Flat* f : frames)
        for (size_t i = 0; i < f->colour.size(); ++i)
            if (f->opaque[i]) {
                const Rgb8 c = f->colour[i];
                histogram[uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b] += 1;
            }
    std::vector<Entry> entries;
    for (const auto& [key, n] : histogram)
        entries.push_back({{double(key >> 16), double((key >> 8) & 255), double(key & 255)}, n});
    std::vector<Rgb8> out;
    // When the colours already fit they are returned exactly, with no averaging. Without opaque
    // pixels the list is empty.
    if (int(entries.size()) <= maxColours) {
        for (const Entry& e : entries)
            out.push_back({uint8_t(e.c[0]), uint8_t(e.c[1]), uint8_t(e.c[2])});
        return out;
    }

    // Median cut: split the box with the widest spread times population.
    std::vector<Box> boxes{{0, entries.size()}};
    while (int(boxes.size()) < maxColours) {
        int best = -1, bestAxis = 0;
        double bestScore = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].end - boxes[b].begin < 2)
                continue;
            double lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0}, n = 0;
            for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], entries[i].c[k]);
                    hi[k] = std::max(hi[k], entries[i].c[k]);
                }
                n += entries[i].n;
            }
            // Close to the square roots of dist2's weights 2, 4 and 3, because the spread here is
            // a plain length and not a square.
            const double w[3] = {1.4, 2.0, 1.7};
            for (int k = 0; k < 3; ++k) {
                const double score = (hi[k] - lo[k]) * w[k] * std::sqrt(n);
                if (score > bestScore) {
                    bestScore = score;
                    best = int(b);
                    bestAxis = k;
                }
            }
        }
        if (best < 0)
            break;
        Box& box = boxes[size_t(best)];
        // Stability fixes the order of entries with equal channel values, which keeps the cut
        // reproducible.
        std::stable_sort(entries.begin() + long(box.begin), entries.begin() + long(box.end),
                         [bestAxis](const Entry& a, const Entry& b) { return a.c[bestAxis] < b.c[bestAxis]; });
        double total = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += entries[i].n;
        double acc = 0;
        // Cuts after the entry that brings the running count to half the total, stopping early
        // enough that neither part is empty. Counts 5, 1, 1, 1 cut after the first entry; counts
        // 1, 1, 6 never reach 4 before the last entry, so it ends up alone in the upper part.
        size_t cut = box.begin + 1;
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            acc += entries[i].n;
            cut = i + 1;
            if (acc >= total / 2)
                break;
        }
        const Box upper{cut, box.end};
        // Must come after upper has copied the old end and before push_back, which may reallocate
        // the vector and invalidate the reference box.
        box.end = cut;
        boxes.push_back(upper);
    }

    std::vector<std::array<double, 3>> centres;
    for (const Box& b : boxes) {
        double s[3] = {0, 0, 0}, n = 0;
        for (size_t i = b.begin; i < b.end; ++i) {
            for (int k = 0; k < 3; ++k)
                s[k] += entries[i].c[k] * entries[i].n;
            n += entries[i].n;
        }
        centres.push_back({s[0] / n, s[1] / n, s[2] / n});
    }

    // k-means refinement.
    for (int round = 0; round < 12; ++round) {
        // Slots 0 to 2 sum the channels weighted by pixel count, slot 3 sums the counts.
        std::vector<std::array<double, 4>> acc(centres.size(), {0, 0, 0, 0});
        for (const Entry& e : entries) {
            size_t best = 0;
            double bd = 1e300;
            for (size_t j = 0; j < centres.size(); ++j) {
                const double d = dist2(e.c, centres[j].data());
                if (d < bd) {
                    bd = d;
                    best = j;
                }
            }
            for (int k = 0; k < 3; ++k)
                acc[best][size_t(k)] += e.c[k] * e.n;
            acc[best][3] += e.n;
        }
        // A centre that attracted no entry stays where it was, which also avoids a division by
        // zero.
        for (size_t j = 0; j < centres.size(); ++j)
            if (acc[j][3] > 0)
                for (int k = 0; k < 3; ++k)
                    centres[j][size_t(k)] = acc[j][size_t(k)] / acc[j][3];
    }
    for (const auto& c : centres)
        out.push_back({uint8_t(std::lround(c[0])), uint8_t(std::lround(c[1])), uint8_t(std::lround(c[2]))});
    return out;
}

// Fills the free entries in order: size 4 with transparent index 2 and colours A, B, C gives A, B,
// transparent, C. Colours beyond size - 1 are dropped, and transparentIndex must lie inside the
// table.
std::vector<Rgb8> layoutPalette(const PaletteFormat& format, const std::vector<Rgb8>& colours)
{
    std::vector<Rgb8> table(size_t(format.size), Rgb8{0, 0, 0});
    table[size_t(format.transparentIndex)] = format.transparentColour;
    size_t next = 0;
    for (int i = 0; i < format.size && next < colours.size(); ++i) {
        if (i == format.transparentIndex)
            continue;
        Rgb8 c = colours[next++];
        // Keep the transparent colour unique in the table: some viewers
        // key transparency on the colour, not the index.
        if (c == format.transparentColour)
            c.r = c.r > 0 ? uint8_t(c.r - 1) : uint8_t(1);
        table[size_t(i)] = c;
    }
    return table;
}

std::vector<uint8_t> mapToPalette(const Flat& f, const std::vector<Rgb8>& table, int transparentIndex)
{
    // Starting from the transparent index means pixels that are not opaque need no further work.
    std::vector<uint8_t> out(f.colour.size(), uint8_t(transparentIndex));
    // Remembers the answer for each distinct colour, so the table is searched once per colour and
    // not once per pixel.
    std::map<uint32_t, uint8_t> cache;
    for (size_t i = 0; i < f.colour.size(); ++i) {
        if (!f.opaque[i])
            continue;
        const Rgb8 c = f.colour[i];
        const uint32_t key = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        auto it = cache.find(key);
        if (it == cache.end()) {
            const double cc[3] = {double(c.r), double(c.g), double(c.b)};
            int best = 0;
            double bd = 1e300;
            // Unused black entries take part in the search too. On a tie the lowest index wins,
            // because only a strictly smaller distance replaces the best.
            for (int j = 0; j < int(table.size()); ++j) {
                if (j == transparentIndex)
                    continue;
                const double t[3] = {double(table[size_t(j)].r), double(table[size_t(j)].g),
                                     double(table[size_t(j)].b)};
                const double d = dist2(cc, t);
                if (d < bd) {
                    bd = d;
                    best = j;
                }
            }
            it = cache.emplace(key, uint8_t(best)).first;
        }
        out[i] = it->second;
    }
    return out;
}

}  // namespace pics
