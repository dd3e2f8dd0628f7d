#include "host/vcl/Caddraw.h"

namespace pds::host {

void TCanvasHelper::Line(TCanvas& canvas, double x1, double y1, double x2, double y2)
{
    canvas.MoveToExact(x1, y1);
    canvas.LineToExact(x2, y2);
}

void TCanvasHelper::Polygon(TCanvas& canvas, const TDynPoints2D& points)
{
    TDynPoints pixels;
    pixels.reserve(points.size());
    for (const TPoint2D& p : points)
        pixels.push_back(RoundPoint(p));
    canvas.Polygon(pixels);
}

void TCanvasHelper::Polyline(TCanvas& canvas, const TDynPoints2D& points)
{
    TDynPoints pixels;
    pixels.reserve(points.size());
    for (const TPoint2D& p : points)
        pixels.push_back(RoundPoint(p));
    canvas.Polyline(pixels);
}

} // namespace pds::host
