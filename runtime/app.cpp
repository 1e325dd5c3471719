#include "runtime/app.h"

#include <QApplication>
#include <QFont>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "runtime/form.h"

namespace rt {

bool displayAvailable()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0)
        return true;  // offscreen, wayland...: Qt reports its own errors
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
        return false;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = c && !xcb_connection_has_error(c);
    if (c)
        xcb_disconnect(c);
    return ok;
}

int runForm(QApplication& app, Form& form)
{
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
