/*
 * Passes lines to the canvas with their exact ends, but rounds polygon and polyline points to
 * pixels first.
 */
#include "host/vcl/Caddraw.h"

namespace pds::host {

void TCanvasHelper::Line(TCanvas& canvas, double x1, double y1, double x2, double y2)
{
    canvas.MoveToExact(x1, y1);
    canvas.LineToExact(x2, y2);
}

// Count and order are kept: (0.5, 1.5) and (0.4, 2) both become (0, 2), and both stay.
TDynPoints TCanvasHelper::RoundPoints(const TDynPoints2D& points)
{
    TDynPoints pixels;
    pixels.reserve(points.size());
    for (const TPoint2D& p : points)
        pixels.push_back(RoundPoint(p));
    return pixels;
}

void TCanvasHelper::Polygon(TCanvas& canvas, const TDynPoints2D& points)
{
    canvas.Polygon(RoundPoints(points));
}

void TCanvasHelper::Polyline(TCanvas& canvas, const TDynPoints2D& points)
{
    canvas.Polyline(RoundPoints(points));
}

} // namespace pds::host
