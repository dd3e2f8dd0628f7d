#pragma once
// What every sheet-metal unfolding shape shares: the marker-line and triangle
// routines, the error raised for dimensions that describe no such piece, the
// common interface a script adapter drives (ExplodeTo, DrawPreview, read-only
// properties), and the geometric building blocks of flat patterns: outlines
// from point chains, marker ticks, mirrored halves, fan steps, sectors,
// strips of parallel element lines and hole outlines.
//
// Patterns are computed in the kernel's coordinate system (y axis up), in the
// units of the dimensions; angles in radians. Outlines stay on the default
// layer unless a class says otherwise; marker lines go on layer 15.
//
// Every ExplodeTo builds its shapes through a TUnfoldPattern made for the
// caller's list: the shapes go into the list as they are made, and the
// pattern keeps them only when the whole pattern is computed and every
// coordinate is finite; otherwise it takes them out again and frees them, so
// an error leaves the caller's list as it was.
#include "host/gks/Cadgks.h"
#include "host/gks/Cadtypes.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace pds {

namespace host {
class TCanvas;
}
class TGraphicUtils;

using TPointList = std::vector<host::TPoint2D>;
using TLengthList = std::vector<double>;

// Layer of the marker lines.
inline constexpr int MarkLineLayer = 15;
// Length of a tick at one end of an element line, in millimetres.
inline constexpr double MarkLineLengthMm = 10.0;
// Half the length of a mark centred on a point, in millimetres (the mark is
// 20 mm long).
inline constexpr double CenterMarkHalfLengthMm = 10.0;

// The tick length in drawing units: 10 mm in the host's unit (the unit
// configuration's MillimetresPerUnit, by which an inch host scales the
// pattern afterwards), so a tick is 10 mm on the part in either unit.
double MarkLineLength();
// The tick on an element line `lineLength` long: MarkLineLength(), but never
// more than a third of the line, so the ticks at its two ends lie on the line
// (inside the part) and apart.
double TickLengthOn(double lineLength);

// ---------------------------------------------------------------------------
// Errors

// Raised for dimensions that describe no such piece, for a division count
// out of range, for triangles that do not close and for any pattern that
// would hold a non-finite coordinate. Nothing has been appended to the
// caller's shape list when it is raised. The script layer turns it into a
// script run-time error carrying Message().
class EUnfoldError : public std::runtime_error {
public:
    explicit EUnfoldError(const QString& message);
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

// Checks the dimensions of one unfolding class before anything is computed;
// each failed rule raises EUnfoldError with "<class>: <rule> (got <value>)".
class TDimensionCheck {
public:
    explicit TDimensionCheck(QString className) : FClassName(std::move(className)) {}

    // AN, the division count, at least `minimum`.
    const TDimensionCheck& Divisions(int AN, int minimum = 1) const;
    // The value is a finite number.
    const TDimensionCheck& Finite(const QString& name, double value) const;
    // Finite and greater than 0.
    const TDimensionCheck& Positive(const QString& name, double value) const;
    // Finite and not below 0.
    const TDimensionCheck& NonNegative(const QString& name, double value) const;
    // Finite and strictly between `low` and `high`.
    const TDimensionCheck& Between(const QString& name, double value, double low, double high) const;
    // Raises "<class>: <message>" unless `ok`.
    const TDimensionCheck& Require(bool ok, const QString& message) const;

