#include "runtime/qt/app.h"

#include <QApplication>
#include <QFont>

#include "runtime/form.h"
#include "runtime/qt/display.h"

namespace rt {

int runForm(QApplication& app, Form& form)
{
    enlargeDisplaySendBuffer(app);
    form.run();
    if (form.ended())
        return 0;
    return app.exec();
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

}  // namespace rt
