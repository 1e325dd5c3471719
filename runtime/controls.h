// The controls a form holds: images, labels, the hidden picture box, and
// arrays of images addressed by a 16-bit index. Sizes and positions are in
// twips; each visible control is one item of the form's graphics scene.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "runtime/picture.h"
#include "runtime/property.h"

class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsSimpleTextItem;

namespace rt {

class Form;

// Colours are &H00BBGGRR: red in the low byte.
using Colour = uint32_t;
inline constexpr Colour kRed = 0x000000FF;
inline constexpr Colour kBlue = 0x00FF0000;
inline constexpr Colour kCyan = 0x00FFFF00;
inline constexpr Colour kWhite = 0x00FFFFFF;
QColor toQColor(Colour c);

class Control {
public:
    Control(Form& form, QString name) : form_(form), name_(std::move(name)) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& name() const { return name_; }

protected:
    Form& form_;
    QString name_;
};

// A control drawn on the form: an image or a label.
class Visual : public Control {
public:
    Visual(Form& form, QString name);
    ~Visual() override;

    Single Left;
    Single Top;
    Single Width;   // read-only: follows the picture or the caption
    Single Height;
    Property<bool> Visible;

    // 0 brings the control in front of all others, 1 sends it behind them.
    void ZOrder(int position = 0);

    QGraphicsItem* item() const { return item_; }
    double zValue() const;

protected:
    void attach(QGraphicsItem* item, double z);
    void setSizeTwips(double w, double h);
    void place();

    QGraphicsItem* item_ = nullptr;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

class Image : public Visual {
public:
    Image(Form& form, QString name, Picture picture, float left, float top, double z);

    const Picture& picture() const { return picture_; }
    void setToolTipText(const QString& text);

private:
    Picture picture_;
};

struct LabelFont {
    QString family;
    double points = 8.25;
    bool bold = false;
    bool italic = false;
};

class Label : public Visual {
public:
    Label(Form& form, QString name, QString caption, Colour foreColour, LabelFont font, float left, float top,
          double z);

    Property<QString> Caption;
    Property<Colour> ForeColor;

    QFont font() const { return font_; }

private:
    void setCaption(const QString& caption);
    void autoSize();

    QGraphicsSimpleTextItem* text_ = nullptr;
    QString caption_;
    Colour colour_;
    QFont font_;
};

// Holds a picture and is never shown: the form paints from it. Its decode
// starts at once on a thread of its own and overlaps the rest of the form's
// making and loading.
class PictureBox : public Control {
public:
    PictureBox(Form& form, QString name, Picture picture);
    rt::Picture Picture;
};

// A control array of images. It starts with its design-time element; Load
// adds hidden copies of that element's picture and size.
class ImageArray {
public:
    ImageArray(Form& form, QString name, int16_t designIndex, Picture picture, float left, float top, double z);

    Image& operator()(int16_t index);
    const Image& operator()(int16_t index) const;
    void Load(int16_t index);
    bool exists(int16_t index) const { return elements_.count(index) != 0; }
    int count() const { return int(elements_.size()); }

private:
    Form& form_;
    QString name_;
    int16_t designIndex_;
    std::map<int16_t, std::unique_ptr<Image>> elements_;
};

}  // namespace rt
