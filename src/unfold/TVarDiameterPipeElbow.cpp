#include "unfold/TVarDiameterPipeElbow.h"

#include "host/vcl/Caddraw.h"
#include "script/uScriptShapesGraphics.h"

#include <algorithm>
#include <cmath>

namespace pds {

using host::Pi;
using host::TPoint2D;

TVarDiameterPipeElbow::TVarDiameterPipeElbow(double ABaseR, double ATopR, double AR, double Alpha, double At, int Am)
    : FBaseR(ABaseR),
      FTopR(ATopR),
      FR(AR),
      FAlpha(Alpha),
      Ft(At),
      Fm(Am),
      FEqualDia(std::abs(ABaseR - ATopR) <= EqualDiaTolerance)
{
}

void TVarDiameterPipeElbow::CheckDimensions() const
{
    const TDimensionCheck check = Check();
    check.Positive(QStringLiteral("ABaseR"), FBaseR)
        .Positive(QStringLiteral("ATopR"), FTopR)
        .Positive(QStringLiteral("AR"), FR)
        .NonNegative(QStringLiteral("At"), Ft)
        // Half the angle between two joint planes must stay below pi/2.
        .Between(QStringLiteral("Alpha"), FAlpha, 0.0, (Fm - 1) * Pi);
    check.Require(FR > std::max(FBaseR, FTopR),
                  QStringLiteral("the bend radius AR must exceed the pipe radii (got %1 for radii %2 and %3)")
                      .arg(FR)
                      .arg(FBaseR)
                      .arg(FTopR));
}

TVarDiameterPipeElbow::TPieceGeometry TVarDiameterPipeElbow::Geometry() const
{
    TPieceGeometry g;
    g.beta = FAlpha / (2.0 * (Fm - 1));
    g.h = 2.0 * FR * std::tan(g.beta);
    g.d = (FBaseR - FTopR) / (Fm - 1);
    g.s = std::sqrt(g.h * g.h + g.d * g.d);
    return g;
}

double TVarDiameterPipeElbow::JointDistance(int p, int q, double a, const TPieceGeometry& g) const
{
    const double rp = Radius(p, g);
    const double rq = Radius(q, g);
    return g.s * (FR + rp * std::cos(a)) / (2.0 * FR + (rp - rq) * std::cos(a));
}

void TVarDiameterPipeElbow::CalcConeLengths(const TPieceGeometry& g)
{
    FArcList.clear();
    FKnList.clear();
    FLnLList.clear();
    // The sheet rolls on its mid-surface, whose circle i has the radius
    // r_i + t/2: the arcs are laid out on that cone (its apex t/2·s/d further
    // out), so every end rolls to the girth pi·(2·r_i + t) of its own
    // diameter. The joints are set out from circle i along the generators as
    // before.
    for (int i = 0; i < Fm; ++i) {
        const double r = Radius(i, g);
        FArcList.push_back(r);
        FKnList.push_back((r + Ft / 2.0) * g.s / g.d);
    }
    // Joint c lies between pieces c − 1 and c; every other piece is turned
    // by half a turn, so odd and even joints are measured from either side.
    for (int c = 1; c < Fm; ++c) {
        TLengthList joint;
        for (int j = 0; j <= FN; ++j) {
            const double a = j * Pi / FN;
            joint.push_back(c % 2 == 1 ? JointDistance(c, c - 1, a, g) : g.s - JointDistance(c - 1, c, a, g));
        }
        FLnLList.push_back(std::move(joint));
    }
}

void TVarDiameterPipeElbow::CalcEqualLengths(const TPieceGeometry& g)
{
    FLnList.clear();
    FKnList.clear();
    const double tanBeta = std::tan(g.beta);
    for (int j = 0; j <= FN; ++j) {
        const double e = tanBeta * (FR - FBaseR * std::cos(j * Pi / FN));
        FLnList.push_back(e);
        FKnList.push_back(2.0 * e);
    }
}

void TVarDiameterPipeElbow::CalcArcPoints(const TPoint2D& apex, double theta, const TLengthList& rho,
                                          TPointList& left, TPointList& right) const
{
    left.clear();
    right.clear();
    for (int k = 0; k <= FN; ++k) {
        const double psi = theta * (FN - k) / FN;
        left.push_back(apex + TPoint2D(-std::sin(psi), -std::cos(psi)) * rho[k]);
    }
    for (int k = 0; k < FN; ++k)
        right.push_back(MirrorX(left[k], apex.X));
}

TLengthList TVarDiameterPipeElbow::CalcCurvePoints(int c) const
{
    TLengthList rho;
    if (c == 0)
        rho.assign(static_cast<size_t>(FN) + 1, FKnList[0]);
    else if (c == Fm)
        rho.assign(static_cast<size_t>(FN) + 1, FKnList[Fm - 1]);
    else
        for (int k = 0; k <= FN; ++k)
            rho.push_back(FKnList[c] + FLnLList[c - 1][k]);
    return rho;
}

TPointList TVarDiameterPipeElbow::AddCurvePoints(const TPointList& left, const TPointList& right)
{
    return ChainAndReversed(left, right);
}

void TVarDiameterPipeElbow::ExplodeCone(TUnfoldPattern& pattern, double X, double Y, const TPieceGeometry& g)
{
    CalcConeLengths(g);
    const double K0 = FKnList[0];
    // Half the sector's angle: the base end's girth laid on the arc of radius
    // K0 (pi·d/s, the same for every circle of the mid-surface cone).
    const double theta = Pi * (2.0 * FArcList[0] + Ft) / (2.0 * K0);
    const TPoint2D apex(X, Y + K0);

    // Curves 0 (base arc), 1 ... m − 1 (cuts) and m (top arc).
    std::vector<TPointList> left(static_cast<size_t>(Fm) + 1);
    std::vector<TPointList> right(static_cast<size_t>(Fm) + 1);
    for (int c = 0; c <= Fm; ++c)
        CalcArcPoints(apex, theta, CalcCurvePoints(c), left[c], right[c]);

    for (int c = 1; c < Fm; ++c)
        pattern.AddOpenPolyline(AddCurvePoints(left[c], right[c]));
    const TPointList base = AddCurvePoints(left[0], right[0]);
    const TPointList top = AddCurvePoints(left[Fm], right[Fm]);
    pattern.AddBand(base, top);

    // Marks group by group, left half k = 1 ... N then right half k = 1 ... N − 1.
    // A mark across cut `to` is kept within the element lines on both sides
    // of the cut, the one from curve `from` and the one on to curve to + 1.
    auto marks = [&](int from, int to, bool centred) {
        auto one = [&](const std::vector<TPointList>& side, int k) {
            const TPoint2D& p = side[from][k];
            const TPoint2D& q = side[to][k];
            if (centred)
                pattern.AddCenterMarkLine(p, q, q.DistanceTo(side[to + 1][k]));
            else
                pattern.AddMarkLine(p, q);
        };
        for (int k = 1; k <= FN; ++k)
            one(left, k);
        for (int k = 1; k < FN; ++k)
            one(right, k);
    };
    marks(1, 0, false); // base ticks pointing into the first piece
    for (int c = 1; c < Fm; ++c)
        marks(c - 1, c, true); // marks across each cut, on both pieces
    marks(Fm - 1, Fm, false); // top ticks
}

void TVarDiameterPipeElbow::ExplodeEqualDia(TUnfoldPattern& pattern, double X, double Y, const TPieceGeometry& g)
{
    const int N = FN;
    const int H = N / 2;
    CalcEqualLengths(g);
    // Once around the pipe from its side (a = pi/2): j = H ... N ... 0 ... H.
    TLengthList E;
    TLengthList F;
    auto walk = [&](int j) {
        E.push_back(FLnList[j]);
        F.push_back(FKnList[j]);
    };
    for (int j = H; j <= N; ++j)
        walk(j);
    for (int j = N - 1; j >= 0; --j)
        walk(j);
    for (int j = 1; j <= H; ++j)
        walk(j);
    const int last = 2 * N;
    const double w = Pi * (2.0 * FBaseR + Ft) / (2.0 * N);

    // End piece: square end on y = Y, the joint curve above it.
    TPointList B;
    TPointList C;
    for (int i = 0; i <= last; ++i) {
        B.push_back({X + i * w, Y});
        C.push_back({X + i * w, Y + E[last - i]});
    }
    pattern.AddBand(B, C);
    for (int i = 1; i < last; ++i)
        pattern.AddTickPair(B[i], C[i]);

    if (Fm > 2) {
        // Middle piece below, symmetric about its own straight middle line.
        TPointList D{{X, Y - 2.0 * F[H]}};
        for (int i = 1; i <= last; ++i)
            D.push_back(D.back() + TPoint2D(w, (F[last - i + 1] - F[last - i]) / 2.0));
        TPointList U;
        for (int i = 0; i <= last; ++i)
            U.push_back({D[i].X, D[i].Y + F[last - i]});
        pattern.AddBand(D, U);
        for (int i = 1; i < last; ++i)
            pattern.AddTickPair(D[i], U[i]);
    }
}

void TVarDiameterPipeElbow::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN)
{
    if (Fm < 2)
        return;
    CheckDimensions();
    Check().Divisions(AN);
    const TPieceGeometry g = Geometry();
    TUnfoldPattern pattern(AShapes);
    Guarded([&] {
        if (FEqualDia) {
            FN = AN % 2 == 0 ? AN : AN + 1;
            ExplodeEqualDia(pattern, PtBaseX, PtBaseY, g);
        } else {
            FN = AN;
            ExplodeCone(pattern, PtBaseX, PtBaseY, g);
        }
    });
    Emit(pattern, AShapes);
}

