/*
 * Unrolls a transition piece between rectangle and circle by laying triangles side by side, and
 * sketches the piece on a canvas. For the pattern, CalcParams turns the dimensions into true
 * lengths, and ExplodeTo builds outwards from the base triangle to both sides, fixing each new
 * point by its distances from two known ones, until both ends reach the seam. The preview works
 * apart from this: DrawPreview stores its scaled sizes and centres in fields that Property hands
 * out by name.
 */
#include "unfold/TFlatEccentricCirSquareCone.h"

#include "host/vcl/Caddraw.h"
#include "script/uScriptShapesGraphics.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pds {

using host::Pi;
using host::TPoint2D;

TFlatEccentricCirSquareCone::TFlatEccentricCirSquareCone(double ASquareA, double ASquareB, double ACircleR,
                                                         double AEccentricD, double AEccentricG, double Ah,
                                                         double At, bool IsCirSquare)
    : FSquareA(ASquareA),
      FSquareB(ASquareB),
      FCircleR(ACircleR),
      FEccentricD(AEccentricD),
      FEccentricG(AEccentricG),
      Fh(Ah),
      Ft(At),
      FIsCirSquare(IsCirSquare)
{
}

// The offsets need only be finite: they may be negative or exceed the rectangle's half sides.
void TFlatEccentricCirSquareCone::CheckDimensions() const
{
    Check()
        .Positive(QStringLiteral("ASquareA"), FSquareA)
        .Positive(QStringLiteral("ASquareB"), FSquareB)
        .Positive(QStringLiteral("ACircleR"), FCircleR)
        .Finite(QStringLiteral("AEccentricD"), FEccentricD)
        .Finite(QStringLiteral("AEccentricG"), FEccentricG)
        .Positive(QStringLiteral("Ah"), Fh)
        .NonNegative(QStringLiteral("At"), Ft);
}

void TFlatEccentricCirSquareCone::CalcParams(bool IsCirSquare)
{
    const int N = FN;
    const double delta = (Pi / 2.0) / N;
    const double a = FSquareA, b = FSquareB, r = FCircleR, D = FEccentricD, G = FEccentricG, h = Fh;
    for (auto* list : {&FLnList, &FKnList, &FMnList, &FJnList})
        list->clear();

    if (IsCirSquare) {
        // Height of a plane triangle, from the horizontal gap between rectangle side and circle
        // and the distance h: b = 80, G = 0, r = 50, h = 60 give sqrt(30² + 60²) = 67.1. Squaring
        // drops the gap's sign, which turns negative when the circle reaches beyond the side.
        Fe1 = std::sqrt(std::pow(b - G - r, 2) + h * h);
        Fe2 = std::sqrt(std::pow(b + G - r, 2) + h * h);
        FRightLen = a + D;
        // From a corner, (u, v) away from the circle's centre, to the circle
        // point at j·delta from the one nearest the corner's side y = ±b.
        auto fill = [&](TLengthList& list, double u, double v) {
            // Entry 0 is also the hypotenuse over a triangle height (Fe1 or Fe2) and a part of the
            // side 2a, so the fans and the plane triangles share an edge of equal length.
            for (int j = 0; j <= N; ++j) {
                const double sj = std::sin(j * delta), cj = std::cos(j * delta);
                list.push_back(std::sqrt(std::pow(u - r * sj, 2) + std::pow(v - r * cj, 2) + h * h));
            }
        };
        fill(FLnList, a + D, b - G); // corner (−a, +b)
        fill(FKnList, a + D, b + G); // corner (−a, −b)
        fill(FMnList, a - D, b - G); // corner (+a, +b)
        fill(FJnList, a - D, b + G); // corner (+a, −b)
    } else {
        // These are the lengths of the other case with the signs of D and G reversed, except that
        // Fe2 is made negative: ExplodeTo then puts the base side above the circle point instead
        // of below it.
        Fe1 = std::sqrt(std::pow(r - b - G, 2) + h * h);
        Fe2 = -std::sqrt(std::pow(r + G - b, 2) + h * h);
        FRightLen = a - D;
        // Corner at distance Lk from the circle's centre, in the direction
        // theta_k measured from the centre's side line: the angle comes from
        // both coordinates, so a centre beyond either side keeps its branch.
        auto fill = [&](TLengthList& list, double u, double v) {
            const double Lk = std::hypot(u, v);
            const double thetaK = std::atan2(u, v);
            for (int j = 0; j <= N; ++j)
                list.push_back(std::sqrt(Lk * Lk + r * r - 2.0 * Lk * r * std::cos(thetaK - j * delta) + h * h));
        };
        fill(FLnList, a - D, b + G);
        fill(FKnList, a - D, b - G);
        fill(FMnList, a + D, b + G);
        fill(FJnList, a + D, b - G);
    }
}

