#include "runtime/qt/app.h"

#include <QApplication>
#include <QFont>

#include "runtime/form.h"
#include "runtime/qt/display.h"

namespace rt {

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

WindowlessApp::WindowlessApp(int argc, char** argv)
    : argc_(argc), core_(std::make_unique<QCoreApplication>(argc_, argv))
{
}

WindowlessApp::~WindowlessApp() = default;

int WindowlessApp::exec()
{
    return QCoreApplication::exec();
}

void WindowlessApp::exit(int status)
{
    QCoreApplication::exit(status);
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
