/*
 * Passes a script's calls on to the one unfolding shape the object owns, after turning loose
 * script arguments into the types the shape takes. Both ExplodeTo overloads meet in Explode, the
 * property getters meet in Read, and the class-specific calculations first cast to the class that
 * has them. Arguments are checked before the shape unfolds or draws, so a refused one puts nothing
 * on the list or canvas.
 */
#include "script/uScriptShapesUnfold.h"

#include "host/script/Mscripts.h"
#include "host/script/ScriptAuto.h"
#include "host/vcl/Graphics.h"
#include "script/uScriptShapesAgents.h"
#include "script/uScriptShapesGraphics.h"
#include "script/uScriptShapesPoints.h"
#include "unfold/TEllipticalCone.h"
#include "unfold/TLongPipeZigzagElbow.h"

#include <cmath>

namespace pds {

TUnfoldShapeObject::TUnfoldShapeObject(std::unique_ptr<TUnfoldShape> shape) : FShape(std::move(shape)) {}

TUnfoldShapeObject::~TUnfoldShapeObject() = default;

QString TUnfoldShapeObject::ClassName() const
{
    return FShape ? FShape->ClassName() : QString();
}

// Does not return, so callers use their cast pointer or optional right after the check without an
// else branch.
void TUnfoldShapeObject::NoSuchMember(const QString& member) const
{
    RaiseScriptError(QStringLiteral("%1 has no member %2").arg(ClassName(), member));
}

void TUnfoldShapeObject::ExplodeTo(QObject* AShapes, double PtBaseX, double PtBaseY)
{
    // The null pointer records that no AN was given, which a number such as 0 could not tell apart
    // from a real argument.
    host::ScriptCall(this, [&] { Explode(AShapes, PtBaseX, PtBaseY, nullptr); });
}

void TUnfoldShapeObject::ExplodeTo(QObject* AShapes, double PtBaseX, double PtBaseY, double AN)
{
    host::ScriptCall(this, [&] { Explode(AShapes, PtBaseX, PtBaseY, &AN); });
}

void TUnfoldShapeObject::Explode(QObject* AShapes, double PtBaseX, double PtBaseY, const double* AN)
{
    // A shape list reference is tried first, and only then an agent, whose own list is taken. An
    // agent without a list ends in the same error as a wrong object.
    host::TGksShapeList* list = host::Unwrap<host::TGksShapeList>(AShapes);
    if (!list)
        if (auto* agent = qobject_cast<TShapeListAgent*>(AShapes))
            list = agent->ShapeList();
    if (!list)
        RaiseScriptError(QStringLiteral("%1.ExplodeTo: the first argument is not a shape list").arg(ClassName()));
    if (!std::isfinite(PtBaseX) || !std::isfinite(PtBaseY))
        RaiseScriptError(QStringLiteral("%1.ExplodeTo: the base point is not a pair of numbers").arg(ClassName()));
    // Stays 0 for a class that takes no division count; an AN passed to such a class is not even
    // checked.
    int divisions = 0;
    if (FShape->TakesDivisionCount()) {
        if (!AN)
            RaiseScriptError(QStringLiteral("%1.ExplodeTo needs the division count AN").arg(ClassName()));
        // Checked ahead of ScriptInt, which would quietly turn NaN into 0 and hold larger values
        // at the limit. An accepted 12.5 becomes 12.
        if (!std::isfinite(*AN) || std::fabs(*AN) > 1e9)
            RaiseScriptError(QStringLiteral("%1.ExplodeTo: the division count is not a number").arg(ClassName()));
        divisions = ScriptInt(*AN);
    }
    FShape->ExplodeTo(*list, PtBaseX, PtBaseY, divisions);
}

void TUnfoldShapeObject::DrawPreview(QObject* Graphics, QObject* ACanvas, double Width, double Height)
{
    host::ScriptCall(this, [&] {
        if (!FShape->HasPreview())
            NoSuchMember(QStringLiteral("DrawPreview"));
        auto* graphics = qobject_cast<TGraphicUtils*>(Graphics);
        if (!graphics)
            RaiseScriptError(QStringLiteral("%1.DrawPreview: the first argument is not Graphics").arg(ClassName()));
        host::TCanvas* canvas = host::Unwrap<host::TCanvas>(ACanvas);
        if (!canvas)
            canvas = host::CanvasFromRef(ACanvas);
        if (!canvas)
            RaiseScriptError(QStringLiteral("%1.DrawPreview: the second argument is not a canvas").arg(ClassName()));
        // NaN fails none of the range comparisons, so it needs the isfinite test. The limits apply
        // before rounding: 0.8 is refused although it would round to 1, while 1.5 passes and
        // becomes 2.
        if (!std::isfinite(Width) || !std::isfinite(Height) || Width < 1 || Height < 1 || Width > 1e6 || Height > 1e6)
            RaiseScriptError(QStringLiteral("%1.DrawPreview: the canvas size is not a pair of positive numbers")
                                 .arg(ClassName()));
        FShape->DrawPreview(graphics, canvas, ScriptInt(Width), ScriptInt(Height));
    });
}

void TUnfoldShapeObject::CalcParamsLn()
{
    host::ScriptCall(this, [&] {
        // Scripts can call this on an object of whatever class, so the cast decides at run time
        // whether the held shape has the calculation.
        auto* cone = dynamic_cast<TEllipticalCone*>(FShape.get());
        if (!cone)
            NoSuchMember(QStringLiteral("CalcParamsLn"));
        cone->CalcParamsLn();
    });
}

void TUnfoldShapeObject::CalcUnfoldPts(double PtBaseX, double PtBaseY)
{
    host::ScriptCall(this, [&] {
        auto* cone = dynamic_cast<TEllipticalCone*>(FShape.get());
        if (!cone)
            NoSuchMember(QStringLiteral("CalcUnfoldPts"));
        cone->CalcUnfoldPts(PtBaseX, PtBaseY);
    });
}

void TUnfoldShapeObject::CalcMainLnPnMn()
{
    host::ScriptCall(this, [&] {
        auto* elbow = dynamic_cast<TLongPipeZigzagElbow*>(FShape.get());
        if (!elbow)
            NoSuchMember(QStringLiteral("CalcMainLnPnMn"));
        elbow->CalcMainLnPnMn();
    });
}

QVariant TUnfoldShapeObject::Read(const QString& name) const
{
    // The return type is spelled out because the branches return a double and a map, from which no
    // common type could be deduced.
    return host::ScriptCall(this, [&]() -> QVariant {
        const std::optional<TUnfoldValue> value = FShape->Property(name);
        if (!value)
            NoSuchMember(name);
        if (const auto* number = std::get_if<double>(&*value))
            return *number;
        // What is not a number is read as a point; a value of another kind would make std::get
        // throw.
        const auto& p = std::get<host::TPoint2D>(*value);
        return QVariantMap{{QStringLiteral("X"), p.X}, {QStringLiteral("Y"), p.Y}};
    });
}

} // namespace pds
