#pragma once
// The script object "Graphics": drawing of preview sketches and dimension
// annotations (extension lines, dimension lines, arrows, angle arcs and their
// texts) on a platform canvas. Shape scripts reach it under the name
// "Graphics"; the unfolding shapes get it for their own previews and call the
// TCanvas& overloads directly. The object keeps no state.
//
// Coordinates are canvas pixels (y down). Methods named "centred" below take
// a centre in pixels and work with the y axis up about it (angles run
// counter-clockwise as seen, 0 to the right); "mirrored" ones mirror every y
// about CenterY. Angles are degrees except in DrawEllipse2 (radians).
// Fractional coordinates are drawn at the nearest pixel (halves to even)
// through TCanvasHelper. Pen and brush changes stay on the canvas.
//
// The Q_INVOKABLE overloads take the canvas (and point list) as the
// automation references a script holds (host::SR of the canvas or
// host::CanvasRef; a point list itself or its SR) and run inside
// host::ScriptCall: a missing or wrong argument, or any failure of the
// drawing, becomes a run-time error of the calling script (called from C++,
// the exception goes on). Script numbers for integer parameters are rounded,
// halves to the even neighbour.
#include "host/vcl/Graphics.h"
#include "script/uScriptShapesPoints.h"

#include <QObject>
#include <QString>

namespace pds {

class TGraphicUtils : public QObject {
    Q_OBJECT
public:
    TGraphicUtils() = default;

    // The ordinal of the brush / pen style named AStrStyle (without regard
    // to case, "bsClear", "psDash"); -1 for a name that is no style.
    Q_INVOKABLE int BrushStyle(const QString& AStrStyle);
    Q_INVOKABLE int PenStyle(const QString& AStrStyle);
    // "clBlack", "clWhite", "clBlue", "clRed", "clSilver" (without regard to
    // case); any other text gives clBlack.
    Q_INVOKABLE int Color(const QString& AStrColor);

    Q_INVOKABLE void FillRect(QObject* Canvas, double ALeft, double ATop, double ARight, double ABottom);
    void FillRect(host::TCanvas& Canvas, int ALeft, int ATop, int ARight, int ABottom);

    Q_INVOKABLE void DrawCircle(QObject* Canvas, double CenterX, double CenterY, double Radius);
    void DrawCircle(host::TCanvas& Canvas, int CenterX, int CenterY, double Radius);

    Q_INVOKABLE void DrawEllipse(QObject* Canvas, double CenterX, double CenterY, double Width, double Height);
    void DrawEllipse(host::TCanvas& Canvas, int CenterX, int CenterY, double Width, double Height);

    // Rotated by Angle radians (counter-clockwise as seen), as 13 Bezier points.
    Q_INVOKABLE void DrawEllipse2(QObject* Canvas, double CenterX, double CenterY, double Width, double Height,
                                  double Angle);
    void DrawEllipse2(host::TCanvas& Canvas, int CenterX, int CenterY, double Width, double Height, double Angle);

    // Centred. Sets the brush colour to clSilver first.
    Q_INVOKABLE void DrawArc(QObject* Canvas, double CenterX, double CenterY, double Radius, double StartAng,
                             double EndAng);
    void DrawArc(host::TCanvas& Canvas, int CenterX, int CenterY, double Radius, double StartAng, double EndAng);

    // Centred; a sweep of 360 or more draws the circle.
    Q_INVOKABLE void DrawPie(QObject* Canvas, double CenterX, double CenterY, double Radius, double StartAng,
                             double EndAng);
    void DrawPie(host::TCanvas& Canvas, int CenterX, int CenterY, double Radius, double StartAng, double EndAng);

    // Ring sector between RadiusIn and RadiusOut. The pen's colour and width
    // are restored; the brush colour is clSilver afterwards (clWhite after a
    // full ring).
    Q_INVOKABLE void DrawSector(QObject* Canvas, double CenterX, double CenterY, double RadiusOut, double RadiusIn,
                                double StartAng, double EndAng);
    void DrawSector(host::TCanvas& Canvas, int CenterX, int CenterY, double RadiusOut, double RadiusIn,
                    double StartAng, double EndAng);

    Q_INVOKABLE void DrawPolygon(QObject* Canvas, QObject* ScriptPts);
    void DrawPolygon(host::TCanvas& Canvas, const TScriptPoints& ScriptPts);

    // Centred: the polygon of CAD.AddRegPolygon about (CenterX, CenterY).
    Q_INVOKABLE void DrawRegPolygons(QObject* Canvas, double CenterX, double CenterY, double SideLen,
                                     double SideCnt);
    void DrawRegPolygons(host::TCanvas& Canvas, double CenterX, double CenterY, double SideLen, int SideCnt);

    // Open arrow head with its tip at (VertexX, VertexY) pointing along
    // Angle; sets the pen colour to clBlue.
    Q_INVOKABLE void DrawArrow(QObject* Canvas, double VertexX, double VertexY, double Angle);
    void DrawArrow(host::TCanvas& Canvas, double VertexX, double VertexY, double Angle);

    Q_INVOKABLE void DrawRadiusLine(QObject* Canvas, double CenterPointX, double CenterPointY, double Radius,
                                    double Angle);
    void DrawRadiusLine(host::TCanvas& Canvas, double CenterPointX, double CenterPointY, double Radius, double Angle);

    Q_INVOKABLE void DrawTipsLine(QObject* Canvas, double P1X, double P1Y, double P2X, double P2Y, double Length,
                                  double ArrowtoEndLength, double Angle);
    void DrawTipsLine(host::TCanvas& Canvas, double P1X, double P1Y, double P2X, double P2Y, int Length,
                      int ArrowtoEndLength, double Angle);

    // Mirrored about CenterY; Length is not used.
    Q_INVOKABLE void DrawTipsLen(QObject* Canvas, double P1X, double P1Y, double P2X, double P2Y, double CenterY,
                                 double Length, double ArrowtoEndLength);
    void DrawTipsLen(host::TCanvas& Canvas, double P1X, double P1Y, double P2X, double P2Y, double CenterY,
                     int Length, int ArrowtoEndLength);

    Q_INVOKABLE void DrawTipsSlantedLine(QObject* Canvas, double P1X, double P1Y, double P2X, double P2Y,
                                         double CenterY, double Length, double ArrowtoEndLength);
    void DrawTipsSlantedLine(host::TCanvas& Canvas, double P1X, double P1Y, double P2X, double P2Y, double CenterY,
                             int Length, int ArrowtoEndLength);

    Q_INVOKABLE void DrawTipsAngWithArrow(QObject* Canvas, double Ptx, double Pty, double Ang, double ArrowLen);
    void DrawTipsAngWithArrow(host::TCanvas& Canvas, double Ptx, double Pty, double Ang, int ArrowLen);

    // The text DrawTipsAngWithArrow shows for Ang ("45.00°").
    static QString AngleText(double Ang);

private:
    host::TCanvas& CanvasArg(QObject* Canvas, const char* method) const;
    void ArcOrPie(host::TCanvas& Canvas, bool pie, int CenterX, int CenterY, double Radius, double StartAng,
                  double EndAng);
};

} // namespace pds
