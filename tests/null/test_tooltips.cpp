// Which tip the pointer brings up over the real form, as every platform's
// window asks it: the emblem's credit, and nothing elsewhere, nor where a
// control in front hides the emblem or the emblem is hidden.
#include <gtest/gtest.h>

#include <string>

#include "runtime/form_input.h"
#include "support/null_form_fixture.h"

using testing_support::NullFormHarness;

namespace {

rt::Point middleOf(const rt::Visual& control)
{
    const rt::RectF r = control.item().bounds();
    return rt::Point{int(r.x + r.width / 2), int(r.y + r.height / 2)};
}

}  // namespace

TEST(Tooltips, TheEmblemsCreditComesUpOverTheEmblemAndNowhereElse)
{
    // The hands point right and down-left, clear of the emblem above the
    // centre: a bead in front of it would hide its tip as it hides its
    // picture.
    NullFormHarness h(1024, 768, rt::DateTime(rt::Date(2026, 12, 12), rt::Time(3, 15, 40)));
    Form1& f = *h.form;
    f.Form_Load();
    const std::string credit = f.Image1.toolTipText();
    EXPECT_NE(credit.find("Стрельмах"), std::string::npos) << credit;
    EXPECT_NE(credit.find("Зорвен"), std::string::npos) << credit;

    const rt::Point emblem = middleOf(f.Image1);
    const rt::RectF emblemArea = f.Image1.item().bounds();
    const rt::Point emblemCorner{int(emblemArea.x) + 1, int(emblemArea.y) + 1};
    const rt::Point bare{2, 760};
    ASSERT_EQ(f.controlAt(bare), nullptr) << "the bottom left corner is not bare";

    struct Step {
        const char* what;
        rt::Point at;
        bool gone;  // nullptr: the pointer left the window
        bool changes;
        bool credit;
    };
    const Step walk[] = {
        {"onto bare window", bare, false, false, false},
        {"onto the emblem", emblem, false, true, true},
        {"elsewhere on the emblem", emblemCorner, false, false, true},
        {"onto the centre cap, which has no tip", middleOf(f.ImgCenter), false, true, false},
        {"onto a dial mark, no tip either", middleOf(f.ImgS(1)), false, false, false},
        {"back onto the emblem", emblem, false, true, true},
        {"out of the window", {}, true, true, false},
        {"back in, onto the emblem", emblem, false, true, true},
    };
    rt::ToolTipRule rule;
    for (const Step& step : walk) {
        EXPECT_EQ(rule.pointerOver(step.gone ? nullptr : f.controlAt(step.at)), step.changes) << step.what;
        EXPECT_EQ(rule.tip(), step.credit ? credit : std::string()) << step.what;
    }

    // The centre cap brought over the emblem hides its tip with its picture.
    f.ImgCenter.Left = f.Image1.Left;
    f.ImgCenter.Top = f.Image1.Top;
    f.ImgCenter.ZOrder(0);
    EXPECT_TRUE(rule.pointerOver(f.controlAt(emblemCorner)));
    EXPECT_EQ(rule.tip(), "");
    // A hidden emblem has no tip to show.
    f.ImgCenter.Left = 0;
    f.ImgCenter.Top = 0;
    f.Image1.Visible = false;
    rule.pointerOver(f.controlAt(emblemCorner));
    EXPECT_EQ(rule.tip(), "");
    f.Image1.Visible = true;
    EXPECT_TRUE(rule.pointerOver(f.controlAt(emblemCorner)));
    EXPECT_EQ(rule.tip(), credit);
}
