/*
 * Checks the dimensions, reduces the cone to a slant length and a sector angle, and emits the
 * sector as a single outline.
 */
#include "unfold/TConicalTube.h"

#include <cmath>

namespace pds {

using host::Pi;

TConicalTube::TConicalTube(double CircleD, double h, double t) : FCircleD(CircleD), Fh(h), Ft(t) {}

void TConicalTube::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY)
{
    Check()
        .Positive(QStringLiteral("CircleD"), FCircleD)
        .Positive(QStringLiteral("h"), Fh)
        .NonNegative(QStringLiteral("t"), Ft);
    const double r = FCircleD / 2.0 + Ft / 2.0; // mid-surface base radius
    const double L = std::sqrt(Fh * Fh + r * r); // slant length
    // The arc L * beta must equal the base girth 2 * Pi * r. With r = 3 and h = 4, L is 5 and beta
    // 1.2 * Pi; since h > 0 makes L > r, beta stays below a full turn.
    const double beta = r * 2.0 * Pi / L;
    TUnfoldPattern pattern(AShapes);
    pattern.AddShape(NewSectorOutline({PtBaseX, PtBaseY}, L, 0.0, beta));
    Emit(pattern, AShapes);
}

void TConicalTube::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int)
{
    ExplodeTo(AShapes, PtBaseX, PtBaseY);
}

} // namespace pds
