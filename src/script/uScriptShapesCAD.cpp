#include "script/uScriptShapesCAD.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqlib.h"
#include "host/script/Mscripts.h"
#include "host/script/ScriptAuto.h"
#include "host/vcl/Graphics.h"

#if __has_include("unfold/UnfoldCommon.h")
#include "unfold/UnfoldCommon.h"
#define PDS_CAD_FREES_UNFOLD_SHAPES 1
#endif

#include <cmath>
#include <vector>

namespace pds {

namespace {

constexpr double DegToRad = 0.017453292519943295;
constexpr double HalfDegToRad = 0.008726646259971648;
constexpr const char* ScriptOwnedProperty = "pdsScriptOwned";

QVariantMap PointMap(const QVariant& x, const QVariant& y)
{
    return QVariantMap{{QStringLiteral("X"), x}, {QStringLiteral("Y"), y}};
}

} // namespace

// ---- new kernel shapes ------------------------------------------------------------

QObject* TCADUtils::NewCircle()
{
    return host::ScriptCall(this, [] { return host::SRNew(new host::TGksCircle); });
}

QObject* TCADUtils::NewPolyline()
{
    return host::ScriptCall(this, [] { return host::SRNew(new host::TGksLwPolyline); });
}

QObject* TCADUtils::NewText()
{
    return host::ScriptCall(this, [] { return host::SRNew(new host::TGksText); });
}

host::TGksPolyBezier* TCADUtils::MakeEllipse(double X, double Y, double AxisX, double AxisY)
{
    auto* curve = new host::TGksPolyBezier;
    curve->SetAsEllipse(host::TPoint2D(X, Y), host::TPoint2D(AxisX, 0.0), std::fabs(AxisY / AxisX), 0.0,
                        6.283185307179586);
    return curve;
}

QObject* TCADUtils::NewEllipse(double X, double Y, double AxisX, double AxisY)
{
    return host::ScriptCall(this, [&] { return host::SRNew(MakeEllipse(X, Y, AxisX, AxisY)); });
}

QVariantMap TCADUtils::Point(double X, double Y)
{
    return PointMap(ScriptInt(X), ScriptInt(Y));
}

QVariantMap TCADUtils::Point2D(double X, double Y)
{
    return PointMap(X, Y);
}

void TCADUtils::ShowMessage(const QString& str)
{
    host::ScriptCall(this, [&] { host::AppSys().ShowMsg(str, 0); });
}

// ---- polyline building ------------------------------------------------------------

namespace {

host::TGksLwPolyline& PolyArg(QObject* Poly, const char* method)
{
    host::TGksLwPolyline* poly = host::Unwrap<host::TGksLwPolyline>(Poly);
    if (!poly)
        RaiseScriptError(QStringLiteral("%1: the first argument is not a polyline").arg(QLatin1String(method)));
    return *poly;
}

} // namespace

void TCADUtils::AddPoint(QObject* Poly, double X, double Y)
{
    host::ScriptCall(this, [&] { PolyArg(Poly, "AddPoint").AddPoint(X, Y, 0.0); });
}

void TCADUtils::AddPoint2(QObject* Poly, double X, double Y, double Bulge)
{
    host::ScriptCall(this, [&] { PolyArg(Poly, "AddPoint2").AddPoint(X, Y, Bulge); });
}

void TCADUtils::AddArc(QObject* Poly, double ArcStart_X, double ArcStart_Y, double ArcCross_X, double ArcCross_Y,
                       double ArcEnd_X, double ArcEnd_Y)
{
    host::ScriptCall(this, [&] {
        PolyArg(Poly, "AddArc").AddArc(host::TPoint2D(ArcStart_X, ArcStart_Y), host::TPoint2D(ArcCross_X, ArcCross_Y),
                                       host::TPoint2D(ArcEnd_X, ArcEnd_Y));
    });
}

void TCADUtils::AddArcWithAng(host::TGksLwPolyline& Poly, double Center_X, double Center_Y, double Radius,
                              double StartAng, double EndAng)
{
    const host::TCircle2D circle(host::TPoint2D(Center_X, Center_Y), Radius);
    const host::TPoint2D S = circle.PointAtAngle(StartAng * DegToRad);
    const host::TPoint2D E = circle.PointAtAngle(EndAng * DegToRad);
    const host::TPoint2D M = circle.PointAtAngle((StartAng + EndAng) * HalfDegToRad);
    Poly.AddArc(S, M, E);
}

void TCADUtils::AddArcWithAng(QObject* Poly, double Center_X, double Center_Y, double Radius, double StartAng,
                              double EndAng)
{
    host::ScriptCall(this, [&] {
        AddArcWithAng(PolyArg(Poly, "AddArcWithAng"), Center_X, Center_Y, Radius, StartAng, EndAng);
    });
}

void TCADUtils::AddRegPolygon(QObject* Poly, double SideLen, double SideCnt)
{
    host::ScriptCall(this, [&] { MakeRegPolygon(PolyArg(Poly, "AddRegPolygon"), SideLen, ScriptInt(SideCnt)); });
}

TScriptPoints* TCADUtils::NewPoints()
{
    return host::ScriptCall(this, [] { return new TScriptPoints; });
}

// ---- points -----------------------------------------------------------------------

host::TPoint2D TCADUtils::EvalPoint2D(double Center_X, double Center_Y, double Radius, double RotDegree)
{
    return host::TCircle2D(host::TPoint2D(Center_X, Center_Y), Radius).PointAtAngle(RotDegree * DegToRad);
}

QVariantMap TCADUtils::EvalPoint(double Center_X, double Center_Y, double Radius, double RotDegree)
{
    return host::ScriptCall(this, [&] {
        const host::TPoint2D p = EvalPoint2D(Center_X, Center_Y, Radius, RotDegree);
        return PointMap(p.X, p.Y);
    });
}

host::TIntPoint TCADUtils::RegPolygonPoint(double CenterX, double CenterY, double SideLen, int SideCnt, int PtIdx)
{
    const host::TPoint2D C(CenterX, CenterY);
    host::TPoint2D result = C;
    if (PtIdx >= 0 && PtIdx <= SideCnt - 1) {
        const TRegPolygonStep step = RegPolygonStep(SideLen, SideCnt);
        // Each vertex is the one before turned about the centre; only the
        // vertices up to the one asked for are needed.
        host::TPoint2D P = C + host::TPoint2D(0.0, step.R);
        for (int i = 1; i <= PtIdx; ++i)
            P = C + step.Turn(P - C);
        result = P;
    }
    return {ScriptInt(result.X), ScriptInt(result.Y)};
}

QVariantMap TCADUtils::EvalRegPolygonsPt(double CenterX, double CenterY, double SideLen, double SideCnt, double PtIdx)
{
    return host::ScriptCall(this, [&] {
        const host::TIntPoint p = RegPolygonPoint(CenterX, CenterY, SideLen, ScriptInt(SideCnt), ScriptInt(PtIdx));
        return PointMap(p.X, p.Y);
    });
}

void TCADUtils::Cerr(const QString& str)
{
    host::ScriptCall(this, [&] { host::OutputDebugStr(str); });
}

// ---- freeing ----------------------------------------------------------------------

QObject* TCADUtils::HandToScript(QObject* object)
{
    if (object)
        object->setProperty(ScriptOwnedProperty, true);
    return object;
}

void TCADUtils::FreeAndNilObject(QObject* Obj)
{
    host::ScriptCall(this, [&] { FreeObject(Obj); });
}

void TCADUtils::FreeObject(QObject* Obj)
{
    if (!Obj)
        return;
    if (auto* ref = qobject_cast<host::TAutoObject*>(Obj)) {
        // A reference that belongs to a system object (an agent's ShapeList)
        // names something the script never owned; a shape handed to a list
        // belongs to the list's owner.
        if (ref->parent() || ref->Hold() == host::TAutoObject::THold::HandedOver)
            return;
        // The reference stays the engine's; what it names is freed, and the
        // reference names nothing from then on, so that freeing it again or
        // using it does not reach freed memory.
        bool ours = ref->Hold() == host::TAutoObject::THold::Script;
        ours = ours || ref->As<host::TGksShape>() || ref->As<host::TGksShapeList>() || ref->As<TScriptPoints>();
#ifdef PDS_CAD_FREES_UNFOLD_SHAPES
        ours = ours || ref->As<TUnfoldShape>();
#endif
        if (ours)
            ref->DeleteObject();
        return;
    }
    if (qobject_cast<TScriptPoints*>(Obj) || (!Obj->parent() && Obj->property(ScriptOwnedProperty).toBool()))
        delete Obj;
}

} // namespace pds
