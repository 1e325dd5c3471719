// Finds the whole clock face in a screenshot: every dial mark, the centre
// cap and every bead of the three hands at the pixels computed from their
// twips for a time of day, the pictures' own pixels compared, each allowed
// a pixel of offset either way.
#pragma once

#include <QImage>
#include <QSize>
#include <QTime>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/dial_check.h"

namespace testing_support {

// Pictures with fewer visible pixels than this are too hidden to judge.
constexpr int kFewestPixels = 12;

struct FacePictures {
    QImage hourMark = picture("hourmark.gif");
    QImage minuteMark = picture("minutemark.gif");
    QImage cap = picture("centercap.gif");
    QImage hourBead = picture("hourbead.gif");
    QImage minuteBead = picture("minutebead.gif");
    QImage secondBead = picture("secondbead.gif");
};

struct Sprite {
    std::string name;
    const QImage* image;
    QPoint at;  // top-left, pixels
};

struct FaceVerdict {
    int judged = 0;
    std::vector<std::string> misplaced;
};

// The dial of a screen, in twips, and the hands' bead counts, as start-up
// computes them.
struct FaceGeometry {
    double centerX, centerY, radius;
    int hourBeads, minuteBeads, secondBeads;
};

inline double twipsWide(const QImage& image)
{
    return image.width() * kTwipsPerPixel;
}

inline FaceGeometry faceGeometry(const FacePictures& p, const QSize& screen)
{
    FaceGeometry g;
    g.centerX = std::nearbyint(screen.width() * kTwipsPerPixel / 2);
    g.centerY = std::nearbyint(screen.height() * kTwipsPerPixel / 2);
    g.radius = g.centerY - twipsWide(p.hourMark);
    g.hourBeads = int(std::floor(2.0 / 3.0 * g.radius / twipsWide(p.hourBead))) + 1;
    g.minuteBeads = int(std::floor((g.radius - twipsWide(p.hourMark) * 1.5) / twipsWide(p.minuteBead))) + 3;
    g.secondBeads = int(std::floor(3.0 / 4.0 * g.radius / twipsWide(p.secondBead))) + 2;
    return g;
}

inline double faceRad(float degrees)
{
    return double(degrees / 180.0f) * 3.141592654;
}

// Twips to the window's whole pixels, as the window places its pictures.
inline int facePixel(float twips)
{
    return int(std::round(double(twips) / kTwipsPerPixel));
}

// Beads 1 to count - 1 of a hand (bead 0 hides behind the cap and the
// other hands' first beads), outermost first as they stack.
inline void addHand(std::vector<Sprite>& sprites, const FaceGeometry& g, const char* name, const QImage& bead,
                    int count, float position, double step)
{
    const double w = twipsWide(bead);
    for (int k = count - 1; k >= 1; --k) {
        const float left = float(k * std::cos(faceRad(position) * step) * w + g.centerX - w / 2);
        const float top = float(k * std::sin(faceRad(position) * step) * w + g.centerY - w / 2);
        sprites.push_back({std::string(name) + "(" + std::to_string(k) + ")", &bead, {facePixel(left), facePixel(top)}});
    }
}

// The dial and the hands at a time of day, front to back: hour marks with
// the last foremost, the cap, the second, minute and hour hands, and the
// minute marks at the back.
inline std::vector<Sprite> faceAt(const FacePictures& p, const QSize& screen, QTime t)
{
    const FaceGeometry g = faceGeometry(p, screen);
    std::vector<Sprite> sprites;
    const double hourW = twipsWide(p.hourMark), minuteW = twipsWide(p.minuteMark);
    for (int k = 11; k >= 0; --k) {
        const float left = float(g.radius * std::cos(faceRad(float(k)) * 30) + g.centerX - hourW / 2);
        const float top = float(g.radius * std::sin(faceRad(float(k)) * 30) + g.centerY - hourW / 2);
        sprites.push_back({"ImgB(" + std::to_string(k) + ")", &p.hourMark, {facePixel(left), facePixel(top)}});
    }
    sprites.push_back({"ImgCenter", &p.cap,
                       {facePixel(float(g.centerX - twipsWide(p.cap) / 2)),
                        facePixel(float(g.centerY - p.cap.height() * kTwipsPerPixel / 2))}});
    const float s = float(t.second() - 15);
    const float m = float(t.minute()) + float(t.second()) / 60.0f - 15.0f;
    const float h = float(t.hour()) + float(t.minute()) / 60.0f - 3.0f;
    addHand(sprites, g, "ImgSS", p.secondBead, g.secondBeads, s, 6);
    addHand(sprites, g, "ImgSM", p.minuteBead, g.minuteBeads, m, 6);
    addHand(sprites, g, "ImgSH", p.hourBead, g.hourBeads, h, 30);
    for (int k = 0; k <= 59; ++k) {
        const float left = float(g.radius * std::cos(faceRad(float(k)) * 6) + g.centerX - minuteW / 2);
        const float top = float(g.radius * std::sin(faceRad(float(k)) * 6) + g.centerY - minuteW / 2);
        sprites.push_back({"ImgS(" + std::to_string(k) + ")", &p.minuteMark, {facePixel(left), facePixel(top)}});
    }
    return sprites;
}

// Composes the sprites back to front into a map of which sprite shows at
// each pixel of the screen, then checks each sprite's shown pixels against
// the screenshot, allowing the whole sprite a pixel of offset either way.
inline FaceVerdict checkFace(const QImage& shot, const QSize& screen, const std::vector<Sprite>& sprites)
{
    const int width = screen.width(), height = screen.height();
    std::vector<int> owner(size_t(width) * height, -1);
    for (int i = int(sprites.size()) - 1; i >= 0; --i) {
        const Sprite& s = sprites[size_t(i)];
        for (int y = 0; y < s.image->height(); ++y)
            for (int x = 0; x < s.image->width(); ++x) {
                const QPoint p = s.at + QPoint(x, y);
                if (p.x() >= 0 && p.y() >= 0 && p.x() < width && p.y() < height && qAlpha(s.image->pixel(x, y)) > 0)
                    owner[size_t(p.y()) * width + p.x()] = i;
            }
    }
    FaceVerdict v;
    for (int i = 0; i < int(sprites.size()); ++i) {
        const Sprite& s = sprites[size_t(i)];
        std::vector<QPoint> shown;
        for (int y = 0; y < s.image->height(); ++y)
            for (int x = 0; x < s.image->width(); ++x) {
                const QPoint p = s.at + QPoint(x, y);
                if (p.x() >= 0 && p.y() >= 0 && p.x() < width && p.y() < height
                    && owner[size_t(p.y()) * width + p.x()] == i)
                    shown.push_back(QPoint(x, y));
            }
        if (int(shown.size()) < kFewestPixels)
            continue;
        ++v.judged;
        double best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int matched = 0;
                for (QPoint q : shown) {
                    const QPoint p = s.at + q + QPoint(dx, dy);
                    if (shot.rect().contains(p) && near(shot.pixel(p), s.image->pixel(q)))
                        ++matched;
                }
                best = std::max(best, double(matched) / double(shown.size()));
            }
        if (best < kMatchShare) {
            std::ostringstream o;
            o << s.name << " at " << s.at.x() << "," << s.at.y() << " matches " << int(best * 100) << "%";
            v.misplaced.push_back(o.str());
        }
    }
    return v;
}

