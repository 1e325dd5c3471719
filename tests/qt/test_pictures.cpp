// The built-in pictures, read back with decoders other than the ones the
// program uses: giflib for the GIFs, libjpeg for the photograph, and a
// plain parse of the icon directory.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QString>

#include <gif_lib.h>

#include <cstdio>
#include <jpeglib.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The macro is a string literal, so the compiler joins it to the folder name. The closing slash
// lets each test append a bare file name. These are the files of the source tree; the copies built
// into the program are reached through ":/pictures/" instead.
const QString kDir = QStringLiteral(SHIPCLOCK_SOURCE_DIR "/assets/pictures/");

// Gives an empty array when the file can't be opened, so a missing file and an empty one look
// alike. Callers that need bytes check for emptiness first. QFile also opens ":/" resource paths,
// which the last test relies on.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Rgb {
    int r, g, b;
};

// What one GIF must hold. Sizes and positions are those of the plain picture, and checkGif
// multiplies them by its k. `transparent` is an index into the colour table and transparentColour
// the entry expected there. A disposal of -1 leaves both delay and disposal unchecked.
struct GifCase {
    const char* name;
    int screenW, screenH;
    int colours;
    int transparent;
    Rgb transparentColour;
    int frames;
    int frameX, frameW, frameH;
    int delay, disposal, loops;  // loops -1: no loop extension
};

// The emblem's frames are narrower than its screen: they start at x 5 and are 105 wide, which
// fills the 110. In the other rows the single frame covers the whole screen.
const GifCase kGifs[] = {
    {"emblem", 110, 75, 64, 32, {255, 255, 255}, 6, 5, 105, 75, 15, 2, 9999},
    {"hourmark", 70, 55, 256, 14, {0, 255, 255}, 1, 0, 70, 55, 0, -1, -1},
    {"minutemark", 20, 16, 256, 255, {255, 255, 255}, 1, 0, 20, 16, 0, -1, -1},
    {"hourbead", 40, 40, 256, 10, {0, 255, 255}, 1, 0, 40, 40, 0, -1, -1},
    {"minutebead", 20, 20, 256, 10, {0, 255, 255}, 1, 0, 20, 20, 0, -1, -1},
    {"secondbead", 25, 7, 256, 255, {255, 255, 255}, 1, 0, 25, 7, 0, -1, -1},
    {"centercap", 60, 78, 32, 31, {255, 255, 255}, 1, 0, 60, 78, 0, -1, -1},
};

// Lets unique_ptr close the GIF on every way out, including the early return of a failed ASSERT.
// unique_ptr doesn't call it for a null pointer, so a failed open needs no special case.
struct GifCloser {
    void operator()(GifFileType* g) const
    {
        int error = 0;
        DGifCloseFile(g, &error);
    }
};

// Finds the repeat count, which takes two neighbouring extension blocks: the application name,
// then three data bytes, the first of them 1. The count is low byte first, so 15 and 39 give 15 +
// 39 * 256 = 9999. Without such a pair the result is -1, the value the table uses for no loop.
int loopCount(const SavedImage& image)
{
    // Stops one short of the end because each step also reads block i + 1; with no blocks or just
    // one the loop never runs.
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& app = image.ExtensionBlocks[i];
        const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
        if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11
            && std::string(reinterpret_cast<const char*>(app.Bytes), 11) == "NETSCAPE2.0"
            && data.ByteCount == 3 && data.Bytes[0] == 1)
            return data.Bytes[1] | data.Bytes[2] << 8;
    }
    return -1;
}

