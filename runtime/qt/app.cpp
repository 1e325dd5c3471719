#include "runtime/qt/app.h"

#include <QApplication>
#include <QFont>

#include "runtime/form.h"
#include "runtime/qt/display.h"

namespace rt::qt {

int runForms(QApplication& app, const std::function<bool()>& showForms)
{
    enlargeDisplaySendBuffer(app);
    if (!showForms())
        return 0;
    return app.exec();
}

int runForm(QApplication& app, Form& form)
{
    return runForms(app, [&form] {
        form.run();
        return !form.ended();
    });
}

void installFontSubstitutes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

}  // namespace rt::qt
