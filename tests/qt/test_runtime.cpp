// The runtime's own rules: numeric conversions, resume-next, control arrays,
// picture sizes in twips, auto-sized captions and the painted background.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include "runtime/numeric.h"
#include "runtime/qt/picture.h"
#include "runtime/qt/text_box.h"
#include "runtime/resume_next.h"
#include "support/form_fixture.h"
#include "support/wait.h"

using testing_support::FormHarness;
using testing_support::waitUntil;

TEST(NumericRules, ConversionsRoundTiesToEvenAndFailOutOfRange)
{
    struct Case { double in; int out; } ok[] = {
        {7680.5, 7680}, {7681.5, 7682}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {32767.4, 32767}, {-32768.0, -32768}};
    for (auto c : ok)
        EXPECT_EQ(rt::CInt(c.in), c.out) << c.in;
    for (double bad : {32767.5, -32768.6, 1e9, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_THROW(rt::CInt(bad), rt::OverflowError) << bad;
    EXPECT_EQ(rt::CLng(57600.5), 57600);
    EXPECT_EQ(rt::Int(-0.5), -1);
    EXPECT_EQ(rt::Int(10.999), 10);
    EXPECT_THROW(rt::Sng(1.0 / 0.0), rt::OverflowError);
    EXPECT_EQ(rt::Sng(0.1), 0.1f);
}

TEST(ResumeNext, GoesOnAfterAFailingStatementAndCountsAFailedTestAsPassed)
{
    rt::ResumeNext step;
    int a = 0, b = 0;
    step([&] { a = rt::CInt(1e6); });  // fails: nothing assigned
    step([&] { b = 2; });
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(step.test([&]() -> bool { throw rt::Error("no date"); }));
    EXPECT_FALSE(step.test([] { return false; }));
    EXPECT_EQ(step.failures(), 2);
}

TEST(ControlArray, LoadCopiesTheDesignElementHiddenAndRefusesTakenIndexes)
{
    FormHarness h;
    Form1& f = *h.form;
    f.ImgB(100).Left = 1234;
    f.ImgB.Load(7);
    EXPECT_FALSE(f.ImgB(7).Visible);
    EXPECT_DOUBLE_EQ(f.ImgB(7).Width, 1050);
    EXPECT_DOUBLE_EQ(f.ImgB(7).Height, 825);
    EXPECT_EQ(f.ImgB(7).picture().data(), f.ImgB(100).picture().data());  // one shared picture
    EXPECT_THROW(f.ImgB.Load(7), rt::Error);
    EXPECT_THROW(f.ImgB.Load(100), rt::Error);
    EXPECT_THROW(f.ImgB(8), rt::Error);
    EXPECT_THROW(f.ImgB(-1).Left = 0, rt::Error);
}

TEST(Pictures, ImagesTakeTheirPicturesPixelSizeTimesTwipsPerPixel)
{
    struct Case { double tpp; } cases[] = {{15.0}, {12.0}, {7.5}};  // 96, 120 and 192 dots per inch
    for (auto c : cases) {
        FormHarness h(1024, 768, rt::DateTime(rt::Date(2026, 12, 12), rt::Time(3, 0)), QLocale::c(), c.tpp);
        Form1& f = *h.form;
        struct { const rt::Image& image; int w, h; } images[] = {
            {f.Image1, 105, 75},  {f.ImgSM(0), 20, 20},  {f.ImgSS(0), 25, 7},  {f.ImgSH(0), 40, 40},
            {f.ImgCenter, 60, 78}, {f.ImgB(100), 70, 55}, {f.ImgS(100), 20, 16}};
        for (auto& i : images) {
            EXPECT_DOUBLE_EQ(i.image.Width, i.w * c.tpp) << i.image.name();
            EXPECT_DOUBLE_EQ(i.image.Height, i.h * c.tpp) << i.image.name();
        }
    }
}

TEST(Pictures, DecodedAheadIsTheSameDecodeTakenOnceAtItsRatio)
{
    // A copy of the photograph that goes away once the decode made ahead has
    // finished: only a decode that really happened ahead can still give it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/pictures/background.jpg"), file));
    const rt::qt::QtPicture photo(file);
    const QImage plain = photo.decode(1.0);
    ASSERT_FALSE(plain.isNull());
    EXPECT_FALSE(photo.decodedAhead());

    photo.decodeAhead(1.0);
    ASSERT_TRUE(waitUntil([&] { return photo.decodedAhead(); }, 20000)) << "no decode was started ahead";
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_TRUE(photo.decode(2.0).isNull());  // another ratio decodes afresh, and the file is gone
    EXPECT_TRUE(photo.decodedAhead());        // leaving the one made ahead in place
    EXPECT_EQ(photo.decode(1.0), plain);      // the decode made ahead
    EXPECT_FALSE(photo.decodedAhead());       // taken once:
    EXPECT_TRUE(photo.decode(1.0).isNull());  // afterwards a fresh decode, of a file that is gone
    rt::Picture().decodeAhead(1.0);           // no picture: nothing to do
}

TEST(Labels, SizeFollowsTheCaptionAndCrLfMakesTwoLines)
{
    FormHarness h;
    Form1& f = *h.form;
    const double emptyWidth = f.Label4.Width, oneLine = f.Label4.Height;
    EXPECT_GT(oneLine, 0);
    f.Label4.Caption = "День рыбака!";
    EXPECT_GT(f.Label4.Width, emptyWidth);
    EXPECT_DOUBLE_EQ(f.Label4.Height, oneLine);
    const double single = f.Label4.Width;
    f.Label4.Caption = "День рыбака!\r\nДень победы русской армии над шведами в Полтавском сражении  !";
    EXPECT_DOUBLE_EQ(f.Label4.Height, 2 * oneLine);
    EXPECT_GT(f.Label4.Width, single);
    f.Label4.Caption = "";
    EXPECT_DOUBLE_EQ(f.Label4.Height, oneLine);
}

TEST(Labels, FontsAreTheNearestDebianFacesAndRenderCyrillic)
{
    FormHarness h;
    Form1& f = *h.form;
    const QFont sansFont = rt::qt::toQFont(f.Label4.font()), serifFont = rt::qt::toQFont(f.Label2.font());
    const QFontInfo sans(sansFont), serif(serifFont);
    EXPECT_EQ(sans.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(serif.family(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(sans.bold());
    EXPECT_TRUE(serif.italic());
    EXPECT_TRUE(QFontMetrics(serifFont).inFont(QChar(0x0416)));  // Ж
    EXPECT_DOUBLE_EQ(sansFont.pointSizeF(), 13.5);
    EXPECT_DOUBLE_EQ(serifFont.pointSizeF(), 20.25);
}

TEST(Background, TransparentPixelsShowThePhotographNotTheWindowsWhite)
{
    FormHarness h;
    Form1& f = *h.form;
    f.Form_Load();
    f.run();
    const QImage shown = h.view().grab().convertToFormat(QImage::Format_RGB32);
    const QImage background = h.view().renderBackground().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(background.size(), QSize(1024, 768));

    // Every fully transparent pixel of the cap shows the photograph beneath.
    const QImage cap = rt::qt::QtPicture::of(f.ImgCenter.picture()).decode().convertToFormat(QImage::Format_ARGB32);
    const QPoint origin(int(std::lround(f.ImgCenter.Left / 15)), int(std::lround(f.ImgCenter.Top / 15)));
    int transparent = 0;
    for (int y = 0; y < cap.height(); ++y)
        for (int x = 0; x < cap.width(); ++x) {
            if (qAlpha(cap.pixel(x, y)) != 0)
                continue;
            const QPoint at = origin + QPoint(x, y);
            // Only where the cap alone lies over the background.
            const auto over = f.scene().paintOrder(rt::RectF{double(at.x()), double(at.y()), 1, 1});
            if (over.size() != 1 || f.controlAt(rt::Point{at.x(), at.y()}) != &f.ImgCenter.item())
                continue;
            ++transparent;
            ASSERT_EQ(shown.pixel(at), background.pixel(at)) << x << "," << y;
        }
    EXPECT_GT(transparent, 0) << "the cap has no transparent pixel";
}

// The photograph is stretched again for every repaint of a small area; the
// pixels must be those of one stretch of the whole window, or every moved
// bead would leave a faint patch behind.
TEST(Background, RepaintedPiecesMatchTheWholeStretchExactly)
{
    struct Size { int w, h; } sizes[] = {{1024, 768}, {1366, 768}, {1920, 1080}, {1280, 1024}, {2560, 1440}, {3840, 2160}, {641, 479}};
    for (const Size& size : sizes) {
        FormHarness h(size.w, size.h);
        Form1& f = *h.form;
        f.Form_Load();
        f.run();
        QCoreApplication::processEvents();
        const int paintsBefore = h.view().paintCount();
        // Seven seconds: the second hand moves off its first places and
        // comes back over some of them, repainted a piece at a time.
        for (int i = 0; i < 7; ++i) {
            h.clock.advanceMs(1000);
            f.Timer_Timer();
            QCoreApplication::processEvents();
        }
        ASSERT_GT(h.view().paintCount(), paintsBefore);
        const QImage shown = h.view().shown().convertToFormat(QImage::Format_RGB32);
        const QImage whole = h.view().grab().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), whole.size());
        int differ = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (shown.pixel(x, y) != whole.pixel(x, y) && differ++ < 3)
                    ADD_FAILURE() << size.w << "x" << size.h << " at " << x << "," << y << ": " << std::hex
                                  << shown.pixel(x, y) << " shown, " << whole.pixel(x, y) << " painted whole";
        EXPECT_EQ(differ, 0) << size.w << "x" << size.h;
    }
}

TEST(Background, AreaNoPictureCoversShowsTheWindowsWhite)
{
    FormHarness h;
    Form1& f = *h.form;
    f.Width = 1024 * 15;
    f.Height = 768 * 15;
    f.PaintPicture(f.PctFon.Picture, 0, 0, 7500, 7500);  // only the top left 500 x 500 pixels
    const QImage shown = h.view().renderBackground().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(1024, 768));
    EXPECT_EQ(shown.pixel(700, 600), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(500, 10), qRgb(255, 255, 255));
    EXPECT_NE(shown.pixel(250, 250), qRgb(255, 255, 255));
    EXPECT_NE(shown.pixel(499, 499), qRgb(255, 255, 255));
}
