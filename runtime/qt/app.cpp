#include "runtime/qt/app.h"

#include <QApplication>
#include <QFont>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "runtime/qt/display.h"
#include "runtime/qt/wayland_display.h"

namespace rt::qt {

namespace {

// Qt's application object takes -platform NAME and --platform NAME as the
// name of its own platform plugin, and aborts on one it does not have
// ("x11"): the program's --platform, read already, is kept from it.
void hidePlatformOption(int& argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            while (i < argc)
                argv[kept++] = argv[i++];
            break;
        }
        if (arg == "-platform" || arg == "--platform") {
            ++i;  // and its value
            continue;
        }
        if (arg.starts_with("-platform=") || arg.starts_with("--platform="))
            continue;
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
}

}  // namespace

std::unique_ptr<QApplication> startUp(int& argc, char** argv, bool needsX, DisplayChoice choice,
                                      std::unique_ptr<WaylandDisplay>& wayland, std::string& error)
{
    hidePlatformOption(argc, argv);
    bool ownWindows = false;
    if (const auto missing = chooseDisplay(needsX, choice, ownWindows)) {
        error = missing->toStdString();
        return nullptr;
    }
    if (ownWindows) {
        wayland = WaylandDisplay::connect(error);
        if (!wayland)
            return nullptr;
        // Offscreen for the application object alone: the programs the
        // clock starts (a locker) keep the user's own platform.
        const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
        const bool wasSet = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto app = std::make_unique<QApplication>(argc, argv);
        if (wasSet)
            qputenv("QT_QPA_PLATFORM", asked);
        else
            qunsetenv("QT_QPA_PLATFORM");
        wayland->watch();
        return app;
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
