// Finds the parts of the clock that never move, the twelve hour marks and
// the centre cap, in a screenshot: where a screen of a given size puts them,
// in twips turned into pixels, the pictures' own pixels compared.
#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

#include <cmath>
#include <string>
#include <vector>

namespace testing_support {

constexpr double kTwipsPerPixel = 15;
constexpr int kColourTolerance = 16;
constexpr double kMatchShare = 0.9;

inline QImage picture(const char* name)
{
    return QImage(QStringLiteral(":/pictures/%1").arg(QLatin1String(name))).convertToFormat(QImage::Format_ARGB32);
}

inline bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= kColourTolerance && std::abs(qGreen(a) - qGreen(b)) <= kColourTolerance
        && std::abs(qBlue(a) - qBlue(b)) <= kColourTolerance;
}

// The share of a picture's opaque pixels the screenshot shows with its
// top-left at `at`, best of a pixel's offset either way.
inline double shownShare(const QImage& shot, const QImage& image, QPoint at)
{
    double best = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int opaque = 0, same = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(image.pixel(x, y)) < 255)
                        continue;
                    ++opaque;
                    const QPoint p = at + QPoint(x + dx, y + dy);
                    same += shot.rect().contains(p) && near(shot.pixel(p), image.pixel(x, y));
                }
            best = std::max(best, opaque ? double(same) / opaque : 0.0);
        }
    return best;
}

struct DialPicture {
    std::string name;
    const QImage* image;
    QPoint at;  // top-left, pixels of the screen
};

// The twelve hour marks and the centre cap of a clock laid out for a
// screen of this size, where they stand: they never move, and nothing
// covers them.
inline std::vector<DialPicture> dialPictures(const QSize& screen)
{
    static const QImage hourMark = picture("hourmark.gif"), cap = picture("centercap.gif");
    const double centerX = std::nearbyint(screen.width() * kTwipsPerPixel / 2);
    const double centerY = std::nearbyint(screen.height() * kTwipsPerPixel / 2);
    const double radius = centerY - hourMark.width() * kTwipsPerPixel;
    auto pixel = [](double twips) { return int(std::round(twips / kTwipsPerPixel)); };
    std::vector<DialPicture> pictures;
    for (int k = 0; k < 12; ++k) {
        const double angle = double(float(k) / 180.0f) * 3.141592654 * 30;
        const float left = float(radius * std::cos(angle) + centerX - hourMark.width() * kTwipsPerPixel / 2);
        const float top = float(radius * std::sin(angle) + centerY - hourMark.width() * kTwipsPerPixel / 2);
        pictures.push_back({"ImgB(" + std::to_string(k) + ")", &hourMark, QPoint(pixel(left), pixel(top))});
    }
    pictures.push_back({"ImgCenter", &cap,
                        QPoint(pixel(float(centerX - cap.width() * kTwipsPerPixel / 2)),
                               pixel(float(centerY - cap.height() * kTwipsPerPixel / 2)))});
    return pictures;
}

// The dial of a clock laid out for the monitor's size, at the monitor's
// place on the desktop. Returns what is misplaced.
inline std::vector<std::string> misplacedDial(const QImage& shot, const QRect& monitor)
{
    std::vector<std::string> misplaced;
    for (const DialPicture& p : dialPictures(monitor.size()))
        if (shownShare(shot, *p.image, monitor.topLeft() + p.at) < kMatchShare)
            misplaced.push_back(p.name);
    return misplaced;
}

inline std::string join(const std::vector<std::string>& names)
{
    std::string s;
    for (const std::string& n : names)
        s += n + " ";
    return s;
}

// How far a preview's pixels are from the full-screen frame shrunk to the
// preview's size, judged where the dial's pictures lie (the hands move
// between the two): the mean difference per channel.
inline double differenceFromMiniature(const QImage& preview, const QImage& frame)
{
    const QImage small = frame.scaled(preview.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double sx = double(preview.width()) / frame.width(), sy = double(preview.height()) / frame.height();
    qint64 sum = 0, count = 0;
    for (const auto& p : dialPictures(frame.size())) {
        const QRect r = QRectF(p.at.x() * sx, p.at.y() * sy, p.image->width() * sx, p.image->height() * sy)
                            .toAlignedRect()
                            .adjusted(1, 1, -1, -1) &
                        preview.rect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb a = preview.pixel(x, y), b = small.pixel(x, y);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                count += 3;
            }
    }
    return count ? double(sum) / count : 255;
}

}  // namespace testing_support
