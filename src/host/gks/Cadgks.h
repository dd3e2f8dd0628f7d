#pragma once
// The graphics kernel: shapes, shape lists, owning shape containers, blocks,
// inserts and documents.
//
// Ownership: a TGksShapeList never owns the shapes it lists. A TGksShapes
// container (of a portion, block or part), a block added to a document and a
// document own what they hold and free it with themselves. Inserts refer to
// their block without owning it.
//
// Polylines carry one bulge per vertex, belonging to the segment that starts
// at that vertex: bulge = tan(sweep / 4), positive when the segment turns
// counter-clockwise, 0 for a straight segment.
#include "host/gks/Cadtypes.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace pds::host {

class TCADDocument;
class TGksBlock;

// The kernel holds finite numbers only: a shape given NaN or infinity throws
// std::invalid_argument naming what was set ("circle radius is nan"). Whoever
// builds shapes (the script objects, the file readers) checks its input
// first and names it better; this is the last line.
void CheckFinite(double value, const char* what);
inline void CheckFinite(const TPoint2D& p, const char* what)
{
    CheckFinite(p.X, what);
    CheckFinite(p.Y, what);
}

enum class TGksShapeKind {
    Line,
    LwPolyline,
    Circle,
    Arc,
    PolyBezier,
    Text,
    Insert,
};

// Lead-in of a cutting contour. (0, 0.0, 0.0) means no lead-in.
struct TGksLeadParam {
    int Kind = 0;
    double Length = 0.0;
    double Angle = 0.0;

    TGksLeadParam() = default;
    TGksLeadParam(int kind, double length, double angle) : Kind(kind), Length(length), Angle(angle) {}
    bool IsNone() const { return Kind == 0; }
    bool operator==(const TGksLeadParam&) const = default;
};

// One named value attached to a shape.
struct TGksInfo {
    QString Key;
    QVariant Value;
};
using TGksInfoList = std::vector<TGksInfo>;

// Base of every kernel shape. Shapes are plain objects: copy one with Clone.
class TGksShape {
public:
    virtual ~TGksShape() = default;
    TGksShape& operator=(const TGksShape&) = delete;

    virtual TGksShapeKind GetKind() const = 0;
    // Lower-case type name: "line", "polyline", "circle", "arc", "ellipse"
    // (a Bezier curve set as an ellipse) or "bezier", "text", "insert".
    virtual QString TypeName() const = 0;

    int GetLayer() const { return FLayer; }
    void SetLayer(int layer) { FLayer = layer; }
    QString GetLayerName() const { return FLayerName; }
    void SetlayerName(const QString& name) { FLayerName = name; }

    // Inactive shapes (construction geometry, hidden shapes) are never copied
    // out of a container.
    bool GetInactive() const { return FInactive; }
    void SetInactive(bool inactive) { FInactive = inactive; }

    // Adds the info, or replaces the value of an info with the same key.
    void AttachInfo(const QString& key, const QVariant& value);
    void AttachInfo(const TGksInfo& info) { AttachInfo(info.Key, info.Value); }
    bool HasInfo(const QString& key) const;
    // Null when there is no such info.
    QVariant GetInfo(const QString& key) const;
    void RemoveInfo(const QString& key);
    const TGksInfoList& GetInfos() const { return FInfos; }

    const TGksLeadParam& GetLeadIn() const { return FLeadIn; }
    void SetLeadIn(const TGksLeadParam& lead) { FLeadIn = lead; }

    TCADDocument* GetDocument() const { return FDocument; }
    void SetDocument(TCADDocument* doc) { FDocument = doc; }

    // Nesting level set by TGksShapes::FillInOut: the number of closed
    // contours of the container that enclose this shape (0 = outer contour,
    // odd = hole). -1 until FillInOut has run.
    int GetInOutLevel() const { return FInOutLevel; }
    void SetInOutLevel(int level) { FInOutLevel = level; }
    bool IsInner() const { return FInOutLevel > 0 && FInOutLevel % 2 == 1; }

    // Copies layer, layer name, inactive flag, infos, lead-in, document and
    // in/out level from `source` (for a shape that replaces another).
    void AssignAttributes(const TGksShape& source);

