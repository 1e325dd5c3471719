// A caption's text laid out by Qt in the label's font and drawn as a
// graphics scene's simple text item would draw it: lines one under the
// other from the top left, filled in the label's colour, with no outline.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>

#include "runtime/platform.h"

class QPainter;
class QTextLayout;

namespace rt::qt {

QColor toQColor(Colour c);
QFont toQFont(const LabelFont& font);

class QtTextBox final : public TextBox {
public:
    QtTextBox(const LabelFont& font, Colour colour);
    ~QtTextBox() override;

    void setText(const std::string& text) override;
    void setColour(Colour colour) override { colour_ = toQColor(colour); }
    Size measure() const override;
    RectF bounds() const override;

    // Draws the text with its top left at the painter's origin.
    void paint(QPainter& painter) const;
    const QFont& font() const { return font_; }

private:
    QFont font_;
    QColor colour_;
    QString text_;     // lines separated by '\n'
    QRectF bounds_;
    // Laid out once for each text: a caption is drawn again whenever a hand
    // passes over it.
    std::unique_ptr<QTextLayout> layout_;
};

}  // namespace rt::qt