void TFlatEccentricCirSquareCone::ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN)
{
    CheckDimensions();
    Check().Divisions(AN);
    // CalcParams divides by FN, so it is set first, and only once the division count has been
    // checked.
    FN = AN;
    TUnfoldPattern pattern(AShapes);
    Guarded([&] {
        CalcParams(FIsCirSquare);
        const int N = FN;
        // L selects the side of the base line on which a new point falls; the fans to the right
        // need the opposite one. The sign of Fe2 turns the base triangle over, so L has to change
        // with it.
        const bool L = FIsCirSquare;
        const bool notL = !L;
        const double a = FSquareA, b = FSquareB;
        const double X = PtBaseX, Y = PtBaseY;
        const TLengthList& Ln = FLnList;
        const TLengthList& Kn = FKnList;
        const TLengthList& Mn = FMnList;
        const TLengthList& Jn = FJnList;
        // The sheet thickness enters here: r = 50, Ft = 2 and N = 4 give Pi·102 / 16 = 20.03.
        const double w = Pi * (2.0 * FCircleR + Ft) / (4.0 * N); // arc between two division points

        // This places P0 at the distance Kn[0] from S1 and Jn[0] from S2, which the first
        // triangles of fans A and D rely on.
        const TPoint2D S1(X - FRightLen, Y - Fe2);
        const TPoint2D S2(X + 2.0 * a - FRightLen, Y - Fe2);
        const TPoint2D P0(X, Y);

        // Left of the base triangle: fan A at S1, the side triangle, fan B at S3.
        TPointList A(static_cast<size_t>(N) + 1), B(static_cast<size_t>(N) + 1);
        // Index 0 of these four lists is never filled: each fan starts from P0 or from the last
        // point of the fan before it.
        TPointList C(static_cast<size_t>(N) + 1), Dp(static_cast<size_t>(N) + 1);
        TPoint2D P = P0;
        // After the two known points come the new point's distance from the second, its distance
        // from the first, and the distance between the two. A[j] thus lies w from A[j − 1] and
        // Kn[j] from S1.
        for (int j = 1; j <= N; ++j)
            A[j] = P = CalcTrianglePoint(S1, P, w, Kn[j], Kn[j - 1], L);
        const TPoint2D S3 = CalcTrianglePoint(S1, A[N], Ln[N], 2.0 * b, Kn[N], L);
        P = A[N];
        // Ln is read backwards, as this fan starts at the division point N shared with the side
        // triangle and ends at 0, facing the far side.
        for (int j = 1; j <= N; ++j)
            B[j] = P = CalcTrianglePoint(S3, P, w, Ln[N - j], Ln[N - j + 1], L);
        // S5 and S6 are both the foot of the far triangle's height. Their edges from S3 and S4 add
        // up to the side 2a, and both seam edges have the length Fe1, so they fit together.
        const TPoint2D S5 = CalcTrianglePoint(S3, B[N], Fe1, FRightLen, Ln[0], L);

        // Right of it, the other way round: fan D at S2, fan C at S4.
        P = P0;
        for (int j = 1; j <= N; ++j)
            Dp[j] = P = CalcTrianglePoint(S2, P, w, Jn[j], Jn[j - 1], notL);
        const TPoint2D S4 = CalcTrianglePoint(S2, Dp[N], Mn[N], 2.0 * b, Jn[N], notL);
        P = Dp[N];
        for (int j = 1; j <= N; ++j)
            C[j] = P = CalcTrianglePoint(S4, P, w, Mn[N - j], Mn[N - j + 1], notL);
        const TPoint2D S6 = CalcTrianglePoint(S4, C[N], Fe1, 2.0 * a - FRightLen, Mn[0], notL);

        // The rectangle edge, then the circle edge from the right seam back
        // to the left seam.
        TPointList outline{S5, S3, S1, S2, S4, S6};
        // The ranges leave out index 0, so no shared point is entered twice; N = 4 gives 23
        // points.
        AppendRange(outline, C, N, 1);
        AppendRange(outline, Dp, N, 1);
        outline.push_back(P0);
        AppendRange(outline, A, 1, N);
        AppendRange(outline, B, 1, N);
        pattern.AddOutline(outline);

        for (int j = N; j >= 1; --j)
            pattern.AddMarkLine(S4, C[j]);
        // Two triangle sides end in Dp[N], one from S4 and one from S2, so it is marked from both;
        // the same holds for P0 and A[N].
        pattern.AddMarkLine(S4, Dp[N]);
        for (int j = N; j >= 1; --j)
            pattern.AddMarkLine(S2, Dp[j]);
        pattern.AddMarkLine(S2, P0);
        pattern.AddMarkLine(S1, P0);
        for (int j = 1; j <= N; ++j)
            pattern.AddMarkLine(S1, A[j]);
        pattern.AddMarkLine(S3, A[N]);
        for (int j = 1; j <= N; ++j)
            pattern.AddMarkLine(S3, B[j]);
    });
    Emit(pattern, AShapes);
}

