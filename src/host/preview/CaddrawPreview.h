#pragma once
// The CAD view library's preview canvas: draws kernel shapes into bitmaps.
#include "host/gks/Cadgks.h"
#include "host/vcl/Graphics.h"

#include <memory>

namespace pds::host {

class TCADPreviewCanvas {
public:
    // A new bitmap of Width x Height pixels (the caller owns it): white, with
    // the outline of every active shape of the list drawn in AColor, one
    // pixel wide. The drawing is fitted into the bitmap with a small margin
    // (5% of the smaller side, at least one pixel), centred, the aspect
    // ratio kept and the y axis pointing up. Polyline arcs, circles, arcs
    // and Bezier curves are drawn as curves (within a quarter of a pixel),
    // texts at their height, inserts as their block's shapes. An empty list
    // gives a white bitmap; a size below 1 gives an empty bitmap.
    static std::unique_ptr<TBitmap> GetThumbnail(const TGksShapeList& shapes, int Width, int Height,
                                                 TColor AColor);

    // Draws the shapes onto a canvas area instead: the same fitting into the
    // rectangle `area` of the canvas, with the canvas's current pen.
    static void DrawShapes(TCanvas& canvas, const TRect& area, const TGksShapeList& shapes);
};

} // namespace pds::host
