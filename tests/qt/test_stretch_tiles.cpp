// A stretched picture kept in tiles must give, piece by piece, the pixels of
// one stretch of the whole picture; and once its budget is spent, it draws
// nothing rather than part of a piece.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "runtime/qt/stretch_tiles.h"

namespace {

using rt::qt::StretchTiles;

QImage picture(bool withAlpha)
{
    QImage image(53, 41, withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba((x * 37) & 255, (y * 71) & 255, (x * y) & 255,
                                                    withAlpha ? (x * 5 + y * 3) & 255 : 255)));
    return image;
}

QImage canvas()
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    return image;
}

}  // namespace

TEST(StretchTiles, PiecesDrawnFromTilesAreTheWholeStretchsPixels)
{
    // An opaque picture over the whole canvas, and one with transparent
    // pixels over a target that covers tiles in part. The source is a hair
    // more or less than the picture, as the window's painter takes it, so
    // that the stretch steps exactly.
    struct Case {
        bool withAlpha;
        QRectF target;
    } cases[] = {{false, QRectF(0, 0, 400, 300)}, {true, QRectF(13, 7, 290, 202)}};
    const auto exact = [](double picture, double window) {
        return std::round(picture / window * 65536.0) / 65536.0 * window;
    };
    for (const Case& c : cases) {
        const QImage image = picture(c.withAlpha);
        const QRectF source(0, 0, exact(image.width(), c.target.width()), exact(image.height(), c.target.height()));
        QImage whole = canvas();
        {
            QPainter p(&whole);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(c.target, image, source);
        }
        StretchTiles tiles;
        QImage pieces = canvas();
        {
            QPainter p(&pieces);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            // Pieces of every shape, none overlapping, over the whole canvas.
            for (int y = 0; y < 300; y += 50)
                for (int x = 0; x < 400; x += 70) {
                    const QRect piece(x, y, std::min(70, 400 - x), 50);
                    p.setClipRect(piece);
                    ASSERT_TRUE(tiles.draw(p, piece, image, source, c.target, 1.0, true));
                }
        }
        int differ = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if (pieces.pixel(x, y) != whole.pixel(x, y) && differ++ < 3)
                    ADD_FAILURE() << "alpha " << c.withAlpha << " at " << x << "," << y << ": " << std::hex
                                  << pieces.pixel(x, y) << " from tiles, " << whole.pixel(x, y) << " whole";
        EXPECT_EQ(differ, 0);
    }
}

TEST(StretchTiles, NoNewTileOutsideSmallRepaintsOrPastTheBudget)
{
    const QImage image = picture(true);
    const QRectF source(0, 0, image.width(), image.height());
    const QRectF target(0, 0, 8000, 8000);
    QImage device(200, 200, QImage::Format_RGB32);
    device.fill(Qt::white);
    const QImage untouched = device;
    QPainter p(&device);
    StretchTiles tiles;
    const QRect piece(0, 0, 100, 100);
    p.setClipRect(piece);
    EXPECT_FALSE(tiles.draw(p, piece, image, source, target, 1.0, false));
    EXPECT_EQ(tiles.pixels(), 0);

    // Tiles made one after the other across the target until the budget is spent.
    const int side = StretchTiles::kSide;
    qint64 made = 0;
    for (int i = 0; made + side * side <= StretchTiles::kBudgetPixels; ++i, made += side * side) {
        const QRect far((i % 120) * side, (i / 120) * side, side, side);
        QImage scratch(side, side, QImage::Format_RGB32);
        QPainter sp(&scratch);
        sp.translate(-far.topLeft());
        ASSERT_TRUE(tiles.draw(sp, far, image, source, target, 1.0, true)) << i;
    }
    EXPECT_EQ(tiles.pixels(), made);
    // The piece needs tiles that are not there (the budget went elsewhere):
    // nothing of it is drawn, so the caller stretches it whole, once.
    const QRect beyond(7800, 7800, 100, 100);
    p.translate(-beyond.topLeft());
    p.setClipRect(beyond);
    EXPECT_FALSE(tiles.draw(p, beyond, image, source, target, 1.0, true));
    p.end();
    EXPECT_EQ(device, untouched);
    EXPECT_EQ(tiles.pixels(), made);
}

// drawAll at any step, exact or not (the photograph over a 4K screen at
// 190 %): pieces of every shape, drawn from kept tiles or from their bands
// alone (no tile kept), give the pixels of the whole drawn at once the same
// way; a picture with transparent pixels is laid once.
TEST(StretchTiles, DrawnFromBandsEveryPieceIsTheWholesPixels)
{
    struct Case {
        bool withAlpha;
        QRectF target;
        bool keep;
    } cases[] = {{false, QRectF(0, 0, 400, 300), true},
                 {true, QRectF(13, 7, 290, 202), true},
                 {false, QRectF(0, 0, 400, 300), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withAlpha);
        const QImage image = picture(c.withAlpha);
        const QRectF source(image.rect());  // a step Qt cannot hold exactly
        QImage whole = canvas();
        {
            StretchTiles once;
            QPainter p(&whole);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            once.drawAll(p, whole.rect(), image, source, c.target, false);
        }
        StretchTiles tiles;
        QImage pieces = canvas();
        {
            QPainter p(&pieces);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            for (int y = 0; y < 300; y += 45)
                for (int x = 0; x < 400; x += 77) {
                    const QRect piece(x, y, std::min(77, 400 - x), std::min(45, 300 - y));
                    p.setClipRect(piece);
                    tiles.drawAll(p, piece, image, source, c.target, c.keep);
                }
        }
        EXPECT_EQ(tiles.pixels() > 0, c.keep);
        int differ = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if (pieces.pixel(x, y) != whole.pixel(x, y) && differ++ < 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << pieces.pixel(x, y)
                                  << " in pieces, " << whole.pixel(x, y) << " whole";
        EXPECT_EQ(differ, 0);
    }
}