    [[noreturn]] void Fail(const QString& message) const;
    const QString& ClassName() const { return FClassName; }

private:
    QString FClassName;
};

// The number as the error messages show it (up to 10 significant digits).
QString FormatNumber(double v);

// True when both coordinates are finite numbers.
inline bool IsFinitePoint(const host::TPoint2D& p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

// ---------------------------------------------------------------------------
// The three unit-level routines shared by the unfolding shapes

// Appends to AShapes a marker line on layer 15 that starts at Q and points
// towards P, TickLengthOn(|P Q|) long (10 mm, at most a third of P Q): P Q is
// the element line it marks. Raises EUnfoldError when P and Q coincide.
void AddMarkLine(host::TGksShapeList& AShapes, const host::TPoint2D& P, const host::TPoint2D& Q);
// Appends to AShapes a marker line on layer 15 centred on Q along the
// direction u from Q to P (from Q + h·u to Q − h·u). Q lies on a cut between
// two pieces: P Q is the element line on one side, `farLength` the length of
// the element line that goes on from Q on the other; h is 10 mm but at most a
// third of either line, so each half stays on its own piece. Raises
// EUnfoldError when P and Q coincide.
void AddCenterMarkLine(host::TGksShapeList& AShapes, const host::TPoint2D& P, const host::TPoint2D& Q,
                       double farLength = HUGE_VAL);

// The third vertex X of the triangle P1, P2, X. A and B are the lengths of
// the two sides that meet at P2 (normally |P1 P2| and |P2 X|, in either
// order), C the length from P1 to X. With Left the new vertex lies to the
// left of the directed line P1 -> P2, otherwise to the right. Raises
// EUnfoldError when A or B is not positive, when P1 and P2 coincide, or when
// the lengths form no triangle (beyond rounding: a barely flat triangle is
// taken as flat).
host::TPoint2D CalcTrianglePoint(const host::TPoint2D& P1, const host::TPoint2D& P2, double A, double C, double B,
                                 bool Left);

// The new kernel marker lines, owned by the caller (the same lines the two
// routines above append).
std::unique_ptr<host::TGksLine> NewMarkLine(const host::TPoint2D& P, const host::TPoint2D& Q);
std::unique_ptr<host::TGksLine> NewCenterMarkLine(const host::TPoint2D& P, const host::TPoint2D& Q,
                                                  double farLength = HUGE_VAL);

// ---------------------------------------------------------------------------
// Shared geometry

// The mirror image of p about the vertical line x = axisX: (2·axisX − x, y).
host::TPoint2D MirrorX(const host::TPoint2D& p, double axisX);
// The mirror image of p about the horizontal line y = axisY.
host::TPoint2D MirrorY(const host::TPoint2D& p, double axisY);
// Every point of `points` mirrored about x = axisX, in the same order.
TPointList MirrorChainX(const TPointList& points, double axisX);

// Appends points[from], points[from ± 1], ..., points[to] to `out`: forwards
// when from <= to, backwards otherwise; both ends included.
void AppendRange(TPointList& out, const TPointList& points, int from, int to);
// `first` in order followed by `second` in reverse order: the outline of a
// band whose two edges run the same way (a strip, a sector between two curves).
TPointList ChainAndReversed(const TPointList& first, const TPointList& second);

// The angle at the apex between two neighbouring generators of lengths k1 and
// k2 whose ends lie `step` apart (law of cosines). Raises EUnfoldError when
// the three lengths form no triangle.
double FanAngle(double k1, double k2, double step);
// One step of a fan about a fixed corner: the point at distance `toNew` from
// `corner` and `step` from `prev` (|corner prev| = toPrev), to the left of the
// directed line corner -> prev when Left. The same as
// CalcTrianglePoint(corner, prev, step, toNew, toPrev, Left).
host::TPoint2D FanStep(const host::TPoint2D& corner, const host::TPoint2D& prev, double step, double toNew,
                       double toPrev, bool Left);

// The point at angle `angle` on the circle about `centre` with `radius`.
host::TPoint2D PolarPoint(const host::TPoint2D& centre, double radius, double angle);

// A closed polyline, every vertex with bulge 0, on `layer`.
std::unique_ptr<host::TGksLwPolyline> NewClosedPolyline(const TPointList& points, int layer = 0);
// An open polyline, every vertex with bulge 0, on `layer`.
std::unique_ptr<host::TGksLwPolyline> NewOpenPolyline(const TPointList& points, int layer = 0);
// The closed sector of a circle: from the centre straight to the arc's start,
// along the arc (centre, radius, start angle, signed sweep), straight back to
// the centre. Three vertices, the arc as a bulge.
std::unique_ptr<host::TGksLwPolyline> NewSectorOutline(const host::TPoint2D& centre, double radius, double startAngle,
                                                       double sweep);
// The closed annular sector: the outer arc (outerR, startAngle, sweep), a
// straight edge to the inner arc, the inner arc run back (innerR, startAngle
// + sweep, −sweep); the closing side is the other straight edge.
std::unique_ptr<host::TGksLwPolyline> NewAnnularSectorOutline(const host::TPoint2D& centre, double outerR,
                                                              double innerR, double startAngle, double sweep);

// A strip of parallel element lines (development by parallel lines): element
// line m (m = 0 ... n) runs from Top[m] = origin + (m·step, 0) to
// Cut[m] = Top[m] + (0, direction·depths[m]); direction −1 hangs the strip
// below the origin, +1 stands it above.
struct TParallelStrip {
    TPointList Top;
    TPointList Cut;
};
TParallelStrip MakeParallelStrip(const host::TPoint2D& origin, double step, const TLengthList& depths,
                                 double direction = -1.0);

// The cut depths L_0 ... L_count−1 of a strip (or any table of lengths),
// L_m = depthAt(m); FillStripDepths writes them over `depths`, whose memory
// an object keeps for its next pattern.
template <class F>
void FillStripDepths(TLengthList& depths, int count, F&& depthAt)
{
    depths.clear();
    depths.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int m = 0; m < count; ++m)
        depths.push_back(depthAt(m));
}
template <class F>
TLengthList StripDepths(int count, F&& depthAt)
{
    TLengthList depths;
    FillStripDepths(depths, count, std::forward<F>(depthAt));
    return depths;
}

// Raises "<class>: <what> is too short: ..." unless every length is finite
// and positive: an element line whose cut reaches its free end, or crosses
// it, describes no piece.
void RequirePositiveDepths(const TDimensionCheck& check, const TLengthList& depths, const QString& what);

// Margin in pixels that a preview leaves around its sketch: 5 on a canvas at
// most 50 pixels wide, 60 on a wider one.
double PreviewMargin(int Width);

// ---------------------------------------------------------------------------
// Pattern under construction

// The shapes of one pattern, owned by the pattern until MoveTo hands them
// over in the order they were added, and freed with it when MoveTo is never
// reached (an error on the way). Made for the caller's list, the pattern
// appends each shape to that list straight away, so a large pattern is not
// gathered twice, and takes its shapes out of it again when it is freed
// without MoveTo: the list then holds what it held before. Made without a
// list, it gathers the shapes in a list of its own. Whether every coordinate
// is finite is noted as each shape is added.
class TUnfoldPattern {
public:
    TUnfoldPattern() = default;
    explicit TUnfoldPattern(host::TGksShapeList& target);
    TUnfoldPattern(const TUnfoldPattern&) = delete;
    TUnfoldPattern& operator=(const TUnfoldPattern&) = delete;
    ~TUnfoldPattern();

