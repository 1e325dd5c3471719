// The own Wayland windows' buffers at fractional scales: what is repainted
// is widened to whole device pixels, so that a part repainted over an
// earlier frame comes out as the same part of the next frame painted
// whole (a seam otherwise: the edge's pixels half of each frame).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include "runtime/qt/frame_painter.h"
#include "runtime/qt/wayland_buffers.h"
#include "support/form_fixture.h"

using rt::qt::WaylandBuffers;

namespace {

constexpr QSize kSurface(1024, 768);

// A scene of a picture stretched once to the device's pixels and 2x
// sprites made smaller smoothly as they are painted, placed by `phase`: the
// widening alone, where Qt's own stretch is exact. (The clock itself lays
// its pictures on whole device pixels at a fractional scale, the test at
// the end.)
void paintScene(QImage& image, const QRegion& region, int phase)
{
    QImage backdrop(64, 48, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < backdrop.height(); ++y)
        for (int x = 0; x < backdrop.width(); ++x)
            backdrop.setPixel(x, y, noise.generate() | 0xFF000000u);
    backdrop = backdrop.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    backdrop.setDevicePixelRatio(image.devicePixelRatio());
    static const QImage sprite = [] {
        QImage s(60, 60, QImage::Format_ARGB32_Premultiplied);
        s.fill(Qt::transparent);
        QPainter p(&s);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::yellow);
        p.drawEllipse(QRectF(3, 5, 53, 49));
        p.end();
        s.setDevicePixelRatio(2.0);
        return s;
    }();
    QPainter painter(&image);
    painter.setClipRegion(region);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(kSurface)), backdrop);
    painter.drawImage(QPointF(101 + 7 * phase, 203 + 3 * phase), sprite);
    painter.drawImage(QPointF(301 + 5 * phase, 385), sprite);
}

QImage deviceImage(const WaylandBuffers& buffers, int scale120)
{
    QImage image(buffers.deviceSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(double(scale120) / WaylandBuffers::kWhole);
    image.fill(Qt::black);
    return image;
}

}  // namespace

TEST(WaylandBuffers, APartRepaintedAtAFractionalScaleIsThatPartOfTheWholeFrame)
{
    // What moved between the two frames, at odd places.
    const QRegion moved = QRegion(QRect(99, 201, 37, 33)) | QRect(105, 207, 37, 33) | QRect(299, 383, 39, 33) |
                          QRect(303, 383, 39, 33);
    // Whole scales and the fractions where Qt's smooth stretch of a sprite
    // comes out alike clipped or not: 1.2, 1.25, 1.3, 1.45, 1.5, 1.55,
    // 1.7, 1.75, 1.8, 1.95, 2.5. (At 1.05, 1.1, 1.15, 4/3, 1.35, 1.4, 1.6,
    // 1.65, 1.85 and 1.9 a sprite stretched as it is painted, repainted in
    // part, is a shade off in 2 to 100 of its pixels: why the clock does
    // not stretch its sprites as it paints them.)
    for (const int scale120 : {120, 144, 150, 156, 174, 180, 186, 204, 210, 216, 234, 240, 300}) {
        SCOPED_TRACE(scale120);
        const WaylandBuffers buffers(nullptr, kSurface, scale120);
        // Rounded half away from zero.
        EXPECT_EQ(buffers.deviceSize(),
                  QSize((kSurface.width() * scale120 + 60) / 120, (kSurface.height() * scale120 + 60) / 120));
        const QRegion region = buffers.aligned(moved);
        EXPECT_TRUE(region.contains(moved.boundingRect().topLeft()) && (region & moved) == moved);

        QImage repainted = deviceImage(buffers, scale120);
        paintScene(repainted, QRect(QPoint(0, 0), kSurface), 0);
        paintScene(repainted, region, 1);
        QImage whole = deviceImage(buffers, scale120);
        paintScene(whole, QRect(QPoint(0, 0), kSurface), 1);

        int differing = 0;
        QPoint first(-1, -1);
        for (const QRect& r : region) {
            const double s = double(scale120) / WaylandBuffers::kWhole;
            const QRect device(QPoint(int(r.left() * s), int(r.top() * s)),
                               QPoint(int((r.right() + 1) * s) - 1, int((r.bottom() + 1) * s) - 1));
            for (int y = device.top(); y <= device.bottom(); ++y)
                for (int x = device.left(); x <= device.right(); ++x)
                    if (repainted.pixel(x, y) != whole.pixel(x, y) && differing++ == 0)
                        first = QPoint(x, y);
        }
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    }
}

