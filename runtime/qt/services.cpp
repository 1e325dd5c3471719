/*
 * Answers the runtime's questions about date texts and a screen's measures with QLocale and
 * QScreen, handing strings back as UTF-8.
 */
#include "runtime/qt/services.h"

#include <QScreen>

namespace rt::qt {

std::string QtLocale::shortDate(const Date& date) const
{
    return locale_.toString(toQDate(date), QLocale::ShortFormat).toStdString();
}

std::string QtLocale::dayName(int dayOfWeek) const
{
    return locale_.dayName(dayOfWeek, QLocale::LongFormat).toStdString();
}

ScreenInfo screenInfo(const QScreen* screen)
{
    ScreenInfo info;
    if (screen) {
        const QRect g = screen->geometry();
        info.pixelWidth = g.width();
        info.pixelHeight = g.height();
        const double dpi = screen->logicalDotsPerInchX();
        // A twip is 1/1440 inch, so 96 dots per inch give 15; a zero reading keeps the default.
        if (dpi > 0)
            info.twipsPerPixel = 1440.0 / dpi;
        info.devicePixelRatio = screen->devicePixelRatio();
    }
    return info;
}

}  // namespace rt::qt