    // Makes room in the list for `count` more shapes, so a pattern whose
    // size is known from its division count is listed without regrowing.
    void Reserve(int count) { FTarget->Reserve(FTarget->Count() + count); }

    // Takes the shape; returns it.
    host::TGksShape* Add(std::unique_ptr<host::TGksShape> shape);
    template <class T>
    T* AddShape(std::unique_ptr<T> shape)
    {
        T* raw = shape.get();
        Add(std::move(shape));
        return raw;
    }

    // A closed outline of the points (bulge 0) on `layer`.
    host::TGksLwPolyline* AddOutline(const TPointList& points, int layer = 0);
    // The closed outline of a band whose two edges run the same way: `first`
    // in order, then `second` in reverse order (bulge 0), on `layer`; the
    // outline of ChainAndReversed(first, second) without the joined copy.
    host::TGksLwPolyline* AddBand(const TPointList& first, const TPointList& second, int layer = 0);
    // An open polyline of the points (bulge 0) on `layer`.
    host::TGksLwPolyline* AddOpenPolyline(const TPointList& points, int layer = 0);
    // A hole to be cut: a closed outline of the points on the default layer,
    // without marker lines.
    host::TGksLwPolyline* AddHoleOutline(const TPointList& points) { return AddOutline(points, 0); }

    // The tick at Q pointing towards P (as AddMarkLine).
    void AddMarkLine(const host::TPoint2D& P, const host::TPoint2D& Q);
    // The mark centred on Q along Q -> P (as AddCenterMarkLine).
    void AddCenterMarkLine(const host::TPoint2D& P, const host::TPoint2D& Q, double farLength = HUGE_VAL);
    // A tick at each end of the element line P Q: first the one at Q
    // (AddMarkLine(P, Q)), then the one at P (AddMarkLine(Q, P)).
    void AddTickPair(const host::TPoint2D& P, const host::TPoint2D& Q);
    // The strip's outline without ticks: Top in order, then Cut reversed, on
    // `layer`.
    host::TGksLwPolyline* AddStripOutline(const TParallelStrip& strip, int layer = 0);
    // The strip's outline, then a tick pair (Top[m], Cut[m]) for every inner
    // element line m = 1 ... n − 1.
    void AddStrip(const TParallelStrip& strip, int layer = 0);
    // The same for the strip MakeParallelStrip(origin, step, depths) hanging
    // below the origin, its points computed as they are appended rather than
    // gathered first; with ticks false the outline alone.
    void AddStrip(const host::TPoint2D& origin, double step, const TLengthList& depths, bool ticks = true);

