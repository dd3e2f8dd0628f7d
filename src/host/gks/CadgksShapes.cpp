// Kernel shapes: the base, lines, circles, arcs, texts and inserts.
#include "host/gks/Cadgks.h"
#include "host/gks/CadgksInternal.h"

#include <cmath>
#include <stdexcept>

namespace pds::host {

using namespace gksdetail;

// ---- TGksShape ----

void TGksShape::AttachInfo(const QString& key, const QVariant& value)
{
    for (TGksInfo& info : FInfos) {
        if (info.Key == key) {
            // Replacing the value in place keeps each key unique, which GetInfo relies on when it
            // returns the first match.
            info.Value = value;
            return;
        }
    }
    FInfos.push_back({key, value});
}

bool TGksShape::HasInfo(const QString& key) const
{
    return std::any_of(FInfos.begin(), FInfos.end(), [&](const TGksInfo& i) { return i.Key == key; });
}

QVariant TGksShape::GetInfo(const QString& key) const
{
    for (const TGksInfo& info : FInfos)
        if (info.Key == key)
            return info.Value;
    // An unknown key gives an invalid QVariant, which toBool reads as false; IsBendingLine depends
    // on that.
    return {};
}

void TGksShape::RemoveInfo(const QString& key)
{
    std::erase_if(FInfos, [&](const TGksInfo& i) { return i.Key == key; });
}

void TGksShape::AssignAttributes(const TGksShape& source)
{
    // Geometry is left alone. This lets a circle or arc that turns into a Bezier curve hand its
    // attributes to the new shape.
    FLayer = source.FLayer;
    FLayerName = source.FLayerName;
    FInactive = source.FInactive;
    FInfos = source.FInfos;
    FLeadIn = source.FLeadIn;
    FDocument = source.FDocument;
    FInOutLevel = source.FInOutLevel;
}

std::unique_ptr<TGksShape> TGksShape::TransformedCopy(const TMatrix2D& m) const
{
    // The source stays unchanged. Circles and arcs override this, because a matrix that is no
    // similarity changes their type and Transform cannot do that in place.
    std::unique_ptr<TGksShape> copy = Clone();
    copy->Transform(m);
    return copy;
}

void TGksShape::Scale(double factor)
{
    // The scaling is about the origin, so a shape lying elsewhere also changes its position.
    Transform(TMatrix2D().Scale(factor));
}

void TGksShape::Move(const TPoint2D& v)
{
    Transform(TMatrix2D().Translate(v));
}

void CheckFinite(double value, const char* what)
{
    // Catches NaN as well as both infinities.
    if (!std::isfinite(value))
        throw std::invalid_argument(QString("The %1 is %2, not a finite number")
                                        .arg(QLatin1String(what))
                                        .arg(value)
                                        .toStdString());
}

// ---- TGksLine ----

TDynPoints2D TGksLine::GetCurvePoints(double) const
{
    // A line is exact with its two ends, so the tolerance plays no part.
    return {FStart, FEnd};
}

std::unique_ptr<TGksShape> TGksLine::Clone() const
{
    return std::make_unique<TGksLine>(*this);
}

void TGksLine::Transform(const TMatrix2D& m)
{
    FStart = m.Transform(FStart);
    FEnd = m.Transform(FEnd);
}

// ---- TGksSegment ----

double TGksSegment::Length() const
{
    // The sweep is negative for clockwise arcs, hence the absolute value.
    return IsArc ? Radius * std::abs(SweepAngle) : StartPoint.DistanceTo(EndPoint);
}

TArc2D TGksSegment::Arc() const
{
    // The bulge is the tangent of a quarter of the sweep: bulge 1 gives 4 * 45 = 180 degrees, a
    // half circle, and -1 the same turned clockwise.
    return TArc2D::CreateAngle(StartPoint, EndPoint, 4.0 * std::atan(Bulge));
}

// ---- TGksArc ----

void TGksArc::SetArc(const TArc2D& arc)
{
    // All values are checked before the assignment, so a throw leaves the old arc in place.
    CheckFinite(arc.Center(), "arc centre");
    CheckFinite(arc.Radius(), "arc radius");
    CheckFinite(arc.StartAngle(), "arc start angle");
    CheckFinite(arc.SweepAngle(), "arc sweep");
    FArc = arc;
}

// ---- TGksCircle ----

TDynPoints2D TGksCircle::GetCurvePoints(double tol) const
{
    TDynPoints2D pts{GetStartPoint()};
    const int n = ArcPieceCount(FRadius, TwoPi, tol);
    for (int i = 1; i < n; ++i) {
        const double a = TwoPi * i / n;
        pts.push_back(FCenter + TPoint2D(std::cos(a), std::sin(a)) * FRadius);
    }
    // Repeating the very same start point closes the outline exactly, which a computed cosine and
    // sine at a full turn might not.
    pts.push_back(GetStartPoint());
    return pts;
}

std::unique_ptr<TGksShape> TGksCircle::Clone() const
{
    return std::make_unique<TGksCircle>(*this);
}

TRect2D TGksCircle::GetBoundBox() const
{
    const TPoint2D r(FRadius, FRadius);
    return {FCenter - r, FCenter + r};
}

void TGksCircle::Transform(const TMatrix2D& m)
{
    // The result stays a circle whatever the matrix; for uneven scaling TransformedCopy gives the
    // true ellipse.
    FCenter = m.Transform(FCenter);
    FRadius *= m.ScaleFactor();
}

std::unique_ptr<TGksShape> TGksCircle::TransformedCopy(const TMatrix2D& m) const
{
    if (m.IsSimilarity())
        return TGksShape::TransformedCopy(m);
    auto e = std::make_unique<TGksPolyBezier>();
    // The images of two perpendicular radii are conjugate half diameters of the ellipse. A circle
    // of radius 2 stretched threefold in x gives (6, 0) and (0, 2).
    const TGksEllipseParams p = TGksPolyBezier::EllipseFromConjugate(
        m.Transform(FCenter), m.TransformVector({FRadius, 0.0}), m.TransformVector({0.0, FRadius}), 0.0, TwoPi);
    e->SetAsEllipse(p.Center, p.Major, p.Ratio, p.StartParam, p.EndParam);
    e->CheckClosed();
    e->AssignAttributes(*this);
    return e;
}

// ---- TGksArc ----

TDynPoints2D TGksArc::GetCurvePoints(double tol) const
{
    TDynPoints2D pts{FArc.StartPoint()};
    // The helper leaves out the start point, so it has to be in the list already.
    AppendArcPoints(pts, FArc, tol);
    return pts;
}

std::unique_ptr<TGksShape> TGksArc::Clone() const
{
    return std::make_unique<TGksArc>(*this);
}

void TGksArc::Transform(const TMatrix2D& m)
{
    const TPoint2D c = m.Transform(FArc.Center());
    const double r = FArc.Radius() * m.ScaleFactor();
    // Taking the angle from the moved start point covers rotation and mirroring alike. Only the
    // sweep needs its sign changed: an arc from 0 over 90 degrees, mirrored at the x axis, starts
    // at 0 and sweeps -90.
    const double start = (m.Transform(FArc.StartPoint()) - c).Angle();
    const double sweep = m.IsMirror() ? -FArc.SweepAngle() : FArc.SweepAngle();
    FArc = TArc2D(c, r, start, sweep);
}

std::unique_ptr<TGksShape> TGksArc::TransformedCopy(const TMatrix2D& m) const
{
    if (m.IsSimilarity())
        return TGksShape::TransformedCopy(m);
    const double r = FArc.Radius(), s = FArc.StartAngle(), sw = FArc.SweepAngle();
    const TPoint2D c = m.Transform(FArc.Center());
    // The point at angle t maps to c + u cos t + v sin t. A clockwise arc from 90 degrees to 0
    // becomes the parameter range -90 to 0 with v negated, which begins at the same point c + v.
    const TPoint2D u = m.TransformVector({r, 0.0});
    const TPoint2D v = m.TransformVector({0.0, r});
    // A clockwise arc runs over decreasing angles: substitute t = -tau so the
    // ellipse parameter increases along the arc.
    const TGksEllipseParams p = sw >= 0.0 ? TGksPolyBezier::EllipseFromConjugate(c, u, v, s, s + sw)
                                          : TGksPolyBezier::EllipseFromConjugate(c, u, -v, -s, -(s + sw));
    auto e = std::make_unique<TGksPolyBezier>();
    e->SetAsEllipse(p.Center, p.Major, p.Ratio, p.StartParam, p.EndParam);
    e->AssignAttributes(*this);
    return e;
}

// ---- TGksText ----

std::unique_ptr<TGksShape> TGksText::Clone() const
{
    return std::make_unique<TGksText>(*this);
}

TRect2D TGksText::GetBoundBox() const
{
    // The width is an estimate of 0.6 times the height per character: 10 characters of height 5
    // count as 30. The box then encloses all four corners of the turned rectangle.
    const double w = 0.6 * FHeight * FText.size();
    const TPoint2D dx = TPoint2D(std::cos(FAngle), std::sin(FAngle)) * w;
    const TPoint2D dy = TPoint2D(-std::sin(FAngle), std::cos(FAngle)) * FHeight;
    TRect2D r(FPosition, FPosition + dx);
    r.Extend(FPosition + dy);
    r.Extend(FPosition + dx + dy);
    return r;
}

void TGksText::Transform(const TMatrix2D& m)
{
    FPosition = m.Transform(FPosition);
    FHeight *= m.ScaleFactor();
    // The new angle is that of the transformed baseline direction.
    FAngle = m.TransformVector({std::cos(FAngle), std::sin(FAngle)}).Angle();
}

// ---- TGksInsert ----

TGksInsert::TGksInsert(TGksBlock* block, const TPoint2D& insertPoint, double angle, double xScale, double yScale)
    : FBlock(block), FInsertPoint(insertPoint), FAngle(angle), FXScale(xScale), FYScale(yScale)
{
}

TMatrix2D TGksInsert::GetMatrix() const
{
    TMatrix2D m;
    if (FBlock)
        m.Translate(-FBlock->GetBasePoint());
    // The order matters: the base point goes to the origin first, so scaling and rotation act
    // about it. With base (1, 0), scale 2 and insert point (10, 0), the block point (3, 0) goes to
    // (2, 0), (4, 0) and then (14, 0).
    m.Scale(FXScale, FYScale).Rotate(FAngle).Translate(FInsertPoint);
    return m;
}

void TGksInsert::Explode(TGksShapes& shapes) const
{
    if (!FBlock)
        return;
    const TMatrix2D m = GetMatrix();
    // TransformedCopy leaves the block's shapes unchanged and lets circles and arcs become
    // ellipses under uneven scales.
    for (const auto& shape : FBlock->GetShapes())
        shapes.Add(shape->TransformedCopy(m));
}

double TGksInsert::Area() const
{
    TGksShapes parts;
    // The area is measured on exploded copies, so uneven scales count correctly, at the cost of
    // building them on each call. Without a block the sum is 0.
    Explode(parts);
    double a = 0.0;
    for (const auto& s : parts)
        if (!s->GetInactive())
            a += s->Area();
    return a;
}

std::unique_ptr<TGksShape> TGksInsert::Clone() const
{
    return std::make_unique<TGksInsert>(*this);
}

TRect2D TGksInsert::GetBoundBox() const
{
    TGksShapes parts;
    Explode(parts);
    return parts.GetBoundBox();
}

void TGksInsert::Transform(const TMatrix2D& m)
{
    FInsertPoint = m.Transform(FInsertPoint);
    // A pure move ends here, so angle and scales keep their exact values. The rewriting below
    // could change them: scales -1 and 1 at angle 0 would come back as 1 and -1 at angle pi.
    if (m.A == 1.0 && m.B == 0.0 && m.C == 0.0 && m.D == 1.0)
        return;
    // New linear part N = L * R(angle) * diag(sx, sy), written again as
    // R(angle') * diag(sx', sy') (its QR form; a shear part is dropped).
    TMatrix2D n;
    n.Scale(FXScale, FYScale).Rotate(FAngle);
    TMatrix2D l = m;
    // The insert point has been moved already, so only the linear part may enter here.
    l.Tx = l.Ty = 0.0;
    n.Multiply(l);
    const double sx = std::hypot(n.A, n.C);
    // With no x direction left there is no angle to derive, and the division below would be by
    // zero. The old angle stays.
    if (sx == 0.0) {
        FXScale = FYScale = 0.0;
        return;
    }
    FAngle = std::atan2(n.C, n.A);
    FXScale = sx;
    // The x scale comes out positive, so the determinant's sign puts any mirroring into the y
    // scale.
    FYScale = n.Determinant() / sx;
}

// ---- TGksBendingLineHelper ----

bool TGksBendingLineHelper::IsBendingLine(const TGksShape* shape)
{
    // The cast also turns away a null pointer, so the calls below have a shape.
    if (!dynamic_cast<const TGksCurve*>(shape))
        return false;
    return shape->GetInfo(InfoKey).toBool() || shape->GetLayerName() == LayerName;
}

void TGksBendingLineHelper::MarkBendingLine(TGksShape* shape, bool isBendingLine)
{
    if (!shape)
        return;
    if (isBendingLine)
        shape->AttachInfo(InfoKey, true);
    else
        shape->RemoveInfo(InfoKey);
}

} // namespace pds::host
