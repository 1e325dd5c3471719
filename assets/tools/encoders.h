// Exact encoders for the formats the program embeds.
#pragma once

#include "raster.h"

#include <QByteArray>
#include <QImage>

#include <vector>

namespace pics {

struct GifFrame {
    int left = 0, top = 0, w = 0, h = 0;
    std::vector<uint8_t> index;  // w * h entries
};

struct GifFormat {
    int screenW = 0, screenH = 0;
    std::vector<Rgb8> palette;  // global colour table, power-of-two size
    int transparentIndex = -1;
    int delayCs = 0;       // per frame, hundredths of a second
    int disposal = 0;      // graphics control disposal method
    int loopCount = -1;    // NETSCAPE2.0 loop count, or -1 for none
};

// GIF89a with a global colour table and one graphics control block per frame.
QByteArray encodeGif(const GifFormat& format, const std::vector<GifFrame>& frames);

// Baseline JPEG, JFIF 1.02, three components without chroma subsampling.
QByteArray encodeJpeg(const RgbImage& im, int quality);

// Windows icon with 4-bit images in the standard 16-colour palette and an
// AND mask. `index` holds palette indexes 0..15, `opaque` the mask.
struct IconImage {
    int size = 0;
    std::vector<uint8_t> index;
    std::vector<uint8_t> opaque;
};
const std::vector<Rgb8>& standardPalette16();
QByteArray encodeIco(const std::vector<IconImage>& images);

// PNG with straight alpha and no time stamp.
QByteArray encodePng(const QImage& im);

}  // namespace pics
