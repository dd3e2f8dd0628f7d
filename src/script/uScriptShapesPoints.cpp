/*
 * Collects integer points and builds regular polygons vertex by vertex. Script numbers reach the
 * list through ScriptInt; polygon requests go through RegPolygonStep, which refuses excessive side
 * counts and supplies the radius and the turn. Refusals leave as exceptions.
 */
#include "script/uScriptShapesPoints.h"

#include "host/vcl/Graphics.h"

#include "host/script/Mscripts.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace pds {

void TScriptPoints::Add(double X, double Y)
{
    // The int results select the other overload; passing the doubles on would make this one call
    // itself without end.
    host::ScriptCall(this, [&] { Add(ScriptInt(X), ScriptInt(Y)); });
}

void TScriptPoints::Add(int X, int Y)
{
    FPoints.push_back({X, Y});
    ++FLen;
}

TRegPolygonStep RegPolygonStep(double SideLen, int SideCnt)
{
    // A side count from a runaway script would exhaust memory or stall the
    // host; no drawing has use for more sides.
    if (SideCnt > MaxRegPolygonSides)
        throw std::invalid_argument(
            QStringLiteral("A regular polygon of %1 sides has too many sides (at most %2)")
                .arg(SideCnt)
                .arg(MaxRegPolygonSides)
                .toStdString());
    const double n = static_cast<double>(SideCnt);
    const double step = 2.0 * host::Pi / n;
    return {SideLen * 0.5 / std::sin(host::Pi / n), std::sin(step), std::cos(step)};
}

void MakeRegPolygon(host::TGksLwPolyline& Poly, double SideLen, int SideCnt)
{
    const TRegPolygonStep step = RegPolygonStep(SideLen, SideCnt);
    Poly.ClearPoints();
    host::TPoint2D prev(0.0, step.R);
    // Four sides of length 10 give R = 7.07 and quarter turns: (0, 7.07), (-7.07, 0), (0, -7.07),
    // (7.07, 0). The side back to the start is left to the closed flag.
    for (int i = 1; i <= SideCnt - 1; ++i) {
        const host::TPoint2D next = step.Turn(prev);
        Poly.AddLine(prev, next);
        prev = next;
    }
    Poly.SetFlagBit(0, true);
}

int ScriptInt(double value)
{
    return host::RoundHalfEven(value);
}

void RaiseScriptError(const QString& message)
{
    throw std::invalid_argument(message.toStdString());
}

} // namespace pds
