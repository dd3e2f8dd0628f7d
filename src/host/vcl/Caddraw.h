#pragma once
// The CAD view library's canvas extension: lines and text at fractional
// coordinates and polygons of integer points on a platform canvas. A
// fractional coordinate is drawn at the nearest pixel, halves to the even
// neighbour (RoundHalfEven); the canvas's current pen, brush and font are
// used. The canvas records the exact coordinates of these calls next to the
// pixels (TCanvasCall::Exact).
#include "host/gks/Cadtypes.h"
#include "host/vcl/Graphics.h"

#include <QString>

namespace pds::host {

class TCanvasHelper {
public:
    static void MoveTo(TCanvas& canvas, double x, double y) { canvas.MoveToExact(x, y); }
    static void LineTo(TCanvas& canvas, double x, double y) { canvas.LineToExact(x, y); }
    static void MoveTo(TCanvas& canvas, const TPoint2D& p) { canvas.MoveToExact(p.X, p.Y); }
    static void LineTo(TCanvas& canvas, const TPoint2D& p) { canvas.LineToExact(p.X, p.Y); }
    // A line from a to b (a move to a, then a line to b).
    static void Line(TCanvas& canvas, double x1, double y1, double x2, double y2);
    // The text with its top-left corner at the nearest pixel of (x, y).
    static void TextOut(TCanvas& canvas, double x, double y, const QString& text) { canvas.TextOutExact(x, y, text); }
    // Closed polygon through the points (outlined with the pen, filled with the brush).
    static void Polygon(TCanvas& canvas, const TDynPoints& points) { canvas.Polygon(points); }
    // The same with fractional points, each rounded to its nearest pixel.
    static void Polygon(TCanvas& canvas, const TDynPoints2D& points);
    // Open polyline through fractional points.
    static void Polyline(TCanvas& canvas, const TDynPoints2D& points);

    // The nearest pixel of a point.
    static TIntPoint RoundPoint(const TPoint2D& p) { return {RoundHalfEven(p.X), RoundHalfEven(p.Y)}; }
    static TDynPoints RoundPoints(const TDynPoints2D& points);
};

} // namespace pds::host
