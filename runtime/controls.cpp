#include "runtime/controls.h"

#include <cmath>

#include "runtime/form.h"

namespace rt {

// ---- Visual ----

Visual::Visual(Form& form, std::string name)
    : Control(form, std::move(name)),
      Left([this] { return left_; }, [this](float v) { left_ = v; place(); }),
      Top([this] { return top_; }, [this](float v) { top_ = v; place(); }),
      Width([this] { return width_; }, nullptr),
      Height([this] { return height_; }, nullptr),
      Visible([this] { return attached_ && item_.visible; }, [this](bool v) { form_.scene().setVisible(item_, v); })
{
    item_.name = name_;
}

Visual::~Visual()
{
    detach();
}

void Visual::detach()
{
    if (attached_)
        form_.scene().remove(item_);
    attached_ = false;
}

void Visual::attach(double z)
{
    item_.z = z;
    item_.pos = Point{};
    form_.scene().add(item_);
    attached_ = true;
    place();
}

void Visual::ZOrder(int position)
{
    form_.scene().setZ(item_, position == 0 ? form_.nextFrontZ() : form_.nextBackZ());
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
    form_.scene().move(item_, Point{int(std::round(left_ / tpp)), int(std::round(top_ / tpp))});
}

// ---- PictureBox ----

PictureBox::PictureBox(Form& form, std::string name, rt::Picture picture)
    : Control(form, std::move(name)), Picture(std::move(picture))
{
    Picture.decodeAhead(form.devicePixelRatio());
}

// ---- Image ----

Image::Image(Form& form, std::string name, Picture picture, float left, float top, double z)
    : Visual(form, std::move(name)), picture_(std::move(picture))
{
    left_ = left;
    top_ = top;
    item_.picture = &picture_;
    const Size px = picture_.pixelSize();
    const double tpp = form.twipsPerPixel();
    setSizeTwips(px.width * tpp, px.height * tpp);
    attach(z);
}

// ---- Label ----

namespace {
// CR LF, or a lone CR or LF, breaks a caption into lines.
std::string linesOf(const std::string& caption)
{
    std::string lines;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '\r') {
            lines += '\n';
            if (i + 1 < caption.size() && caption[i + 1] == '\n')
                ++i;
        } else {
            lines += caption[i];
        }
    }
    return lines;
}
}  // namespace

Label::Label(Form& form, std::string name, std::string caption, Colour foreColour, LabelFont font, float left,
             float top, double z)
    : Visual(form, std::move(name)),
      // Writing what a label already shows changes nothing on screen, and
      // repaints nothing: the holiday caption is written every second.
      Caption([this] { return caption_; },
              [this](std::string v) {
                  if (v != caption_)
                      setCaption(v);
              }),
      ForeColor([this] { return colour_; },
                [this](Colour c) {
                    if (c == colour_)
                        return;
                    colour_ = c;
                    form_.scene().update(item_, [&] { text_->setColour(c); });
                }),
      text_(form.services().platform.makeTextBox(font, foreColour)),
      colour_(foreColour),
      font_(std::move(font))
{
    left_ = left;
    top_ = top;
    item_.text = text_.get();
    attach(z);
    setCaption(caption);
}

void Label::setCaption(const std::string& caption)
{
    caption_ = caption;
    form_.scene().update(item_, [&] { text_->setText(linesOf(caption)); });
    autoSize();
}

void Label::autoSize()
{
    // The label is as wide as its widest line and as high as its lines, in
    // its own font; an empty caption is one line high.
    const Size px = text_->measure();
    const double tpp = form_.twipsPerPixel();
    setSizeTwips((px.width + 1) * tpp, px.height * tpp);
}

// ---- ImageArray ----

ImageArray::ImageArray(Form& form, std::string name, int16_t designIndex, Picture picture, float left, float top,
                       double z)
    : form_(form), name_(std::move(name)), designIndex_(designIndex)
{
    elements_[designIndex] = std::make_unique<Image>(form, elementName(designIndex), std::move(picture), left, top, z);
}

std::string ImageArray::elementName(int16_t index) const
{
    return name_ + "(" + std::to_string(index) + ")";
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
    auto element = std::make_unique<Image>(form_, elementName(index), design.picture(), float(double(design.Left)),
                                           float(double(design.Top)), design.zValue());
    element->Visible = false;
    elements_[index] = std::move(element);
}

}  // namespace rt