// ---------------------------------------------------------------------------
// Preview

void TVarDiameterPipeElbow::CalcPreviewPts(double X, double Y, double Scale)
{
    FPreviewLeftPtList.clear();
    FPreviewRightPtList.clear();
    if (Fm < 2)
        return;
    CheckDimensions();
    Check().Require(std::isfinite(Scale) && Scale != 0.0,
                    QStringLiteral("the preview scale must be a finite number other than 0 (got %1)").arg(Scale));
    const TPieceGeometry g = Geometry();
    const double S = Scale;
    const double phi = std::acos(g.d / g.s); // generator against the base
    const TPoint2D dirL(std::cos(phi), -std::sin(phi));
    const TPoint2D dirR(-std::cos(phi), -std::sin(phi));

    // Slant lengths of the two outer generators (a = pi on the left, 0 on
    // the right), piece part by piece part, in pixels.
    auto slants = [&](double a) {
        TLengthList T;
        for (int i = 2; i < Fm; i += 2) {
            const double G1 = JointDistance(i - 1, i - 2, a, g) / S;
            const double G2 = JointDistance(i - 1, i, a, g) / S;
            T.insert(T.end(), {g.s / S - G1, G1, G2, g.s / S - G2});
        }
        if (Fm % 2 == 0) {
            const double G3 = JointDistance(Fm - 1, Fm - 2, a, g) / S;
            T.insert(T.end(), {g.s / S - G3, G3});
        }
        return T;
    };
    const TLengthList TL = slants(Pi);
    const TLengthList TR = slants(0.0);

    const TPoint2D pL0(X - FBaseR / S, Y);
    const TPoint2D pR0(X + FBaseR / S, Y);
    FPreviewLeftPtList.push_back(pL0);
    FPreviewRightPtList.push_back(pR0);
    double lamL = TL[0];
    double lamR = TR[0];
    TPoint2D pL = pL0 + dirL * lamL;
    TPoint2D pR = pR0 + dirR * lamR;
    TPoint2D QL = pL;
    TPoint2D QR = pR;
    FPreviewLeftPtList.push_back(QL);
    FPreviewRightPtList.push_back(QR);

    auto angleAt = [](const TPoint2D& at, const TPoint2D& p, const TPoint2D& q) {
        const TPoint2D u = p - at;
        const TPoint2D v = q - at;
        return std::acos(std::clamp(u.DotMul(v) / (u.Mag() * v.Mag()), -1.0, 1.0));
    };
    for (int i = 2; i <= Fm; ++i) {
        lamL += TL[2 * i - 3] + (i == Fm ? 0.0 : TL[2 * i - 2]);
        lamR += TR[2 * i - 3] + (i == Fm ? 0.0 : TR[2 * i - 2]);
        const TPoint2D P2L = pL0 + dirL * lamL;
        const TPoint2D P2R = pR0 + dirR * lamR;
        double thetaL = angleAt(pL, pR, P2L);
        double thetaR = angleAt(pR, pL, P2R);
        double lenL = (P2L - pL).Mag();
        double lenR = (P2R - pR).Mag();
        if (i % 2 == 0) {
            std::swap(thetaL, thetaR);
            std::swap(lenL, lenR);
        }
        // Lay the piece rigidly onto the previous joint of the bent frame.
        const TPoint2D u = (QR - QL).Normalized();
        const TPoint2D NL = QL + u.Rotated(-thetaL) * lenL;
        const TPoint2D NR = QR + (-u).Rotated(thetaR) * lenR;
        pL = P2L;
        pR = P2R;
        QL = NL;
        QR = NR;
        FPreviewLeftPtList.push_back(NL);
        FPreviewRightPtList.push_back(NR);
    }
}

