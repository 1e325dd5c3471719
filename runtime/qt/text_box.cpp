#include "runtime/qt/text_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

namespace rt::qt {

QColor toQColor(Colour c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QFont toQFont(const LabelFont& font)
{
    QFont f(QString::fromStdString(font.family));
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

namespace {
// The lines of a layout one under the other, each as wide as its text;
// returns the area they cover.
QRectF layOut(QTextLayout& layout)
{
    layout.setCacheEnabled(true);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    qreal widest = 0;
    qreal y = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        widest = std::max(widest, line.naturalTextWidth());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    return QRectF(0, 0, widest, y);
}

// The text as one paragraph whose lines break only where it says.
QString paragraph(QString text)
{
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}
}  // namespace

QtTextBox::QtTextBox(const LabelFont& font, Colour colour) : font_(toQFont(font)), colour_(toQColor(colour)) {}

QtTextBox::~QtTextBox() = default;

void QtTextBox::setText(const std::string& text)
{
    text_ = QString::fromStdString(text);
    layout_.reset();
    if (text_.isEmpty()) {
        bounds_ = QRectF();
        return;
    }
    layout_ = std::make_unique<QTextLayout>(paragraph(text_), font_);
    bounds_ = layOut(*layout_);
}

Size QtTextBox::measure() const
{
    // An empty caption is one line high.
    const QFontMetrics fm(font_);
    const QStringList lines = text_.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    return Size{widest, int(lines.size()) * fm.height()};
}

RectF QtTextBox::bounds() const
{
    return RectF{bounds_.x(), bounds_.y(), bounds_.width(), bounds_.height()};
}

void QtTextBox::paint(QPainter& painter) const
{
    if (!layout_)
        return;  // no text
    painter.setFont(font_);
    QPen pen;
    pen.setBrush(colour_);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    layout_->draw(&painter, QPointF(0, 0));
}

}  // namespace rt::qt
