/*
 * Gives shape scripts their drawing toolbox: new kernel shapes, polyline building, point
 * arithmetic, message output, unfolding shapes and a way to free what was made. Script-facing
 * methods run their body inside host::ScriptCall, check numbers with RequireFinite and report bad
 * input through RaiseScriptError before anything is built or changed. Kernel shapes go out as
 * automation references made by host::SRNew, unfolding shapes as objects marked by HandToScript.
 * FreeObject later reads that mark, the object's parent and the reference's hold to decide what a
 * script may delete.
 */
#include "script/uScriptShapesCAD.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqlib.h"
#include "host/script/Mscripts.h"
#include "host/script/ScriptAuto.h"
#include "host/vcl/Graphics.h"

#include "script/uScriptShapesUnfold.h"
#include "unfold/TConicalTube.h"
#include "unfold/TEllipticalCone.h"
#include "unfold/TEqualDiaCirPipeTee.h"
#include "unfold/TEqualDiaDifPlaneYTypeTee.h"
#include "unfold/TEqualDiaSamePlaneYTypeTee.h"
#include "unfold/TFlatEccentricCirSquareCone.h"
#include "unfold/TFlatEccentricCone.h"
#include "unfold/TFlatEccentricRectConicalTube.h"
#include "unfold/TLongPipeZigzagElbow.h"
#include "unfold/TSlopeEccentricCone.h"
#include "unfold/TVarDiaCirPipeTee.h"
#include "unfold/TVarDiaEccentricCirPipeTee.h"
#include "unfold/TVarDiameterPipeElbow.h"

#include <cmath>
#include <type_traits>
#include <vector>

