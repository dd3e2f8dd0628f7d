/*
 * Asks an installed provider for the work area first, and otherwise picks the screen whose full
 * geometry lies closest to the point and returns its available part.
 */
#include "host/vcl/Monitor.h"

#include <QGuiApplication>
#include <QScreen>

#include <limits>

namespace pds::host {

namespace {

TWorkAreaProvider& Provider()
{
    static TWorkAreaProvider provider;
    return provider;
}

// Squared distance of the point from the rectangle (0 inside).
qint64 DistanceSquared(const QRect& r, const QPoint& p)
{
    const qint64 dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
    const qint64 dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
    return dx * dx + dy * dy;
}

} // namespace

QRect MonitorWorkAreaAt(const QPoint& point)
{
    // An empty std::function tests false, which sends the call on to the real screens.
    if (Provider())
        return Provider()(point);
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (QScreen* screen : screens) {
        // Measuring against the full geometry keeps a point over a task bar on its own screen; on
        // a tie the earlier screen wins.
        const qint64 d = DistanceSquared(screen->geometry(), point);
        if (d < best) {
            best = d;
            nearest = screen;
        }
    }
    if (!nearest)
        nearest = QGuiApplication::primaryScreen();
    return nearest ? nearest->availableGeometry() : QRect();
}

void SetWorkAreaProvider(TWorkAreaProvider provider)
{
    Provider() = std::move(provider);
}

} // namespace pds::host
