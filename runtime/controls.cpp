#include "runtime/controls.h"

#include <QBrush>
#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QGraphicsSimpleTextItem>

#include <cmath>

#include "runtime/form.h"

namespace rt {

QColor toQColor(Colour c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// ---- Visual ----

Visual::Visual(Form& form, QString name)
    : Control(form, std::move(name)),
      Left([this] { return left_; }, [this](float v) { left_ = v; place(); }),
      Top([this] { return top_; }, [this](float v) { top_ = v; place(); }),
      Width([this] { return width_; }, nullptr),
      Height([this] { return height_; }, nullptr),
      Visible([this] { return item_ && item_->isVisible(); }, [this](bool v) { item_->setVisible(v); })
{
}

Visual::~Visual()
{
    if (item_) {
        form_.scene().removeItem(item_);
        delete item_;
    }
}

void Visual::attach(QGraphicsItem* item, double z)
{
    item_ = item;
    item_->setData(0, name_);
    item_->setZValue(z);
    form_.scene().addItem(item_);
    place();
}

double Visual::zValue() const
{
    return item_->zValue();
}

void Visual::ZOrder(int position)
{
    item_->setZValue(position == 0 ? form_.nextFrontZ() : form_.nextBackZ());
}

void Visual::setSizeTwips(double w, double h)
{
    width_ = float(w);
    height_ = float(h);
}

void Visual::place()
{
    // Twips to whole pixels: sprites stay crisp and never straddle pixels.
    const double tpp = form_.twipsPerPixel();
    item_->setPos(std::round(left_ / tpp), std::round(top_ / tpp));
}

// ---- PictureBox ----

PictureBox::PictureBox(Form& form, QString name, rt::Picture picture)
    : Control(form, std::move(name)), Picture(std::move(picture))
{
    Picture.decodeAhead(form.devicePixelRatio());
}

// ---- Image ----

Image::Image(Form& form, QString name, Picture picture, float left, float top, double z)
    : Visual(form, std::move(name)), picture_(std::move(picture))
{
    left_ = left;
    top_ = top;
    auto* item = new QGraphicsPixmapItem(picture_.pixmap(form.devicePixelRatio()));
    item->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    item->setTransformationMode(Qt::FastTransformation);
    const QSize px = picture_.pixelSize();
    const double tpp = form.twipsPerPixel();
    setSizeTwips(px.width() * tpp, px.height() * tpp);
    attach(item, z);
}

void Image::setToolTipText(const QString& text)
{
    item_->setToolTip(text);
}

// ---- Label ----

Label::Label(Form& form, QString name, QString caption, Colour foreColour, LabelFont font, float left, float top,
             double z)
    : Visual(form, std::move(name)),
      // Writing what a label already shows changes nothing on screen, and
      // repaints nothing: the holiday caption is written every second.
      Caption([this] { return caption_; },
              [this](QString v) {
                  if (v != caption_)
                      setCaption(v);
              }),
      ForeColor([this] { return colour_; }, [this](Colour c) {
          if (c == colour_)
              return;
          colour_ = c;
          text_->setBrush(toQColor(c));
      }),
      colour_(foreColour)
{
    left_ = left;
    top_ = top;
    font_ = QFont(font.family);
    font_.setPointSizeF(font.points);
    font_.setBold(font.bold);
    font_.setItalic(font.italic);
    text_ = new QGraphicsSimpleTextItem;
    text_->setFont(font_);
    text_->setBrush(toQColor(colour_));
    text_->setPen(Qt::NoPen);
    attach(text_, z);
    setCaption(caption);
}

void Label::setCaption(const QString& caption)
{
    caption_ = caption;
    // CR LF (or a lone CR or LF) breaks the caption into lines.
    QString shown = caption;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text_->setText(shown);
    autoSize();
}

void Label::autoSize()
{
    // The label is as wide as its widest line and as high as its lines, in
    // its own font; an empty caption is one line high.
    const QFontMetrics fm(font_);
    const QStringList lines = text_->text().split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    const double tpp = form_.twipsPerPixel();
    setSizeTwips((widest + 1) * tpp, lines.size() * fm.height() * tpp);
}

// ---- ImageArray ----

ImageArray::ImageArray(Form& form, QString name, int16_t designIndex, Picture picture, float left, float top,
                       double z)
    : form_(form), name_(std::move(name)), designIndex_(designIndex)
{
    elements_[designIndex] = std::make_unique<Image>(form, QStringLiteral("%1(%2)").arg(name_).arg(designIndex),
                                                     std::move(picture), left, top, z);
}

Image& ImageArray::operator()(int16_t index)
{
    auto it = elements_.find(index);
    if (it == elements_.end())
        throw Error("control array element does not exist");
    return *it->second;
}

const Image& ImageArray::operator()(int16_t index) const
{
    auto it = elements_.find(index);
    if (it == elements_.end())
        throw Error("control array element does not exist");
    return *it->second;
}

void ImageArray::Load(int16_t index)
{
    if (exists(index))
        throw Error("control array element already loaded");
    const Image& design = *elements_.at(designIndex_);
    // A new element takes the design element's place in the stacking order,
    // just in front of it, and starts hidden.
    auto element = std::make_unique<Image>(form_, QStringLiteral("%1(%2)").arg(name_).arg(index), design.picture(),
                                           float(double(design.Left)), float(double(design.Top)), design.zValue());
    element->Visible = false;
    elements_[index] = std::move(element);
}

}  // namespace rt
