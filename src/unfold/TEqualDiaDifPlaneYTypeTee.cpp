#include "unfold/TEqualDiaDifPlaneYTypeTee.h"

#include <algorithm>
#include <cmath>

namespace pds {

using host::Pi;
using host::TPoint2D;
using host::TPoint3D;

namespace {

// How far the discriminant of the roots may fall below 0 through rounding,
// relative to the size of its terms, before the line counts as missing the
// cylinder (a generator that touches it gives a discriminant of 0).
constexpr double DiscriminantSlack = 1e-10;

// A crotch corner closer than this to a division (in divisions) lies on it.
constexpr double CornerOnDivision = 1e-9;

double Dot(const TPoint3D& p, const TPoint3D& q)
{
    return p.X * q.X + p.Y * q.Y + p.Z * q.Z;
}

} // namespace

TEqualDiaDifPlaneYTypeTee::TEqualDiaDifPlaneYTypeTee(double MainInnerD, double MainLen, double BranchLen,
                                                     double BranchCrossAngle, double MainBranchAngle, double Maint)
    : FMainInnerD(MainInnerD), FMainLen(MainLen), FBranchLen(BranchLen), FBranchCrossAngle(BranchCrossAngle),
      FMainBranchAngle(MainBranchAngle), FMaint(Maint), FMainOutR(MainInnerD / 2.0 + Maint)
{
}

void TEqualDiaDifPlaneYTypeTee::CheckDimensions(int AN) const
{
    Check()
        .Divisions(AN)
        .Positive(QStringLiteral("MainInnerD"), FMainInnerD)
        .Positive(QStringLiteral("MainLen"), FMainLen)
        .Positive(QStringLiteral("BranchLen"), FBranchLen)
        .Between(QStringLiteral("BranchCrossAngle"), FBranchCrossAngle, 0.0, Pi)
        .Between(QStringLiteral("MainBranchAngle"), FMainBranchAngle, 0.0, Pi / 2.0)
        .NonNegative(QStringLiteral("Maint"), FMaint);
}

void TEqualDiaDifPlaneYTypeTee::CalcCylinderRoots(const TPoint3D& P1, const TPoint3D& P2, const TPoint3D& Q,
                                                  double R, double& U1, double& U2)
{
    const TPoint3D d = P2 - P1;
    const TPoint3D w = Q - P1;
    const double a = d.X * d.X + d.Z * d.Z;
    const double b = -2.0 * d.Y * (w.Z * d.Z + w.X * d.X);
    const double cross = w.X * d.Z - d.X * w.Z;
    const double rr = R * R * d.MagSqr();
    const double c = cross * cross + (d.Y * w.Z) * (d.Y * w.Z) + (w.X * d.Y) * (w.X * d.Y) - rr;
    const double scale = b * b + 4.0 * a * (std::abs(c) + rr);
    if (!(a > 1e-12 * d.MagSqr()))
        throw EUnfoldError(QStringLiteral("the cylinder's axis must not be parallel to the y axis"));
    double disc = b * b - 4.0 * a * c;
    if (!std::isfinite(disc) || disc < -DiscriminantSlack * scale)
        throw EUnfoldError(QStringLiteral("a generator misses the cylinder of radius %1 (negative discriminant %2)")
                               .arg(R)
                               .arg(disc));
    disc = std::max(0.0, disc);
    const double root = std::sqrt(disc);
    U1 = (-b + root) / (2.0 * a);
    U2 = (-b - root) / (2.0 * a);
}

TPoint3D TEqualDiaDifPlaneYTypeTee::BranchDir() const
{
    const double A = FBranchCrossAngle;
    const double B = FMainBranchAngle;
    return {std::cos(B) * std::sin(A), -std::cos(B) * std::cos(A), std::sin(B)};
}

double TEqualDiaDifPlaneYTypeTee::MitreRoot(const TPoint3D& Q) const
{
    double U1 = 0.0;
    double U2 = 0.0;
    CalcCylinderRoots(TPoint3D(), FBranchPt, Q, FMainOutR, U1, U2);
    // The two cylinders meet in two ellipses, one in the mitre (normal ŷ − u)
    // and one in the plane with normal ŷ + u; the cut is the one in the mitre.
    const TPoint3D u = BranchDir();
    const TPoint3D n(-u.X, 1.0 - u.Y, -u.Z);
    auto offPlane = [&](double yv) { return std::abs(Dot(TPoint3D(Q.X, yv, Q.Z), n)); };
    return offPlane(U1) <= offPlane(U2) ? U1 : U2;
}

void TEqualDiaDifPlaneYTypeTee::CalcMainLn()
{
    const double R = FMainOutR;
    FBranchPt = BranchDir() * FBranchLen;
    // Upper quadrant from the top generator to the +x side, lower quadrant
    // from the bottom generator to the +x side.
    for (int i = 0; i <= FNHalf; ++i) {
        const double theta = i * Pi / FN;
        const double y = MitreRoot(TPoint3D(R * std::sin(theta), 0.0, R * std::cos(theta)));
        FLnList.push_back(FMainLen - y);
        if (i == 0)
            FSurCrossPt = TPoint3D(0.0, y, R);
    }
    for (int i = 0; i <= FNHalf; ++i) {
        const double theta = i * Pi / FN;
        const double y = MitreRoot(TPoint3D(R * std::sin(theta), 0.0, -R * std::cos(theta)));
        FLn2List.push_back(FMainLen - y);
    }
}

double TEqualDiaDifPlaneYTypeTee::BranchDepth(double psi) const
{
    const double R = FMainOutR;
    const TPoint3D u = BranchDir();
    const TPoint3D q(R * std::sin(psi), 0.0, R * std::cos(psi));
    // The mirror image in the mitre keeps distances from the cross-section
    // through the common point: the branch generator reaches the mitre as far
    // from its cross-section as the main generator at θ = ψ does.
    const double tMitre = MitreRoot(q);
    // The mirror image of q: where the branch generator crosses the branch's
    // cross-section through the common point.
    const TPoint3D n(-u.X, 1.0 - u.Y, -u.Z);
    const TPoint3D o = q - n * (2.0 * Dot(q, n) / n.MagSqr());
    const double tSym = -o.X / u.X;
    return FBranchLen - std::max(tMitre, tSym);
}

void TEqualDiaDifPlaneYTypeTee::CalcBranchPn()
{
    const double R = FMainOutR;
    const TPoint3D u = BranchDir();
    FTheta0 = std::asin(std::clamp(FSurCrossPt.Y * u.X / R, -1.0, 1.0));
    // Pn runs from the seam over the half away from the twin, Pn2 from the
    // seam the other way round.
    for (int i = 0; i <= FN; ++i)
        FPnList.push_back(BranchDepth(FTheta0 + i * Pi / FN));
    for (int i = 0; i <= FN; ++i)
        FPn2List.push_back(BranchDepth(FTheta0 - i * Pi / FN));
}

void TEqualDiaDifPlaneYTypeTee::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN)
{
    CheckDimensions(AN);
    FNHalf = AN;
    FN = 2 * AN;
    for (auto* list : {&FLnList, &FLn2List, &FPnList, &FPn2List})
        list->clear();
    Guarded([&] {
        CalcMainLn();
        CalcBranchPn();
    });

    const double C = Pi * (FMainInnerD + FMaint);
    const double step = C / (2.0 * FN);
    auto at = [](const TLengthList& l, int i) { return l.at(static_cast<size_t>(i)); };
    const TLengthList mainDepths = StripDepths(2 * FN + 1, [&](int m) {
        if (m <= FNHalf)
            return at(FLnList, m);
        if (m <= FN)
            return at(FLn2List, FN - m);
        if (m <= FN + FNHalf)
            return at(FLn2List, m - FN);
        return at(FLnList, 2 * FN - m);
    });
    const TLengthList branchDepths =
        StripDepths(2 * FN + 1, [&](int m) { return m <= FN ? at(FPnList, m) : at(FPn2List, 2 * FN - m); });
    const TParallelStrip branch = BranchStrip({PtBaseX + 2.0 * C, PtBaseY}, step, branchDepths);

    const TDimensionCheck check = Check();
    RequirePositiveDepths(check, mainDepths, QStringLiteral("MainLen"));
    TLengthList allBranchDepths;
    for (size_t k = 0; k < branch.Top.size(); ++k)
        allBranchDepths.push_back(branch.Top[k].Y - branch.Cut[k].Y);
    RequirePositiveDepths(check, allBranchDepths, QStringLiteral("BranchLen"));

    TUnfoldPattern pattern(AShapes);
    Guarded([&] {
        pattern.AddStrip({PtBaseX, PtBaseY}, step, mainDepths, false);
        pattern.AddStripOutline(branch);
    });
    Emit(pattern, AShapes);
}