    // A copy, with layer, flags, infos and lead-in; the caller owns it.
    virtual std::unique_ptr<TGksShape> Clone() const = 0;
    // Empty for a shape without extent (an insert of an empty block).
    virtual TRect2D GetBoundBox() const = 0;
    virtual void Transform(const TMatrix2D& m) = 0;
    // A copy transformed by `m`. Where the transformation is not a
    // similarity, circles and arcs come back as elliptical Bezier curves
    // instead of being distorted; everything else is Clone + Transform.
    virtual std::unique_ptr<TGksShape> TransformedCopy(const TMatrix2D& m) const;
    // Scales about the origin.
    void Scale(double factor);
    void Move(const TPoint2D& v);
    // Enclosed area (positive); 0 for open shapes, lines and texts.
    virtual double Area() const { return 0.0; }
    virtual bool IsClosed() const { return false; }

protected:
    TGksShape() = default;
    TGksShape(const TGksShape&) = default;

private:
    int FLayer = 0;
    QString FLayerName;
    bool FInactive = false;
    TGksInfoList FInfos;
    TGksLeadParam FLeadIn;
    TCADDocument* FDocument = nullptr;
    int FInOutLevel = -1;
};

// A shape that is a path: it has a start and an end and can be followed.
class TGksCurve : public TGksShape {
public:
    virtual TPoint2D GetStartPoint() const = 0;
    virtual TPoint2D GetEndPoint() const = 0;
    virtual double Length() const = 0;
    // Points along the curve, start to end, such that the straight pieces
    // between them stay within `tol` of the curve. A closed curve repeats its
    // first point at the end.
    virtual TDynPoints2D GetCurvePoints(double tol = 0.01) const = 0;
    // Runs the same path the other way.
    virtual void Reverse() = 0;

protected:
    TGksCurve() = default;
    TGksCurve(const TGksCurve&) = default;
};

class TGksLine : public TGksCurve {
public:
    TGksLine() = default;
    TGksLine(const TPoint2D& start, const TPoint2D& end) : FStart(start), FEnd(end)
    {
        CheckFinite(start, "line start point");
        CheckFinite(end, "line end point");
    }

    TGksShapeKind GetKind() const override { return TGksShapeKind::Line; }
    QString TypeName() const override { return QStringLiteral("line"); }

    void SetStartPoint(const TPoint2D& p)
    {
        CheckFinite(p, "line start point");
        FStart = p;
    }
    void SetEndPoint(const TPoint2D& p)
    {
        CheckFinite(p, "line end point");
        FEnd = p;
    }
    TPoint2D GetStartPoint() const override { return FStart; }
    TPoint2D GetEndPoint() const override { return FEnd; }
    double Length() const override { return FStart.DistanceTo(FEnd); }
    TDynPoints2D GetCurvePoints(double tol = 0.01) const override;
    void Reverse() override { std::swap(FStart, FEnd); }

    std::unique_ptr<TGksShape> Clone() const override;
    TRect2D GetBoundBox() const override { return {FStart, FEnd}; }
    void Transform(const TMatrix2D& m) override;

private:
    TPoint2D FStart;
    TPoint2D FEnd;
};

struct TGksVertex {
    TPoint2D Point;
    double Bulge = 0.0;
};

// One segment of a polyline: from StartPoint to EndPoint, straight or an arc.
struct TGksSegment {
    TPoint2D StartPoint;
    TPoint2D EndPoint;
    double Bulge = 0.0;
    bool IsArc = false;
    // Only for arcs: centre, radius, start angle and signed sweep.
    TPoint2D Center;
    double Radius = 0.0;
    double StartAngle = 0.0;
    double SweepAngle = 0.0;

    double Length() const;
    // The arc of the segment (degenerate for a straight one).
    TArc2D Arc() const;
};

// Light-weight polyline: vertices with bulges, open or closed. A closed
// polyline does not repeat its first vertex; the closing segment runs from
// the last vertex (with its bulge) back to the first.
class TGksLwPolyline : public TGksCurve {
public:
    TGksLwPolyline() = default;

    TGksShapeKind GetKind() const override { return TGksShapeKind::LwPolyline; }
    QString TypeName() const override { return QStringLiteral("polyline"); }

