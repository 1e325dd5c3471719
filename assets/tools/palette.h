// From antialiased drawings to indexed pictures with one transparent colour.
#pragma once

#include "raster.h"

#include <vector>

namespace pics {

// What a picture's colour table must look like.
struct PaletteFormat {
    int size;              // entries in the table (a power of two)
    int transparentIndex;  // entry reserved for "not drawn"
    Rgb8 transparentColour;
};

// A drawing flattened for a one-bit transparency: pixels under `threshold`
// coverage become transparent, the rest keep their colour blended over
// `matte`, a tone close to what lies beneath them on screen, so that no
// fringe of the transparent colour shows around the drawing.
struct Flat {
    int w = 0, h = 0;
    std::vector<Rgb8> colour;
    std::vector<uint8_t> opaque;
};
Flat flatten(const RgbaImage& im, Rgb matte, double threshold);

// A colour table of at most `maxColours` entries for the opaque pixels of
// all frames: median cut, then a few rounds of k-means. Deterministic.
std::vector<Rgb8> quantize(const std::vector<const Flat*>& frames, int maxColours);

// The full table: the transparent entry at its index, the quantized colours
// in the other entries, black in the unused ones.
std::vector<Rgb8> layoutPalette(const PaletteFormat& format, const std::vector<Rgb8>& colours);

// Index of each pixel in the laid-out table (transparent ones get the
// transparent index). The nearest colour is searched among entries other
// than the transparent one.
std::vector<uint8_t> mapToPalette(const Flat& f, const std::vector<Rgb8>& table,
                                  int transparentIndex);

}  // namespace pics
