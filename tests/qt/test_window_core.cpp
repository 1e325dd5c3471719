// What a form's window decides the same way on every platform: the area a
// second's changes cover, the pictures a window keeps, where a pointer in a
// miniature falls on the frame, and which clicks and keys are the form's.
#include <gtest/gtest.h>

#include <QRegion>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/changed_area.h"
#include "runtime/form_input.h"
#include "runtime/frame_mapping.h"
#include "runtime/painted_pictures.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels pixelsOf(const std::vector<rt::ChangedRect>& rects)
{
    Pixels out;
    for (const rt::ChangedRect& r : rects)
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                out.emplace(x, y);
    return out;
}

QRegion regionOf(const std::vector<rt::ChangedRect>& rects)
{
    QRegion region;
    for (const rt::ChangedRect& r : rects)
        region += QRect(r.x, r.y, r.width, r.height);
    return region;
}

}  // namespace

// The old and new places of moving sprites, overlapping, touching, nested,
// repeated and empty: the merged area holds exactly their pixels, each once,
// in the banded form a region keeps, whatever the order they came in.
TEST(ChangedArea, MergesToTheSamePixelsOnceEachInBands)
{
    std::mt19937 random(21);
    std::uniform_int_distribution<int> place(0, 60), side(0, 14);
    for (int round = 0; round < 200; ++round) {
        std::vector<rt::ChangedRect> rects;
        const int count = 1 + round % 40;
        for (int i = 0; i < count; ++i)
            rects.push_back(rt::ChangedRect{place(random), place(random), side(random), side(random)});
        if (round % 3 == 0)
            rects.push_back(rects.front());  // the same sprite twice
        const std::vector<rt::ChangedRect> merged = rt::mergeChanges(rects);

        ASSERT_EQ(pixelsOf(merged), pixelsOf(rects)) << "round " << round;
        size_t area = 0;
        for (const rt::ChangedRect& r : merged) {
            ASSERT_GT(r.width, 0);
            ASSERT_GT(r.height, 0);
            area += size_t(r.width) * r.height;
        }
        EXPECT_EQ(area, pixelsOf(rects).size()) << "a pixel painted twice, round " << round;

        // Qt's region takes the rectangles as its own bands, and they are
        // the rectangles Qt's own union of them comes to.
        const QRegion expected = regionOf(rects);
        QRegion banded;
        std::vector<QRect> qrects;
        for (const rt::ChangedRect& r : merged)
            qrects.emplace_back(r.x, r.y, r.width, r.height);
        banded.setRects(qrects.data(), int(qrects.size()));
        EXPECT_EQ(banded, expected) << "round " << round;
        EXPECT_EQ(std::vector<QRect>(expected.begin(), expected.end()), qrects) << "round " << round;

        std::shuffle(rects.begin(), rects.end(), random);
        const std::vector<rt::ChangedRect> again = rt::mergeChanges(rects);
        ASSERT_EQ(again.size(), merged.size());
        for (size_t i = 0; i < again.size(); ++i)
            EXPECT_TRUE(again[i].x == merged[i].x && again[i].y == merged[i].y && again[i].width == merged[i].width &&
                        again[i].height == merged[i].height);
    }
    EXPECT_TRUE(rt::mergeChanges({}).empty());
    EXPECT_TRUE(rt::mergeChanges({{5, 5, 0, 10}, {5, 5, 10, 0}}).empty());
}

// A picture over the whole frame lets go of everything painted before it;
// one over part of it keeps them. Only a picture holding all of an area
// hides the back colour there.
TEST(PaintedPictures, APictureOverTheWholeFrameHidesAllBeforeIt)
{
    rt::PaintedPictures<std::string> pictures;
    const rt::Size frame{800, 600};
    pictures.add("strip", rt::RectF{0, 0, 800, 100}, frame);
    pictures.add("corner", rt::RectF{700, 500, 100, 100}, frame);
    EXPECT_EQ(pictures.size(), 2u);
    pictures.add("photograph", rt::RectF{0, 0, 800, 600}, frame);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.begin()->painted, "photograph");
    pictures.add("larger still", rt::RectF{-10, -10, 820, 620}, frame);
    EXPECT_EQ(pictures.size(), 1u);
    pictures.add("a hair short", rt::RectF{0, 0, 799.5, 600}, frame);
    EXPECT_EQ(pictures.size(), 2u);

    rt::PaintedPictures<int> strip;
    strip.add(1, rt::RectF{0, 0, 800, 100}, frame);
    EXPECT_TRUE(strip.cover(rt::RectF{10, 10, 100, 90}));
    EXPECT_FALSE(strip.cover(rt::RectF{10, 10, 100, 91}));
    EXPECT_FALSE(strip.cover(rt::RectF{10, 10, 0, 0}));
}