    void AddPoint(const TPoint2D& p, double bulge = 0.0);
    void AddPoint(double x, double y, double bulge = 0.0) { AddPoint(TPoint2D(x, y), bulge); }
    // A straight segment from p1 to p2: p1 is added unless the polyline
    // already ends there (the end vertex then gets bulge 0), p2 unless it is
    // that same point.
    void AddLine(const TPoint2D& p1, const TPoint2D& p2);
    // Appends the arc: when the polyline ends at the arc's start point that
    // vertex takes the arc's bulge, otherwise the start point is added with it
    // (the gap becomes a straight segment); then the end point is added.
    // A (nearly) full circle is split into two half arcs; an arc sweeping
    // more than a full turn throws std::invalid_argument.
    void AddArc(const TArc2D& arc);
    // The arc from p1 through p2 to p3, appended as above; collinear points
    // append the straight segment p1 to p3. When p3 is p1 and p2 lies apart
    // the arc is the full circle with the diameter p1 p2, counter-clockwise
    // (two halves).
    void AddArc(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& p3);
    void ClearPoints() { FVertices.clear(); }
    // Room for `count` vertices in all, so that adding them allocates once.
    void ReservePoints(int count) { FVertices.reserve(count > 0 ? static_cast<size_t>(count) : 0); }
    void InsertPoint(int index, const TPoint2D& p, double bulge = 0.0);
    void DeletePoint(int index);

    int GetPointCount() const { return static_cast<int>(FVertices.size()); }
    TPoint2D GetPoint(int index) const { return FVertices.at(static_cast<size_t>(index)).Point; }
    void SetPoint(int index, const TPoint2D& p)
    {
        CheckFinite(p, "polyline vertex");
        FVertices.at(static_cast<size_t>(index)).Point = p;
    }
    double GetBulge(int index) const { return FVertices.at(static_cast<size_t>(index)).Bulge; }
    void SetBulge(int index, double bulge)
    {
        CheckFinite(bulge, "polyline bulge");
        FVertices.at(static_cast<size_t>(index)).Bulge = bulge;
    }
    const std::vector<TGksVertex>& GetVertices() const { return FVertices; }

    // The first and the last vertex ((0, 0) when there are none). For a
    // closed polyline the path ends where it starts, but GetEndPoint still
    // gives the last vertex, which is where the next AddArc/AddLine joins.
    TPoint2D GetStartPoint() const override;
    TPoint2D GetEndPoint() const override;

    // Number of segments: n - 1 when open, n when closed (n >= 2).
    int GetSemgentCount() const;
    TGksSegment GetSegment(int index) const;

    // When the last vertex coincides with the first (within tol), drops it
    // and marks the polyline closed. Returns whether the polyline is closed.
    bool CheckClosed(double tol = DefTol);
    // Bit 0: closed.
    void SetFlagBit(int bit, bool on);
    bool GetFlagBit(int bit) const { return bit >= 0 && bit < 32 && (FFlags >> bit) & 1u; }
    bool IsClosed() const override { return GetFlagBit(0); }
    void SetClosed(bool closed) { SetFlagBit(0, closed); }

    // Degenerate: fewer than two vertices, or the whole path (arcs included)
    // fits in a box whose diagonal is at most `tol`.
    bool IsDegenerate(double tol) const;

    // Signed area as if closed (positive counter-clockwise), arc segments included.
    double SignedArea() const;
    // |SignedArea| for a closed polyline, 0 for an open one.
    double Area() const override;
    double Length() const override;
    TDynPoints2D GetCurvePoints(double tol = 0.01) const override;
    void Reverse() override;

    std::unique_ptr<TGksShape> Clone() const override;
    TRect2D GetBoundBox() const override;
    // A transformation that is not a similarity turns arc segments into
    // short straight ones (within 0.001), since bulges cannot describe
    // elliptical pieces; a mirror flips the sign of every bulge.
    void Transform(const TMatrix2D& m) override;

private:
    std::vector<TGksVertex> FVertices;
    unsigned FFlags = 0;
};

class TGksCircle : public TGksCurve {
public:
    TGksCircle() = default;
    TGksCircle(const TPoint2D& centre, double radius) : FCenter(centre), FRadius(radius)
    {
        CheckFinite(centre, "circle centre");
        CheckFinite(radius, "circle radius");
    }

    TGksShapeKind GetKind() const override { return TGksShapeKind::Circle; }
    QString TypeName() const override { return QStringLiteral("circle"); }

