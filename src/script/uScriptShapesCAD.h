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
    // One "New" + class name method per unfolding shape: each passes its
    // arguments on to the class's constructor unchanged and in the same order
    // (angles in radians) and returns the new object, which the script frees
    // with FreeAndNilObject. The dimensions are checked when the object first
    // computes its pattern, not here.
    Q_INVOKABLE QObject* NewFlatEccentricCone(double ConeTopR, double ConeBaseR, double ConeHeight,
                                              double ConeOffset);
    Q_INVOKABLE QObject* NewSlopeEccentricCone(double ABaseR, double ATopR, double AQ, double Ab, double Ah,
                                               bool IsTop);
    Q_INVOKABLE QObject* NewConicalTube(double CircleD, double h, double t);
    Q_INVOKABLE QObject* NewEllipticalCone(double InnerLongLen, double InnerShortLen, double Height, double t);
    // Am, the number of pieces, is rounded to an integer.
    Q_INVOKABLE QObject* NewVarDiameterPipeElbow(double ABaseR, double ATopR, double AR, double Alpha, double At,
                                                 double Am);
    // The circle on top of the rectangle.
    Q_INVOKABLE QObject* NewFlatEccentricCirSquareCone(double ASquareA, double ASquareB, double ACircleR,
                                                       double AEccentricD, double AEccentricG, double Ah,
                                                       double At);
    // The rectangle on top of the circle.
    Q_INVOKABLE QObject* NewFlatEccentricSquareCirCone(double ASquareA, double ASquareB, double ACircleR,
                                                       double AEccentricD, double AEccentricG, double Ah,
                                                       double At);
    Q_INVOKABLE QObject* NewFlatEccentricRectConicalTube(double BaseRectLen, double BaseRectWidth,
                                                         double TopRectWidth, double TopRectLen, double AHeight,
                                                         double OffsetX, double OffsetY, double At);
    Q_INVOKABLE QObject* NewLongPipeZigzagElbow(double LongPipeLen, double LongPipeWidth, double FirstLen,
                                                double SecLen, double SecHeight, double ThirdLen, double Maint);
    Q_INVOKABLE QObject* NewEqualDiaCirPipeTee(double CircleD, double MainPipeLen, double BranchPipeLen,
                                               double BranchAngle, double CrossPtLen, double t);
    Q_INVOKABLE QObject* NewVarDiaCirPipeTee(double MainInnerD, double BranchInnerD, double MainLen,
                                             double BranchLen, double CrossLen, double BranchAngle, double Maint,
                                             double Brancht);
    Q_INVOKABLE QObject* NewVarDiaEccentricCirPipeTee(double MainInnerD, double BranchInnerD, double MainLen,
                                                      double BranchLen, double CrossLen, double BranchAngle,
                                                      double Maint, double Brancht, double Eccentric);
    Q_INVOKABLE QObject* NewEqualDiaDifPlaneYTypeTee(double MainInnerD, double MainLen, double BranchLen,
                                                     double BranchCrossAngle, double MainBranchAngle,
                                                     double Maint);
    Q_INVOKABLE QObject* NewEqualDiaSamePlaneYTypeTee(double MainInnerD, double MainLen, double Branch1Len,
                                                      double Branch2Len, double Branch1Angle, double Branch2Angle,
                                                      double Maint);

    // Frees an object the script made: a kernel shape or shape list behind
    // an automation reference, a point list, or a QObject handed to the
    // script with HandToScript (an unfolding shape). Nothing happens for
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
