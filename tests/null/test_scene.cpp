// The form model on its own, without a platform: stacking, what is under a
// pixel, and which areas a change asks to repaint.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/scene.h"

namespace {

class SquarePicture final : public rt::PictureData {
public:
    explicit SquarePicture(int side) : side_(side) {}
    const std::string& name() const override { return name_; }
    rt::Size pixelSize() const override { return rt::Size{side_, side_}; }
    void decodeAhead(double) const override {}

private:
    int side_;
    std::string name_ = "square";
};

struct Item {
    Item(const char* name, int side, double z) : picture(std::make_shared<SquarePicture>(side))
    {
        item.name = name;
        item.z = z;
        item.picture = &picture;
    }
    rt::Picture picture;
    rt::SceneItem item;
};

std::vector<std::string> names(const std::vector<const rt::SceneItem*>& items)
{
    std::vector<std::string> out;
    for (const rt::SceneItem* i : items)
        out.push_back(i->name);
    return out;
}

std::string areas(const std::vector<rt::ChangedRect>& rects)
{
    std::string out;
    for (const rt::ChangedRect& r : rects)
        out += std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
               std::to_string(r.height) + ";";
    return out;
}

}  // namespace

TEST(Scene, StacksByZThenByOrderOfAddingAndFindsTheFrontmostVisibleItem)
{
    int pending = 0;
    rt::Scene scene([&] { ++pending; });
    Item back("back", 20, -5), a("a", 10, 0), b("b", 10, 0);
    scene.add(back.item);
    scene.add(a.item);
    scene.add(b.item);
    EXPECT_EQ(names(scene.frontToBack()), (std::vector<std::string>{"b", "a", "back"}));
    EXPECT_EQ(scene.at(rt::Point{5, 5}), &b.item);
    EXPECT_EQ(scene.at(rt::Point{15, 15}), &back.item);
    EXPECT_EQ(scene.at(rt::Point{20, 5}), nullptr);  // just past the edge: bare window

    scene.setZ(a.item, 1);
    EXPECT_EQ(scene.at(rt::Point{5, 5}), &a.item);
    scene.setVisible(a.item, false);
    EXPECT_EQ(scene.at(rt::Point{5, 5}), &b.item);
    EXPECT_EQ(names(scene.frontToBack()), (std::vector<std::string>{"a", "b", "back"}));  // hidden ones too
    EXPECT_EQ(names(scene.paintOrder(rt::RectF{0, 0, 30, 30})), (std::vector<std::string>{"back", "b"}));
    EXPECT_EQ(pending, 1) << "one request to repaint until the changes are taken";
}

TEST(Scene, AChangeRepaintsWhereTheItemWasAndWhereItIsAndNothingElse)
{
    int pending = 0;
    rt::Scene scene([&] { ++pending; });
    Item a("a", 10, 0);
    scene.add(a.item);
    EXPECT_EQ(areas(scene.takeChanges()), "0,0 10x10;");

    scene.move(a.item, rt::Point{0, 0});  // no move: no change
    EXPECT_EQ(areas(scene.takeChanges()), "");
    scene.move(a.item, rt::Point{30, 4});
    EXPECT_EQ(areas(scene.takeChanges()), "0,0 10x10;30,4 10x10;");

    scene.setVisible(a.item, false);
    EXPECT_EQ(areas(scene.takeChanges()), "30,4 10x10;");
    scene.move(a.item, rt::Point{50, 50});  // hidden: nothing shows the move
    scene.setZ(a.item, 3);
    EXPECT_EQ(areas(scene.takeChanges()), "");
    scene.setVisible(a.item, true);
    EXPECT_EQ(areas(scene.takeChanges()), "50,50 10x10;");
    // Moved twice between two looks (a sprite's left, then its top): where
    // it was shown and where it ends, never the place between.
    scene.move(a.item, rt::Point{70, 50});
    scene.move(a.item, rt::Point{70, 80});
    EXPECT_EQ(areas(scene.takeChanges()), "50,50 10x10;70,80 10x10;");
    // A few pixels on: the one rectangle holding both places.
    scene.move(a.item, rt::Point{73, 78});
    EXPECT_EQ(areas(scene.takeChanges()), "70,78 13x12;");
    scene.remove(a.item);
    EXPECT_EQ(areas(scene.takeChanges()), "73,78 10x10;");
    EXPECT_EQ(names(scene.frontToBack()), std::vector<std::string>{});
    EXPECT_EQ(pending, 7);
}