    void SetCenterPoint(const TPoint2D& p)
    {
        CheckFinite(p, "circle centre");
        FCenter = p;
    }
    TPoint2D GetCenterPoint() const { return FCenter; }
    void SetRadius(double r)
    {
        CheckFinite(r, "circle radius");
        FRadius = r;
    }
    double GetRadius() const { return FRadius; }
    TCircle2D GetCircle() const { return {FCenter, FRadius}; }

    // The path starts and ends at angle 0 and runs counter-clockwise.
    TPoint2D GetStartPoint() const override { return FCenter + TPoint2D(FRadius, 0.0); }
    TPoint2D GetEndPoint() const override { return GetStartPoint(); }
    double Length() const override { return TwoPi * FRadius; }
    TDynPoints2D GetCurvePoints(double tol = 0.01) const override;
    void Reverse() override {}
    bool IsClosed() const override { return true; }
    double Area() const override { return Pi * FRadius * FRadius; }

    std::unique_ptr<TGksShape> Clone() const override;
    TRect2D GetBoundBox() const override;
    // A similarity is exact; any other transformation scales the radius by
    // sqrt(|det|) (TransformedCopy gives an ellipse instead).
    void Transform(const TMatrix2D& m) override;
    std::unique_ptr<TGksShape> TransformedCopy(const TMatrix2D& m) const override;

private:
    TPoint2D FCenter;
    double FRadius = 0.0;
};

class TGksArc : public TGksCurve {
public:
    TGksArc() = default;
    explicit TGksArc(const TArc2D& arc) { SetArc(arc); }
    TGksArc(const TPoint2D& centre, double radius, double startAngle, double sweepAngle)
        : TGksArc(TArc2D(centre, radius, startAngle, sweepAngle)) {}

    TGksShapeKind GetKind() const override { return TGksShapeKind::Arc; }
    QString TypeName() const override { return QStringLiteral("arc"); }

    void SetArc(const TArc2D& arc);
    const TArc2D& GetArc() const { return FArc; }
    TPoint2D GetCenterPoint() const { return FArc.Center(); }
    double GetRadius() const { return FArc.Radius(); }
    double GetStartAngle() const { return FArc.StartAngle(); }
    // Signed sweep: negative runs clockwise.
    double GetSweepAngle() const { return FArc.SweepAngle(); }

    TPoint2D GetStartPoint() const override { return FArc.StartPoint(); }
    TPoint2D GetEndPoint() const override { return FArc.EndPoint(); }
    double Length() const override { return FArc.Length(); }
    TDynPoints2D GetCurvePoints(double tol = 0.01) const override;
    void Reverse() override { FArc = FArc.Reversed(); }

    std::unique_ptr<TGksShape> Clone() const override;
    TRect2D GetBoundBox() const override { return FArc.GetBoundBox(); }
    void Transform(const TMatrix2D& m) override;
    std::unique_ptr<TGksShape> TransformedCopy(const TMatrix2D& m) const override;

private:
    TArc2D FArc;
};

// Ellipse (or elliptical arc) parameters: the point at parameter t is
// Center + Major*cos t + Minor*sin t with Minor = Ratio * Major turned by +90
// degrees; the curve runs from StartParam to EndParam (EndParam > StartParam,
// at most 2*pi apart). A negative ratio makes the curve run clockwise.
struct TGksEllipseParams {
    TPoint2D Center;
    TPoint2D Major;
    double Ratio = 1.0;
    double StartParam = 0.0;
    double EndParam = TwoPi;

    TPoint2D Minor() const { return Major.Perp() * Ratio; }
    double Sweep() const { return EndParam - StartParam; }
    bool IsFull() const;
};

// A chain of cubic Bezier pieces: control points P0, then three per piece
// (two handles and the end point). Set as an ellipse, it also keeps the exact
// ellipse, and length, parameters and points are those of the true ellipse;
// the control points (one piece per pi/8 of parameter at most) approximate
// it within about 1e-7 of its size for drawing and export.
class TGksPolyBezier : public TGksCurve {
public:
    TGksPolyBezier() = default;

    TGksShapeKind GetKind() const override { return TGksShapeKind::PolyBezier; }
    QString TypeName() const override;

    // `major` is the vector from the centre to the end of the major
    // semi-axis, `ratio` the minor/major axis ratio; the parameters follow
    // TGksEllipseParams (an end parameter not above the start gets 2*pi
    // added; a span above 2*pi is cut to 2*pi). The values are kept as given.
    void SetAsEllipse(const TPoint2D& centre, const TPoint2D& major, double ratio, double startParam,
                      double endParam);
    // A general curve: 3k+1 control points (extra points are ignored).
    void SetControlPoints(const TDynPoints2D& points);