// The form's pictures where the form was laid out before it was shown:
// the first beads of the hands, the centre cap and the two marks'
// templates, each at its design place. Nothing should be left of them
// once the clock is up.
inline std::vector<Sprite> designPlaces(const FacePictures& p)
{
    const auto at = [](int leftTwips, int topTwips) { return QPoint(facePixel(float(leftTwips)), facePixel(float(topTwips))); };
    return {{"ImgB(100)", &p.hourMark, at(2520, 0)},   {"ImgS(100)", &p.minuteMark, at(1680, 240)},
            {"ImgSH(0)", &p.hourBead, at(2880, 1440)}, {"ImgSM(0)", &p.minuteBead, at(3480, 1560)},
            {"ImgSS(0)", &p.secondBead, at(4080, 1440)}, {"ImgCenter", &p.cap, at(4320, 240)}};
}

// Those of `sprites` the screenshot shows, each judged on its own.
inline std::vector<std::string> shownOfThese(const QImage& shot, const QSize& screen, const std::vector<Sprite>& sprites)
{
    std::vector<std::string> shown;
    for (const Sprite& s : sprites) {
        const FaceVerdict v = checkFace(shot, screen, {s});
        if (v.judged == 1 && v.misplaced.empty())
            shown.push_back(s.name + " at " + std::to_string(s.at.x()) + "," + std::to_string(s.at.y()));
    }
    return shown;
}

// The time of day from `earliest` to `latest` whose face the screenshot
// shows, or an invalid time; with the verdict for the best time tried.
inline QTime shownTime(const FacePictures& p, const QImage& shot, const QSize& screen, QTime earliest, QTime latest,
                       FaceVerdict* verdict)
{
    QTime best;
    size_t fewest = SIZE_MAX;
    for (QTime t = earliest; t.isValid() && t <= latest; t = t.addSecs(1)) {
        FaceVerdict v = checkFace(shot, screen, faceAt(p, screen, t));
        if (v.misplaced.size() < fewest) {
            fewest = v.misplaced.size();
            best = t;
            *verdict = v;
        }
        if (fewest == 0 || t == QTime(23, 59, 59))
            break;
    }
    return fewest == 0 ? best : QTime();
}

inline std::string describe(const FaceVerdict& v)
{
    std::string s = std::to_string(v.judged) + " judged;";
    for (const std::string& m : v.misplaced)
        s += " " + m + ";";
    return s;
}

}  // namespace testing_support
