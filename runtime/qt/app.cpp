#include "runtime/qt/app.h"

#include <QApplication>
#include <QFont>

#include <cstdio>
#include <cstdlib>

#include "runtime/qt/display.h"

namespace rt::qt {

std::unique_ptr<QApplication> startUp(int& argc, char** argv, bool needsX, std::string& error)
{
    if (const auto missing = chooseDisplay(needsX)) {
        error = missing->toStdString();
        return nullptr;
    }
    preparePlatform();
    auto app = std::make_unique<QApplication>(argc, argv);
    enlargeDisplaySendBuffer(*app);
    return app;
}

void endProcess(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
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