QStringList TFlatEccentricCirSquareCone::PropertyNames() const
{
    return {QStringLiteral("PrewSquareA"),    QStringLiteral("PrewSquareB"),      QStringLiteral("PrewCircleR"),
            QStringLiteral("PrewEccentricD"), QStringLiteral("PrewEccentricG"),   QStringLiteral("PrewCircleCenter"),
            QStringLiteral("PrewSquareCenter")};
}

// The names must match those in PropertyNames exactly; any other name yields an empty optional.
std::optional<TUnfoldValue> TFlatEccentricCirSquareCone::Property(const QString& name) const
{
    if (name == QLatin1String("PrewSquareA"))
        return FPrewSquareA;
    if (name == QLatin1String("PrewSquareB"))
        return FPrewSquareB;
    if (name == QLatin1String("PrewCircleR"))
        return FPrewCircleR;
    if (name == QLatin1String("PrewEccentricD"))
        return FPrewEccentricD;
    if (name == QLatin1String("PrewEccentricG"))
        return FPrewEccentricG;
    if (name == QLatin1String("PrewCircleCenter"))
        return FPrewCircleCenter;
    if (name == QLatin1String("PrewSquareCenter"))
        return FPrewSquareCenter;
    return std::nullopt;
}

void TFlatEccentricCirSquareCone::DrawPreview(TGraphicUtils* Graphics, host::TCanvas* ACanvas, int Width, int Height)
{
    if (!Graphics || !ACanvas)
        Check().Fail(QStringLiteral("DrawPreview needs the Graphics object and a canvas"));
    CheckDimensions();
    const double margin = PreviewMargin(Width);
    const double a = FSquareA, b = FSquareB, r = FCircleR, D = FEccentricD, G = FEccentricG, h = Fh;

    // Vertical and horizontal extents of the sketch.
    const double Vext = std::max(2.0 * r, std::max(2.0 * a, h + r / 2.0 + a + D));
    const double Hext = std::max(2.0 * r, std::max(2.0 * b, b + G + r));
    // The scale is in piece units per pixel: Vext = 300 on a height of 220 with a margin of 20
    // gives 1.5, and a radius of 60 becomes 40 pixels.
    double scale = 0.0;
    if (Vext / Height > Hext / Width)
        scale = Vext / (Height - margin);
    else
        scale = Hext / (Width - margin);
    // A canvas side equal to the margin makes the divisor 0 and the scale infinite. The test comes
    // before any preview field is written, so a refused canvas does not spoil the values of the
    // last sketch.
    Check().Require(
        std::isfinite(scale) && scale != 0.0,
        QStringLiteral("a canvas of %1 by %2 pixels leaves no room for the preview").arg(Width).arg(Height));
    FPrewScale = scale;
    const double S = FPrewScale;
    FPrewSquareA = a / S;
    FPrewSquareB = b / S;
    FPrewCircleR = r / S;
    FPrewEccentricD = D / S;
    FPrewEccentricG = G / S;
    const double PA = FPrewSquareA, PB = FPrewSquareB, PR = FPrewCircleR, PD = FPrewEccentricD, PG = FPrewEccentricG;
    // The piece on top is drawn higher (smaller y) and to the left.
    const TPoint2D lift(PG, PD + h / S);
    // The lower piece sits in the lower right corner of a box of Hext by Vext centred on the
    // canvas. The piece's x axis is drawn vertically, so a and D count in height, b and G in
    // width.
    if (FIsCirSquare) {
        FPrewSquareCenter = {Width / 2.0 + (Hext / 2.0 - b) / S, Height / 2.0 + (Vext / 2.0 - a) / S};
        FPrewCircleCenter = FPrewSquareCenter - lift;
    } else {
        FPrewCircleCenter = {Width / 2.0 + (Hext / 2.0 - r) / S, Height / 2.0 + (Vext / 2.0 - r / 2.0) / S};
        FPrewSquareCenter = FPrewCircleCenter - lift;
    }
    const TPoint2D SC = FPrewSquareCenter;
    const TPoint2D CC = FPrewCircleCenter;
    const TPoint2D Q1 = SC + TPoint2D(-PB, -PA);
    const TPoint2D Q2 = SC + TPoint2D(-PB, PA);
    const TPoint2D Q3 = SC + TPoint2D(PB, PA);
    const TPoint2D Q4 = SC + TPoint2D(PB, -PA);
    const TPoint2D E1 = CC - TPoint2D(PR, 0.0);
    // The ellipse is half as high as it is wide, so its front point lies PR / 2 below the centre.
    const TPoint2D E2 = CC + TPoint2D(0.0, PR / 2.0);
    const TPoint2D E3 = CC + TPoint2D(PR, 0.0);

    host::TCanvas& canvas = *ACanvas;
    Graphics->DrawEllipse(canvas, static_cast<int>(std::ceil(CC.X)), static_cast<int>(std::ceil(CC.Y)), 2.0 * PR, PR);
    using host::TCanvasHelper;
    TCanvasHelper::MoveTo(canvas, Q1);
    TCanvasHelper::LineTo(canvas, Q2);
    TCanvasHelper::LineTo(canvas, Q3);
    TCanvasHelper::LineTo(canvas, Q4);
    // With the circle on top the rectangle's far edge is hidden behind it.
    if (FIsCirSquare)
        canvas.Pen().Style = host::psDash;
    TCanvasHelper::LineTo(canvas, Q1);
    // Without this the six connecting lines would be dashed too.
    if (FIsCirSquare)
        canvas.Pen().Style = host::psSolid;
    const std::pair<TPoint2D, TPoint2D> links[] = {{E1, Q1}, {E1, Q2}, {E2, Q2}, {E2, Q3}, {E3, Q3}, {E3, Q4}};
    for (const auto& [from, to] : links) {
        TCanvasHelper::MoveTo(canvas, from);
        TCanvasHelper::LineTo(canvas, to);
    }
}

} // namespace pds