// A window of the frame's size maps pixel for pixel; a miniature maps each
// window pixel to the frame's pixel under it, rounded to the nearest.
TEST(FrameMapping, APointerInAMiniatureFallsOnTheFramesPixel)
{
    const rt::FrameMapping whole{rt::Size{1920, 1080}, rt::Size{}};
    EXPECT_FALSE(whole.miniature());
    EXPECT_EQ(whole.frame(), (rt::Size{1920, 1080}));
    EXPECT_EQ(whole.toFrame(17, 33), (rt::Point{17, 33}));

    const rt::FrameMapping same{rt::Size{1920, 1080}, rt::Size{1920, 1080}};
    EXPECT_FALSE(same.miniature());

    const rt::FrameMapping preview{rt::Size{152, 112}, rt::Size{1024, 768}};
    EXPECT_TRUE(preview.miniature());
    EXPECT_EQ(preview.frame(), (rt::Size{1024, 768}));
    EXPECT_EQ(preview.toFrame(0, 0), (rt::Point{0, 0}));
    EXPECT_EQ(preview.toFrame(76, 56), (rt::Point{512, 384}));
    EXPECT_EQ(preview.toFrame(151, 111), (rt::Point{1017, 761}));
    EXPECT_EQ(preview.toFrame(1, 1), (rt::Point{7, 7}));  // 6.74 and 6.86
}

// The left button down and up on bare area is the form's click; a press on
// a control, a release on one, or another button is not.
TEST(ClickRule, OnlyAPressAndReleaseOfTheLeftButtonOnBareAreaClicks)
{
    struct Case {
        const char* name;
        bool pressLeft, pressBare, releaseLeft, releaseBare, clicks;
    };
    const Case cases[] = {
        {"left on bare area", true, true, true, true, true},
        {"pressed on a control", true, false, true, true, false},
        {"released on a control", true, true, true, false, false},
        {"right button", false, true, false, true, false},
        {"left pressed, right released", true, true, false, true, false},
    };
    for (const Case& c : cases) {
        rt::ClickRule rule;
        rule.press(c.pressLeft, c.pressBare);
        EXPECT_EQ(rule.release(c.releaseLeft, c.releaseBare), c.clicks) << c.name;
    }
    // One press makes one click, however many releases follow.
    rt::ClickRule rule;
    rule.press(true, true);
    EXPECT_TRUE(rule.release(true, true));
    EXPECT_FALSE(rule.release(true, true));
    // A release with no press before it is no click.
    EXPECT_FALSE(rt::ClickRule().release(true, true));
}

// Keys that type a character are the form's key press, with that
// character's code; nothing typed, Delete and Alt with a key are not.
TEST(KeyRule, OnlyAKeyThatTypesACharacterIsAKeyPress)
{
    EXPECT_EQ(rt::keyAsciiOf(u"a", false), int16_t('a'));
    EXPECT_EQ(rt::keyAsciiOf(u" ", false), int16_t(' '));
    EXPECT_EQ(rt::keyAsciiOf(u"\r", false), int16_t(13));        // Enter
    EXPECT_EQ(rt::keyAsciiOf(u"\x1b", false), int16_t(27));      // Esc
    EXPECT_EQ(rt::keyAsciiOf(u"\b", false), int16_t(8));         // Backspace
    EXPECT_EQ(rt::keyAsciiOf(u"ж", false), int16_t(u'ж'));       // a Russian keyboard
    EXPECT_EQ(rt::keyAsciiOf(u"\x01", false), int16_t(1));       // Ctrl+A
    EXPECT_FALSE(rt::keyAsciiOf(u"", false));                    // Shift alone, an arrow, F1
    EXPECT_FALSE(rt::keyAsciiOf(u"\x7f", false));                // Delete, Ctrl+Backspace
    EXPECT_FALSE(rt::keyAsciiOf(u"x", true));                    // Alt+X: a menu key
}
