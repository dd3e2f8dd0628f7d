#include "unfold/TSlopeEccentricCone.h"

#include <algorithm>
#include <cmath>

namespace pds {

using host::Pi;
using host::TPoint2D;
using host::TPoint3D;

TSlopeEccentricCone::TSlopeEccentricCone(double ABaseR, double ATopR, double AQ, double Ab, double Ah, bool IsTop)
    : FBaseR(ABaseR), FTopR(ATopR), FQ(AQ), Fb(Ab), Fh(Ah), FIsTop(IsTop)
{
}

void TSlopeEccentricCone::CheckDimensions(int AN) const
{
    const TDimensionCheck check = Check();
    check.Divisions(AN)
        .Positive(QStringLiteral("ABaseR"), FBaseR)
        .Positive(QStringLiteral("ATopR"), FTopR)
        .Between(QStringLiteral("AQ"), FQ, -Pi / 2.0, Pi / 2.0)
        .Finite(QStringLiteral("Ab"), Fb)
        .Positive(QStringLiteral("Ah"), Fh);
    const double tiltedR = FIsTop ? FTopR : FBaseR;
    check.Require(Fh > tiltedR * std::abs(std::sin(FQ)),
                  QStringLiteral("the tilted end reaches the other end plane: Ah must exceed %1 (got %2)")
                      .arg(tiltedR * std::abs(std::sin(FQ)))
                      .arg(Fh));
}

void TSlopeEccentricCone::CalcLineLengths(TLengthList& LA, TLengthList& LB) const
{
    LA.clear();
    LB.clear();
    const int N = FN;
    const double cosQ = std::cos(FQ);
    const double sinQ = std::sin(FQ);
    // The two end circles in space: the base about the origin in z = 0, the
    // top about (b, 0, h); the tilted one turned by Q about its diameter
    // along y (x scaled by cos Q, z lowered by R·cos θ·sin Q on the top,
    // raised on the base). Lengths are taken between the signed points, so
    // a diagonal across θ = pi/2 is as true as any other.
    std::vector<TPoint3D> base;
    std::vector<TPoint3D> top;
    base.reserve(static_cast<size_t>(N) + 1);
    top.reserve(static_cast<size_t>(N) + 1);
    for (int i = 0; i <= N; ++i) {
        const double theta = i * Pi / N;
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        if (FIsTop) {
            base.emplace_back(FBaseR * c, FBaseR * s, 0.0);
            top.emplace_back(Fb + FTopR * c * cosQ, FTopR * s, Fh - FTopR * c * sinQ);
        } else {
            base.emplace_back(FBaseR * c * cosQ, FBaseR * s, FBaseR * c * sinQ);
            top.emplace_back(Fb + FTopR * c, FTopR * s, Fh);
        }
    }
    for (int i = 0; i <= N; ++i)
        LB.push_back((top[i] - base[i]).Mag());
    for (int i = 1; i <= N; ++i)
        LA.push_back((top[i - 1] - base[i]).Mag());
}

void TSlopeEccentricCone::CalcUnfoldPts(double PtBaseX, double PtBaseY)
{
    for (auto* list : {&FPtsTop, &FPtsBase, &FPtsTopR, &FPtsBaseR})
        list->clear();
    TLengthList LA;
    TLengthList LB;
    CalcLineLengths(LA, LB);
    const int N = FN;
    const double sT = FTopR * Pi / N;
    const double sB = FBaseR * Pi / N;
    const double X = PtBaseX;

    // Element line N stands upright; the triangles grow to the left from it.
    TPoint2D B(PtBaseX, PtBaseY);
    TPoint2D T(PtBaseX, PtBaseY + LB[N]);
    FPtsBase.push_back(B);
    FPtsTop.push_back(T);
    for (int i = N; i >= 1; --i) {
        const TPoint2D T1 = CalcTrianglePoint(B, T, sT, LA[i - 1], LB[i], true);
        const TPoint2D B1 = CalcTrianglePoint(B, T1, LB[i - 1], sB, LA[i - 1], true);
        FPtsBase.insert(FPtsBase.begin(), B1);
        FPtsTop.insert(FPtsTop.begin(), T1);
        FPtsBaseR.insert(FPtsBaseR.begin(), MirrorX(B1, X));
        FPtsTopR.insert(FPtsTopR.begin(), MirrorX(T1, X));
        B = B1;
        T = T1;
    }
}

void TSlopeEccentricCone::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN)
{
    CheckDimensions(AN);
    FN = AN;
    TUnfoldPattern pattern(AShapes);
    double width = 0.0;
    double height = 0.0;
    Guarded([&] {
        CalcUnfoldPts(PtBaseX, PtBaseY);
        const int N = FN;
        TPointList outline;
        AppendRange(outline, FPtsBase, N, 0);      // base edge, centre to left seam
        AppendRange(outline, FPtsTop, 0, N);       // left seam up, top edge to the centre
        AppendRange(outline, FPtsTopR, N - 1, 0);  // top edge, right half
        AppendRange(outline, FPtsBaseR, 0, N - 1); // right seam down, base edge back
        width = std::abs(FPtsBaseR[0].X - FPtsBase[0].X);
        height = std::max(std::abs(FPtsBase[N].Y - FPtsTop[0].Y), std::abs(FPtsBase[N].Y - FPtsTop[N].Y));
        pattern.AddOutline(outline);

        for (int i = 1; i <= N; ++i)
            pattern.AddTickPair(FPtsBase[i], FPtsTop[i]);
        for (int i = N - 1; i >= 1; --i)
            pattern.AddTickPair(FPtsTopR[i], FPtsBaseR[i]);
    });
    Emit(pattern, AShapes);
    FWidth = width;
    FHeight = height;
}

QStringList TSlopeEccentricCone::PropertyNames() const
{
    return {QStringLiteral("Width"), QStringLiteral("Height")};
}

std::optional<TUnfoldValue> TSlopeEccentricCone::Property(const QString& name) const
{
    if (name == QLatin1String("Width"))
        return FWidth;
    if (name == QLatin1String("Height"))
        return FHeight;
    return std::nullopt;
}

} // namespace pds
