#pragma once
// The work area of the screens: the part of a monitor that windows may use
// (without task bars and docks).
#include <QPoint>
#include <QRect>

#include <functional>

namespace pds::host {

// The work area of the monitor nearest to the point (global coordinates);
// the primary screen's work area when no monitor is known, and an empty
// rectangle when there is no screen at all.
QRect MonitorWorkAreaAt(const QPoint& point);

// Replaces the answer of MonitorWorkAreaAt (tests, hosts with their own
// screen model); an empty function restores the screens' own work areas.
using TWorkAreaProvider = std::function<QRect(const QPoint& point)>;
void SetWorkAreaProvider(TWorkAreaProvider provider);

} // namespace pds::host