bool TVarDiameterPipeElbow::HasPreviewEnds() const
{
    return Fm >= 2 && FPreviewLeftPtList.size() >= static_cast<size_t>(Fm) + 1;
}

TPoint2D TVarDiameterPipeElbow::PrewBaseCenterPt() const
{
    if (FPreviewLeftPtList.empty())
        return TPoint2D::FZero;
    return (FPreviewLeftPtList[0] + FPreviewRightPtList[0]) / 2.0;
}

TPoint2D TVarDiameterPipeElbow::PrewTopCenterPt() const
{
    if (!HasPreviewEnds())
        return TPoint2D::FZero;
    return (FPreviewLeftPtList[Fm] + FPreviewRightPtList[Fm]) / 2.0;
}

double TVarDiameterPipeElbow::PreviewBaseR() const
{
    if (FPreviewLeftPtList.empty())
        return 0.0;
    return (FPreviewLeftPtList[0] - FPreviewRightPtList[0]).Mag() / 2.0;
}

double TVarDiameterPipeElbow::PreviewTopR() const
{
    if (!HasPreviewEnds())
        return 0.0;
    return (FPreviewLeftPtList[Fm] - FPreviewRightPtList[Fm]).Mag() / 2.0;
}

double TVarDiameterPipeElbow::PreviewR() const
{
    // No scale before the first preview: no radius in pixels either.
    return FPrewScale > 0.0 ? FR / FPrewScale : 0.0;
}

