#pragma once
// Helpers shared by the kernel's source files (not part of its interface).
#include "host/gks/Cadtypes.h"

#include <algorithm>
#include <cmath>

namespace pds::host::gksdetail {

// Chord tolerance used when arcs must become straight pieces because a
// transformation cannot keep them circular.
inline constexpr double FlattenTol = 0.001;

// Number of equal straight pieces that follow an arc of `radius` over
// |sweep| within `tol`.
inline int ArcPieceCount(double radius, double sweep, double tol)
{
    sweep = std::abs(sweep);
    if (radius <= 0.0 || sweep == 0.0)
        return 1;
    tol = std::max(tol, radius * 1e-12);
    double step = tol >= radius ? Pi / 2.0 : 2.0 * std::acos(1.0 - tol / radius);
    step = std::min(step, Pi / 4.0);
    const double n = std::ceil(sweep / step);
    return static_cast<int>(std::clamp(n, 1.0, 100000.0));
}

// Appends the points of the arc after its start point (its end point last).
inline void AppendArcPoints(TDynPoints2D& pts, const TArc2D& arc, double tol)
{
    if (arc.IsDegenerate()) {
        pts.push_back(arc.EndPoint());
        return;
    }
    const int n = ArcPieceCount(arc.Radius(), arc.SweepAngle(), tol);
    for (int i = 1; i < n; ++i)
        pts.push_back(arc.PointAtAngle(arc.StartAngle() + arc.SweepAngle() * i / n));
    pts.push_back(arc.EndPoint());
}

// Winding test of a point against a closed polygon (first point may repeat at the end).
inline bool PointInPolygon(const TPoint2D& p, const TDynPoints2D& poly)
{
    bool inside = false;
    const size_t n = poly.size();
    if (n < 3)
        return false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const TPoint2D& a = poly[i];
        const TPoint2D& b = poly[j];
        if ((a.Y > p.Y) != (b.Y > p.Y)) {
            const double x = a.X + (p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
            if (p.X < x)
                inside = !inside;
        }
    }
    return inside;
}

} // namespace pds::host::gksdetail