    bool IsEllipse() const { return FIsEllipse; }
    const TGksEllipseParams& GetEllipse() const { return FEllipse; }
    // The same ellipse with the major axis the longer one, a positive ratio
    // <= 1 and a counter-clockwise frame (what DXF expects).
    TGksEllipseParams CanonicalEllipse() const;
    const TDynPoints2D& GetControlPoints() const { return FControl; }
    int GetPieceCount() const { return FControl.size() < 4 ? 0 : static_cast<int>((FControl.size() - 1) / 3); }

    // Curve parameter range: the ellipse parameters, or [0, pieces] for a
    // general curve (piece i runs over [i, i+1]).
    double GetStartParam() const;
    double GetEndParam() const;
    TPoint2D PointAtParam(double t) const;
    double CurveLength() const;
    // Arc length from the start parameter to `t`.
    double LengthAtParam(double t) const;
    // The parameter at arc length `length` from the start, accurate to `tol`
    // in length; lengths outside [0, CurveLength] give the end parameters.
    double ParamAtLength(double length, double tol = DefTol) const;

    // A full ellipse, or a general curve whose last point meets its first
    // within tol (the last is then snapped onto the first), is closed.
    bool CheckClosed(double tol = DefTol);
    bool IsClosed() const override { return FClosed; }

    TPoint2D GetStartPoint() const override;
    TPoint2D GetEndPoint() const override;
    double Length() const override { return CurveLength(); }
    TDynPoints2D GetCurvePoints(double tol = 0.01) const override;
    void Reverse() override;
    // Enclosed area of a closed curve, 0 otherwise.
    double Area() const override;

    std::unique_ptr<TGksShape> Clone() const override;
    TRect2D GetBoundBox() const override;
    void Transform(const TMatrix2D& m) override;

    // Bezier control points approximating the ellipse arc.
    static TDynPoints2D EllipseControlPoints(const TGksEllipseParams& e);
    // The ellipse c + u*cos t + v*sin t, t in [t0, t1] (u, v any conjugate
    // semi-diameters), in TGksEllipseParams form with the major axis the
    // longer one. The direction of travel is kept: a clockwise frame gives a
    // negative ratio.
    static TGksEllipseParams EllipseFromConjugate(const TPoint2D& c, const TPoint2D& u, const TPoint2D& v,
                                                  double t0, double t1);

private:
    TPoint2D Derivative(double t) const;
    void RebuildControlPoints();

    bool FIsEllipse = false;
    bool FClosed = false;
    TGksEllipseParams FEllipse;
    TDynPoints2D FControl;
};

class TGksText : public TGksShape {
public:
    TGksText() = default;

    TGksShapeKind GetKind() const override { return TGksShapeKind::Text; }
    QString TypeName() const override { return QStringLiteral("text"); }

    // Insertion point: the left end of the base line.
    void SetPosition(const TPoint2D& p)
    {
        CheckFinite(p, "text position");
        FPosition = p;
    }
    TPoint2D GetPosition() const { return FPosition; }
    void SetHeight(double h)
    {
        CheckFinite(h, "text height");
        FHeight = h;
    }
    double GetHeight() const { return FHeight; }
    void SetText(const QString& text) { FText = text; }
    QString GetText() const { return FText; }
    // Direction of the base line, radians.
    void SetAngle(double a)
    {
        CheckFinite(a, "text angle");
        FAngle = a;
    }
    double GetAngle() const { return FAngle; }

    std::unique_ptr<TGksShape> Clone() const override;
    // Estimated: each character counts 0.6 of the height in width.
    TRect2D GetBoundBox() const override;
    void Transform(const TMatrix2D& m) override;

private:
    TPoint2D FPosition;
    double FHeight = 2.5;
    QString FText;
    double FAngle = 0.0;
};

class TGksShapes;

// A placed copy of a block: the block's shapes moved from the block's base
// point to the insert point, scaled by (x, y scale), then rotated by the angle
// about the insert point. The insert does not own its block.
class TGksInsert : public TGksShape {
public:
    TGksInsert() = default;
    TGksInsert(TGksBlock* block, const TPoint2D& insertPoint, double angle, double xScale, double yScale);

