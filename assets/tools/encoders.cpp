/*
 * Turns pictures into complete GIF, JPEG, ICO and PNG files in memory and returns the bytes,
 * leaving the writing to the caller. GIF goes through giflib, JPEG through libjpeg and PNG through
 * Qt's writer, while the ICO is laid out byte by byte with the little-endian helpers. Errors
 * reported by giflib or the PNG writer become std::runtime_error.
 */
#include "encoders.h"

#include <QBuffer>
#include <QImageWriter>

#include <gif_lib.h>

#include <cstdio>
#include <jpeglib.h>

#include <stdexcept>
#include <string>

namespace pics {

namespace {

// giflib's output callback: UserData is the QByteArray given to EGifOpen. giflib takes a count
// other than length as a write error.
int gifWrite(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

void check(int status, GifFileType* gif, const char* what)
{
    if (status != GIF_OK)
        throw std::runtime_error(std::string("GIF encoding failed at ") + what + ": "
                                 + GifErrorString(gif ? gif->Error : 0));
}

// Smallest number of bits, at least 1, whose range holds the entries: 32 gives 5, 33 gives 6, 256
// gives 8.
int bitsFor(size_t entries)
{
    int bits = 1;
    while ((size_t(1) << bits) < entries)
        ++bits;
    return bits;
}

}  // namespace

QByteArray encodeGif(const GifFormat& format, const std::vector<GifFrame>& frames)
{
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &error);
    if (!gif)
        throw std::runtime_error("EGifOpen failed");
    // Must precede the screen descriptor, since the version is part of the header written there.
    EGifSetGifVersion(gif, true);

    std::vector<GifColorType> colours;
    for (const Rgb8& c : format.palette)
        colours.push_back({c.r, c.g, c.b});
    // giflib accepts only power-of-two table sizes here, which is why the palette must have one.
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    const int background = format.transparentIndex >= 0 ? format.transparentIndex : 0;
    check(EGifPutScreenDesc(gif, format.screenW, format.screenH, bitsFor(colours.size()), background, map),
          gif, "screen");
    // The screen descriptor took its own copy of the map, so this one can go at once.
    GifFreeMapObject(map);

    if (format.loopCount >= 0) {
        // Sub-block number, then the count with its low byte first: 9999 is stored as 15, 39,
        // since 39 * 256 + 15 = 9999.
        const unsigned char loop[3] = {1, uint8_t(format.loopCount & 0xFF), uint8_t(format.loopCount >> 8)};
        check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, "loop");
        check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), gif, "loop");
        check(EGifPutExtensionBlock(gif, 3, loop), gif, "loop");
        check(EGifPutExtensionTrailer(gif), gif, "loop");
    }

    for (const GifFrame& f : frames) {
        // A control block applies to the image that follows it, so it is written again before each
        // frame.
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = format.disposal;
        gcb.UserInputFlag = false;
        gcb.DelayTime = format.delayCs;
        gcb.TransparentColor = format.transparentIndex >= 0 ? format.transparentIndex : NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext), gif, "control");
        check(EGifPutImageDesc(gif, f.left, f.top, f.w, f.h, false, nullptr), gif, "image");
        for (int y = 0; y < f.h; ++y) {
            // EGifPutLine wants a writable row, so the row is copied out of the const frame.
            std::vector<GifPixelType> line(f.index.begin() + long(y) * f.w,
                                           f.index.begin() + long(y + 1) * f.w);
            check(EGifPutLine(gif, line.data(), f.w), gif, "pixels");
        }
    }
    // Closing writes the trailer and frees gif, so the error comes back through the variable and
    // out is complete only now.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        throw std::runtime_error(std::string("GIF close failed: ") + GifErrorString(error));
    return out;
}