TEST(WaylandBuffers, WidenedPartsStayWithinTheSurface)
{
    const WaylandBuffers buffers(nullptr, QSize(1023, 767), 180);
    EXPECT_EQ(buffers.deviceSize(), QSize(1535, 1151));  // 1534.5 and 1150.5, half away from zero
    EXPECT_EQ(buffers.aligned(QRect(1020, 760, 10, 10)), QRegion(QRect(1020, 760, 3, 7)));
    EXPECT_EQ(buffers.aligned(QRect(-5, -5, 4, 4)), QRegion());
    EXPECT_EQ(buffers.aligned(QRect(1, 1, 1, 1)), QRegion(QRect(0, 0, 2, 2)));
}

// The clock's own frame at the scales KDE offers, a second's changes
// repainted over the frame before, second after second: each repaint is
// that part of the frame painted whole (the photograph, the dial and the
// moved beads; no seam where a bead was). The photograph (1600 x 1200
// here) is kept stretched up to 1.75 and painted from tiles above it.
TEST(WaylandBuffers, TheClockRepaintedInPartsAtAFractionalScaleIsItsFramePaintedWhole)
{
    testing_support::FormHarness h(kSurface.width(), kSurface.height());
    Form1& f = *h.form;
    f.Form_Load();
    f.run();
    QCoreApplication::processEvents();
    for (const int scale120 : {126, 132, 138, 150, 160, 162, 168, 192, 198, 210, 222, 228}) {
        SCOPED_TRACE(scale120);
        const WaylandBuffers buffers(nullptr, kSurface, scale120);
        rt::qt::FramePainter painter(f);
        painter.setDeviceRatio(double(scale120) / WaylandBuffers::kWhole);
        painter.addPicture(f.PctFon.Picture, rt::RectF{0, 0, double(kSurface.width()), double(kSurface.height())},
                           rt::Size{kSurface.width(), kSurface.height()});
        const auto paint = [&](QImage& image, const QRegion& region) {
            QPainter p(&image);
            painter.paint(p, region);
        };
        QImage repainted = deviceImage(buffers, scale120);
        paint(repainted, QRect(QPoint(0, 0), kSurface));
        f.scene().takeChanges();
        // Three seconds: the second hand's beads leave their places and
        // take new ones, each second's area widened as the buffers widen it.
        for (int second = 0; second < 3; ++second) {
            h.clock.advanceMs(1000);
            f.Timer_Timer();
            QRegion changed;
            for (const rt::ChangedRect& r : f.scene().takeChanges())
                changed += QRect(r.x, r.y, r.width, r.height);
            ASSERT_FALSE(changed.isEmpty());
            paint(repainted, buffers.aligned(changed));
        }
        // And the captions cut in two, as a bead passing over one cuts it.
        int captions = 0;
        for (const rt::SceneItem* item :
             f.scene().paintOrder(rt::RectF{0, 0, double(kSurface.width()), double(kSurface.height())}))
            if (item->text) {
                const QRect text = QRectF(item->bounds().x, item->bounds().y, item->bounds().width,
                                          item->bounds().height)
                                       .toAlignedRect();
                const QRegion cut = QRegion(text.x() + text.width() / 5, text.y() + 1, text.width() / 5,
                                            text.height() / 2) |
                                    QRect(text.x() + text.width() / 2, text.y() + text.height() / 3, text.width() / 4,
                                          text.height() / 2);
                paint(repainted, buffers.aligned(cut));
                ++captions;
            }
        ASSERT_GT(captions, 0);
        QImage whole = deviceImage(buffers, scale120);
        paint(whole, QRect(QPoint(0, 0), kSurface));
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (repainted.pixel(x, y) != whole.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    }
}
