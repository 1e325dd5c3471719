// shipclock-makepictures: draws every built-in picture of the clock and
// writes it in its exact format.
//
//   shipclock-makepictures OUTDIR                 write all pictures to OUTDIR
//   shipclock-makepictures --contact-sheet PICTURES_DIR OUT.png
//
// The output is the same, byte for byte, on every run.
#include "art.h"
#include "contactsheet.h"
#include "encoders.h"
#include "palette.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <unistd.h>

namespace {

using namespace pics;

// Blend partly covered edge pixels when at least half covered; less
// becomes transparent.
constexpr double kEdgeThreshold = 0.5;
constexpr int kPhotoQuality = 92;
constexpr int kPhotoQuality2x = 88;
constexpr int kFlagFrames = 6;

void writeFile(const QString& dir, const QString& name, const QByteArray& data)
{
    QFile f(dir + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        throw std::runtime_error("cannot write " + f.fileName().toStdString());
}

// Average colour of the photograph over the places where a picture sits
// on screen, in fractions of the photograph's width and height.
Rgb meanOver(const RgbImage& photo, const std::function<bool(double u, double v)>& where)
{
    double s[3] = {0, 0, 0}, n = 0;
    for (int y = 0; y < photo.h; y += 4)
        for (int x = 0; x < photo.w; x += 4) {
            if (!where((x + 0.5) / photo.w, (y + 0.5) / photo.h))
                continue;
            const float* p = photo.at(x, y);
            for (int k = 0; k < 3; ++k)
                s[k] += p[k];
            n += 1;
        }
    return {s[0] / n, s[1] / n, s[2] / n};
}

// The dial is centred; its ring lies about 0.41 of the height from the
// centre (a 4:3 screen shows the photograph undistorted).
double dialDistance(double u, double v)
{
    const double dx = (u - 0.5) * 4.0 / 3.0, dy = v - 0.5;
    return std::sqrt(dx * dx + dy * dy);
}

struct Sprite {
    const char* name;
    PaletteFormat palette;
    RgbaImage (*draw)(double unit);
    std::function<bool(double, double)> where;
};

QByteArray encodeSprite(const Sprite& s, double unit, Rgb matte)
{
    const RgbaImage im = s.draw(unit);
    const Flat flat = flatten(im, matte, kEdgeThreshold);
    const auto colours = quantize({&flat}, s.palette.size - 1);
    GifFormat format;
    format.screenW = im.w;
    format.screenH = im.h;
    format.palette = layoutPalette(s.palette, colours);
    format.transparentIndex = s.palette.transparentIndex;
    GifFrame frame{0, 0, im.w, im.h, mapToPalette(flat, format.palette, format.transparentIndex)};
    return encodeGif(format, {frame});
}

QByteArray encodeEmblem(double unit, Rgb matte)
{
    const PaletteFormat palette{64, 32, {255, 255, 255}};
    std::vector<Flat> flats;
    for (int i = 0; i < kFlagFrames; ++i)
        flats.push_back(flatten(drawFlagFrame(unit, i, kFlagFrames), matte, kEdgeThreshold));
    std::vector<const Flat*> all;
    for (const Flat& f : flats)
        all.push_back(&f);
    GifFormat format;
    format.screenW = int(110 * unit);
    format.screenH = int(75 * unit);
    format.palette = layoutPalette(palette, quantize(all, palette.size - 1));
    format.transparentIndex = palette.transparentIndex;
    format.delayCs = 15;
    format.disposal = 2;  // restore to background
    format.loopCount = 9999;
    std::vector<GifFrame> frames;
    for (const Flat& f : flats)
        frames.push_back({int(5 * unit), 0, f.w, f.h, mapToPalette(f, format.palette, palette.transparentIndex)});
    return encodeGif(format, frames);
}

IconImage iconImage(int size)
{
    const RgbaImage im = drawLifebuoy(size, true);
    IconImage out;
    out.size = size;
    const auto& pal = standardPalette16();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double* p = im.at(x, y);
            const bool opaque = p[3] >= kEdgeThreshold;
            out.opaque.push_back(opaque ? 1 : 0);
            int best = 0;
            if (opaque) {
                const double c[3] = {p[0] / p[3] * 255, p[1] / p[3] * 255, p[2] / p[3] * 255};
                double bd = 1e300;
                for (int i = 0; i < 16; ++i) {
                    const double dr = c[0] - pal[size_t(i)].r, dg = c[1] - pal[size_t(i)].g,
                                 db = c[2] - pal[size_t(i)].b;
                    const double d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
                    if (d < bd) {
                        bd = d;
                        best = i;
                    }
                }
            }
            out.index.push_back(uint8_t(best));
        }
    return out;
}

void makeAll(const QString& dir)
{
    QDir().mkpath(dir);
    const RgbImage photo = drawSeascape(1600, 1200);
    writeFile(dir, QStringLiteral("background.jpg"), encodeJpeg(photo, kPhotoQuality));
    writeFile(dir, QStringLiteral("background@2x.jpg"), encodeJpeg(drawSeascape(3200, 2400), kPhotoQuality2x));

    auto ring = [](double u, double v) { return std::fabs(dialDistance(u, v) - 0.41) < 0.03; };
    auto hands = [](double u, double v) { return dialDistance(u, v) < 0.33; };
    auto centre = [](double u, double v) { return dialDistance(u, v) < 0.05; };
    const Sprite sprites[] = {
        {"hourmark", {256, 14, {0, 255, 255}}, drawHourMark, ring},
        {"minutemark", {256, 255, {255, 255, 255}}, drawMinuteMark, ring},
        {"hourbead", {256, 10, {0, 255, 255}}, drawHourBead, hands},
        {"minutebead", {256, 10, {0, 255, 255}}, drawMinuteBead, hands},
        {"secondbead", {256, 255, {255, 255, 255}}, drawSecondBead, hands},
        {"centercap", {32, 31, {255, 255, 255}}, drawCenterCap, centre},
    };
    for (const Sprite& s : sprites) {
        const Rgb matte = meanOver(photo, s.where);
        const QString name = QString::fromLatin1(s.name);
        writeFile(dir, name + QStringLiteral(".gif"), encodeSprite(s, 1, matte));
        writeFile(dir, name + QStringLiteral("@2x.gif"), encodeSprite(s, 2, matte));
    }

    const Rgb emblemMatte = meanOver(photo, [](double u, double v) {
        return std::fabs(u - 0.5) < 0.05 && v > 0.25 && v < 0.33;
    });
    writeFile(dir, QStringLiteral("emblem.gif"), encodeEmblem(1, emblemMatte));
    writeFile(dir, QStringLiteral("emblem@2x.gif"), encodeEmblem(2, emblemMatte));

    writeFile(dir, QStringLiteral("lifebuoy.ico"), encodeIco({iconImage(32), iconImage(16)}));
    for (int size : {48, 64, 128, 256})
        writeFile(dir, QStringLiteral("lifebuoy-%1.png").arg(size), encodePng(toQImage(drawLifebuoy(size, false))));
}

}  // namespace

