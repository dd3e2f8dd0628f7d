// Shared routines and building blocks of the unfolding shapes.
#include "unfold/UnfoldCommon.h"

#include "host/app/Kqapplc.h"

#include <algorithm>
#include <cmath>

namespace pds {

using host::TArc2D;
using host::TGksCircle;
using host::TGksLine;
using host::TGksLwPolyline;
using host::TGksShape;
using host::TGksShapeList;
using host::TPoint2D;

namespace {

// How far |cos| of a triangle angle may exceed 1 through rounding before the
// lengths count as forming no triangle.
constexpr double TriangleSlack = 1e-9;

// The unit vector from Q towards P; raises when the two points coincide.
TPoint2D UnitTowards(const TPoint2D& P, const TPoint2D& Q, const char* what)
{
    const TPoint2D d = P - Q;
    const double len = std::sqrt(d.X * d.X + d.Y * d.Y);
    // The negated test also refuses NaN, which makes each comparison false, while isfinite stops a
    // length that overflowed to infinity. Either would otherwise turn the division below into a
    // useless direction.
    if (!(len > 0.0) || !std::isfinite(len))
        throw EUnfoldError(QStringLiteral("%1 needs two distinct finite points").arg(QLatin1String(what)));
    return d / len;
}

// cos of the angle whose adjacent sides are a and b and whose opposite side
// is c, rounding slack taken out; raises when the lengths form no triangle.
double CosineOfAngle(double a, double b, double c)
{
    // This is the law of cosines: sides 3 and 4 with 5 opposite give (9 + 16 − 25) / 24 = 0, a
    // right angle. A zero side divides by zero, and the isfinite test below refuses the result.
    const double cosA = (a * a + b * b - c * c) / (2.0 * a * b);
    if (!std::isfinite(cosA) || std::abs(cosA) > 1.0 + TriangleSlack)
        throw EUnfoldError(QStringLiteral("the lengths %1, %2 and %3 form no triangle")
                               .arg(FormatNumber(a), FormatNumber(b), FormatNumber(c)));
    // A flat triangle can come out as 1 + 1e-10 by rounding. Unclamped, acos in FanAngle would
    // give NaN.
    return std::clamp(cosA, -1.0, 1.0);
}

// Looks at the numbers that define each known shape type and falls back to the bounding box for
// the others. An empty box passes because it has no corners to test.
bool ShapeIsFinite(const TGksShape& shape)
{
    if (auto* line = dynamic_cast<const TGksLine*>(&shape))
        return IsFinitePoint(line->GetStartPoint()) && IsFinitePoint(line->GetEndPoint());
    if (auto* poly = dynamic_cast<const TGksLwPolyline*>(&shape)) {
        for (const host::TGksVertex& v : poly->GetVertices())
            if (!IsFinitePoint(v.Point) || !std::isfinite(v.Bulge))
                return false;
        return true;
    }
    if (auto* circle = dynamic_cast<const TGksCircle*>(&shape))
        return IsFinitePoint(circle->GetCenterPoint()) && std::isfinite(circle->GetRadius());
    if (auto* arc = dynamic_cast<const host::TGksArc*>(&shape))
        return IsFinitePoint(arc->GetCenterPoint()) && std::isfinite(arc->GetRadius())
            && std::isfinite(arc->GetStartAngle()) && std::isfinite(arc->GetSweepAngle());
    const host::TRect2D box = shape.GetBoundBox();
    return box.IsEmpty() || (IsFinitePoint(box.P1) && IsFinitePoint(box.P2));
}

} // namespace

// ---------------------------------------------------------------------------
// Errors

QString FormatNumber(double v)
{
    return QString::number(v, 'g', 10);
}

// The text is kept a second time as a QString so that RaiseNamed can compare and extend it without
// converting back from what().
EUnfoldError::EUnfoldError(const QString& message)
    : std::runtime_error(message.toStdString()), FMessage(message)
{
}

// Returning the object lets checks be chained. Since Fail throws, the first failing check in the
// chain decides which message the user sees.
const TDimensionCheck& TDimensionCheck::Divisions(int AN, int minimum) const
{
    if (AN < minimum)
        Fail(QStringLiteral("the division count AN must be at least %1 (got %2)").arg(minimum).arg(AN));
    return *this;
}

const TDimensionCheck& TDimensionCheck::Finite(const QString& name, double value) const
{
    if (!std::isfinite(value))
        Fail(QStringLiteral("%1 must be a finite number (got %2)").arg(name, FormatNumber(value)));
    return *this;
}

const TDimensionCheck& TDimensionCheck::Positive(const QString& name, double value) const
{
    // Finite has to come first: infinity is greater than 0 and would pass the test below.
    Finite(name, value);
    if (!(value > 0.0))
        Fail(QStringLiteral("%1 must be greater than 0 (got %2)").arg(name, FormatNumber(value)));
    return *this;
}

const TDimensionCheck& TDimensionCheck::NonNegative(const QString& name, double value) const
{
    Finite(name, value);
    if (value < 0.0)
        Fail(QStringLiteral("%1 must not be negative (got %2)").arg(name, FormatNumber(value)));
    return *this;
}

const TDimensionCheck& TDimensionCheck::Between(const QString& name, double value, double low, double high) const
{
    Finite(name, value);
    // Both limits are excluded. With three pieces the elbow asks for a bend angle between 0 and
    // 2·pi, so neither 0 nor 2·pi itself is accepted.
    if (!(value > low && value < high))
        Fail(QStringLiteral("%1 must lie between %2 and %3 (got %4)")
                 .arg(name, FormatNumber(low), FormatNumber(high), FormatNumber(value)));
    return *this;
}

const TDimensionCheck& TDimensionCheck::Require(bool ok, const QString& message) const
{
    if (!ok)
        Fail(message);
    return *this;
}

// Does not return, and callers rely on that: they go on without a test of their own after a failed
// check. The prefix has the same form as the one RaiseNamed looks for, so a class name is not put
// in front twice.
void TDimensionCheck::Fail(const QString& message) const
{
    throw EUnfoldError(FClassName + QStringLiteral(": ") + message);
}

// ---------------------------------------------------------------------------
// Marker lines and triangles

double MarkLineLength()
{
    // Converted on each call, so the length follows the unit configuration of the moment: at 25.4
    // mm per unit, a length of 50.8 mm would become 2 drawing units.
    return MarkLineLengthMm / host::AppSys().GetUnitConfig().MillimetresPerUnit();
}

double TickLengthOn(double lineLength)
{
    // With at most a third of the line for each tick, two ticks facing each other from its ends
    // leave at least the middle third free. A line of length 9 gets ticks no longer than 3.
    return std::min(MarkLineLength(), lineLength / 3.0);
}

// The tick starts at Q and points towards P, so swapping the arguments moves it to the other end.
// The caller owns the line returned.
std::unique_ptr<TGksLine> NewMarkLine(const TPoint2D& P, const TPoint2D& Q)
{
    const TPoint2D u = UnitTowards(P, Q, "a marker line");
    auto line = std::make_unique<TGksLine>(Q, Q + u * TickLengthOn(P.DistanceTo(Q)));
    line->SetLayer(MarkLineLayer);
    return line;
}

std::unique_ptr<TGksLine> NewCenterMarkLine(const TPoint2D& P, const TPoint2D& Q, double farLength)
{
    const TPoint2D u = UnitTowards(P, Q, "a centre marker line");
    // The mark reaches h to both sides of Q, so the element lines on either side limit it. With P
    // at distance 12 and farLength 6, h is at most min(4, 2) = 2.
    const double h = std::min({CenterMarkHalfLengthMm / host::AppSys().GetUnitConfig().MillimetresPerUnit(),
                               P.DistanceTo(Q) / 3.0, farLength / 3.0});
    auto line = std::make_unique<TGksLine>(Q + u * h, Q - u * h);
    line->SetLayer(MarkLineLayer);
    return line;
}

void AddMarkLine(TGksShapeList& AShapes, const TPoint2D& P, const TPoint2D& Q)
{
    AShapes.Add(NewMarkLine(P, Q).release());
}

void AddCenterMarkLine(TGksShapeList& AShapes, const TPoint2D& P, const TPoint2D& Q, double farLength)
{
    AShapes.Add(NewCenterMarkLine(P, Q, farLength).release());
}

// Finds the corner X with |X − P2| = A and |X − P1| = C, where B is the length of the side from P1
// to P2. B must match the real distance between the points, or X misses both lengths. Left picks
// the side seen when going from P1 to P2: P1 = (0, 0), P2 = (4, 0), A = 3, C = 5, B = 4 gives (4,
// 3) with Left and (4, −3) without.
TPoint2D CalcTrianglePoint(const TPoint2D& P1, const TPoint2D& P2, double A, double C, double B, bool Left)
{
    if (!(A > 0.0) || !(B > 0.0) || !std::isfinite(A) || !std::isfinite(B) || !std::isfinite(C))
        throw EUnfoldError(QStringLiteral("the lengths %1, %2 and %3 form no triangle")
                               .arg(FormatNumber(A), FormatNumber(B), FormatNumber(C)));
    const double cosA = CosineOfAngle(A, B, C);
    // The sign of the sine alone selects between the two mirror-image solutions. For a flat
    // triangle it is 0 and both fall together on the line through P1 and P2.
    const double sinA = (Left ? 1.0 : -1.0) * std::sqrt(std::max(0.0, 1.0 - cosA * cosA));
    // With d = P1 − P2 and v = X − P2 the two conditions read
    //   d · v = A·B·cos α   and   d × v = −A·B·sin α
    // (the cross product about P1 equals −d × v), solved for v.
    const TPoint2D d = P1 - P2;
    const double dd = d.MagSqr();
    if (!(dd > 0.0))
        throw EUnfoldError(QStringLiteral("a triangle needs two distinct corners"));
    const double c1 = A * B * cosA;
    const double c2 = -A * B * sinA;
    const TPoint2D v((d.X * c1 - d.Y * c2) / dd, (d.Y * c1 + d.X * c2) / dd);
    return P2 + v;
}

// ---------------------------------------------------------------------------
// Shared geometry

TPoint2D MirrorX(const TPoint2D& p, double axisX)
{
    // An axis at 5 takes x = 3 to 2·5 − 3 = 7; a point on the axis stays where it is.
    return {2.0 * axisX - p.X, p.Y};
}

TPoint2D MirrorY(const TPoint2D& p, double axisY)
{
    return {p.X, 2.0 * axisY - p.Y};
}

// The order of the points is kept, so the copy runs away from the axis wherever the original does.
// To continue one chain into its mirror image, the copy has to be reversed, as ChainAndReversed
// does.
TPointList MirrorChainX(const TPointList& points, double axisX)
{
    TPointList out;
    out.reserve(points.size());
    for (const TPoint2D& p : points)
        out.push_back(MirrorX(p, axisX));
    return out;
}

// Both ends are included and the range may run backwards: from 3 to 1 appends points 3, 2, 1.
// Equal indices append one point, and at() raises for an index outside the list, negative ones
// included.
void AppendRange(TPointList& out, const TPointList& points, int from, int to)
{
    const int step = from <= to ? 1 : -1;
    for (int i = from;; i += step) {
        out.push_back(points.at(static_cast<size_t>(i)));
        if (i == to)
            break;
    }
}

// Goes out along the first chain and back along the second: {a, b} and {c, d} give a, b, d, c.
TPointList ChainAndReversed(const TPointList& first, const TPointList& second)
{
    TPointList out;
    out.reserve(first.size() + second.size());
    out.insert(out.end(), first.begin(), first.end());
    out.insert(out.end(), second.rbegin(), second.rend());
    return out;
}

// The angle at the fan's corner between element lines k1 and k2 whose far ends lie step apart.
// Lengths 10, 10 and step 10 give cos = 100/200 = 0.5, an angle of pi/3.
double FanAngle(double k1, double k2, double step)
{
    if (!(k1 > 0.0) || !(k2 > 0.0))
        throw EUnfoldError(QStringLiteral("the lengths %1, %2 and %3 form no triangle")
                               .arg(FormatNumber(k1), FormatNumber(k2), FormatNumber(step)));
    return std::acos(CosineOfAngle(k1, k2, step));
}

TPoint2D FanStep(const TPoint2D& corner, const TPoint2D& prev, double step, double toNew, double toPrev, bool Left)
{
    // The argument order changes here: step is the side from prev to the new point, toNew the side
    // from corner to the new point, and toPrev must equal the distance from corner to prev.
    return CalcTrianglePoint(corner, prev, step, toNew, toPrev, Left);
}

TPoint2D PolarPoint(const TPoint2D& centre, double radius, double angle)
{
    return centre + TPoint2D(std::cos(angle), std::sin(angle)) * radius;
}

std::unique_ptr<TGksLwPolyline> NewClosedPolyline(const TPointList& points, int layer)
{
    auto poly = NewOpenPolyline(points, layer);
    // The flag supplies the edge from the last point back to the first, so callers pass no
    // repeated first point.
    poly->SetFlagBit(0, true);
    return poly;
}

std::unique_ptr<TGksLwPolyline> NewOpenPolyline(const TPointList& points, int layer)
{
    auto poly = std::make_unique<TGksLwPolyline>();
    poly->ReservePoints(static_cast<int>(points.size()));
    for (const TPoint2D& p : points)
        poly->AddPoint(p, 0.0);
    poly->SetLayer(layer);
    return poly;
}

std::unique_ptr<TGksLwPolyline> NewSectorOutline(const TPoint2D& centre, double radius, double startAngle,
                                                 double sweep)
{
    const TArc2D arc(centre, radius, startAngle, sweep);
    auto poly = std::make_unique<TGksLwPolyline>();
    poly->AddLine(centre, arc.StartPoint());
    poly->AddArc(arc);
    poly->AddLine(arc.EndPoint(), centre);
    // The straight edge back ends on the first vertex: the closed flag
    // carries it instead of a repeated vertex.
    poly->CheckClosed();
    poly->SetFlagBit(0, true);
    return poly;
}

std::unique_ptr<TGksLwPolyline> NewAnnularSectorOutline(const TPoint2D& centre, double outerR, double innerR,
                                                        double startAngle, double sweep)
{
    const TArc2D outer(centre, outerR, startAngle, sweep);
    // The inner arc runs backwards from the end angle so that the outline goes round once without
    // crossing itself. For a start of 0 and a sweep of pi/2 the outer arc runs from 0 to pi/2 and
    // the inner one from pi/2 to 0; the closed flag adds the last straight edge.
    const TArc2D inner(centre, innerR, startAngle + sweep, -sweep);
    auto poly = std::make_unique<TGksLwPolyline>();
    poly->AddArc(outer);
    poly->AddLine(outer.EndPoint(), inner.StartPoint());
    poly->AddArc(inner);
    poly->SetFlagBit(0, true);
    return poly;
}

TParallelStrip MakeParallelStrip(const TPoint2D& origin, double step, const TLengthList& depths, double direction)
{
    TParallelStrip strip;
    strip.Top.reserve(depths.size());
    strip.Cut.reserve(depths.size());
    for (size_t m = 0; m < depths.size(); ++m) {
        // Multiplying by m instead of adding step repeatedly keeps rounding errors from building
        // up along the strip.
        const TPoint2D top = origin + TPoint2D(static_cast<double>(m) * step, 0.0);
        strip.Top.push_back(top);
        // A direction of −1 lays the cut below the top edge and 1 above it: a top point (10, 100)
        // with depth 40 and direction −1 has its cut point at (10, 60).
        strip.Cut.push_back(top + TPoint2D(0.0, direction * depths[m]));
    }
    return strip;
}

// A depth of 0 is refused as well, since the top and cut points would coincide and a tick between
// them has no direction. An empty list passes.
void RequirePositiveDepths(const TDimensionCheck& check, const TLengthList& depths, const QString& what)
{
    for (double d : depths) {
        check.Finite(what, d);
        if (!(d > 0.0))
            check.Fail(QStringLiteral("%1 is too short: the cut reaches its free end (an element line of length %2)")
                           .arg(what, FormatNumber(d)));
    }
}

double PreviewMargin(int Width)
{
    // The elbow preview takes this off the whole width or height, so the two opposite sides share
    // it: 200 pixels leave 140 for the drawing.
    return Width > 50 ? 60.0 : 5.0;
}

// ---------------------------------------------------------------------------
// Pattern under construction

TUnfoldPattern::TUnfoldPattern(TGksShapeList& target) : FTarget(&target), FStart(target.Count()) {}

// Rolls back the shapes added since construction or the last successful MoveTo, so an exception
// halfway through a pattern leaves none of them in the target.
TUnfoldPattern::~TUnfoldPattern()
{
    FreeOwned();
}

void TUnfoldPattern::FreeOwned()
{
    // Going from the end keeps the remaining indices valid, and shapes below FStart are not
    // touched. This relies on nobody else adding to or removing from the target list while the
    // pattern is being built.
    for (int i = FTarget->Count() - 1; i >= FStart; --i) {
        delete FTarget->Items(i);
        FTarget->Delete(i);
    }
}

TGksShape* TUnfoldPattern::Push(std::unique_ptr<TGksShape> shape)
{
    // The pointer is released only after the list has taken it; if Add throws, the unique_ptr
    // still frees the shape. The returned pointer does not pass on ownership.
    FTarget->Add(shape.get());
    return shape.release();
}

TGksShape* TUnfoldPattern::Add(std::unique_ptr<TGksShape> shape)
{
    // The flag stays false once a shape has failed. The shape is still added, and MoveTo later
    // refuses the whole pattern.
    FFinite = FFinite && ShapeIsFinite(*shape);
    return Push(std::move(shape));
}

void TUnfoldPattern::AddVertex(TGksLwPolyline& poly, const TPoint2D& p)
{
    // The kernel holds no such point: the pattern is refused at MoveTo,
    // where its class is known for the message.
    if (!IsFinitePoint(p)) {
        FFinite = false;
        return;
    }
    poly.AddPoint(p, 0.0);
}

TGksLwPolyline* TUnfoldPattern::AddOutline(const TPointList& points, int layer)
{
    auto poly = std::make_unique<TGksLwPolyline>();
    poly->ReservePoints(static_cast<int>(points.size()));
    for (const TPoint2D& p : points)
        AddVertex(*poly, p);
    poly->SetLayer(layer);
    poly->SetFlagBit(0, true);
    // Push is enough here, because AddVertex has already tested every point.
    return static_cast<TGksLwPolyline*>(Push(std::move(poly)));
}

TGksLwPolyline* TUnfoldPattern::AddBand(const TPointList& first, const TPointList& second, int layer)
{
    auto poly = std::make_unique<TGksLwPolyline>();
    poly->ReservePoints(static_cast<int>(first.size() + second.size()));
    for (const TPoint2D& p : first)
        AddVertex(*poly, p);
    // Both chains are expected to run in the same direction. Walking the second one backwards
    // makes the outline a0, a1, b1, b0 instead of a bow tie.
    for (auto it = second.rbegin(); it != second.rend(); ++it)
        AddVertex(*poly, *it);
    poly->SetLayer(layer);
    poly->SetFlagBit(0, true);
    return static_cast<TGksLwPolyline*>(Push(std::move(poly)));
}

TGksLwPolyline* TUnfoldPattern::AddOpenPolyline(const TPointList& points, int layer)
{
    auto poly = std::make_unique<TGksLwPolyline>();
    poly->ReservePoints(static_cast<int>(points.size()));
    for (const TPoint2D& p : points)
        AddVertex(*poly, p);
    poly->SetLayer(layer);
    return static_cast<TGksLwPolyline*>(Push(std::move(poly)));
}

// A marker line is made from two finite, distinct points (NewMarkLine raises
// otherwise), so its own coordinates are finite.
void TUnfoldPattern::AddMarkLine(const TPoint2D& P, const TPoint2D& Q)
{
    Push(NewMarkLine(P, Q));
}

void TUnfoldPattern::AddCenterMarkLine(const TPoint2D& P, const TPoint2D& Q, double farLength)
{
    Push(NewCenterMarkLine(P, Q, farLength));
}

void TUnfoldPattern::AddTickPair(const TPoint2D& P, const TPoint2D& Q)
{
    // One direction serves both ticks: the one at P points along −u.
    const TPoint2D u = UnitTowards(P, Q, "a marker line");
    // For P = (0, 0) and Q = (0, 9), u is (0, −1). With ticks of length 3 the one at Q runs to (0,
    // 6) and the one at P to (0, 3), both into the strip.
    const double tick = TickLengthOn(P.DistanceTo(Q));
    auto atQ = std::make_unique<TGksLine>(Q, Q + u * tick);
    atQ->SetLayer(MarkLineLayer);
    Push(std::move(atQ));
    auto atP = std::make_unique<TGksLine>(P, P - u * tick);
    atP->SetLayer(MarkLineLayer);
    Push(std::move(atP));
}

TGksLwPolyline* TUnfoldPattern::AddStripOutline(const TParallelStrip& strip, int layer)
{
    return AddBand(strip.Top, strip.Cut, layer);
}

void TUnfoldPattern::AddStrip(const TParallelStrip& strip, int layer)
{
    // Five element lines have three inner ones, so 1 + 2·3 = 7 shapes. The size test also keeps
    // the unsigned subtraction from wrapping round for fewer than two lines.
    Reserve(1 + (strip.Top.size() > 2 ? 2 * static_cast<int>(strip.Top.size() - 2) : 0));
    AddStripOutline(strip, layer);
    // The first and last element lines are edges of the outline and get no ticks. Writing m + 1 <
    // size avoids size − 1, which would wrap for an empty strip.
    for (size_t m = 1; m + 1 < strip.Top.size(); ++m)
        AddTickPair(strip.Top[m], strip.Cut[m]);
}

void TUnfoldPattern::AddStrip(const TPoint2D& origin, double step, const TLengthList& depths, bool ticks)
{
    // The same expressions as MakeParallelStrip, so the points are the same.
    auto top = [&](size_t m) { return origin + TPoint2D(static_cast<double>(m) * step, 0.0); };
    auto cut = [&](size_t m) { return top(m) + TPoint2D(0.0, -1.0 * depths[m]); };
    auto poly = std::make_unique<TGksLwPolyline>();
    const size_t n = depths.size();
    // The outline and two ticks for each inner element line.
    Reserve(1 + (ticks && n > 2 ? 2 * static_cast<int>(n - 2) : 0));
    poly->ReservePoints(static_cast<int>(2 * n));
    for (size_t m = 0; m < n; ++m)
        AddVertex(*poly, top(m));
    // The test comes before the decrement, so the body sees n − 1 down to 0 and the unsigned index
    // is never compared with a negative value.
    for (size_t m = n; m-- > 0;)
        AddVertex(*poly, cut(m));
    poly->SetFlagBit(0, true);
    Push(std::move(poly));
    if (ticks)
        for (size_t m = 1; m + 1 < n; ++m)
            AddTickPair(top(m), cut(m));
}

void TUnfoldPattern::MoveTo(TGksShapeList& AShapes, const QString& className)
{
    // Tested before anything is handed over: after the throw FStart is unchanged and the
    // destructor still removes the pattern.
    if (!FFinite)
        throw EUnfoldError(className
                           + QStringLiteral(": the dimensions give a pattern with coordinates that are not finite"));
    // When the pattern was built directly in AShapes, its shapes are already in place. Adding them
    // again would also lengthen the very list the loop counts.
    if (&AShapes != FTarget) {
        for (int i = FStart; i < FTarget->Count(); ++i)
            AShapes.Add(FTarget->Items(i));
        // Only the entries go, from the end; the shapes themselves now belong to AShapes and must
        // not be freed here.
        while (FTarget->Count() > FStart)
            FTarget->Delete(FTarget->Count() - 1);
    }
    // Moving the start past the last shape is what takes the finished pattern out of the
    // destructor's reach. Without it, a pattern built in place would be deleted again.
    FStart = FTarget->Count();
}

// ---------------------------------------------------------------------------
// Common interface

void TUnfoldShape::DrawPreview(TGraphicUtils*, host::TCanvas*, int, int)
{
    throw EUnfoldError(ClassName() + QStringLiteral(": this shape has no preview"));
}

std::optional<TUnfoldValue> TUnfoldShape::Property(const QString&) const
{
    return std::nullopt;
}

// Gives errors from the shared geometry routines, which don't know the shape, the class name in
// front. A message that already starts with it, as those of TDimensionCheck can, is thrown on
// unchanged. The method does not return.
void TUnfoldShape::RaiseNamed(const EUnfoldError& e) const
{
    const QString prefix = ClassName() + QStringLiteral(": ");
    if (e.Message().startsWith(prefix))
        throw e;
    throw EUnfoldError(prefix + e.Message());
}

} // namespace pds
