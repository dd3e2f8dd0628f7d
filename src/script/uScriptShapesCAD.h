#pragma once
// The script object "CAD": makes kernel shapes for a shape script, builds
// polylines vertex by vertex, evaluates points on circles and regular
// polygons, passes messages on to the user or the developer, and frees what
// a script made. The object keeps no state; each script host owns one.
//
// Kernel shapes reach the script as automation references (host::SR) and
// come back as QObject* arguments (host::Unwrap). Points come back to the
// script as objects with the members X and Y. Every script-callable member
// runs inside host::ScriptCall: a wrong argument or a failing kernel
// operation becomes a run-time error of the calling script.
#include "host/gks/Cadgks.h"
#include "host/gks/Cadtypes.h"
#include "script/uScriptShapesPoints.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace pds {

class TCADUtils : public QObject {
    Q_OBJECT
public:
    TCADUtils() = default;

    // ---- new kernel shapes (the script owns them until it adds them to a
    // shape list through the agent's Add or frees them; one it only drops is
    // freed with its reference, host::SRNew) ----
    Q_INVOKABLE QObject* NewCircle();
    Q_INVOKABLE QObject* NewPolyline();
    Q_INVOKABLE QObject* NewText();
    // The axis-parallel ellipse about (X, Y) with the semi-axes |AxisX|
    // along x and |AxisY| along y, as one closed Bezier curve.
    Q_INVOKABLE QObject* NewEllipse(double X, double Y, double AxisX, double AxisY);
    static host::TGksPolyBezier* MakeEllipse(double X, double Y, double AxisX, double AxisY);

    // {X, Y} with integer members (script numbers rounded, halves to even).
    Q_INVOKABLE QVariantMap Point(double X, double Y);
    // {X, Y}: a kernel 2D point.
    Q_INVOKABLE QVariantMap Point2D(double X, double Y);

    // Shows str to the user through the application object (flags 0).
    Q_INVOKABLE void ShowMessage(const QString& str);

    // ---- polyline building (Poly: a kernel polyline reference) ----
    Q_INVOKABLE void AddPoint(QObject* Poly, double X, double Y);
    Q_INVOKABLE void AddPoint2(QObject* Poly, double X, double Y, double Bulge);
    // The arc from ArcStart through ArcCross to ArcEnd.
    Q_INVOKABLE void AddArc(QObject* Poly, double ArcStart_X, double ArcStart_Y, double ArcCross_X,
                            double ArcCross_Y, double ArcEnd_X, double ArcEnd_Y);
    // The arc of the circle (Center, Radius) from StartAng to EndAng degrees
    // through the middle angle: counter-clockwise when EndAng > StartAng.
    Q_INVOKABLE void AddArcWithAng(QObject* Poly, double Center_X, double Center_Y, double Radius, double StartAng,
                                   double EndAng);
    static void AddArcWithAng(host::TGksLwPolyline& Poly, double Center_X, double Center_Y, double Radius,
                              double StartAng, double EndAng);
    // Replaces the points by the closed regular polygon about the origin
    // (MakeRegPolygon).
    Q_INVOKABLE void AddRegPolygon(QObject* Poly, double SideLen, double SideCnt);

    // A new empty integer point list for "Graphics" DrawPolygon; the script
    // frees it with FreeAndNilObject.
    Q_INVOKABLE pds::TScriptPoints* NewPoints();

    // The point of the circle (Center, Radius) at RotDegree degrees
    // counter-clockwise from the positive x axis, as {X, Y}.
    Q_INVOKABLE QVariantMap EvalPoint(double Center_X, double Center_Y, double Radius, double RotDegree);
    static host::TPoint2D EvalPoint2D(double Center_X, double Center_Y, double Radius, double RotDegree);
    // Vertex PtIdx of the regular polygon about (CenterX, CenterY) (first
    // vertex straight above the centre, then counter-clockwise), or the centre
    // for an index outside 0..SideCnt-1; rounded to integers, halves to even.
    Q_INVOKABLE QVariantMap EvalRegPolygonsPt(double CenterX, double CenterY, double SideLen, double SideCnt,
                                              double PtIdx);
    static host::TIntPoint RegPolygonPoint(double CenterX, double CenterY, double SideLen, int SideCnt, int PtIdx);

    // Writes str to the developer trace; nothing is shown to the user.
    Q_INVOKABLE void Cerr(const QString& str);

    // ---- unfolding shapes ----
    // The constructor methods of the thirteen unfolding shapes go here, one
    // "New" + class name method per shape, each passing its arguments on to
    // the class's constructor unchanged and returning the new object through
    // host::SRNew, which the script frees with FreeAndNilObject.

    // Frees an object the script made: a kernel shape, shape list or
    // unfolding object behind an automation reference, a point list, or a
    // QObject handed to the script with HandToScript. Nothing happens for
    // null, nothing for the system's own objects (agents, "CAD",
    // "Graphics", the engine) and nothing for a shape handed to a list (the
    // list's owner frees it). The script's variable then names nothing: using
    // or freeing it again is a script error or does nothing, never a second
    // free.
    Q_INVOKABLE void FreeAndNilObject(QObject* Obj);

    // The same for C++ callers.
    static void FreeObject(QObject* Obj);

    // Marks a QObject that a "New..." method creates for the script as the
    // script's to free with FreeAndNilObject; returns it.
    static QObject* HandToScript(QObject* object);
};

} // namespace pds
