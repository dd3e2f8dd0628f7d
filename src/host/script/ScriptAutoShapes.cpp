/*
 * Carries script calls on a held shape through to the kernel shape, and picks the wrapper class a
 * shape gets. A member runs its body inside ScriptCall, looks the shape up through Shape, and a
 * setter tests its numbers before it changes anything, so a refused call leaves the shape as it
 * was. Refusals are exceptions thrown from inside that body. The arc differs from the rest: its
 * setters copy the whole arc, replace one part and store the result through Set, which limits the
 * sweep. The wrappers here keep no geometry of their own; getters read the kernel shape at each
 * call.
 */
#include "host/script/ScriptAutoShapes.h"

#include "host/script/Mscripts.h"

#include <cmath>
#include <stdexcept>

namespace pds::host {

namespace {

// The map is a fresh copy, so a script that changes its X or Y does not move the shape.
QVariantMap PointMap(const TPoint2D& p)
{
    return QVariantMap{{QStringLiteral("X"), p.X}, {QStringLiteral("Y"), p.Y}};
}

// Both texts go in with one arg call, so a percent sign followed by a digit inside the reason is
// not taken for a placeholder.
[[noreturn]] void Refuse(const char* member, const QString& why)
{
    throw std::invalid_argument(QStringLiteral("%1: %2").arg(QLatin1String(member), why).toStdString());
}

// The shape is asked of the wrapper at each call and not kept, because it can vanish between two
// calls of the same script. The reference is meant for the call at hand only.
template <class T>
T& ShapeOf(const TAutoObject& wrapper, const char* member)
{
    T* shape = wrapper.As<T>();
    if (!shape)
        Refuse(member, QStringLiteral("the shape is gone (freed, or handed over after its run)"));
    return *shape;
}

void RequirePositive(const char* member, const char* name, double value, const char* need)
{
    // Written as "not greater than 0" so that NaN is refused along with 0 and negative values: 0
    // and -2 end here, 0.001 passes.
    if (!(value > 0.0))
        Refuse(member, QStringLiteral("%1 is %2; %3").arg(QLatin1String(name)).arg(value).arg(QLatin1String(need)));
}

} // namespace

TAutoObject* NewAutoObject(const TGksShape* shape)
{
    // A null shape is given the Insert kind, which has no case of its own, so it ends at the
    // general overload below instead of being dereferenced.
    switch (shape ? shape->GetKind() : TGksShapeKind::Insert) {
    case TGksShapeKind::Circle:
        return new TAutoCircle;
    case TGksShapeKind::Arc:
        return new TAutoArc;
    case TGksShapeKind::Text:
        return new TAutoText;
    case TGksShapeKind::PolyBezier:
        // The kind alone does not tell an ellipse from another poly-Bezier, so the shape itself is
        // asked. The answer is taken once, when the wrapper is made.
        if (static_cast<const TGksPolyBezier*>(shape)->IsEllipse())
            return new TAutoEllipse;
        break;
    default:
        break;
    }
    // The cast to const void* selects the other overload; without it the call would choose this
    // function again and recurse without end.
    return NewAutoObject(static_cast<const void*>(shape));
}

// ---- circle ----

TGksCircle& TAutoCircle::Shape(const char* member) const
{
    return ShapeOf<TGksCircle>(*this, member);
}

void TAutoCircle::SetCenterPoint(double X, double Y)
{
    ScriptCall(this, [&] {
        // The lookup comes before the argument checks, so a call on a vanished shape reports that
        // rather than a bad number.
        TGksCircle& c = Shape("SetCenterPoint");
        RequireFinite("SetCenterPoint", {{"X", X}, {"Y", Y}});
        c.SetCenterPoint({X, Y});
    });
}

QVariantMap TAutoCircle::GetCenterPoint() const
{
    return ScriptCall(this, [&] { return PointMap(Shape("GetCenterPoint").GetCenterPoint()); });
}

void TAutoCircle::SetRadius(double R)
{
    ScriptCall(this, [&] {
        TGksCircle& c = Shape("SetRadius");
        RequireFinite("SetRadius", {{"R", R}});
        RequirePositive("SetRadius", "R", R, "a circle needs a radius above 0");
        c.SetRadius(R);
    });
}

double TAutoCircle::GetRadius() const
{
    return ScriptCall(this, [&] { return Shape("GetRadius").GetRadius(); });
}

// ---- arc ----

TGksArc& TAutoArc::Shape(const char* member) const
{
    return ShapeOf<TGksArc>(*this, member);
}

void TAutoArc::Set(const char* member, const TArc2D& arc)
{
    // The limit holds for both directions: 7 and -7 are refused, 6.28 and -6.28 pass. The 1e-9
    // lets a full turn through that rounding has pushed slightly above TwoPi. NaN would slip past
    // this comparison, so callers run RequireFinite first.
    if (std::fabs(arc.SweepAngle()) > TwoPi + 1e-9)
        Refuse(member, QStringLiteral("a sweep of %1 radians is more than a full turn").arg(arc.SweepAngle()));
    Shape(member).SetArc(arc);
}

void TAutoArc::SetCenterPoint(double X, double Y)
{
    ScriptCall(this, [&] {
        // A copy of the arc: the shape changes only when Set stores the rebuilt arc, so a refusal
        // on the way leaves the old one standing.
        const TArc2D a = Shape("SetCenterPoint").GetArc();
        RequireFinite("SetCenterPoint", {{"X", X}, {"Y", Y}});
        Set("SetCenterPoint", TArc2D({X, Y}, a.Radius(), a.StartAngle(), a.SweepAngle()));
    });
}

QVariantMap TAutoArc::GetCenterPoint() const
{
    return ScriptCall(this, [&] { return PointMap(Shape("GetCenterPoint").GetCenterPoint()); });
}

void TAutoArc::SetRadius(double R)
{
    ScriptCall(this, [&] {
        const TArc2D a = Shape("SetRadius").GetArc();
        RequireFinite("SetRadius", {{"R", R}});
        RequirePositive("SetRadius", "R", R, "an arc needs a radius above 0");
        Set("SetRadius", TArc2D(a.Center(), R, a.StartAngle(), a.SweepAngle()));
    });
}

double TAutoArc::GetRadius() const
{
    return ScriptCall(this, [&] { return Shape("GetRadius").GetRadius(); });
}

void TAutoArc::SetStartAngle(double A)
{
    ScriptCall(this, [&] {
        // Only the sweep is limited, not the start angle: 7 radians is handed on as 7, not folded
        // into one turn.
        const TArc2D a = Shape("SetStartAngle").GetArc();
        RequireFinite("SetStartAngle", {{"A", A}});
        Set("SetStartAngle", TArc2D(a.Center(), a.Radius(), A, a.SweepAngle()));
    });
}

double TAutoArc::GetStartAngle() const
{
    return ScriptCall(this, [&] { return Shape("GetStartAngle").GetStartAngle(); });
}

void TAutoArc::SetSweepAngle(double A)
{
    ScriptCall(this, [&] {
        const TArc2D a = Shape("SetSweepAngle").GetArc();
        // The sign is kept, since it carries the direction; the full-turn limit is applied in Set.
        RequireFinite("SetSweepAngle", {{"A", A}});
        Set("SetSweepAngle", TArc2D(a.Center(), a.Radius(), a.StartAngle(), A));
    });
}

double TAutoArc::GetSweepAngle() const
{
    return ScriptCall(this, [&] { return Shape("GetSweepAngle").GetSweepAngle(); });
}

// ---- text ----

TGksText& TAutoText::Shape(const char* member) const
{
    return ShapeOf<TGksText>(*this, member);
}

void TAutoText::SetText(const QString& Text)
{
    // The text is handed on without a check, an empty one included.
    ScriptCall(this, [&] { Shape("SetText").SetText(Text); });
}

QString TAutoText::GetText() const
{
    return ScriptCall(this, [&] { return Shape("GetText").GetText(); });
}

void TAutoText::SetHeight(double H)
{
    ScriptCall(this, [&] {
        TGksText& t = Shape("SetHeight");
        RequireFinite("SetHeight", {{"H", H}});
        RequirePositive("SetHeight", "H", H, "a text needs a height above 0");
        t.SetHeight(H);
    });
}

double TAutoText::GetHeight() const
{
    return ScriptCall(this, [&] { return Shape("GetHeight").GetHeight(); });
}

void TAutoText::SetPosition(double X, double Y)
{
    ScriptCall(this, [&] {
        TGksText& t = Shape("SetPosition");
        RequireFinite("SetPosition", {{"X", X}, {"Y", Y}});
        t.SetPosition({X, Y});
    });
}

QVariantMap TAutoText::GetPosition() const
{
    return ScriptCall(this, [&] { return PointMap(Shape("GetPosition").GetPosition()); });
}

void TAutoText::SetAngle(double A)
{
    ScriptCall(this, [&] {
        TGksText& t = Shape("SetAngle");
        // Finite is the only condition, so negative angles and those beyond a full turn reach the
        // kernel as given.
        RequireFinite("SetAngle", {{"A", A}});
        t.SetAngle(A);
    });
}

double TAutoText::GetAngle() const
{
    return ScriptCall(this, [&] { return Shape("GetAngle").GetAngle(); });
}

// ---- ellipse ----

TGksPolyBezier& TAutoEllipse::Shape(const char* member) const
{
    return ShapeOf<TGksPolyBezier>(*this, member);
}

void TAutoEllipse::SetAsEllipse(double CenterX, double CenterY, double MajorX, double MajorY, double Ratio,
                                double StartParam, double EndParam)
{
    ScriptCall(this, [&] {
        TGksPolyBezier& e = Shape("SetAsEllipse");
        RequireFinite("SetAsEllipse", {{"CenterX", CenterX},
                                       {"CenterY", CenterY},
                                       {"MajorX", MajorX},
                                       {"MajorY", MajorY},
                                       {"Ratio", Ratio},
                                       {"StartParam", StartParam},
                                       {"EndParam", EndParam}});
        // Exact tests against 0: a major axis of (0, 5) passes because one part is enough to give
        // it a length, while (0, 0) or a Ratio of 0 would flatten the ellipse to a line or a
        // point.
        if ((MajorX == 0.0 && MajorY == 0.0) || Ratio == 0.0)
            Refuse("SetAsEllipse", QStringLiteral("an ellipse needs two axes apart from 0 (major axis (%1, %2), "
                                                  "Ratio %3)")
                                       .arg(MajorX)
                                       .arg(MajorY)
                                       .arg(Ratio));
        e.SetAsEllipse({CenterX, CenterY}, {MajorX, MajorY}, Ratio, StartParam, EndParam);
    });
}

QVariantMap TAutoEllipse::GetCenterPoint() const
{
    // The ellipse getters each take one part of the description that GetEllipse returns.
    return ScriptCall(this, [&] { return PointMap(Shape("GetCenterPoint").GetEllipse().Center); });
}

QVariantMap TAutoEllipse::GetMajorAxis() const
{
    return ScriptCall(this, [&] { return PointMap(Shape("GetMajorAxis").GetEllipse().Major); });
}

double TAutoEllipse::GetRatio() const
{
    return ScriptCall(this, [&] { return Shape("GetRatio").GetEllipse().Ratio; });
}

double TAutoEllipse::GetStartParam() const
{
    return ScriptCall(this, [&] { return Shape("GetStartParam").GetEllipse().StartParam; });
}

double TAutoEllipse::GetEndParam() const
{
    return ScriptCall(this, [&] { return Shape("GetEndParam").GetEllipse().EndParam; });
}

} // namespace pds::host