// Checks one GIF against its row; `k` is 1 for the picture, 2 for its 2x variant.
void checkGif(const GifCase& c, int k)
{
    const QString file = kDir + QLatin1String(c.name) + (k == 2 ? QStringLiteral("@2x.gif") : QStringLiteral(".gif"));
    SCOPED_TRACE(file.toStdString());
    EXPECT_TRUE(readFile(file).startsWith("GIF89a"));
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(file.toLocal8Bit().constData(), &error));
    // A fatal check returns from checkGif alone, so the caller still goes on to the remaining
    // files. GoogleTest allows these checks only in functions returning void.
    ASSERT_TRUE(gif) << GifErrorString(error);
    ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK) << GifErrorString(gif->Error);

    EXPECT_EQ(gif->SWidth, c.screenW * k);
    EXPECT_EQ(gif->SHeight, c.screenH * k);
    ASSERT_NE(gif->SColorMap, nullptr);
    EXPECT_EQ(gif->SColorMap->ColorCount, c.colours);
    // Must hold before the next line uses the index on the colour table.
    ASSERT_GT(gif->SColorMap->ColorCount, c.transparent);
    const GifColorType t = gif->SColorMap->Colors[c.transparent];
    EXPECT_EQ(int(t.Red), c.transparentColour.r);
    EXPECT_EQ(int(t.Green), c.transparentColour.g);
    EXPECT_EQ(int(t.Blue), c.transparentColour.b);
    ASSERT_EQ(gif->ImageCount, c.frames);

    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        EXPECT_EQ(frame.ImageDesc.Left, c.frameX * k);
        EXPECT_EQ(frame.ImageDesc.Top, 0);
        EXPECT_EQ(frame.ImageDesc.Width, c.frameW * k);
        EXPECT_EQ(frame.ImageDesc.Height, c.frameH * k);
        EXPECT_EQ(frame.ImageDesc.ColorMap, nullptr) << "frames use the global table";
        GraphicsControlBlock gcb{};
        // Fails for a frame without a graphics control block, so every frame has to carry its own
        // transparent index.
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &gcb), GIF_OK);
        EXPECT_EQ(gcb.TransparentColor, c.transparent);
        if (c.disposal >= 0) {
            EXPECT_EQ(gcb.DelayTime, c.delay);
            EXPECT_EQ(gcb.DisposalMode, c.disposal);
        }
    }
    // giflib keeps extension blocks with the image that follows them, so a loop block at the head
    // of the file is found on the first image.
    EXPECT_EQ(loopCount(gif->SavedImages[0]), c.loops);

    // Every frame shows something and leaves something transparent.
    const SavedImage& first = gif->SavedImages[0];
    // Only the first frame is counted. RasterBits holds one colour index per pixel, so the emblem
    // at k 1 has 105 * 75 = 7875 of them. The count must lie strictly between none and all.
    const int n = first.ImageDesc.Width * first.ImageDesc.Height;
    int clear = 0;
    for (int i = 0; i < n; ++i)
        clear += first.RasterBits[i] == c.transparent;
    EXPECT_GT(clear, 0);
    EXPECT_LT(clear, n);
}

TEST(BuiltInPictures, GifsHaveTheirExactFormat)
{
    for (const GifCase& c : kGifs) {
        checkGif(c, 1);
        checkGif(c, 2);
    }
}

// A halo is a fringe of pixels in nearly the transparent colour around the
// drawing; on the photograph it would show as a cyan outline.
TEST(BuiltInPictures, NoHaloOfTheTransparentCyan)
{
    for (const GifCase& c : kGifs) {
        // Red 0 picks out the rows whose transparent colour is cyan; the others use white, with
        // red 255.
        if (c.transparentColour.r != 0)
            continue;
        for (const char* suffix : {".gif", "@2x.gif"}) {
            const QString file = kDir + QLatin1String(c.name) + QLatin1String(suffix);
            SCOPED_TRACE(file.toStdString());
            int error = 0;
            std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(file.toLocal8Bit().constData(), &error));
            ASSERT_TRUE(gif);
            ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
            const SavedImage& im = gif->SavedImages[0];
            const int w = im.ImageDesc.Width, h = im.ImageDesc.Height;
            auto at = [&](int x, int y) { return int(im.RasterBits[y * w + x]); };
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (at(x, y) == c.transparent)
                        continue;
                    // An edge pixel has a transparent neighbour to the left, right, above or
                    // below; diagonals don't count. Each bounds test comes before its lookup, so
                    // nothing outside the frame is read, and the frame's border alone doesn't make
                    // an edge.
                    const bool edge = (x > 0 && at(x - 1, y) == c.transparent)
                        || (x + 1 < w && at(x + 1, y) == c.transparent)
                        || (y > 0 && at(x, y - 1) == c.transparent)
                        || (y + 1 < h && at(x, y + 1) == c.transparent);
                    if (!edge)
                        continue;
                    const GifColorType p = gif->SColorMap->Colors[at(x, y)];
                    const int dr = p.Red, dg = 255 - p.Green, db = 255 - p.Blue;
                    // Squared distance from cyan (0, 255, 255), compared with a squared limit so
                    // that no root is needed. A pixel of (80, 215, 255) gives 6400 + 1600 + 0 =
                    // 8000, not above 8100, and fails; (91, 255, 255) gives 8281 and passes.
                    EXPECT_GT(dr * dr + dg * dg + db * db, 90 * 90) << "cyan fringe at " << x << "," << y;
                }
        }
    }
}