    TGksShapeKind GetKind() const override { return TGksShapeKind::Insert; }
    QString TypeName() const override { return QStringLiteral("insert"); }

    TGksBlock* GetBlock() const { return FBlock; }
    void SetBlock(TGksBlock* block) { FBlock = block; }
    TPoint2D GetInsertPoint() const { return FInsertPoint; }
    void SetInsertPoint(const TPoint2D& p) { FInsertPoint = p; }
    double GetAngle() const { return FAngle; }
    void SetAngle(double a) { FAngle = a; }
    double GetXScale() const { return FXScale; }
    double GetYScale() const { return FYScale; }
    void SetScale(double sx, double sy) { FXScale = sx; FYScale = sy; }
    // Block coordinates to drawing coordinates.
    TMatrix2D GetMatrix() const;

    // Adds a transformed copy of every shape of the block (inactive ones
    // too, flags kept) to `shapes`, which owns them. Nested inserts come out
    // as inserts; nothing is added without a block.
    void Explode(TGksShapes& shapes) const;
    // The exploded shapes' areas added up.
    double Area() const override;

    std::unique_ptr<TGksShape> Clone() const override;
    TRect2D GetBoundBox() const override;
    // Exact for similarities; otherwise the nearest rotation and axis
    // scales (shear cannot be kept by an insert).
    void Transform(const TMatrix2D& m) override;

private:
    TGksBlock* FBlock = nullptr;
    TPoint2D FInsertPoint;
    double FAngle = 0.0;
    double FXScale = 1.0;
    double FYScale = 1.0;
};

// What marks a bending line here: a curve that carries the info "BendingLine"
// with a true value, or a curve whose layer name is "BendingLine".
class TGksBendingLineHelper {
public:
    static inline const QString InfoKey = QStringLiteral("BendingLine");
    static inline const QString LayerName = QStringLiteral("BendingLine");

    static bool IsBendingLine(const TGksShape* shape);
    static void MarkBendingLine(TGksShape* shape, bool isBendingLine = true);
};

// A list of shapes that never owns them: clearing or freeing it leaves the
// shapes alone. Whoever put them there keeps them (FreeShapes frees them
// explicitly for a caller that owns list and shapes).
class TGksShapeList {
public:
    TGksShapeList() = default;
    TGksShapeList(const TGksShapeList&) = default;
    TGksShapeList& operator=(const TGksShapeList&) = default;

    void Add(TGksShape* shape) { FItems.push_back(shape); }
    void AddRange(const TGksShapeList& other);
    void Insert(int index, TGksShape* shape);
    // Removes the entry (the shape is not freed).
    void Delete(int index);
    // Removes the first entry of `shape`; returns its index or -1.
    int Remove(const TGksShape* shape);
    int IndexOf(const TGksShape* shape) const;
    void Exchange(int i, int j);
    TGksShape* First() const { return FItems.empty() ? nullptr : FItems.front(); }
    TGksShape* Last() const { return FItems.empty() ? nullptr : FItems.back(); }
    void Clear() { FItems.clear(); }
    // Makes room for `count` entries in all, without reallocating for each
    // of them; never shrinks, and grows at least twofold, so reserving a
    // little more time after time stays linear.
    void Reserve(int count);
    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    TGksShape* Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    TGksShape* operator[](int index) const { return Items(index); }
    void SetItem(int index, TGksShape* shape) { FItems.at(static_cast<size_t>(index)) = shape; }

    // Frees every listed shape and empties the list: for a caller that owns
    // the shapes it collected here.
    void FreeShapes();
    // Box of the listed active shapes.
    TRect2D GetBoundBox() const;

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<TGksShape*> FItems;
};

// Owning container of kernel entities (shapes, nest parts): an item added
// here is freed with the container unless it is taken out again with Remove
// or Extract. T must provide `bool GetInactive() const`.
template <class T>
class TGksDictionary {
public:
    TGksDictionary() = default;
    TGksDictionary(const TGksDictionary&) = delete;
    TGksDictionary& operator=(const TGksDictionary&) = delete;
    virtual ~TGksDictionary() = default;

    int GetCount() const { return static_cast<int>(FItems.size()); }
    int GetCountActive() const
    {
        return static_cast<int>(std::count_if(FItems.begin(), FItems.end(),
                                              [](const std::unique_ptr<T>& i) { return !i->GetInactive(); }));
    }
    // 0-based; the item stays owned by the container.
    T* GetItem(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }

