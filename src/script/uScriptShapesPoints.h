#pragma once
// The integer point list that scripts build through "CAD" and hand to
// "Graphics", the regular-polygon construction that both objects draw, and
// the small helpers the script objects share (integer arguments, run-time
// errors raised into the calling script).
#include "host/gks/Cadgks.h"
#include "host/gks/Cadtypes.h"
#include "host/script/Mscripts.h"

#include <QObject>
#include <QString>

namespace pds {

// A list of integer points. Scripts get one from CAD.NewPoints(), append
// with Add(X, Y) and free it with CAD.FreeAndNilObject.
class TScriptPoints : public QObject {
    Q_OBJECT
public:
    TScriptPoints() = default;

    // Appends the point (X, Y); script numbers are rounded to integers
    // (halves to the even neighbour), as an automation call would.
    Q_INVOKABLE void Add(double X, double Y);
    void Add(int X, int Y);

    const host::TDynPoints& Points() const { return FPoints; }
    int Len() const { return FLen; }
    Q_INVOKABLE int Count() const { return FLen; }

private:
    host::TDynPoints FPoints;
    int FLen = 0;
};

// Replaces the points of Poly by the closed regular polygon of SideCnt sides
// of length SideLen about the origin, its first vertex on the positive y
// axis at the circumradius R = SideLen * 0.5 / sin(pi / SideCnt); each next
// vertex is the one before rotated counter-clockwise by 2*pi / SideCnt. The
// polyline gets the SideCnt vertices (SideCnt - 1 segments through AddLine)
// and is marked closed. SideCnt 1 leaves it empty and closed; SideCnt 0 or
// less, too. More than MaxRegPolygonSides sides throw std::invalid_argument
// (before the polyline is touched).
inline constexpr int MaxRegPolygonSides = 1000000;
void MakeRegPolygon(host::TGksLwPolyline& Poly, double SideLen, int SideCnt);

// The construction both "CAD" methods share: the circumradius R and the turn
// by one step (2*pi / SideCnt counter-clockwise about the origin), sine and
// cosine computed once. Throws std::invalid_argument for more than
// MaxRegPolygonSides sides.
struct TRegPolygonStep {
    double R = 0.0;
    double Sin = 0.0;
    double Cos = 1.0;
    host::TPoint2D Turn(const host::TPoint2D& d) const { return {d.X * Cos - d.Y * Sin, d.X * Sin + d.Y * Cos}; }
};
TRegPolygonStep RegPolygonStep(double SideLen, int SideCnt);

// A script number taken as an integer argument: rounded to the nearest
// integer, halves to the even neighbour (as RoundHalfEven: NaN gives 0,
// values beyond +-1e9 are held there).
int ScriptInt(double value);

// Script numbers that must be finite: host::RequireFinite.
using host::RequireFinite;
using host::TScriptArg;

// Reports a wrong argument of a script-callable method: throws
// std::invalid_argument with `message`. The script-callable members run
// their bodies inside host::ScriptCall, which turns this (and every other
// exception of the kernel) into a run-time error of the calling script;
// called from C++ the exception goes on to the caller.
[[noreturn]] void RaiseScriptError(const QString& message);

} // namespace pds