// The defaults are values the photograph test rejects, progressive and arithmetic being true for
// that reason. A header that wasn't read therefore can't pass as a good one.
struct JpegInfo {
    bool jfif = false;
    int jfifMajor = 0, jfifMinor = 0;
    bool progressive = true, arithmetic = true;
    int width = 0, height = 0, components = 0, precision = 0;
    std::vector<std::pair<int, int>> sampling;
};

// Reads the header only and decodes no pixels. The error manager has to be set before the
// decompressor is created, and jpeg_mem_src keeps a pointer to the bytes, so `data` must stay
// alive until the end.
JpegInfo readJpegHeader(const QByteArray& data)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()), (unsigned long)data.size());
    JpegInfo info;
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK) {
        info.jfif = cinfo.saw_JFIF_marker;
        info.jfifMajor = cinfo.JFIF_major_version;
        info.jfifMinor = cinfo.JFIF_minor_version;
        info.progressive = cinfo.progressive_mode;
        info.arithmetic = cinfo.arith_code;
        info.width = int(cinfo.image_width);
        info.height = int(cinfo.image_height);
        info.components = cinfo.num_components;
        info.precision = cinfo.data_precision;
        for (int i = 0; i < cinfo.num_components; ++i)
            info.sampling.emplace_back(cinfo.comp_info[i].h_samp_factor, cinfo.comp_info[i].v_samp_factor);
    }
    // Frees comp_info too, which is why the sampling factors are copied into `info` beforehand.
    jpeg_destroy_decompress(&cinfo);
    return info;
}

// The first start-of-frame marker: 0xC0 is baseline DCT.
int startOfFrameMarker(const QByteArray& d)
{
    // Starts past the two-byte start-of-image marker. Each segment is a marker of two bytes and a
    // big-endian length that counts itself, so a first segment of length 16 moves `at` from 2 to
    // 20. 0xC4, 0xC8 and 0xCC lie in the same range but don't start a frame. Data that ends early
    // or has no 0xFF where a marker belongs gives -1.
    int at = 2;
    while (at + 4 <= d.size() && quint8(d[at]) == 0xFF) {
        const int marker = quint8(d[at + 1]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return marker;
        at += 2 + (quint8(d[at + 2]) << 8 | quint8(d[at + 3]));
    }
    return -1;
}

TEST(BuiltInPictures, PhotographIsBaselineJfif102WithoutSubsampling)
{
    for (int k : {1, 2}) {
        const QByteArray data = readFile(kDir + (k == 1 ? QStringLiteral("background.jpg")
                                                        : QStringLiteral("background@2x.jpg")));
        SCOPED_TRACE(k);
        ASSERT_FALSE(data.isEmpty());
        const JpegInfo info = readJpegHeader(data);
        EXPECT_TRUE(info.jfif);
        EXPECT_EQ(info.jfifMajor, 1);
        EXPECT_EQ(info.jfifMinor, 2);
        EXPECT_FALSE(info.progressive);
        EXPECT_FALSE(info.arithmetic);
        EXPECT_EQ(startOfFrameMarker(data), 0xC0);
        EXPECT_EQ(info.width, 1600 * k);
        EXPECT_EQ(info.height, 1200 * k);
        EXPECT_EQ(info.components, 3);
        EXPECT_EQ(info.precision, 8);
        // Factors of 1 by 1 for every component mean the colour is stored at the full resolution
        // of the brightness.
        for (auto [h, v] : info.sampling) {
            EXPECT_EQ(h, 1);
            EXPECT_EQ(v, 1);
        }
    }
}

// Low byte first. The cast to quint8 keeps bytes from 0x80 up from turning negative and spilling
// into the higher bits.
int le16(const QByteArray& d, int at) { return quint8(d[at]) | quint8(d[at + 1]) << 8; }
int le32(const QByteArray& d, int at) { return le16(d, at) | le16(d, at + 2) << 16; }

TEST(BuiltInPictures, IconHas32And16InSixteenColoursWithMask)
{
    const QByteArray d = readFile(kDir + QStringLiteral("lifebuoy.ico"));
    // A 6-byte header and two 16-byte directory entries, 38 bytes in all, must be there before the
    // fields below are read.
    ASSERT_GE(d.size(), 6 + 2 * 16);
    EXPECT_EQ(le16(d, 0), 0);
    EXPECT_EQ(le16(d, 2), 1);  // icon, not cursor
    ASSERT_EQ(le16(d, 4), 2);
    const int sizes[] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        // The entries start at bytes 6 and 22, and the larger image must come first.
        const int e = 6 + 16 * i, n = sizes[i];
        SCOPED_TRACE(n);
        EXPECT_EQ(quint8(d[e]), n);
        EXPECT_EQ(quint8(d[e + 1]), n);
        EXPECT_EQ(quint8(d[e + 2]), 16);
        EXPECT_EQ(le16(d, e + 4), 1);
        EXPECT_EQ(le16(d, e + 6), 4);
        const int bytes = le32(d, e + 8), offset = le32(d, e + 12);
        ASSERT_LE(offset + bytes, d.size());
        // Bitmap header, 16-entry palette, 4-bit colour rows, 1-bit mask rows.
        EXPECT_EQ(le32(d, offset), 40);
        EXPECT_EQ(le32(d, offset + 4), n);
        // The height in an icon's bitmap header counts the colour rows and the mask rows together,
        // hence twice n.
        EXPECT_EQ(le32(d, offset + 8), 2 * n);
        EXPECT_EQ(le16(d, offset + 14), 4);
        // Rows are padded to whole groups of four bytes. For n 32 the colour row takes 16 bytes
        // and the mask row 4; for n 16 they take 8 and 4. The images are then 104 + 20 * 32 = 744
        // and 104 + 12 * 16 = 296 bytes.
        const int xorRow = (n * 4 + 31) / 32 * 4, andRow = (n + 31) / 32 * 4;
        EXPECT_EQ(bytes, 40 + 16 * 4 + (xorRow + andRow) * n);
        // The mask hides the corners and shows the middle of the ring.
        const QByteArray mask = d.mid(offset + 40 + 64 + xorRow * n, andRow * n);
        // Bitmap rows run from the bottom up, so the top bit of the first mask byte is the bottom
        // left pixel.
        EXPECT_TRUE(quint8(mask[0]) & 0x80) << "corner is masked";
    }
    // Qt's own reader, which sets the window icon, sees both images.
    QImageReader reader(kDir + QStringLiteral("lifebuoy.ico"));
    EXPECT_EQ(reader.imageCount(), 2);
}