    // Takes ownership; returns the item. A null item is ignored.
    T* Add(std::unique_ptr<T> item)
    {
        if (!item)
            return nullptr;
        FItems.push_back(std::move(item));
        return FItems.back().get();
    }
    // Takes ownership of a raw item (which nobody else may free).
    T* Add(T* item) { return Add(std::unique_ptr<T>(item)); }
    T* Insert(int index, std::unique_ptr<T> item)
    {
        if (!item)
            return nullptr;
        index = std::clamp(index, 0, GetCount());
        return FItems.insert(FItems.begin() + index, std::move(item))->get();
    }
    int IndexOf(const T* item) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == item)
                return static_cast<int>(i);
        return -1;
    }
    // Takes the item out and hands ownership back; null when it is not here.
    std::unique_ptr<T> Remove(const T* item)
    {
        const int i = IndexOf(item);
        return i < 0 ? nullptr : Extract(i);
    }
    // Null when the index is out of range.
    std::unique_ptr<T> Extract(int index)
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        auto it = FItems.begin() + index;
        std::unique_ptr<T> item = std::move(*it);
        FItems.erase(it);
        return item;
    }
    // Every item taken out, in order; the container is empty afterwards.
    std::vector<std::unique_ptr<T>> ExtractAll() { return std::exchange(FItems, {}); }
    // Frees the item at `index` (nothing happens out of range).
    void Delete(int index)
    {
        if (index >= 0 && index < GetCount())
            FItems.erase(FItems.begin() + index);
    }
    // Frees every item.
    void Clear() { FItems.clear(); }
    // Moves item `from` to position `to`.
    void Move(int from, int to)
    {
        if (std::unique_ptr<T> item = Extract(from))
            Insert(to, std::move(item));
    }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

protected:
    std::vector<std::unique_ptr<T>> FItems;
};

// The owning shape container of a portion, block or part.
class TGksShapes : public TGksDictionary<TGksShape> {
public:
    TGksShapes() = default;
    using TGksDictionary<TGksShape>::Move; // reordering, next to moving the shapes

    TGksShape* GetShape(int index) const { return GetItem(index); }
    // Takes ownership of every shape of the list, in order.
    void AddList(const TGksShapeList& shapes);
    // Appends the active shapes (pointers; they stay owned here).
    void CopyToList(TGksShapeList& list) const;
    // Appends a clone of every active shape; the caller owns the clones.
    void CloneToList(TGksShapeList& list) const;
    // Adds a clone of every shape of `other` (inactive ones too).
    void AddClones(const TGksShapes& other);

    // Box of the active shapes.
    TRect2D GetBoundBox() const;
    void Transform(const TMatrix2D& m);
    void Move(const TPoint2D& v);
    void SetDocument(TCADDocument* doc);

    // Sets every shape's in/out level (TGksShape::GetInOutLevel): the number
    // of active closed shapes of this container (closed polylines, circles,
    // closed Bezier curves) that enclose it. A shape is tested by the first
    // point of its path; inserts and texts by their box's centre.
    void FillInOut();
    // Orders the shapes for cutting: deeper in/out levels first (holes
    // before the contour around them), then by the distance of the first
    // corner of each shape's box from `basePoint`, nearest first; equal keys
    // keep their order. The levels are those of the last FillInOut (shapes
    // without one count as level 0). `reverse` reverses the whole order;
    // `mode` and `direction` choose nothing else yet and are accepted as 0.
    void Sort(const TPoint2D& basePoint, int mode = 0, int direction = 0, bool reverse = false);
};

// A named kernel object (blocks, parts).
class TGksNamedObject {
public:
    TGksNamedObject() = default;
    TGksNamedObject(const TGksNamedObject&) = delete;
    TGksNamedObject& operator=(const TGksNamedObject&) = delete;
    virtual ~TGksNamedObject() = default;

    QString GetName() const { return FName; }
    void SetName(const QString& name) { FName = name; }

private:
    QString FName;
};

// A portion of a document: a named set of owned shapes.
class TGksDocPortion : public TGksNamedObject {
public:
    TGksDocPortion() = default;