TParallelStrip TEqualDiaDifPlaneYTypeTee::BranchStrip(const TPoint2D& origin, double step,
                                                      const TLengthList& depths) const
{
    // The branch's cut edge turns a corner where the mitre and the plane of
    // symmetry meet on it, at the crotch where branch, twin and main pipe
    // meet: at ψ = 0 and ψ = π, the mirror images of the main pipe's top and
    // bottom generators. Each gets an element line of its own between the
    // divisions, so that the edge runs through the crotch.
    const double perAngle = step * FN / Pi; // strip length per radian
    std::vector<double> corners;
    for (double corner : {0.0, Pi, 2.0 * Pi}) {
        const double along = (corner - FTheta0) * FN / Pi; // in divisions from the seam
        const double nearest = std::round(along);
        if (along > 0.0 && along < 2.0 * FN && std::abs(along - nearest) > CornerOnDivision)
            corners.push_back(corner);
    }
    TParallelStrip strip = MakeParallelStrip(origin, step, depths);
    // Inserted from the right, so that the indices before stay valid.
    for (auto it = corners.rbegin(); it != corners.rend(); ++it) {
        const double x = origin.X + (*it - FTheta0) * perAngle;
        const auto at = static_cast<std::ptrdiff_t>(std::ceil((*it - FTheta0) * FN / Pi));
        strip.Top.insert(strip.Top.begin() + at, TPoint2D(x, origin.Y));
        strip.Cut.insert(strip.Cut.begin() + at, TPoint2D(x, origin.Y - BranchDepth(*it)));
    }
    return strip;
}

} // namespace pds
