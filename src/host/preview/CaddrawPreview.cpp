/*
 * Renders lists of drawing shapes into a canvas area or a new bitmap. The bounding box of the
 * whole list is first turned into one scale and offset, and each shape is then drawn through that
 * same mapping, so the shapes keep their relative positions. Curves become polylines, texts are
 * written with the canvas font, and inserts are exploded and drawn recursively. The pen must be
 * set beforehand, because outlines and text both take their colour from it.
 */
#include "host/preview/CaddrawPreview.h"

#include "host/vcl/Caddraw.h"

#include <algorithm>
#include <cmath>

namespace pds::host {

namespace {

// World (y up) to pixels (y down) of the fitted drawing.
struct TFit {
    // Pixels per world unit; FitBox keeps it above zero because DrawShape divides by it.
    double Scale = 1.0;
    TPoint2D WorldCentre;
    double PixelCentreX = 0.0;
    double PixelCentreY = 0.0;

    TPoint2D ToPixel(const TPoint2D& p) const
    {
        return {PixelCentreX + (p.X - WorldCentre.X) * Scale, PixelCentreY - (p.Y - WorldCentre.Y) * Scale};
    }
};

// For a 101 x 101 area the margin is 5 and 90 pixels stay usable. A box of 30 x 10 then gets
// min(3, 9) = 3 and spans pixels 5 to 95 across.
TFit FitBox(const TRect2D& box, const TRect& area)
{
    TFit fit;
    const int side = std::min(area.Width(), area.Height());
    const int margin = std::max(1, static_cast<int>(std::lround(side * 0.05)));
    // The outermost pixels that may be drawn are Left + margin ... Right - 1 - margin.
    const double usableW = std::max(0, area.Width() - 1 - 2 * margin);
    const double usableH = std::max(0, area.Height() - 1 - 2 * margin);
    // Pixel indices run from 0 to width - 1, so a width of 100 has its centre at 49.5.
    fit.PixelCentreX = area.Left + (area.Width() - 1) / 2.0;
    fit.PixelCentreY = area.Top + (area.Height() - 1) / 2.0;
    if (box.IsEmpty())
        return fit;
    fit.WorldCentre = box.Center();
    const double w = box.Width();
    const double h = box.Height();
    // A horizontal or vertical line has one zero extent, so only the other one sets the scale; a
    // single point uses 1.
    double scale = 0.0;
    if (w > 0.0 && h > 0.0)
        scale = std::min(usableW / w, usableH / h);
    else if (w > 0.0)
        scale = usableW / w;
    else if (h > 0.0)
        scale = usableH / h;
    else
        scale = 1.0;
    // A tiny area leaves no usable pixels: a side of 3 with margin 1 gives 0, which would make the
    // scale zero.
    fit.Scale = scale > 0.0 ? scale : 1.0;
    return fit;
}

void DrawShape(TCanvas& canvas, const TGksShape& shape, const TFit& fit, int depth);

void DrawPoints(TCanvas& canvas, const TDynPoints2D& world, const TFit& fit)
{
    if (world.empty())
        return;
    TDynPoints2D pixels;
    pixels.reserve(world.size());
    for (const TPoint2D& p : world)
        pixels.push_back(fit.ToPixel(p));
    // A lone point is doubled so that the polyline has a start and an end.
    if (pixels.size() == 1)
        pixels.push_back(pixels.front());
    TCanvasHelper::Polyline(canvas, pixels);
}

// Shapes that are neither curve, text nor insert draw nothing.
void DrawShape(TCanvas& canvas, const TGksShape& shape, const TFit& fit, int depth)
{
    if (shape.GetInactive())
        return;
    if (const auto* curve = dynamic_cast<const TGksCurve*>(&shape)) {
        // The tolerance is in world units: a quarter pixel at scale 5 is 0.05.
        const double tol = 0.25 / fit.Scale;
        DrawPoints(canvas, curve->GetCurvePoints(tol), fit);
        return;
    }
    if (const auto* text = dynamic_cast<const TGksText*>(&shape)) {
        const int pixelHeight = static_cast<int>(std::lround(text->GetHeight() * fit.Scale));
        // Text that rounds to zero pixels is skipped, such as height 2.5 at scale 0.1.
        if (pixelHeight < 1 || text->GetText().isEmpty())
            return;
        // Font and brush are put back afterwards, so a text does not alter the canvas state for
        // later shapes or the caller.
        const TFont saved = canvas.Font();
        const TBrush savedBrush = canvas.Brush();
        canvas.Font().Color = canvas.Pen().Color;
        canvas.Font().SetHeight(-pixelHeight);
        canvas.Brush().Style = bsClear;
        // The insertion point is the left end of the base line.
        const TPoint2D base = fit.ToPixel(text->GetPosition());
        // The text is placed by its top edge, hence the subtraction; the height must be measured
        // after the font is set.
        TCanvasHelper::TextOut(canvas, base.X, base.Y - canvas.TextHeight(text->GetText()), text->GetText());
        canvas.Font() = saved;
        canvas.Brush() = savedBrush;
        return;
    }
    if (const auto* insert = dynamic_cast<const TGksInsert*>(&shape)) {
        // Nested inserts of a block that inserts itself stop somewhere.
        if (depth > 16)
            return;
        // Top-level shapes have depth 0, so inserts at depths 0 to 16 are exploded and deeper ones
        // are dropped. The exploded shapes live only for this call.
        TGksShapes exploded;
        insert->Explode(exploded);
        for (const auto& s : exploded)
            DrawShape(canvas, *s, fit, depth + 1);
    }
}

} // namespace

void TCADPreviewCanvas::DrawShapes(TCanvas& canvas, const TRect& area, const TGksShapeList& shapes)
{
    // The box covers the whole list, so adding one distant shape shrinks all the others.
    const TFit fit = FitBox(shapes.GetBoundBox(), area);
    for (const TGksShape* shape : shapes)
        if (shape)
            DrawShape(canvas, *shape, fit, 0);
}

std::unique_ptr<TBitmap> TCADPreviewCanvas::GetThumbnail(const TGksShapeList& shapes, int Width, int Height,
                                                         TColor AColor)
{
    // Negative sizes are clamped to 0, and an empty bitmap is returned before its canvas is
    // touched.
    auto bitmap = std::make_unique<TBitmap>(std::max(0, Width), std::max(0, Height));
    if (bitmap->Empty())
        return bitmap;
    TCanvas& canvas = bitmap->Canvas();
    canvas.Brush().Color = clWhite;
    canvas.Brush().Style = bsSolid;
    canvas.FillRect(canvas.ClipRect());
    canvas.Pen().Color = AColor;
    canvas.Pen().Width = 1;
    canvas.Pen().Style = psSolid;
    DrawShapes(canvas, canvas.ClipRect(), shapes);
    return bitmap;
}

} // namespace pds::host
