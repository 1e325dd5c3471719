// The stored layout: every control with its kind, index and design
// properties, created in this order when the form is.
#include "form/form1.h"

namespace {

const QString kTitle = QStringLiteral("\"Морские праздники России\"");
const QString kCredit = QStringLiteral("Стрельмах");
const QString kEmblemTip = QStringLiteral("Заставку сделал Стрельмах, она опубликована на сайте клуба Зорвен.");

rt::Picture picture(const char* name)
{
    return rt::Picture(QStringLiteral(":/pictures/") + QLatin1String(name));
}

// Stacking of the design-time controls: the first created is foremost.
double designZ(int order)
{
    return -order;
}

const rt::LabelFont kSans135{QStringLiteral("MS Sans Serif"), 13.5, true, false};
const rt::LabelFont kSans12{QStringLiteral("MS Sans Serif"), 12, true, false};
const rt::LabelFont kSerifTitle{QStringLiteral("Times New Roman"), 20.25, true, true};
const rt::LabelFont kSerifCredit{QStringLiteral("Times New Roman"), 9, true, false};

}  // namespace

Form1::Form1(rt::Services services)
    : rt::Form(std::move(services), QStringLiteral("Form1")),
      Timer2(*this, QStringLiteral("Timer2"), 1000, true, [this] { Timer2_Timer(); }),
      Timer1(*this, QStringLiteral("Timer1"), 1000, true, [this] { Timer1_Timer(); }),
      PctFon(*this, QStringLiteral("PctFon"), picture("background.jpg")),
      Timer(*this, QStringLiteral("Timer"), 1000, true, [this] { Timer_Timer(); }),
      Image1(*this, QStringLiteral("Image1"), picture("emblem.gif"), 1800, 2040, designZ(5)),
      Label4(*this, QStringLiteral("Label4"), QString(), rt::kRed, kSans135, 1680, 1920, designZ(6)),
      Label3(*this, QStringLiteral("Label3"), QString(), rt::kCyan, kSans12, 2280, 2280, designZ(7)),
      Label2(*this, QStringLiteral("Label2"), kTitle, rt::kBlue, kSerifTitle, 3480, 0, designZ(8)),
      Label1(*this, QStringLiteral("Label1"), kCredit, rt::kCyan, kSerifCredit, 4080, 1800, designZ(9)),
      ImgSM(*this, QStringLiteral("ImgSM"), 0, picture("minutebead.gif"), 3480, 1560, designZ(10)),
      ImgSS(*this, QStringLiteral("ImgSS"), 0, picture("secondbead.gif"), 4080, 1440, designZ(11)),
      ImgSH(*this, QStringLiteral("ImgSH"), 0, picture("hourbead.gif"), 2880, 1440, designZ(12)),
      ImgCenter(*this, QStringLiteral("ImgCenter"), picture("centercap.gif"), 4320, 240, designZ(13)),
      ImgB(*this, QStringLiteral("ImgB"), 100, picture("hourmark.gif"), 2520, 0, designZ(14)),
      ImgS(*this, QStringLiteral("ImgS"), 100, picture("minutemark.gif"), 1680, 240, designZ(15))
{
    Image1.setToolTipText(kEmblemTip);
    setIcon(QStringLiteral(":/pictures/lifebuoy.ico"));
    // Design client size 6000 x 2700 twips; start-up replaces it.
    Width = 6000;
    Height = 2700;
}