QByteArray encodeJpeg(const RgbImage& im, int quality)
{
    const std::vector<uint8_t> bytes = toRgb8Bytes(im);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(im.w);
    cinfo.image_height = JDIMENSION(im.h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Derives its defaults from in_color_space and overwrites other settings, so the colour space
    // is set before it and the adjustments after.
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantization tables to 8-bit values, as baseline JPEG requires.
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 2;
    cinfo.density_unit = 1;  // dots per inch
    cinfo.X_density = 96;
    cinfo.Y_density = 96;
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.optimize_coding = TRUE;
    for (int c = 0; c < 3; ++c) {
        // The defaults would store chroma at half resolution; equal factors of 1 keep it full
        // size.
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&bytes[size_t(cinfo.next_scanline) * im.w * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // buffer and size are final only after jpeg_finish_compress. The library allocated the memory
    // with malloc, so it is copied here and freed below.
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

// The order is part of the format: icon pixels are positions in this table, and iconBitmap relies
// on entry 0 being black.
const std::vector<Rgb8>& standardPalette16()
{
    static const std::vector<Rgb8> p = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    return p;
}

namespace {

void le16(QByteArray& b, int v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void le32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

QByteArray iconBitmap(const IconImage& im)
{
    const int n = im.size;
    // Rows are padded to whole 32-bit words. For n = 16 the colour row takes 8 bytes and the mask
    // row 4, of which 2 are padding.
    const int xorStride = ((n * 4 + 31) / 32) * 4;
    const int andStride = ((n + 31) / 32) * 4;
    QByteArray b;
    // BITMAPINFOHEADER; the height counts the XOR and the AND bitmaps.
    le32(b, 40);
    le32(b, uint32_t(n));
    le32(b, uint32_t(2 * n));
    le16(b, 1);
    le16(b, 4);
    le32(b, 0);  // no compression
    le32(b, uint32_t((xorStride + andStride) * n));
    le32(b, 0);
    le32(b, 0);
    le32(b, 16);
    le32(b, 0);
    // Colour table entries are stored blue first, with a reserved zero byte.
    for (const Rgb8& c : standardPalette16()) {
        b.append(char(c.b));
        b.append(char(c.g));
        b.append(char(c.r));
        b.append(char(0));
    }
    // Rows bottom-up. Masked pixels carry index 0 (black) in the XOR
    // bitmap so that they draw nothing.
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(xorStride, 0);
        for (int x = 0; x < n; ++x) {
            const size_t i = size_t(y) * n + x;
            const uint8_t v = im.opaque[i] ? im.index[i] & 15 : 0;
            // Two pixels share a byte, the left one in the high half: indexes 3 and 5 give 0x35.
            row[x / 2] = char(uint8_t(row[x / 2]) | (x % 2 ? v : uint8_t(v << 4)));
        }
        b.append(row);
    }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(andStride, 0);
        // A set mask bit means transparent, and the leftmost pixel is the highest bit: x = 10 sets
        // 0x20 in byte 1.
        for (int x = 0; x < n; ++x)
            if (!im.opaque[size_t(y) * n + x])
                row[x / 8] = char(uint8_t(row[x / 8]) | (0x80 >> (x % 8)));
        b.append(row);
    }
    return b;
}

}  // namespace

QByteArray encodeIco(const std::vector<IconImage>& images)
{
    QByteArray out;
    le16(out, 0);
    le16(out, 1);  // icon
    le16(out, int(images.size()));
    std::vector<QByteArray> bitmaps;
    // Built before the directory, whose entries need the bitmap sizes.
    for (const IconImage& im : images)
        bitmaps.push_back(iconBitmap(im));
    // Bitmap data starts after the 6-byte header and 16 bytes per entry. With two images the first
    // lies at 38; a 32-pixel one takes 40 + 64 + 640 = 744 bytes, so the second lies at 782.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // The size field is one byte, in which 0 stands for 256.
        out.append(char(images[i].size >= 256 ? 0 : images[i].size));
        out.append(char(images[i].size >= 256 ? 0 : images[i].size));
        out.append(char(16));  // colours
        out.append(char(0));
        le16(out, 1);  // planes
        le16(out, 4);  // bits per pixel
        le32(out, uint32_t(bitmaps[i].size()));
        le32(out, offset);
        offset += uint32_t(bitmaps[i].size());
    }
    for (const QByteArray& b : bitmaps)
        out.append(b);
    return out;
}

QByteArray encodePng(const QImage& im)
{
    QImage straight = im.convertToFormat(QImage::Format_ARGB32);
    // Dots per metre: 3780 is about 96 dots per inch.
    straight.setDotsPerMeterX(3780);
    straight.setDotsPerMeterY(3780);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0);  // for PNG: the strongest compression
    if (!writer.write(straight))
        throw std::runtime_error("PNG encoding failed");
    return out;
}

}  // namespace pics