    TGksShapes& GetShapes() { return FShapes; }
    const TGksShapes& GetShapes() const { return FShapes; }
    QString GetPortionName() const { return FPortionName; }
    void SetPortionName(const QString& name) { FPortionName = name; }
    // Inactive portions are skipped like inactive shapes.
    bool GetInactive() const { return FInactive; }
    void SetInactive(bool inactive) { FInactive = inactive; }

    TRect2D GetBoundBox() const { return FShapes.GetBoundBox(); }
    // First corner (smallest x and y) of the active shapes' box; (0, 0) when
    // there are none. Shapes are sorted from here.
    TPoint2D GetBoundsCorner() const;
    // FillInOut, then Sort(point, mode, 0, false).
    void SortShapes(const TPoint2D& point, int mode = 0);

private:
    TGksShapes FShapes;
    QString FPortionName;
    bool FInactive = false;
};

// A block: shapes placed in a drawing through inserts.
class TGksBlock : public TGksDocPortion {
public:
    TGksBlock() = default;

    // The block point that an insert puts at its insert point; (0, 0) by default.
    TPoint2D GetBasePoint() const { return FBasePoint; }
    void SetBasePoint(const TPoint2D& p) { FBasePoint = p; }

    // A new insert of this block; the caller owns it.
    std::unique_ptr<TGksInsert> CreateInsert(const TPoint2D& insertPoint, double angle = 0.0,
                                             double xScale = 1.0, double yScale = 1.0);

private:
    TPoint2D FBasePoint;
};

// Technology of a document.
struct TTechParam {
    QString MaterialName;
    double Thickness = 0.0;
};

// A kernel document: portions of shapes (one of them active) and blocks.
class TCADDocument {
public:
    TCADDocument();
    TCADDocument(const TCADDocument&) = delete;
    TCADDocument& operator=(const TCADDocument&) = delete;
    virtual ~TCADDocument();

    // Reads a drawing into the active portion (and the blocks), replacing
    // what the document held. False with LastError() on failure. `options`
    // is reserved and passed empty.
    bool LoadFromFile(const QString& fileName, const QString& options = QString());
    // Writes the active portion and the blocks.
    bool SaveToFile(const QString& fileName, const QString& options = QString());
    QString LastError() const { return FLastError; }
    void SetLastError(const QString& text) { FLastError = text; }

    // Always paired; nests.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }
    int GetUpdateCount() const { return FUpdateCount; }

    // Blocks belong to the document. AddBlock gives an unnamed block the
    // name "Block<n>" from a counter of the document, skipping names that
    // blocks had when they were added; named blocks keep their names
    // (FindBlock gives the first of equal names).
    TGksBlock* AddBlock(std::unique_ptr<TGksBlock> block);
    TGksBlock* AddBlock(TGksBlock* block) { return AddBlock(std::unique_ptr<TGksBlock>(block)); }
    TGksBlock* FindBlock(const QString& name) const;
    // Hands the block back to the caller; null when it is not one of ours.
    std::unique_ptr<TGksBlock> RemoveBlock(const TGksBlock* block);
    int GetBlockCount() const { return static_cast<int>(FBlocks.size()); }
    TGksBlock* GetBlock(int index) const { return FBlocks.at(static_cast<size_t>(index)).get(); }

    // Portions: there is always at least one, and one is active (the shapes
    // of a loaded or saved drawing). A new document has one portion "Model".
    TGksDocPortion* GetActivePortion() const { return FPortions.at(static_cast<size_t>(FActive)).get(); }
    TGksShapes& GetActiveShapes() { return GetActivePortion()->GetShapes(); }
    int GetPortionCount() const { return static_cast<int>(FPortions.size()); }
    TGksDocPortion* GetPortion(int index) const { return FPortions.at(static_cast<size_t>(index)).get(); }
    TGksDocPortion* AddPortion(const QString& name);
    void SetActivePortion(int index);

    TTechParam& GetActiveTechParam() { return FTech; }
    const TTechParam& GetActiveTechParam() const { return FTech; }

    // Frees all shapes, blocks and extra portions (back to a new document).
    void Clear();

private:
    std::vector<std::unique_ptr<TGksDocPortion>> FPortions;
    int FActive = 0;
    std::vector<std::unique_ptr<TGksBlock>> FBlocks;
    QSet<QString> FBlockNames;   // names the blocks had when added
    int FBlockCounter = 0;       // the last n of "Block<n>" given out
    TTechParam FTech;
    int FUpdateCount = 0;
    QString FLastError;
};

} // namespace pds::host