// Qt's painting, libjpeg-turbo and libm each pick CPU-specific code at
// start-up. Their results agree to the last bit only as far as their makers
// promise, so the generator runs itself again with all of them held to the
// plain x86-64 code, which every machine has. The switches are read when the
// libraries load, hence the second start.
static void runOnBaselineCpuCode(char** argv)
{
    if (std::getenv("SHIPCLOCK_PICTURES_BASELINE"))
        return;
    setenv("SHIPCLOCK_PICTURES_BASELINE", "1", 1);
    setenv("QT_NO_CPU_FEATURE", "sse3 ssse3 sse4.1 sse4.2 avx avx2 avx512f avx512bw avx512cd avx512dq "
                                "avx512vl avx512ifma avx512vbmi avx512vbmi2 f16c fma bmi bmi2 popcnt",
           1);
    setenv("JSIMD_FORCENONE", "1", 1);
    setenv("GLIBC_TUNABLES", "glibc.cpu.hwcaps=-AVX2,-FMA,-FMA4,-AVX2_Usable,-FMA_Usable,-FMA4_Usable", 1);
    execv("/proc/self/exe", argv);
    // Without /proc the first start goes on as it is.
}

int main(int argc, char** argv)
{
    runOnBaselineCpuCode(argv);
    try {
        if (argc == 4 && std::string(argv[1]) == "--contact-sheet")
            return pics::makeContactSheet(argc, argv, QString::fromLocal8Bit(argv[2]),
                                          QString::fromLocal8Bit(argv[3]));
        if (argc != 2) {
            std::fprintf(stderr, "usage: %s OUTDIR | --contact-sheet PICTURES_DIR OUT.png\n", argv[0]);
            return 2;
        }
        makeAll(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shipclock-makepictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
