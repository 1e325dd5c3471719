// The controls a form holds: images, labels, the hidden picture box, and
// arrays of images addressed by a 16-bit index. Sizes and positions are in
// twips; each visible control is one item of the form's scene.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "runtime/picture.h"
#include "runtime/platform.h"
#include "runtime/property.h"
#include "runtime/scene.h"

namespace rt {

class Form;

class Control {
public:
    Control(Form& form, std::string name) : form_(form), name_(std::move(name)) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }

protected:
    Form& form_;
    std::string name_;
};

// A control drawn on the form: an image or a label.
class Visual : public Control {
public:
    Visual(Form& form, std::string name);
    ~Visual() override;

    Single Left;
    Single Top;
    Single Width;   // read-only: follows the picture or the caption
    Single Height;
    Property<bool> Visible;

    // 0 brings the control in front of all others, 1 sends it behind them.
    void ZOrder(int position = 0);

    const SceneItem& item() const { return item_; }
    double zValue() const { return item_.z; }

protected:
    void attach(double z);
    // Takes the control off the scene; called by the destructor of the
    // class that owns what the item shows, before that goes.
    void detach();
    void setSizeTwips(double w, double h);
    void place();

    SceneItem item_;
    bool attached_ = false;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

class Image : public Visual {
public:
    Image(Form& form, std::string name, Picture picture, float left, float top, double z);
    ~Image() override { detach(); }

    const Picture& picture() const { return picture_; }
    // Kept with the control's item, where the window finds what is under
    // the pointer (runtime/form_input.h).
    void setToolTipText(const std::string& text) { item_.toolTip = text; }
    const std::string& toolTipText() const { return item_.toolTip; }

private:
    Picture picture_;
};

class Label : public Visual {
public:
    Label(Form& form, std::string name, std::string caption, Colour foreColour, LabelFont font, float left,
          float top, double z);
    ~Label() override { detach(); }

    Property<std::string> Caption;
    Property<Colour> ForeColor;

    const LabelFont& font() const { return font_; }

private:
    void setCaption(const std::string& caption);
    void autoSize();

    std::unique_ptr<TextBox> text_;
    std::string caption_;
    Colour colour_;
    LabelFont font_;
};

// Holds a picture and is never shown: the form paints from it. Its decode
// starts at once on a thread of its own and overlaps the rest of the form's
// making and loading.
class PictureBox : public Control {
public:
    PictureBox(Form& form, std::string name, Picture picture);
    rt::Picture Picture;
};

// A control array of images. It starts with its design-time element; Load
// adds hidden copies of that element's picture and size.
class ImageArray {
public:
    ImageArray(Form& form, std::string name, int16_t designIndex, Picture picture, float left, float top, double z);

    Image& operator()(int16_t index);
    const Image& operator()(int16_t index) const;
    void Load(int16_t index);
    bool exists(int16_t index) const { return elements_.count(index) != 0; }
    int count() const { return int(elements_.size()); }

private:
    std::string elementName(int16_t index) const;

    Form& form_;
    std::string name_;
    int16_t designIndex_;
    std::map<int16_t, std::unique_ptr<Image>> elements_;
};

}  // namespace rt
