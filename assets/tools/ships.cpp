// The ships and boats of the dial: hour marks, hand beads and the centre cap.
#include "art.h"

#include "mathx.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace pics {

namespace {

// Passed to paintSupersampled by the four draw functions here. Their painter lambdas capture
// nothing, so a drawing's coordinates stay the same whatever unit is asked for; only the pixel
// size of the image follows unit.
constexpr int kSupersample = 8;

QColor c8(int r, int g, int b, int a = 255) { return QColor(r, g, b, a); }

// A square sail hanging from its yard: straight head, sides curving out a
// little, foot bellied downward. Shaded from a lit edge to a shadowed one.
void squareSail(QPainter& p, double cx, double top, double bottom, double headW, double footW,
                double belly, bool litLeft, QColor light, QColor shade)
{
    // Head and foot are both centred on cx, so a sail is given by two widths. The main course (cx
    // 35, head 15, foot 17) spans 27.5 to 42.5 at the yard and 26.5 to 43.5 at the foot.
    const double hl = cx - headW / 2, hr = cx + headW / 2;
    const double fl = cx - footW / 2, fr = cx + footW / 2;
    QPainterPath s;
    s.moveTo(hl, top);
    s.lineTo(hr, top);
    s.cubicTo(hr + 0.4, top + (bottom - top) * 0.4, fr + 0.5, bottom - (bottom - top) * 0.3, fr, bottom);
    // Both control points lie belly below the foot, and a cubic reaches three quarters of that at
    // its middle: with belly 1.8 and bottom 37.5 the cloth ends near 38.85, not 39.3. Allow for
    // this overhang when spacing sails.
    s.cubicTo(fr - footW * 0.3, bottom + belly, fl + footW * 0.3, bottom + belly, fl, bottom);
    s.cubicTo(fl - 0.5, bottom - (bottom - top) * 0.3, hl - 0.4, top + (bottom - top) * 0.4, hl, top);
    // The gradient runs diagonally from the upper lit side to the opposite lower corner, so
    // litLeft swaps only the horizontal ends. The middle stop at 0.55 keeps the cloth near its
    // light colour and leaves the shade to the last part.
    QLinearGradient g(litLeft ? QPointF(fl, top) : QPointF(fr, top),
                      litLeft ? QPointF(fr, bottom) : QPointF(fl, bottom));
    g.setColorAt(0, light);
    g.setColorAt(0.55, light.darker(106));
    g.setColorAt(1, shade);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(s);
    // The belly throws a soft shadow along the foot; the bolt rope edges it.
    QLinearGradient foot(QPointF(0, bottom - (bottom - top) * 0.45), QPointF(0, bottom + belly));
    // Both stops share one colour and differ only in alpha. Above its start the gradient stays
    // fully transparent, so filling the whole outline again tints just the lower 45 percent and
    // leaves the first fill showing above.
    foot.setColorAt(0, QColor(90, 96, 120, 0));
    foot.setColorAt(1, QColor(90, 96, 120, 110));
    p.setBrush(foot);
    p.drawPath(s);
    // Without this the outline pass would fill the sail with the foot gradient once more and
    // double the shadow. The painter is left with no brush and a thin pen, so code that fills
    // afterwards must set both again.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(110, 112, 126, 120), 0.4));
    p.drawPath(s);
}

void yard(QPainter& p, double cx, double y, double w, double thick, QColor c)
{
    // The spar reaches 0.3 past the sail head on each side, and the round caps add half the
    // thickness: width 15 at thickness 0.6 gives 16.2 overall. It must follow its sail to cover
    // the head edge.
    p.setPen(QPen(c, thick, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - w / 2 - 0.3, y), QPointF(cx + w / 2 + 0.3, y));
}

// Leaves its pen set on the painter. A filled shape drawn next needs Qt::NoPen first, or it gets
// an outline in this colour and width.
void line(QPainter& p, QPointF a, QPointF b, QColor c, double w)
{
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

// A streaming pennant from (x, y) toward dx (negative: to the left).
void pennant(QPainter& p, double x, double y, double dx, double h, QColor c)
{
    QPainterPath s;
    s.moveTo(x, y - h / 2);
    // Every horizontal offset is a fraction of dx, so a negative dx mirrors the shape. Both curves
    // meet at one tip, 0.15 h below the root: from (35.2, 3.6) with dx -14 and h 2.4 the tip is at
    // (21.2, 3.96).
    s.cubicTo(x + dx * 0.35, y - h * 0.65, x + dx * 0.6, y + h * 0.1, x + dx, y + h * 0.15);
    s.cubicTo(x + dx * 0.6, y + h * 0.45, x + dx * 0.35, y + h * 0.1, x, y + h / 2);
    s.closeSubpath();
    QLinearGradient g(QPointF(x, y - h / 2), QPointF(x, y + h / 2));
    g.setColorAt(0, c.lighter(115));
    g.setColorAt(1, c.darker(125));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(s);
}

// White water: a strip of foam with a wavy top edge, its ends tapering.
void whiteWater(QPainter& p, double x0, double x1, double top, double bottom, int waves)
{
    QPainterPath s;
    const double mid = (top + bottom) / 2;
    s.moveTo(x0, mid);
    // waves divides the width, so it must be at least 1. A strip from 3 to 67 with 8 waves gets
    // crests 8 apart.
    const double step = (x1 - x0) / waves;
    for (int i = 0; i < waves; ++i) {
        const double a = x0 + i * step;
        // y grows downward, so a larger lift lowers the crest. Odd waves sit 0.7 lower and the
        // first and last another 1.2, which tapers the ends: 8 waves give 1.2, 0.7, 0, 0.7, 0,
        // 0.7, 0, 1.9.
        const double lift = (i % 2 ? 0.7 : 0.0) + (i == 0 || i == waves - 1 ? 1.2 : 0.0);
        s.quadTo(a + step / 2, top + lift - 0.9, a + step, top + lift + 0.3);
    }
    s.quadTo(x1 + 1, mid, x1 - 2, bottom - 0.6);
    s.cubicTo(x1 - step, bottom + 0.5, x0 + step, bottom + 0.5, x0 + 2, bottom - 0.6);
    s.quadTo(x0 - 1, mid, x0, mid);
    QLinearGradient g(QPointF(0, top), QPointF(0, bottom));
    g.setColorAt(0, c8(252, 253, 255));
    g.setColorAt(0.5, c8(228, 238, 246));
    g.setColorAt(1, c8(168, 192, 212));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(s);
    // A few blue-grey troughs in the foam.
    p.setPen(QPen(c8(150, 178, 205), 0.55, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < waves; ++i) {
        const double a = x0 + (i + 0.3) * step;
        // The remainder cycles through 0, 1, 2, so the strokes lie at mid - 0.2, mid + 0.4 and mid
        // + 1.0 in turn. This looks irregular yet gives the same picture on each run. Each stroke
        // covers 0.45 of a step, leaving gaps between them.
        const double y = mid + ((i * 7) % 3 - 1) * 0.6 + 0.4;
        p.drawLine(QPointF(a, y), QPointF(a + step * 0.45, y + 0.2));
    }
}

}  // namespace

// Paints a ship in side view, bow to the left, strictly back to front: rigging, masts, sails,
// pennant, foam, hull, then hull details. Later shapes hide the loose ends of earlier ones, so
// moving a block changes what shows. The shared helpers leave their pen and brush behind, which is
// why the fills set their own.
RgbaImage drawHourMark(double unit)
{
    // The cast truncates, so a fractional unit loses part of a pixel: unit 1.25 gives 87 by 68
    // from 87.5 and 68.75.
    const int w = int(70 * unit), h = int(55 * unit);
    return paintSupersampled(w, h, unit, kSupersample, [](QPainter& p) {
        const QColor sail = c8(246, 250, 255), sailShade = c8(168, 190, 218);
        const QColor wood = c8(92, 60, 34), rope = c8(70, 55, 45, 170);

        // Stays and shrouds first, behind the sails.
        line(p, {22, 9}, {2, 31.5}, rope, 0.45);
        line(p, {35, 4.5}, {22, 9}, rope, 0.45);
        line(p, {35, 4.5}, {48, 12}, rope, 0.45);
        line(p, {48, 12}, {59, 35}, rope, 0.45);

        // Masts.
        line(p, {22, 41}, {22, 8.5}, wood, 1.1);
        // The masts run on below the deck line, and the hull painted later covers their feet: this
        // one ends at 42 while the hull's upper edge is near 40 there.
        line(p, {35, 42}, {35, 3.5}, wood, 1.2);
        line(p, {48, 40}, {48, 11.5}, wood, 1.0);

        // Mizzen: spanker aft of the mast and a small topsail.
        {
            QPainterPath s;
            s.moveTo(48.6, 22);
            s.lineTo(56.5, 24);
            s.cubicTo(58.5, 29, 59.2, 33, 58.8, 36.3);
            s.lineTo(48.6, 36.8);
            s.closeSubpath();
            QLinearGradient g(QPointF(49, 22), QPointF(59, 36));
            g.setColorAt(0, sail);
            g.setColorAt(1, sailShade);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawPath(s);
            // The gaff goes on after the fill because it lies along the sail's head and has to
            // cover that edge.
            line(p, {48.5, 22}, {57, 23.9}, wood, 0.6);
        }
        squareSail(p, 48, 13.5, 20.5, 8, 9.5, 1.2, true, sail, sailShade);
        yard(p, 48, 13.5, 8, 0.55, wood);

        // Main mast: course, topsail, topgallant, royal.
        squareSail(p, 35, 27, 37.5, 15, 17, 1.8, true, sail, sailShade);
        // Sails go up the mast in drawing order, so each foot hangs over the head of the sail
        // below. The topsail foot at 26.3 with belly 1.6 dips to about 27.5, past the course's
        // head at 27.
        squareSail(p, 35, 16.5, 26.3, 12.5, 14.5, 1.6, true, sail, sailShade);
        squareSail(p, 35, 9.5, 16, 9.5, 11, 1.2, true, sail, sailShade);
        squareSail(p, 35, 5.5, 9.2, 6.5, 7.5, 0.8, true, sail, sailShade);
        // Each pair repeats the top and head width of a sail above, so change them together.
        // Drawing the yards after all four sails keeps them clear of the overhanging feet. One
        // element has to name std::pair for the list's type to be deduced.
        for (auto [y, ww] : {std::pair{27.0, 15.0}, {16.5, 12.5}, {9.5, 9.5}, {5.5, 6.5}})
            yard(p, 35, y, ww, 0.6, wood);

        // Fore mast: course, topsail, topgallant.
        squareSail(p, 22, 28, 38, 13, 15, 1.7, true, sail, sailShade);
        squareSail(p, 22, 18.5, 27.5, 11, 13, 1.5, true, sail, sailShade);
        squareSail(p, 22, 11.5, 18.2, 8, 9.5, 1.1, true, sail, sailShade);
        for (auto [y, ww] : {std::pair{28.0, 13.0}, {18.5, 11.0}, {11.5, 8.0}})
            yard(p, 22, y, ww, 0.6, wood);

        // Jibs between the fore mast and the bowsprit.
        for (auto [top, foot, tip] : {std::tuple{10.5, 34.0, 2.8}, {19.5, 36.0, 9.0}}) {
            QPainterPath s;
            s.moveTo(21.3, top);
            s.cubicTo(16, top + 8, 8, foot - 8, tip, foot - 2.5);
            s.lineTo(16.5, foot);
            s.cubicTo(18.5, top + 12, 20.5, top + 5, 21.3, top);
            QLinearGradient g(QPointF(tip, foot), QPointF(21, top));
            g.setColorAt(0, sail);
            g.setColorAt(1, sailShade.lighter(108));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawPath(s);
        }

        // Red pennant at the main masthead, streaming forward.
        pennant(p, 35.2, 3.6, -14, 2.4, c8(214, 30, 32));

        // White water under and around the hull, heaped up at the bow.
        whiteWater(p, 3, 67, 45.8, 53.5, 8);
        QPainterPath bowWave;
        bowWave.moveTo(6.5, 48.5);
        bowWave.cubicTo(8, 45.2, 11.5, 43.6, 14.5, 44.6);
        bowWave.cubicTo(17, 45.4, 19, 47.2, 20, 48.8);
        bowWave.closeSubpath();
        QLinearGradient bw(QPointF(0, 43.6), QPointF(0, 49));
        bw.setColorAt(0, c8(255, 255, 255));
        bw.setColorAt(1, c8(210, 226, 238));
        p.setPen(Qt::NoPen);
        p.setBrush(bw);
        p.drawPath(bowWave);

        // Hull: sheer line rising to the stern castle, stem raked forward.
        QPainterPath hull;
        // The outline runs from the bow along the sheer, steps up at x 53 for the stern castle,
        // then returns along the bottom. The last curve ends on the starting point, so no
        // closeSubpath is needed.
        hull.moveTo(8.5, 37.2);
        hull.cubicTo(20, 40.5, 40, 41.2, 53, 38.5);
        hull.lineTo(53.5, 35.2);
        hull.lineTo(60.5, 34.2);
        hull.cubicTo(60.8, 39, 59, 44, 56.5, 48.2);
        hull.cubicTo(42, 49.2, 26, 49.2, 15.5, 48.2);
        hull.cubicTo(12, 45.5, 10, 41, 8.5, 37.2);
        QLinearGradient hg(QPointF(0, 35), QPointF(0, 49));
        hg.setColorAt(0, c8(168, 112, 60));
        hg.setColorAt(0.45, c8(132, 82, 42));
        hg.setColorAt(1, c8(74, 44, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(hg);
        p.drawPath(hull);

        // Ochre strake with gun ports, then the dark wale below it.
        QPainterPath strake;
        strake.moveTo(10.6, 40.3);
        strake.cubicTo(22, 43, 40, 43.6, 59.6, 40.6);
        // The strake is an open curve, and drawPath would fill the area between it and its chord
        // with the hull gradient if the brush stayed on. The wale further down needs the same
        // reset, after the gun ports' dark brush.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c8(196, 152, 78), 1.2, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(strake);
        p.setPen(Qt::NoPen);
        p.setBrush(c8(48, 30, 18));
        // Eight ports, from x 17 to 53.4.
        for (double x = 17; x < 56; x += 5.2) {
            const double t = (x - 10.6) / 49.0;
            // A parabola over the strake's 49 unit length stands in for its curve, and 0.55 is
            // half the port height, to centre it. At t 0.5 the top is 40.3 + 1.95 - 0.55 = 41.7.
            // The extra 0.6 lift applies past x 49.8, so only to the last port. Reshaping the
            // strake means retuning this.
            const double y = 40.3 + 2.6 * 4 * t * (1 - t) * 0.75 - 0.55 + (t > 0.8 ? -0.6 : 0);
            p.drawRect(QRectF(x, y, 1.3, 1.1));
        }
        QPainterPath wale;
        wale.moveTo(11.6, 42.8);
        wale.cubicTo(22, 45.4, 40, 45.8, 59.2, 43.2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c8(52, 30, 16), 1.5, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(wale);

        // Stern castle windows and the rail.
        p.setPen(Qt::NoPen);
        p.setBrush(c8(235, 205, 120));
        p.drawRect(QRectF(55.5, 36, 1.2, 1.1));
        p.drawRect(QRectF(57.8, 35.8, 1.2, 1.1));
        line(p, {8.8, 37.0}, {20, 39.6}, c8(110, 70, 38), 0.6);

        // Bowsprit.
        line(p, {12.5, 38.6}, {0.8, 31.2}, wood, 1.1);
    });
}

// Paints a small sailing boat on a square canvas, bow to the left. Water comes first here, since
// the hull painted at the end covers its upper middle, the foot of the mast and the inner foam.
RgbaImage drawHourBead(double unit)
{
    const int n = int(40 * unit);
    return paintSupersampled(n, n, unit, kSupersample, [](QPainter& p) {
        // Green water with a lighter swell and foam at bow and stern.
        QPainterPath water;
        water.moveTo(2.5, 33.5);
        water.cubicTo(6, 29.5, 12, 30.5, 20, 29.8);
        water.cubicTo(28, 29.2, 34, 30.5, 37.5, 33.2);
        water.cubicTo(35, 37.6, 26, 38.6, 20, 38.6);
        water.cubicTo(12, 38.6, 4.5, 37.6, 2.5, 33.5);
        QLinearGradient wg(QPointF(0, 29.5), QPointF(0, 38.6));
        wg.setColorAt(0, c8(96, 196, 132));
        wg.setColorAt(0.5, c8(46, 150, 98));
        wg.setColorAt(1, c8(22, 104, 70));
        p.setPen(Qt::NoPen);
        p.setBrush(wg);
        p.drawPath(water);
        p.setPen(QPen(c8(150, 222, 176), 0.7, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 35.2), QPointF(15, 35.0));
        p.drawLine(QPointF(24, 36.3), QPointF(31, 35.8));
        p.setPen(QPen(c8(240, 252, 246), 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.5, 32.2), QPointF(9.5, 32.9));
        p.drawLine(QPointF(31, 32.6), QPointF(35.8, 33.0));

        // Mast and boom.
        line(p, {19.2, 29}, {19.2, 4.2}, c8(120, 88, 52), 1.0);

        // Mainsail aft of the mast, its leech curving out.
        QPainterPath main;
        main.moveTo(19.9, 5.2);
        main.cubicTo(25, 11, 31, 19, 33.2, 26.2);
        main.lineTo(19.9, 26.2);
        main.closeSubpath();
        QLinearGradient mg(QPointF(20, 8), QPointF(33, 26));
        mg.setColorAt(0, c8(196, 246, 240));
        mg.setColorAt(0.6, c8(150, 222, 218));
        mg.setColorAt(1, c8(96, 180, 186));
        p.setPen(Qt::NoPen);
        p.setBrush(mg);
        p.drawPath(main);
        // Jib forward of the mast.
        QPainterPath jib;
        jib.moveTo(18.4, 7.0);
        jib.lineTo(18.4, 26.2);
        jib.lineTo(7.2, 26.2);
        jib.cubicTo(11, 19, 15, 12, 18.4, 7.0);
        QLinearGradient jg(QPointF(8, 26), QPointF(18, 8));
        jg.setColorAt(0, c8(120, 200, 200));
        jg.setColorAt(1, c8(210, 250, 244));
        p.setBrush(jg);
        p.drawPath(jib);
        // Centred 0.2 below the sail's foot and 0.9 thick, so it covers that edge. It therefore
        // has to follow the mainsail.
        line(p, {19.2, 26.4}, {33.4, 26.4}, c8(120, 88, 52), 0.9);

        // Pink pennant at the masthead.
        pennant(p, 19.4, 4.0, 8.5, 2.2, c8(250, 118, 170));

        // Light hull.
        QPainterPath hull;
        hull.moveTo(5.2, 27.0);
        hull.lineTo(35.0, 27.2);
        hull.cubicTo(34.6, 29.5, 33.5, 31.5, 31.5, 32.4);
        hull.lineTo(12.5, 32.6);
        hull.cubicTo(9, 31.2, 6.5, 29.2, 5.2, 27.0);
        QLinearGradient hg(QPointF(0, 27), QPointF(0, 32.6));
        hg.setColorAt(0, c8(250, 242, 222));
        hg.setColorAt(0.6, c8(226, 210, 176));
        hg.setColorAt(1, c8(170, 150, 118));
        // No pen is set here because pennant has just left it off. Were the hull drawn straight
        // after the boom, the boom's pen would outline it.
        p.setBrush(hg);
        p.drawPath(hull);
        // Flat caps end the stripe exactly at its end points, which lie on the hull's sides at
        // this height; round caps would stick out over the water.
        p.setPen(QPen(c8(138, 98, 62), 0.9, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(6.4, 28.4), QPointF(34.6, 28.4));
    });
}

// A simpler boat on a canvas half as wide as the hour bead's, with its own coordinates, so an edit
// to one does not reach the other. Lines are kept relatively heavy, the mast at 0.9 against 1.0,
// so that they still show at the smaller size.
RgbaImage drawMinuteBead(double unit)
{
    const int n = int(20 * unit);
    return paintSupersampled(n, n, unit, kSupersample, [](QPainter& p) {
        QPainterPath water;
        water.moveTo(1.0, 16.8);
        water.cubicTo(3, 14.6, 7, 15.0, 10, 14.8);
        water.cubicTo(14, 14.6, 17, 15.2, 19.0, 16.6);
        water.cubicTo(17.5, 19.2, 13, 19.6, 10, 19.6);
        water.cubicTo(6, 19.6, 2, 19.2, 1.0, 16.8);
        QLinearGradient wg(QPointF(0, 14.8), QPointF(0, 19.6));
        wg.setColorAt(0, c8(90, 192, 128));
        wg.setColorAt(1, c8(28, 112, 74));
        p.setPen(Qt::NoPen);
        p.setBrush(wg);
        p.drawPath(water);
        p.setPen(QPen(c8(236, 250, 242), 0.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2.2, 16.3), QPointF(4.6, 16.6));

        // Occupies 9.05 to 9.95, between the jib's edge at 8.9 and the mainsail's at 10.1.
        // Widening it or moving the sails closer would let them paint over it.
        line(p, {9.5, 14.5}, {9.5, 2.2}, c8(120, 88, 52), 0.9);
        QPainterPath main;
        main.moveTo(10.1, 3.0);
        main.cubicTo(12.5, 6, 15.5, 9.5, 16.6, 13.0);
        main.lineTo(10.1, 13.0);
        main.closeSubpath();
        QLinearGradient mg(QPointF(10, 4), QPointF(16.5, 13));
        mg.setColorAt(0, c8(196, 246, 240));
        mg.setColorAt(1, c8(104, 186, 190));
        p.setPen(Qt::NoPen);
        p.setBrush(mg);
        p.drawPath(main);
        QPainterPath jib;
        jib.moveTo(8.9, 4.0);
        jib.lineTo(8.9, 13.0);
        jib.lineTo(3.4, 13.0);
        jib.closeSubpath();
        QLinearGradient jg(QPointF(4, 13), QPointF(9, 4));
        jg.setColorAt(0, c8(126, 204, 204));
        jg.setColorAt(1, c8(212, 250, 244));
        p.setBrush(jg);
        p.drawPath(jib);

        pennant(p, 9.6, 2.2, 4.6, 1.5, c8(250, 118, 170));

        QPainterPath hull;
        hull.moveTo(2.4, 13.3);
        hull.lineTo(17.6, 13.4);
        hull.cubicTo(17.2, 14.9, 16.6, 15.8, 15.6, 16.3);
        hull.lineTo(6.0, 16.3);
        hull.cubicTo(4.2, 15.6, 3.1, 14.6, 2.4, 13.3);
        QLinearGradient hg(QPointF(0, 13.3), QPointF(0, 16.3));
        hg.setColorAt(0, c8(250, 242, 222));
        hg.setColorAt(1, c8(180, 160, 126));
        // Relies on pennant having switched the pen off, as in drawHourBead; keep that call ahead
        // of the hull.
        p.setBrush(hg);
        p.drawPath(hull);
        p.setPen(QPen(c8(138, 98, 62), 0.7, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(3.2, 14.1), QPointF(17.3, 14.1));
    });
}

// Paints a ship seen from ahead, farthest parts first: sea, stays, masts, then mizzen, main and
// fore sails, head sails and finally the hull and bowsprit. That order alone gives the depth,
// since each layer simply covers the one before.
RgbaImage drawCenterCap(double unit)
{
    const int w = int(60 * unit), h = int(78 * unit);
    return paintSupersampled(w, h, unit, kSupersample, [](QPainter& p) {
        const QColor wood = c8(86, 56, 32), rope = c8(60, 50, 44, 160);
        const QColor sail = c8(238, 238, 234), sailShade = c8(150, 154, 162);

        // Sea at the bow: dark water close under the hull, the bow wave and
        // the two arms of the wake spreading out behind it.
        QPainterPath sea;
        sea.moveTo(12, 72.5);
        sea.cubicTo(18, 68.8, 42, 68.4, 48, 72.2);
        sea.cubicTo(44, 75.6, 16, 75.8, 12, 72.5);
        QLinearGradient sg(QPointF(0, 68.5), QPointF(0, 75.8));
        sg.setColorAt(0, c8(104, 112, 156));
        sg.setColorAt(1, c8(60, 72, 112));
        p.setPen(Qt::NoPen);
        p.setBrush(sg);
        p.drawPath(sea);
        QPainterPath foam;
        foam.moveTo(3, 73.2);
        foam.cubicTo(10, 70.2, 20, 68.6, 29, 70.4);
        foam.cubicTo(38, 68.2, 49, 69.4, 57, 72.4);
        foam.cubicTo(50, 72.6, 40, 71.8, 33, 74.2);
        foam.cubicTo(31, 75.6, 28, 75.8, 26, 74.4);
        foam.cubicTo(19, 72.2, 10, 72.8, 3, 73.2);
        QLinearGradient fg(QPointF(0, 68.5), QPointF(0, 75.8));
        fg.setColorAt(0, c8(252, 253, 255));
        fg.setColorAt(1, c8(196, 212, 228));
        // Only the brush changes, as the pen is still off from the sea. The foam spans x 3 to 57
        // against the sea's 12 to 48, so its arms run out past the dark water.
        p.setBrush(fg);
        p.drawPath(foam);

        // Stays from the bowsprit to the mastheads.
        line(p, {14.5, 48.5}, {27.6, 7.5}, rope, 0.45);
        line(p, {14.5, 48.5}, {32.4, 3.5}, rope, 0.4);

        // Masts, the farther ones a little to the right and higher.
        line(p, {36.5, 52}, {36.5, 13.5}, wood, 0.9);
        line(p, {32.4, 55}, {32.4, 3.2}, wood, 1.1);
        line(p, {27.6, 58}, {27.6, 7.0}, wood, 1.2);

        // Mizzen sails peeking out at the right, behind the others.
        const QColor far = sail.darker(108), farShade = sailShade.darker(106);
        squareSail(p, 38.5, 15.5, 22.5, 13, 15, 1.6, false, far, farShade);
        squareSail(p, 39.0, 23.5, 33.0, 17, 19, 2.0, false, far, farShade);
        squareSail(p, 39.5, 34.0, 45.0, 20, 21, 2.2, false, far, farShade);

        // Main mast sails.
        const QColor mid = sail.darker(103), midShade = sailShade;
        squareSail(p, 33.5, 5.0, 11.0, 12, 14, 1.5, false, mid, midShade);
        squareSail(p, 34.0, 12.0, 21.0, 18, 21, 2.0, false, mid, midShade);
        squareSail(p, 34.5, 22.0, 32.5, 24, 27, 2.4, false, mid, midShade);
        squareSail(p, 35.0, 33.5, 45.5, 28, 30, 2.6, false, mid, midShade);

        // Fore mast sails, nearest and widest.
        squareSail(p, 28.0, 9.0, 15.0, 12, 14.5, 1.6, false, sail, sailShade);
        squareSail(p, 28.0, 16.0, 25.0, 18, 21, 2.2, false, sail, sailShade);
        squareSail(p, 28.0, 26.0, 37.0, 25, 28, 2.6, false, sail, sailShade);
        squareSail(p, 28.0, 38.0, 50.5, 31, 34, 3.0, false, sail, sailShade);
        // Covers the four fore sails and the topmost main sail, whose head at y 5 stands clear
        // above the fore sails starting at 9. The values repeat the squareSail calls and must
        // change with them.
        for (auto [cx, y, ww] : {std::tuple{28.0, 9.0, 12.0}, {28.0, 16.0, 18.0}, {28.0, 26.0, 25.0},
                                 {28.0, 38.0, 31.0}, {33.5, 5.0, 12.0}})
            yard(p, cx, y, ww, 0.7, wood);

        // Head sails, seen almost edge on in front of the fore sails.
        for (auto [top, bottom, off] : {std::tuple{9.5, 47.5, 0.0}, {17.0, 49.5, 2.2}}) {
            QPainterPath s;
            s.moveTo(27.2, top);
            s.cubicTo(24, top + 12, 17 + off, bottom - 8, 15 + off, bottom);
            s.lineTo(19.5 + off, bottom + 1.5);
            s.cubicTo(22 + off, bottom - 10, 26, top + 10, 27.2, top);
            QLinearGradient g(QPointF(15, bottom), QPointF(27, top));
            g.setColorAt(0, c8(250, 250, 248));
            g.setColorAt(1, c8(196, 198, 204));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawPath(s);
        }

        // Pennant at the main truck.
        pennant(p, 32.5, 3.2, -7, 1.7, c8(206, 36, 36));

        // Hull seen from ahead and a little to port: port side lit,
        // starboard bow in shade, the stem between them.
        QPainterPath hull;
        hull.moveTo(16.0, 53.5);
        hull.cubicTo(22, 55.8, 36, 55.8, 44.5, 52.6);
        hull.cubicTo(44, 60, 40, 67, 31, 71.4);
        hull.cubicTo(24, 69.5, 18.5, 62, 16.0, 53.5);
        QLinearGradient hg(QPointF(16, 0), QPointF(44, 0));
        hg.setColorAt(0, c8(170, 112, 62));
        // The stops at 0.45 and 0.55 fall at x 28.6 and 31.4, a quick change from lit to shaded
        // planking. The stem line drawn later runs inside this band, so shift them together.
        hg.setColorAt(0.45, c8(140, 88, 46));
        hg.setColorAt(0.55, c8(100, 62, 32));
        hg.setColorAt(1, c8(72, 44, 24));
        p.setPen(Qt::NoPen);
        p.setBrush(hg);
        p.drawPath(hull);
        // Wales curving round the bow.
        p.setBrush(Qt::NoBrush);
        for (auto [y, sag] : {std::pair{58.5, 2.6}, {62.6, 2.2}}) {
            QPainterPath wl;
            // The ends move inward as y grows, to follow the narrowing hull: at 58.5 the wale runs
            // from about 17.5 to 43.3, at 62.6 from about 18.9 to 40.8.
            wl.moveTo(17.3 + (y - 58) * 0.35, y);
            wl.cubicTo(24, y + sag, 34, y + sag, 43.6 - (y - 58) * 0.6, y - 0.6);
            p.setPen(QPen(c8(50, 30, 16), 1.1, Qt::SolidLine, Qt::FlatCap));
            p.drawPath(wl);
        }
        // Stem and figurehead area.
        line(p, {28.8, 55.2}, {30.6, 70.6}, c8(62, 38, 20), 1.0);
        // Rail highlight.
        QPainterPath rail;
        // The hull's top edge moved about 0.2 inward, so the stroke lies on the planking. It is an
        // open path and depends on the brush having been cleared before the wales.
        rail.moveTo(16.2, 53.7);
        rail.cubicTo(22, 56.0, 36, 56.0, 44.3, 52.8);
        p.setPen(QPen(c8(206, 160, 96), 0.7));
        p.drawPath(rail);

        // Bowsprit, foreshortened, rising toward the viewer's left.
        line(p, {28.6, 55.0}, {14.2, 48.6}, wood, 1.3);
    });
}

}  // namespace pics