TPoint2D TVarDiameterPipeElbow::CrossCenterPt() const
{
    if (!HasPreviewEnds())
        Check().Fail(QStringLiteral("CrossCenterPt needs a preview drawn first"));
    const host::TLine2D baseLine(FPreviewLeftPtList[0], FPreviewRightPtList[0]);
    const host::TLine2D topLine(FPreviewLeftPtList[Fm], FPreviewRightPtList[Fm]);
    TPoint2D cross;
    if (!baseLine.Cross(topLine, cross))
        Check().Fail(QStringLiteral("the base and top ends are parallel: the bend has no centre"));
    return cross;
}

QStringList TVarDiameterPipeElbow::PropertyNames() const
{
    return {QStringLiteral("PrewBaseCenterPt"), QStringLiteral("PrewTopCenterPt"), QStringLiteral("PreviewR"),
            QStringLiteral("PreviewBaseR"),     QStringLiteral("PreviewTopR"),     QStringLiteral("CrossCenterPt")};
}

std::optional<TUnfoldValue> TVarDiameterPipeElbow::Property(const QString& name) const
{
    if (name == QLatin1String("PrewBaseCenterPt"))
        return PrewBaseCenterPt();
    if (name == QLatin1String("PrewTopCenterPt"))
        return PrewTopCenterPt();
    if (name == QLatin1String("PreviewR"))
        return PreviewR();
    if (name == QLatin1String("PreviewBaseR"))
        return PreviewBaseR();
    if (name == QLatin1String("PreviewTopR"))
        return PreviewTopR();
    if (name == QLatin1String("CrossCenterPt"))
        return CrossCenterPt();
    return std::nullopt;
}

void TVarDiameterPipeElbow::DrawPreview(TGraphicUtils* Graphics, host::TCanvas* ACanvas, int Width, int Height)
{
    if (!Graphics || !ACanvas)
        Check().Fail(QStringLiteral("DrawPreview needs the Graphics object and a canvas"));
    if (Fm < 2) {
        FPreviewLeftPtList.clear();
        FPreviewRightPtList.clear();
        return;
    }
    CheckDimensions();
    const double margin = PreviewMargin(Width);

    // The extent of the elbow at full size, its base end's middle at the origin.
    CalcPreviewPts(0.0, 0.0, 1.0);
    double minX = FPreviewLeftPtList[0].X;
    double maxX = minX;
    double minY = 0.0;
    for (const TPointList* list : {&FPreviewLeftPtList, &FPreviewRightPtList})
        for (const TPoint2D& p : *list) {
            minX = std::min(minX, p.X);
            maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y);
        }
    const double wE = std::max(maxX - minX, FBaseR + FR);
    const double hE = -minY;
    double scale = 0.0;
    if (hE / Height > wE / Width)
        scale = hE / (Height - margin);
    else
        scale = wE / (Width - margin);
    Check().Require(
        std::isfinite(scale) && scale != 0.0,
        QStringLiteral("a canvas of %1 by %2 pixels leaves no room for the preview").arg(Width).arg(Height));
    FPrewScale = scale;
    const double S = FPrewScale;
    // Centred in the canvas, the base end at the bottom.
    CalcPreviewPts(Width / 2.0 - wE / (2.0 * S) + FBaseR / S, Height / 2.0 + hE / (2.0 * S), S);

    host::TCanvas& canvas = *ACanvas;
    for (int i = 0; i <= Fm; ++i) {
        const TPoint2D& L = FPreviewLeftPtList[i];
        const TPoint2D& R = FPreviewRightPtList[i];
        const double D = (L - R).Mag();
        const double gamma = std::asin(std::min(1.0, std::abs(L.Y - R.Y) / D));
        Graphics->DrawEllipse2(canvas, static_cast<int>(std::ceil((L.X + R.X) / 2.0)),
                               static_cast<int>(std::ceil((L.Y + R.Y) / 2.0)), D, D / 3.0, -gamma);
    }
    for (const TPointList* side : {&FPreviewLeftPtList, &FPreviewRightPtList}) {
        host::TCanvasHelper::MoveTo(canvas, (*side)[0]);
        for (size_t i = 1; i < side->size(); ++i)
            host::TCanvasHelper::LineTo(canvas, (*side)[i]);
    }
}

} // namespace pds
