// The real program under Xvfb with its clock started at 03:00:00 by faketime:
// the screen shows every dial mark, the centre cap and every bead of the
// three hands at the pixels computed from their twips, the pictures' own
// pixels compared with the screenshot; and the hands move on with the clock.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QTime>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/xsession.h"
#include "support/process_report.h"

using testing_support::XSession;
using testing_support::waitUntil;

namespace {

const QString kProgram = QStringLiteral(SHIPCLOCK_PROGRAM);
// libfaketime's form: the clock starts there and runs on.
const QString kStart = QStringLiteral("2026-12-12 03:00:00");

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr double kTwipsPerPixel = 15;
// The dial of a 1024 x 768 screen, in twips, and the hands' bead counts.
constexpr double kCenterX = 7680, kCenterY = 5760, kRadius = 4710;
constexpr int kHourBeads = 6, kMinuteBeads = 13, kSecondBeads = 11;

// Screenshot colours against the pictures' own, per channel; and the share
// of a picture's shown pixels that must match at one offset of at most a
// pixel either way.
constexpr int kColourTolerance = 16;
constexpr double kMatchShare = 0.9;
// Pictures with fewer visible pixels than this are too hidden to judge.
constexpr int kFewestPixels = 12;

QImage picture(const char* name)
{
    const QImage image(QStringLiteral(":/pictures/%1").arg(QLatin1String(name)));
    return image.convertToFormat(QImage::Format_ARGB32);
}

double rad(float degrees)
{
    return double(degrees / 180.0f) * 3.141592654;
}

// Twips to the window's whole pixels, as the window places its pictures.
int pixel(float twips)
{
    return int(std::round(double(twips) / kTwipsPerPixel));
}

struct Sprite {
    std::string name;
    const QImage* image;
    QPoint at;  // top-left, pixels
};

struct Pictures {
    QImage hourMark = picture("hourmark.gif");
    QImage minuteMark = picture("minutemark.gif");
    QImage cap = picture("centercap.gif");
    QImage hourBead = picture("hourbead.gif");
    QImage minuteBead = picture("minutebead.gif");
    QImage secondBead = picture("secondbead.gif");
};

double twipsWide(const QImage& image)
{
    return image.width() * kTwipsPerPixel;
}

// Beads 1 to count - 1 of a hand (bead 0 hides behind the cap and the
// other hands' first beads), outermost first as they stack.
void addHand(std::vector<Sprite>& sprites, const char* name, const QImage& bead, int count, float position,
             double step)
{
    const double w = twipsWide(bead);
    for (int k = count - 1; k >= 1; --k) {
        const float left = float(k * std::cos(rad(position) * step) * w + kCenterX - w / 2);
        const float top = float(k * std::sin(rad(position) * step) * w + kCenterY - w / 2);
        sprites.push_back({std::string(name) + "(" + std::to_string(k) + ")", &bead, {pixel(left), pixel(top)}});
    }
}

// The dial and the hands at a time of day, front to back: hour marks with
// the last foremost, the cap, the second, minute and hour hands, and the
// minute marks at the back.
std::vector<Sprite> dialAt(const Pictures& p, QTime t)
{
    std::vector<Sprite> sprites;
    const double hourW = twipsWide(p.hourMark), minuteW = twipsWide(p.minuteMark);
    for (int k = 11; k >= 0; --k) {
        const float left = float(kRadius * std::cos(rad(float(k)) * 30) + kCenterX - hourW / 2);
        const float top = float(kRadius * std::sin(rad(float(k)) * 30) + kCenterY - hourW / 2);
        sprites.push_back({"ImgB(" + std::to_string(k) + ")", &p.hourMark, {pixel(left), pixel(top)}});
    }
    sprites.push_back({"ImgCenter", &p.cap,
                       {pixel(float(kCenterX - twipsWide(p.cap) / 2)),
                        pixel(float(kCenterY - p.cap.height() * kTwipsPerPixel / 2))}});
    const float s = float(t.second() - 15);
    const float m = float(t.minute()) + float(t.second()) / 60.0f - 15.0f;
    const float h = float(t.hour()) + float(t.minute()) / 60.0f - 3.0f;
    addHand(sprites, "ImgSS", p.secondBead, kSecondBeads, s, 6);
    addHand(sprites, "ImgSM", p.minuteBead, kMinuteBeads, m, 6);
    addHand(sprites, "ImgSH", p.hourBead, kHourBeads, h, 30);
    for (int k = 0; k <= 59; ++k) {
        const float left = float(kRadius * std::cos(rad(float(k)) * 6) + kCenterX - minuteW / 2);
        const float top = float(kRadius * std::sin(rad(float(k)) * 6) + kCenterY - minuteW / 2);
        sprites.push_back({"ImgS(" + std::to_string(k) + ")", &p.minuteMark, {pixel(left), pixel(top)}});
    }
    return sprites;
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= kColourTolerance && std::abs(qGreen(a) - qGreen(b)) <= kColourTolerance
        && std::abs(qBlue(a) - qBlue(b)) <= kColourTolerance;
}

struct Verdict {
    int judged = 0;
    std::vector<std::string> misplaced;
};

// Composes the sprites back to front into a map of which sprite shows at
// each pixel, then checks each sprite's shown pixels against the screenshot,
// allowing the whole sprite a pixel of offset either way.
Verdict check(const QImage& shot, const std::vector<Sprite>& sprites)
{
    std::vector<int> owner(size_t(kScreenWidth) * kScreenHeight, -1);
    for (int i = int(sprites.size()) - 1; i >= 0; --i) {
        const Sprite& s = sprites[size_t(i)];
        for (int y = 0; y < s.image->height(); ++y)
            for (int x = 0; x < s.image->width(); ++x) {
                const QPoint p = s.at + QPoint(x, y);
                if (p.x() >= 0 && p.y() >= 0 && p.x() < kScreenWidth && p.y() < kScreenHeight
                    && qAlpha(s.image->pixel(x, y)) > 0)
                    owner[size_t(p.y()) * kScreenWidth + p.x()] = i;
            }
    }
    Verdict v;
    for (int i = 0; i < int(sprites.size()); ++i) {
        const Sprite& s = sprites[size_t(i)];
        std::vector<QPoint> shown;
        for (int y = 0; y < s.image->height(); ++y)
            for (int x = 0; x < s.image->width(); ++x) {
                const QPoint p = s.at + QPoint(x, y);
                if (p.x() >= 0 && p.y() >= 0 && p.x() < kScreenWidth && p.y() < kScreenHeight
                    && owner[size_t(p.y()) * kScreenWidth + p.x()] == i)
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

// The time of day, from 03:00:00 on, whose dial the screenshot shows, or an
// invalid time; with the verdict for the best time tried.
QTime shownTime(const Pictures& p, const QImage& shot, QTime latest, Verdict* verdict)
{
    QTime best;
    size_t fewest = SIZE_MAX;
    for (QTime t(3, 0, 0); t <= latest; t = t.addSecs(1)) {
        Verdict v = check(shot, dialAt(p, t));
        if (v.misplaced.size() < fewest) {
            fewest = v.misplaced.size();
            best = t;
            *verdict = v;
        }
        if (fewest == 0)
            break;
    }
    return fewest == 0 ? best : QTime();
}

std::string describe(const Verdict& v)
{
    std::string s = std::to_string(v.judged) + " judged;";
    for (const std::string& m : v.misplaced)
        s += " " + m + ";";
    return s;
}

}  // namespace

TEST(ClockFace, MarksCapAndHandsStandAtTheirPixels)
{
    XSession x(kScreenWidth, kScreenHeight);
    QProcessEnvironment env;
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    env.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    QElapsedTimer sinceLaunch;
    sinceLaunch.start();
    QProcess& clock = x.launchAt(kStart, kProgram, {}, env);
    ASSERT_NE(x.findWindow(QStringLiteral("Form1")), 0u) << testing_support::describe(clock);

    const Pictures p;
    ASSERT_FALSE(p.hourMark.isNull());
    ASSERT_EQ(p.hourMark.size(), QSize(70, 55));
    ASSERT_EQ(p.minuteMark.size(), QSize(20, 16));

    // Screenshots until one shows the whole dial at one time (a shot taken
    // while a tick repaints may show a hand half moved).
    auto latest = [&] { return QTime(3, 0, 0).addSecs(int(sinceLaunch.elapsed() / 1000) + 2); };
    Verdict verdict;
    QTime first;
    QImage shot;
    waitUntil(
        [&] {
            shot = x.waitForSettledScreen();
            first = shownTime(p, shot, latest(), &verdict);
            return first.isValid();
        },
        30000, 200);
    ASSERT_TRUE(first.isValid()) << describe(verdict);
    // Judged: the 12 hour marks, the cap, the 48 minute marks beside them,
    // and most of the 27 outer beads (those near the centre may lie wholly
    // under the cap's ship).
    EXPECT_GE(verdict.judged, 12 + 1 + 48 + 20) << describe(verdict);

    // The same screenshot does not pass for a time half a minute off: the
    // comparison tells the second hand's places apart.
    const Verdict off = check(shot, dialAt(p, first.addSecs(30)));
    EXPECT_FALSE(off.misplaced.empty());

    // Later the hands show a later time, and the ring stands where it stood.
    QTime second;
    ASSERT_TRUE(waitUntil(
        [&] {
            second = shownTime(p, x.screenshot(), latest(), &verdict);
            return second.isValid() && second >= first.addSecs(2);
        },
        30000, 200))
        << first.toString().toStdString() << " then " << second.toString().toStdString() << ": " << describe(verdict);
}
