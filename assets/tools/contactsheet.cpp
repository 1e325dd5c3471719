/*
 * Builds one large picture for judging the drawings by eye. Image files are decoded into
 * premultiplied frames, laid over a cut-out of the photograph or over a checkerboard, and placed
 * by Sheet from left to right in rows that wrap at the right margin. Sheet keeps the painter and
 * the cursor between calls, so the order of calls is the order on the page. Its finish() must come
 * last, because it ends the painter and crops the canvas.
 */
#include "contactsheet.h"

#include "encoders.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>

#include <stdexcept>
#include <vector>

namespace pics {

namespace {

constexpr int kSheetWidth = 1600;
constexpr int kMargin = 16;
constexpr int kMagnify = 4;

// Decodes until the reader has no more or returns a null image, keeping the frames read so far. An
// empty result throws, so callers may take front() without a test.
std::vector<QImage> readFrames(const QString& path)
{
    QImageReader reader(path);
    std::vector<QImage> frames;
    while (reader.canRead()) {
        QImage im = reader.read();
        if (im.isNull())
            break;
        // Shown pixel for pixel: the reader marks "@2x" files as twice as dense.
        im.setDevicePixelRatio(1);
        frames.push_back(im.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    if (frames.empty())
        throw std::runtime_error("cannot read " + path.toStdString());
    return frames;
}

// A new QImage has undefined pixels, so the 8-pixel squares must cover it all; those crossing the
// right or bottom edge are clipped.
QImage checkerboard(QSize size)
{
    QImage im(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&im);
    for (int y = 0; y < size.height(); y += 8)
        for (int x = 0; x < size.width(); x += 8)
            p.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(204, 204, 204) : QColor(255, 255, 255));
    return im;
}

// ground is taken by value, so painting on it leaves the caller's image as it was.
QImage over(QImage ground, const QImage& picture)
{
    QPainter p(&ground);
    p.drawImage(0, 0, picture);
    return ground;
}

// The fast transformation takes the nearest pixel, so one source pixel becomes a sharp k x k block
// instead of a blur.
QImage magnified(const QImage& im, int k)
{
    return im.scaled(im.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// p is declared after canvas and so destroyed before it, which keeps the painter's target alive
// when an exception skips finish().
struct Sheet {
    QImage canvas{kSheetWidth, 6000, QImage::Format_ARGB32_Premultiplied};
    QPainter p;
    // Top left of the next picture, and the tallest item so far in this row; a rowHeight of 0
    // means that the row is empty.
    int x = kMargin, y = kMargin, rowHeight = 0;
    QImage screen;  // the photograph as a 1024 x 768 screen shows it

    explicit Sheet(const QImage& photo)
    {
        canvas.fill(QColor(48, 52, 60));
        p.begin(&canvas);
        p.setPen(QColor(235, 235, 235));
        screen = photo.scaled(1024, 768, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    void heading(const QString& text)
    {
        newRow();
        QFont f = p.font();
        f.setPixelSize(18);
        f.setBold(true);
        p.setFont(f);
        p.drawText(kMargin, y + 18, text);
        // rowHeight stays 0 here, so a newRow() straight after a heading adds no gap.
        y += 28;
    }
    void place(const QImage& im, const QString& caption = {})
    {
        const int captionH = caption.isEmpty() ? 0 : 16;
        QFont f = p.font();
        f.setPixelSize(12);
        f.setBold(false);
        p.setFont(f);
        const int width = std::max(im.width(), captionH ? QFontMetrics(f).horizontalAdvance(caption) : 0);
        // The limit is 1584. After pictures 640, 440 and 440 wide, x is 16 + 656 + 456 + 456 =
        // 1584, so one 400 wide starts a new row.
        if (x + width > kSheetWidth - kMargin)
            newRow();
        p.drawImage(x, y, im);
        if (captionH)
            p.drawText(x, y + im.height() + 13, caption);
        x += width + kMargin;
        rowHeight = std::max(rowHeight, im.height() + captionH);
    }
    void newRow()
    {
        if (rowHeight)
            y += rowHeight + kMargin;
        x = kMargin;
        rowHeight = 0;
    }
    // u and v give the centre of the cut-out as fractions of the screen. For 110 x 75 at (0.5,
    // 0.3) and scale 1 its corner is 512 - 55 = 457, 230 - 37 = 193. Scale 2 enlarges the screen
    // to 2048 x 1536, so a 2x picture covers the same patch of scenery as its 1x version.
    QImage photoAt(double u, double v, QSize size, int scale) const
    {
        const QImage s = scale == 1 ? screen
                                    : screen.scaled(screen.size() * scale, Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation);
        return s.copy(int(u * s.width()) - size.width() / 2, int(v * s.height()) - size.height() / 2,
                      size.width(), size.height());
    }
    QImage finish()
    {
        // Adds the last row's height to y, which then serves as the height of the crop.
        newRow();
        p.end();
        return canvas.copy(0, 0, kSheetWidth, y);
    }
};

// One sprite: 1x and 4x on the photograph and on a checkerboard, then its
// 2x variant at its own size.
void spriteRow(Sheet& s, const QString& dir, const QString& name, double u, double v)
{
    const QImage one = readFrames(dir + QLatin1Char('/') + name + QStringLiteral(".gif")).front();
    const QImage two = readFrames(dir + QStringLiteral("/") + name + QStringLiteral("@2x.gif")).front();
    const QImage onPhoto = over(s.photoAt(u, v, one.size(), 1), one);
    const QImage onCheck = over(checkerboard(one.size()), one);
    s.heading(name + QStringLiteral(".gif  %1 x %2").arg(one.width()).arg(one.height()));
    s.place(onPhoto, QStringLiteral("1x"));
    s.place(onCheck, QStringLiteral("1x"));
    s.place(magnified(onPhoto, kMagnify), QStringLiteral("4x on the photograph"));
    s.place(magnified(onCheck, kMagnify), QStringLiteral("4x"));
    s.place(over(s.photoAt(u, v, two.size(), 2), two), QStringLiteral("@2x"));
    s.place(over(checkerboard(two.size()), two), QStringLiteral("@2x"));
}

}  // namespace

int makeContactSheet(int argc, char** argv, const QString& dir, const QString& outFile)
{
    // Font metrics and text drawing need a QGuiApplication, so it must exist before the Sheet.
    QGuiApplication app(argc, argv);
    const QImage photo = readFrames(dir + QStringLiteral("/background.jpg")).front();
    Sheet s(photo);

    s.heading(QStringLiteral("background.jpg  1600 x 1200 (shown at 2/5), a detail at 4x, the same from the 2x "
                             "photograph, and a detail at 1x"));
    const QImage photo2x = readFrames(dir + QStringLiteral("/background@2x.jpg")).front();
    s.place(photo.scaled(640, 480, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    s.place(magnified(photo.copy(560, 870, 110, 110), kMagnify), QStringLiteral("4x: breaker and swash"));
    // 220 pixels magnified twice match 110 magnified four times: both details come out 440 wide.
    s.place(magnified(photo2x.copy(1120, 1740, 220, 220), kMagnify / 2),
            QStringLiteral("background@2x.jpg, same place and scale"));
    s.place(photo.copy(1040, 560, 400, 480), QStringLiteral("1x: sun, cloud band, glitter"));

    spriteRow(s, dir, QStringLiteral("hourmark"), 0.30, 0.78);
    spriteRow(s, dir, QStringLiteral("centercap"), 0.5, 0.5);
    spriteRow(s, dir, QStringLiteral("hourbead"), 0.56, 0.40);
    spriteRow(s, dir, QStringLiteral("minutebead"), 0.44, 0.62);
    spriteRow(s, dir, QStringLiteral("minutemark"), 0.62, 0.12);
    spriteRow(s, dir, QStringLiteral("secondbead"), 0.45, 0.66);

    const std::vector<QImage> flag = readFrames(dir + QStringLiteral("/emblem.gif"));
    s.heading(QStringLiteral("emblem.gif  six frames, 110 x 75, looping"));
    for (const QImage& f : flag)
        s.place(over(s.photoAt(0.5, 0.3, f.size(), 1), f));
    // Puts the magnified frames below the strip of small ones even when that row has room left.
    s.newRow();
    s.place(magnified(over(s.photoAt(0.5, 0.3, flag.front().size(), 1), flag.front()), kMagnify),
            QStringLiteral("first frame, 4x on the photograph"));
    s.place(magnified(over(checkerboard(flag.front().size()), flag.front()), kMagnify), QStringLiteral("4x"));
    for (const QImage& f : readFrames(dir + QStringLiteral("/emblem@2x.gif")))
        s.place(over(checkerboard(f.size()), f), QStringLiteral("@2x"));

    s.heading(QStringLiteral("lifebuoy.ico (32, 16, 16 colours) and the desktop PNGs"));
    QImageReader ico(dir + QStringLiteral("/lifebuoy.ico"));
    for (int i = 0; i < ico.imageCount(); ++i) {
        ico.jumpToImage(i);
        const QImage im = ico.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        s.place(over(checkerboard(im.size()), im), QStringLiteral("%1").arg(im.width()));
        s.place(magnified(over(checkerboard(im.size()), im), kMagnify), QStringLiteral("4x"));
    }
    for (int size : {48, 64, 128, 256}) {
        const QImage im = readFrames(dir + QStringLiteral("/lifebuoy-%1.png").arg(size)).front();
        s.place(over(checkerboard(im.size()), im), QStringLiteral("%1").arg(size));
    }

    QFile out(outFile);
    // The file is opened before finish() runs, so a path that cannot be opened throws before
    // anything is encoded.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(encodePng(s.finish())) < 0)
        throw std::runtime_error("cannot write " + outFile.toStdString());
    return 0;
}

}  // namespace pics