TEST(BuiltInPictures, DesktopIconsAndTwiceSizedVariantsHaveTheirSizes)
{
    for (int n : {48, 64, 128, 256}) {
        QImageReader r(kDir + QStringLiteral("lifebuoy-%1.png").arg(n));
        EXPECT_EQ(r.format(), "png");
        const QImage im = r.read();
        EXPECT_EQ(im.size(), QSize(n, n));
        EXPECT_TRUE(im.hasAlphaChannel());
    }
    // Every sprite and the photograph has a variant of exactly twice the size.
    for (const char* name : {"background.jpg", "emblem.gif", "hourmark.gif", "minutemark.gif", "hourbead.gif",
                             "minutebead.gif", "secondbead.gif", "centercap.gif"}) {
        const QString one = kDir + QLatin1String(name);
        QString two = one;
        two.insert(two.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        const QSize a = QImageReader(one).size(), b = QImageReader(two).size();
        EXPECT_TRUE(a.isValid()) << name;
        EXPECT_EQ(b, a * 2) << name;
    }
}

// The program carries exactly the committed files, every one of them.
TEST(BuiltInPictures, EmbeddedResourcesAreTheCommittedFiles)
{
    const QStringList committed = QDir(kDir).entryList({QStringLiteral("*.gif"), QStringLiteral("*.jpg"),
                                                        QStringLiteral("*.ico"), QStringLiteral("*.png")},
                                                       QDir::Files, QDir::Name);
    // Seven sprites and the photograph in two sizes, one icon and four PNGs make 21. The floor
    // keeps an empty folder from passing.
    EXPECT_GE(committed.size(), 21);
    for (const QString& name : committed) {
        const QByteArray embedded = readFile(QStringLiteral(":/pictures/") + name);
        EXPECT_FALSE(embedded.isEmpty()) << name.toStdString();
        EXPECT_EQ(embedded, readFile(kDir + name)) << name.toStdString();
    }
    // Catches the opposite case, an embedded file with no committed one. Both lists are sorted by
    // name, so they compare entry by entry.
    EXPECT_EQ(QDir(QStringLiteral(":/pictures")).entryList(QDir::Files, QDir::Name), committed);
}

}  // namespace