    int Count() const { return FTarget->Count() - FStart; }
    const host::TGksShape* Shape(int index) const { return FTarget->Items(FStart + index); }

    // Whether every coordinate of every shape is finite.
    bool AllFinite() const { return FFinite; }
    // Raises EUnfoldError ("<className>: ...") when a coordinate is not
    // finite; otherwise hands every shape to AShapes, which takes them over
    // (its owner frees them), and leaves the pattern empty. For the pattern
    // made for AShapes that only gives up its shapes, which are there already.
    void MoveTo(host::TGksShapeList& AShapes, const QString& className);

private:
    host::TGksShape* Push(std::unique_ptr<host::TGksShape> shape);
    // Frees the shapes still owned and takes them out of the list.
    void FreeOwned();
    // Appends p to the polyline with bulge 0 and notes whether it is finite.
    void AddVertex(host::TGksLwPolyline& poly, const host::TPoint2D& p);

    host::TGksShapeList FOwn;
    host::TGksShapeList* FTarget = &FOwn;
    // The shapes at FStart ... Count − 1 of *FTarget are the pattern's.
    int FStart = 0;
    bool FFinite = true;
};

// ---------------------------------------------------------------------------
// Common interface of the unfolding shapes

// The value of a read-only property: a number or a point.
using TUnfoldValue = std::variant<double, host::TPoint2D>;

// What a script reaches of an unfolding shape. Each class is created with its
// own dimensions, keeps them unchanged, and recomputes its pattern from them on
// every ExplodeTo, so repeated calls with the same arguments append identical
// shapes. A class keeps nothing of what it appends.
class TUnfoldShape {
public:
    TUnfoldShape() = default;
    TUnfoldShape(const TUnfoldShape&) = delete;
    TUnfoldShape& operator=(const TUnfoldShape&) = delete;
    virtual ~TUnfoldShape() = default;

    // The class name scripts know ("TFlatEccentricCone", ...).
    virtual QString ClassName() const = 0;

    // Whether ExplodeTo takes a division count; classes without one ignore AN.
    virtual bool TakesDivisionCount() const { return true; }
    // Computes the pattern with (PtBaseX, PtBaseY) as the class's reference
    // point and AN divisions of its reference circle or arc, and appends its
    // shapes to AShapes after what it holds. Raises EUnfoldError (nothing
    // appended) for dimensions or an AN that describe no such piece.
    virtual void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) = 0;

    // Whether the class draws a preview sketch.
    virtual bool HasPreview() const { return false; }
    // Draws the sketch scaled into a Width by Height canvas through Graphics
    // and sets the preview properties. Raises EUnfoldError for a class
    // without a preview.
    virtual void DrawPreview(TGraphicUtils* Graphics, host::TCanvas* ACanvas, int Width, int Height);

    // Names of the read-only properties, in declaration order.
    virtual QStringList PropertyNames() const { return {}; }
    // The property's current value; empty for an unknown name. May raise
    // EUnfoldError where a property cannot be read yet.
    virtual std::optional<TUnfoldValue> Property(const QString& name) const;

protected:
    // Hands the finished pattern to the caller (MoveTo with ClassName()).
    void Emit(TUnfoldPattern& pattern, host::TGksShapeList& AShapes) const { pattern.MoveTo(AShapes, ClassName()); }
    // A checker whose messages name this class.
    TDimensionCheck Check() const { return TDimensionCheck(ClassName()); }
    // Runs `compute`; an EUnfoldError from a shared routine (a triangle that
    // does not close, ...) comes out with this class's name in front.
    template <class F>
    void Guarded(F&& compute) const
    {
        try {
            compute();
        } catch (const EUnfoldError& e) {
            RaiseNamed(e);
        }
    }

private:
    [[noreturn]] void RaiseNamed(const EUnfoldError& e) const;
};

} // namespace pds
