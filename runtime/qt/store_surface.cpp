#include "runtime/qt/store_surface.h"

#include <QGuiApplication>

#include <algorithm>

namespace rt::qt {

StoreSurface::StoreSurface(QWindow& window)
    : store_(&window), sendsInPieces_(QGuiApplication::platformName() != QLatin1String("wayland"))
{
}

void StoreSurface::paint(const QRegion& region, const PaintRegion& paintRegion)
{
    // On Wayland each flush hands the compositor a whole window-sized buffer
    // and a new one is taken for the next while it holds that one: there a
    // region is sent at once, never in bands.
    const bool large = sendsInPieces_ && std::any_of(region.begin(), region.end(), [](const QRect& r) {
        return qint64(r.width()) * r.height() > kLargePiecePixels;
    });
    if (!large) {
        paintAndSend(region, paintRegion);
        return;
    }
    const QRect bounds = region.boundingRect();
    for (int y = bounds.top(); y <= bounds.bottom(); y += kSendBandLines)
        paintAndSend(region & QRect(bounds.left(), y, bounds.width(), kSendBandLines), paintRegion);
}

void StoreSurface::paintAndSend(const QRegion& region, const PaintRegion& paintRegion)
{
    if (region.isEmpty())
        return;
    store_.beginPaint(region);
    {
        QPainter painter(store_.paintDevice());
        paintRegion(painter, region);
    }
    store_.endPaint();
    store_.flush(region);
}

void StoreSurface::paintWhole(const QRect& whole, const std::function<void(QPainter& painter)>& paintAll)
{
    store_.beginPaint(whole);
    {
        QPainter painter(store_.paintDevice());
        paintAll(painter);
    }
    store_.endPaint();
    store_.flush(whole);
}

QImage StoreSurface::read() const
{
    QPaintDevice* device = const_cast<QBackingStore&>(store_).paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return {};
    return static_cast<const QImage*>(device)->copy();
}

}  // namespace rt::qt