namespace pds {

namespace {

constexpr double DegToRad = 0.017453292519943295;
// Half of DegToRad: it takes the sum of two angles in degrees straight to their mean in radians.
// For 0 and 90 the sum 90 gives 0.785, which is 45 degrees.
constexpr double HalfDegToRad = 0.008726646259971648;
// Name of the dynamic property that HandToScript sets and FreeObject reads. Both must use this one
// key, or objects handed to scripts could no longer be freed by them.
constexpr const char* ScriptOwnedProperty = "pdsScriptOwned";

// Scripts read the result as p.X and p.Y. The parameters are QVariant so that Point can store
// whole numbers and Point2D doubles through the same helper.
QVariantMap PointMap(const QVariant& x, const QVariant& y)
{
    return QVariantMap{{QStringLiteral("X"), x}, {QStringLiteral("Y"), y}};
}

// A polygon of fewer than three sides encloses nothing: no part has one.
void RequirePolygonSides(const char* function, double SideCnt)
{
    // The count is judged after ScriptInt, the conversion the callers also apply, so the number
    // checked is the number of sides used. The message quotes the value as the script passed it.
    // Callers run RequireFinite first, so no NaN or infinity gets here.
    if (ScriptInt(SideCnt) < 3)
        RaiseScriptError(QStringLiteral("%1: a polygon needs at least 3 sides, SideCnt is %2")
                             .arg(QLatin1String(function))
                             .arg(SideCnt));
}

} // namespace

// ---- new kernel shapes ------------------------------------------------------------

QObject* TCADUtils::NewCircle()
{
    // The new circle has radius 0, and TShapeListAgent::Add refuses it in that state, so a script
    // has to call SetRadius before adding it.
    return host::ScriptCall(this, [] { return host::SRNew(new host::TGksCircle); });
}

QObject* TCADUtils::NewPolyline()
{
    // The polyline starts without points. The building methods below take this reference as their
    // first argument and unwrap it again through PolyArg.
    return host::ScriptCall(this, [] { return host::SRNew(new host::TGksLwPolyline); });
}

QObject* TCADUtils::NewText()
{
    return host::ScriptCall(this, [] { return host::SRNew(new host::TGksText); });
}

// Returns a bare pointer that the caller must take over; NewEllipse passes it to SRNew at once. It
// raises script errors itself, so call it from inside a ScriptCall.
host::TGksPolyBezier* TCADUtils::MakeEllipse(double X, double Y, double AxisX, double AxisY)
{
    RequireFinite("NewEllipse", {{"X", X}, {"Y", Y}, {"AxisX", AxisX}, {"AxisY", AxisY}});
    // AxisX is the divisor of the axis ratio below, and a zero AxisY would flatten the curve to a
    // line. Negative axes pass, because the ratio is taken as an absolute value.
    if (AxisX == 0.0 || AxisY == 0.0)
        RaiseScriptError(QStringLiteral("NewEllipse: an ellipse needs two axes apart from 0 (AxisX %1, AxisY %2)")
                             .arg(AxisX)
                             .arg(AxisY));
    // Allocated after both checks, so a rejected argument leaves no curve behind without an owner.
    auto* curve = new host::TGksPolyBezier;
    // The first axis is given as a vector along X and the second as a ratio to it, swept from 0 to
    // a full turn. AxisX 50 with AxisY -20 gives the ratio 0.4; AxisX 20 with AxisY 50 gives 2.5,
    // so the second axis may be the longer one.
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
    return host::ScriptCall(this, [&] {
        RequireFinite("Point", {{"X", X}, {"Y", Y}});
        // Unlike Point2D, both coordinates become whole numbers here. The finite check has to come
        // first, since NaN and infinity have no integer value.
        return PointMap(ScriptInt(X), ScriptInt(Y));
    });
}

QVariantMap TCADUtils::Point2D(double X, double Y)
{
    return host::ScriptCall(this, [&] {
        RequireFinite("Point2D", {{"X", X}, {"Y", Y}});
        return PointMap(X, Y);
    });
}

void TCADUtils::ShowMessage(const QString& str)
{
    host::ScriptCall(this, [&] {
        // Counted before it is shown, under the name of the script method, so the count already
        // includes this message while it is on display.
        host::TMScriptHost::CountMessage(this, "ShowMessage", str);
        host::AppSys().ShowMsg(str, 0);
    });
}

// ---- polyline building ------------------------------------------------------------

namespace {

// Turns a script argument into the kernel polyline it names. The dereference at the end relies on
// RaiseScriptError not returning. The reference stays valid only as long as the polyline does, so
// use it within the call and do not store it.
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
    host::ScriptCall(this, [&] {
        // The polyline is resolved before the numbers are checked, here and in the other building
        // methods, so a call with both wrong reports the first argument.
        host::TGksLwPolyline& poly = PolyArg(Poly, "AddPoint");
        RequireFinite("AddPoint", {{"X", X}, {"Y", Y}});
        poly.AddPoint(X, Y, 0.0);
    });
}

void TCADUtils::AddPoint2(QObject* Poly, double X, double Y, double Bulge)
{
    host::ScriptCall(this, [&] {
        host::TGksLwPolyline& poly = PolyArg(Poly, "AddPoint2");
        RequireFinite("AddPoint2", {{"X", X}, {"Y", Y}, {"Bulge", Bulge}});
        // The bulge goes to the kernel as given, with no limit beyond being finite; a Bulge of 0
        // makes the same call as AddPoint.
        poly.AddPoint(X, Y, Bulge);
    });
}

void TCADUtils::AddArc(QObject* Poly, double ArcStart_X, double ArcStart_Y, double ArcCross_X, double ArcCross_Y,
                       double ArcEnd_X, double ArcEnd_Y)
{
    host::ScriptCall(this, [&] {
        host::TGksLwPolyline& poly = PolyArg(Poly, "AddArc");
        RequireFinite("AddArc", {{"ArcStart_X", ArcStart_X},
                                 {"ArcStart_Y", ArcStart_Y},
                                 {"ArcCross_X", ArcCross_X},
                                 {"ArcCross_Y", ArcCross_Y},
                                 {"ArcEnd_X", ArcEnd_X},
                                 {"ArcEnd_Y", ArcEnd_Y}});
        // The arc is defined by its start, a point it passes through and its end. The start is
        // passed explicitly and is not compared here with where the polyline currently ends.
        poly.AddArc(host::TPoint2D(ArcStart_X, ArcStart_Y), host::TPoint2D(ArcCross_X, ArcCross_Y),
                    host::TPoint2D(ArcEnd_X, ArcEnd_Y));
    });
}

// Native form, for callers that already hold the polyline. It does the checks for both overloads
// and raises script errors, so it needs a surrounding ScriptCall, which the QObject overload
// supplies.
void TCADUtils::AddArcWithAng(host::TGksLwPolyline& Poly, double Center_X, double Center_Y, double Radius,
                              double StartAng, double EndAng)
{
    RequireFinite("AddArcWithAng", {{"Center_X", Center_X},
                                    {"Center_Y", Center_Y},
                                    {"Radius", Radius},
                                    {"StartAng", StartAng},
                                    {"EndAng", EndAng}});
    if (Radius <= 0.0)
        RaiseScriptError(QStringLiteral("AddArcWithAng: the Radius is %1; an arc needs a radius above 0").arg(Radius));
    // The angles are not reduced modulo 360, and their order sets the direction. From 350 to 10 is
    // a sweep of 340 degrees backwards through 180; the short arc across 0 has to be written as
    // 350 to 370. The 1e-9 allowance lets a computed full turn pass despite rounding.
    const double sweep = std::fabs(EndAng - StartAng);
    if (sweep > 360.0 + 1e-9)
        RaiseScriptError(QStringLiteral("AddArcWithAng: from %1 to %2 degrees is more than a full turn (360)")
                             .arg(StartAng)
                             .arg(EndAng));
    const host::TCircle2D circle(host::TPoint2D(Center_X, Center_Y), Radius);
    // A full turn needs its own branch, because the three-point form below would get the same
    // point as start and end, and those cannot fix a circle.
    if (sweep >= 360.0 - 1e-9) {
        // Start and end coincide: the whole circle from StartAng, in the
        // direction from StartAng to EndAng (two halves).
        Poly.AddArc(host::TArc2D(circle.Center, Radius, StartAng * DegToRad,
                                 EndAng > StartAng ? host::TwoPi : -host::TwoPi));
        return;
    }
    const host::TPoint2D S = circle.PointAtAngle(StartAng * DegToRad);
    const host::TPoint2D E = circle.PointAtAngle(EndAng * DegToRad);
    // The middle point decides which of the two arcs between S and E is drawn. Taking the mean of
    // the unreduced angles keeps it on the intended side: 350 to 370 gives 360, while 350 to 10
    // gives 180.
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
    host::ScriptCall(this, [&] {
        host::TGksLwPolyline& poly = PolyArg(Poly, "AddRegPolygon");
        // This has to precede the side check, which converts SideCnt to an integer.
        RequireFinite("AddRegPolygon", {{"SideLen", SideLen}, {"SideCnt", SideCnt}});
        RequirePolygonSides("AddRegPolygon", SideCnt);
        // A side of 0 collapses the polygon to a point; a negative one turns
        // it about its centre.
        if (!(SideLen > 0))
            RaiseScriptError(QStringLiteral("AddRegPolygon: the side length SideLen is %1; a polygon needs sides "
                                            "longer than 0")
                                 .arg(SideLen));
        MakeRegPolygon(poly, SideLen, ScriptInt(SideCnt));
    });
}

TScriptPoints* TCADUtils::NewPoints()
{
    // The points object gets neither a parent nor the mark of HandToScript; FreeObject recognises
    // it by its type instead.
    return host::ScriptCall(this, [] { return new TScriptPoints; });
}

// ---- points -----------------------------------------------------------------------

host::TPoint2D TCADUtils::EvalPoint2D(double Center_X, double Center_Y, double Radius, double RotDegree)
{
    // Takes degrees and does no checking, so native callers must pass finite numbers. Centre (10,
    // 0), radius 5 and 90 degrees give (10, 5).
    return host::TCircle2D(host::TPoint2D(Center_X, Center_Y), Radius).PointAtAngle(RotDegree * DegToRad);
}

QVariantMap TCADUtils::EvalPoint(double Center_X, double Center_Y, double Radius, double RotDegree)
{
    return host::ScriptCall(this, [&] {
        RequireFinite("EvalPoint",
                      {{"Center_X", Center_X}, {"Center_Y", Center_Y}, {"Radius", Radius}, {"RotDegree", RotDegree}});
        const host::TPoint2D p = EvalPoint2D(Center_X, Center_Y, Radius, RotDegree);
        return PointMap(p.X, p.Y);
    });
}

// Vertices count from 0, and vertex 0 lies straight along positive Y from the centre. An index
// outside 0 to SideCnt - 1 is no error but yields the centre: with 6 sides, both -1 and 6 do so.
host::TIntPoint TCADUtils::RegPolygonPoint(double CenterX, double CenterY, double SideLen, int SideCnt, int PtIdx)
{
    const host::TPoint2D C(CenterX, CenterY);
    host::TPoint2D result = C;
    if (PtIdx >= 0 && PtIdx <= SideCnt - 1) {
        // Computed inside the range test, which also guarantees SideCnt is at least 1 here.
        const TRegPolygonStep step = RegPolygonStep(SideLen, SideCnt);
        // Each vertex is the one before turned about the centre; only the
        // vertices up to the one asked for are needed.
        host::TPoint2D P = C + host::TPoint2D(0.0, step.R);
        for (int i = 1; i <= PtIdx; ++i)
            P = C + step.Turn(P - C);
        result = P;
    }
    // Conversion to whole numbers waits until the last turn. Doing it at each vertex would feed
    // the rounding into the next one and let the polygon drift.
    return {ScriptInt(result.X), ScriptInt(result.Y)};
}

QVariantMap TCADUtils::EvalRegPolygonsPt(double CenterX, double CenterY, double SideLen, double SideCnt, double PtIdx)
{
    return host::ScriptCall(this, [&] {
        RequireFinite("EvalRegPolygonsPt", {{"CenterX", CenterX},
                                            {"CenterY", CenterY},
                                            {"SideLen", SideLen},
                                            {"SideCnt", SideCnt},
                                            {"PtIdx", PtIdx}});
        RequirePolygonSides("EvalRegPolygonsPt", SideCnt);
        // Both counts arrive as doubles from the script. SideCnt has been proved to be 3 or more
        // by now, while PtIdx is left to the range test in RegPolygonPoint.
        const host::TIntPoint p = RegPolygonPoint(CenterX, CenterY, SideLen, ScriptInt(SideCnt), ScriptInt(PtIdx));
        return PointMap(p.X, p.Y);
    });
}

void TCADUtils::Cerr(const QString& str)
{
    host::ScriptCall(this, [&] {
        // Counted like ShowMessage but under its own name; the text then goes to the debug output
        // and no message box is opened.
        host::TMScriptHost::CountMessage(this, "Cerr", str);
        host::OutputDebugStr(str);
    });
}

// ---- unfolding shapes -------------------------------------------------------------

namespace {

// The numbers reach the unfolding shape unchecked otherwise: a NaN would
// come out as a NaN pattern.
template <class T, class... A>
QObject* NewUnfoldShape(const char* function, A&&... args)
{
    // Counts every argument, checked or not, so an error names the position in the constructor
    // call: a NaN for t in NewConicalTube is reported as argument 3.
    int index = 0;
    auto check = [&](const auto& v) {
        ++index;
        // Integers and booleans cannot be NaN or infinite and are skipped at compile time;
        // RequireFinite would have nothing to test in them.
        if constexpr (std::is_floating_point_v<std::decay_t<decltype(v)>>) {
            // Kept in a local variable because constData points into it and must stay valid until
            // RequireFinite is done.
            const QByteArray name = QByteArray("argument ") + QByteArray::number(index);
            RequireFinite(function, {{name.constData(), v}});
        }
    };
    (check(args), ...);
    // Reached only after the comma fold has checked the arguments from left to right. The checks
    // take const references, so forwarding the arguments afterwards is still valid. The wrapper
    // object owns the shape, and the mark lets FreeObject delete the wrapper.
    return TCADUtils::HandToScript(new TUnfoldShapeObject(std::make_unique<T>(std::forward<A>(args)...)));
}

} // namespace

QObject* TCADUtils::NewFlatEccentricCone(double ConeTopR, double ConeBaseR, double ConeHeight, double ConeOffset)
{
    return host::ScriptCall(this, [&] {
        return NewUnfoldShape<TFlatEccentricCone>("NewFlatEccentricCone", ConeTopR, ConeBaseR, ConeHeight, ConeOffset);
    });
}

QObject* TCADUtils::NewSlopeEccentricCone(double ABaseR, double ATopR, double AQ, double Ab, double Ah, bool IsTop)
{
    return host::ScriptCall(this, [&] {
        // IsTop is passed on without a check of its own but still counts as argument 6.
        return NewUnfoldShape<TSlopeEccentricCone>("NewSlopeEccentricCone", ABaseR, ATopR, AQ, Ab, Ah, IsTop);
    });
}

QObject* TCADUtils::NewConicalTube(double CircleD, double h, double t)
{
    return host::ScriptCall(this, [&] {
        return NewUnfoldShape<TConicalTube>("NewConicalTube", CircleD, h, t);
    });
}

QObject* TCADUtils::NewEllipticalCone(double InnerLongLen, double InnerShortLen, double Height, double t)
{
    return host::ScriptCall(this, [&] {
        return NewUnfoldShape<TEllipticalCone>("NewEllipticalCone", InnerLongLen, InnerShortLen, Height, t);
    });
}

QObject* TCADUtils::NewVarDiameterPipeElbow(double ABaseR, double ATopR, double AR, double Alpha, double At, double Am)
{
    return host::ScriptCall(this, [&] {
        // Am becomes an integer before NewUnfoldShape sees it, so the template would skip it and
        // the test has to stand here. The limit of 1e9 keeps the value inside the range of a
        // 32-bit int, which ends at 2147483647; larger values get the same message as NaN.
        if (!std::isfinite(Am) || std::fabs(Am) > 1e9)
            RaiseScriptError(QStringLiteral("NewVarDiameterPipeElbow: the number of pieces is not a number"));
        return NewUnfoldShape<TVarDiameterPipeElbow>("NewVarDiameterPipeElbow", ABaseR, ATopR, AR, Alpha, At,
                                                     ScriptInt(Am));
    });
}

QObject* TCADUtils::NewFlatEccentricCirSquareCone(double ASquareA, double ASquareB, double ACircleR, double AEccentricD,
                                                  double AEccentricG, double Ah, double At)
{
    return host::ScriptCall(this, [&] {
        // The closing true is all that separates this shape from NewFlatEccentricSquareCirCone,
        // apart from the name used in errors. Both take the square's sides first and the circle's
        // radius third.
        return NewUnfoldShape<TFlatEccentricCirSquareCone>("NewFlatEccentricCirSquareCone", ASquareA, ASquareB,
                                                           ACircleR, AEccentricD, AEccentricG, Ah, At, true);
    });
}

QObject* TCADUtils::NewFlatEccentricSquareCirCone(double ASquareA, double ASquareB, double ACircleR, double AEccentricD,
                                                  double AEccentricG, double Ah, double At)
{
    return host::ScriptCall(this, [&] {
        // Same class and argument order as NewFlatEccentricCirSquareCone, with false as the last
        // argument to select the other variant.
        return NewUnfoldShape<TFlatEccentricCirSquareCone>("NewFlatEccentricSquareCirCone", ASquareA, ASquareB,
                                                           ACircleR, AEccentricD, AEccentricG, Ah, At, false);
    });
}

QObject* TCADUtils::NewFlatEccentricRectConicalTube(double BaseRectLen, double BaseRectWidth, double TopRectWidth,
                                                    double TopRectLen, double AHeight, double OffsetX, double OffsetY,
                                                    double At)
{
    return host::ScriptCall(this, [&] {
        // The base rectangle is given length first, the top rectangle width first. The values pass
        // through in exactly that order, so reordering the parameters on one side alone would swap
        // the top's sides without any error.
        return NewUnfoldShape<TFlatEccentricRectConicalTube>("NewFlatEccentricRectConicalTube", BaseRectLen,
                                                             BaseRectWidth, TopRectWidth, TopRectLen, AHeight, OffsetX,
                                                             OffsetY, At);
    });
}

QObject* TCADUtils::NewLongPipeZigzagElbow(double LongPipeLen, double LongPipeWidth, double FirstLen, double SecLen,
                                           double SecHeight, double ThirdLen, double Maint)
{
    return host::ScriptCall(this, [&] {
        return NewUnfoldShape<TLongPipeZigzagElbow>("NewLongPipeZigzagElbow", LongPipeLen, LongPipeWidth, FirstLen,
                                                    SecLen, SecHeight, ThirdLen, Maint);
    });
}

QObject* TCADUtils::NewEqualDiaCirPipeTee(double CircleD, double MainPipeLen, double BranchPipeLen, double BranchAngle,
                                          double CrossPtLen, double t)
{
    return host::ScriptCall(this, [&] {
        return NewUnfoldShape<TEqualDiaCirPipeTee>("NewEqualDiaCirPipeTee", CircleD, MainPipeLen, BranchPipeLen,
                                                   BranchAngle, CrossPtLen, t);
    });
}

QObject* TCADUtils::NewVarDiaCirPipeTee(double MainInnerD, double BranchInnerD, double MainLen, double BranchLen,
                                        double CrossLen, double BranchAngle, double Maint, double Brancht)
{
    return host::ScriptCall(this, [&] {
        // All eight values are doubles and therefore checked; a bad BranchAngle is reported as
        // argument 6, a bad Brancht as argument 8.
        return NewUnfoldShape<TVarDiaCirPipeTee>("NewVarDiaCirPipeTee", MainInnerD, BranchInnerD, MainLen, BranchLen,
                                                 CrossLen, BranchAngle, Maint, Brancht);
    });
}

QObject* TCADUtils::NewVarDiaEccentricCirPipeTee(double MainInnerD, double BranchInnerD, double MainLen,
                                                 double BranchLen, double CrossLen, double BranchAngle, double Maint,
                                                 double Brancht, double Eccentric)
{
    return host::ScriptCall(this, [&] {
        return NewUnfoldShape<TVarDiaEccentricCirPipeTee>("NewVarDiaEccentricCirPipeTee", MainInnerD, BranchInnerD,
                                                          MainLen, BranchLen, CrossLen, BranchAngle, Maint, Brancht,
                                                          Eccentric);
    });
}

QObject* TCADUtils::NewEqualDiaDifPlaneYTypeTee(double MainInnerD, double MainLen, double BranchLen,
                                                double BranchCrossAngle, double MainBranchAngle, double Maint)
{
    return host::ScriptCall(this, [&] {
        return NewUnfoldShape<TEqualDiaDifPlaneYTypeTee>("NewEqualDiaDifPlaneYTypeTee", MainInnerD, MainLen, BranchLen,
                                                         BranchCrossAngle, MainBranchAngle, Maint);
    });
}

QObject* TCADUtils::NewEqualDiaSamePlaneYTypeTee(double MainInnerD, double MainLen, double Branch1Len,
                                                 double Branch2Len, double Branch1Angle, double Branch2Angle,
                                                 double Maint)
{
    return host::ScriptCall(this, [&] {
        return NewUnfoldShape<TEqualDiaSamePlaneYTypeTee>("NewEqualDiaSamePlaneYTypeTee", MainInnerD, MainLen,
                                                          Branch1Len, Branch2Len, Branch1Angle, Branch2Angle, Maint);
    });
}

// ---- freeing ----------------------------------------------------------------------

QObject* TCADUtils::HandToScript(QObject* object)
{
    // Marks an object as one a script may delete. The mark alone is not enough: FreeObject also
    // requires that the object has no parent, so giving it one later withdraws the permission.
    // Null passes through unchanged.
    if (object)
        object->setProperty(ScriptOwnedProperty, true);
    return object;
}

void TCADUtils::FreeAndNilObject(QObject* Obj)
{
    // Obj is a copy of the script's pointer, so the script's own variable is not changed by this
    // call.
    host::ScriptCall(this, [&] {
        FreeObject(Obj);
    });
}

void TCADUtils::FreeObject(QObject* Obj)
{
    // Freeing null does nothing, so scripts need no test of their own.
    if (!Obj)
        return;
    // References are handled first and apart, because freeing one means freeing the shape or list
    // it names and not the reference object itself.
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
        // A reference without the Script hold still counts when it names a shape, a shape list or
        // script points. One that names anything else is left untouched.
        ours = ours || ref->As<host::TGksShape>() || ref->As<host::TGksShapeList>() || ref->As<TScriptPoints>();
        if (ours)
            ref->DeleteObject();
        // Leaves in every case, so a reference never reaches the delete below, which would take it
        // away from the engine.
        return;
    }
    // Points objects go by type, since NewPoints does not mark them. Any other object needs both
    // the mark and no parent: agents such as the groups from NewShapes are children of their
    // maker, so a script's request to free them has no effect.
    if (qobject_cast<TScriptPoints*>(Obj) || (!Obj->parent() && Obj->property(ScriptOwnedProperty).toBool()))
        delete Obj;
}

} // namespace pds
