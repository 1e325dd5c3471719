// The stored layout: every control with its kind, index and design
// properties, created in this order when the form is.
#include "form/form1.h"

namespace {

const char* const kTitle = "\"Морские праздники России\"";
const char* const kCredit = "Стрельмах";
const char* const kEmblemTip = "Заставку сделал Стрельмах, она опубликована на сайте клуба Зорвен.";

// Stacking of the design-time controls: the first created is foremost.
double designZ(int order)
{
    // A larger value stands nearer the front: order 5 gives -5, ahead of order 15 at -15.
    return -order;
}

const rt::LabelFont kSans135{"MS Sans Serif", 13.5, true, false};
const rt::LabelFont kSans12{"MS Sans Serif", 12, true, false};
const rt::LabelFont kSerifTitle{"Times New Roman", 20.25, true, true};
const rt::LabelFont kSerifCredit{"Times New Roman", 9, true, false};

}  // namespace

// Members are built in the order form1.h declares them, whatever this list says, so a control
// moved here must move there too, and its designZ number with it. The numbers start at 5 because
// the three timers and PctFon, created among the first four, take none. ImgB and ImgS keep their
// templates at index 100, clear of the 0 to 11 and 0 to 59 that MakeCircle loads; the hands'
// arrays start at 0, where PlaceHand puts the centre bead.
Form1::Form1(rt::Services services)
    : rt::Form(std::move(services), "Form1"),
      Timer2(*this, "Timer2", 1000, true, [this] { Timer2_Timer(); }),
      Timer1(*this, "Timer1", 1000, true, [this] { Timer1_Timer(); }),
      PctFon(*this, "PctFon", LoadPicture("background.jpg")),
      Timer(*this, "Timer", 1000, true, [this] { Timer_Timer(); }),
      Image1(*this, "Image1", LoadPicture("emblem.gif"), 1800, 2040, designZ(5)),
      Label4(*this, "Label4", "", rt::kRed, kSans135, 1680, 1920, designZ(6)),
      Label3(*this, "Label3", "", rt::kCyan, kSans12, 2280, 2280, designZ(7)),
      Label2(*this, "Label2", kTitle, rt::kBlue, kSerifTitle, 3480, 0, designZ(8)),
      Label1(*this, "Label1", kCredit, rt::kCyan, kSerifCredit, 4080, 1800, designZ(9)),
      ImgSM(*this, "ImgSM", 0, LoadPicture("minutebead.gif"), 3480, 1560, designZ(10)),
      ImgSS(*this, "ImgSS", 0, LoadPicture("secondbead.gif"), 4080, 1440, designZ(11)),
      ImgSH(*this, "ImgSH", 0, LoadPicture("hourbead.gif"), 2880, 1440, designZ(12)),
      ImgCenter(*this, "ImgCenter", LoadPicture("centercap.gif"), 4320, 240, designZ(13)),
      ImgB(*this, "ImgB", 100, LoadPicture("hourmark.gif"), 2520, 0, designZ(14)),
      ImgS(*this, "ImgS", 100, LoadPicture("minutemark.gif"), 1680, 240, designZ(15))
{
    Image1.setToolTipText(kEmblemTip);
    setIcon("lifebuoy.ico");
    // Design client size 6000 x 2700 twips; start-up replaces it.
    Width = 6000;
    // At 96 dots an inch a pixel is 15 twips, so this is 400 by 180 pixels.
    Height = 2700;
}
