/*
 * Turns a constraint document into pixels and feeds typed parameter values back into it. Draw is
 * the core: FitView derives one world-to-pixel mapping, the curves go down first, and Annotate
 * then picks a dimension style by constraint type for the visible size parameters. DrawPreview and
 * DrawTips both end in Draw and differ in target and highlight. The dimension helpers work in
 * pixels, so offsets and arrows keep their size at any scale, and they share a TTextLayout that
 * remembers the texts already placed. ParamChange alters only the document; the picture follows at
 * the next drawing call.
 */
#include "host/gcs/Ugcspreview.h"

#include "host/vcl/Caddraw.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace pds::host {

namespace {

// World (y up) to pixels (y down), the drawing's box centred in the area.
struct TView {
    // Pixels per world unit, the same on both axes so that circles stay round.
    double Scale = 1.0;
    // World and Screen are one anchor pair: the world point World lands exactly on the pixel
    // position Screen.
    TPoint2D World;
    TPoint2D Screen;

    TPoint2D Map(const TPoint2D& p) const
    {
        // The minus on Y does the flip. With Scale 7, World (5,5) and Screen (100,50), the point
        // (10,10) maps to (135,15).
        return {Screen.X + (p.X - World.X) * Scale, Screen.Y - (p.Y - World.Y) * Scale};
    }
};

TView FitView(const TRect2D& box, const TRect& area)
{
    TView view;
    // The margin leaves room for the annotations around the geometry: 15% of the shorter side, but
    // at least 8 pixels. An area of 200 by 100 gets 15, leaving 170 by 70.
    const double margin = std::max(8.0, std::min(area.Width(), area.Height()) * 0.15);
    const double w = std::max(1.0, area.Width() - 2 * margin);
    const double h = std::max(1.0, area.Height() - 2 * margin);
    // A purely horizontal or vertical drawing has one zero extent; the floor avoids the division
    // by zero and lets the other extent decide the scale.
    const double bw = std::max(box.Width(), 1e-9);
    const double bh = std::max(box.Height(), 1e-9);
    view.Scale = std::min(w / bw, h / bh);
    view.World = box.Center();
    view.Screen = TPoint2D((area.Left + area.Right) / 2.0, (area.Top + area.Bottom) / 2.0);
    return view;
}

// The centre c and radius r are in world units, start and sweep in radians. The points are
// computed in world space and mapped one by one, so the Y flip needs no care with angles here.
void DrawArcPixels(TCanvas& canvas, const TView& view, const TPoint2D& c, double r, double start, double sweep)
{
    // About one chord per 3 pixels of arc length, within 8 to 720. A full circle of 50 pixels
    // radius gets 104 chords.
    const int steps = std::clamp(int(std::abs(sweep) * r * view.Scale / 3.0), 8, 720);
    TDynPoints2D points;
    points.reserve(size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double a = start + sweep * i / steps;
        points.push_back(view.Map(c + TPoint2D(std::cos(a), std::sin(a)) * r));
    }
    TCanvasHelper::Polyline(canvas, points);
}

// Where the annotation texts of one drawing go: inside the area, and not on
// top of each other.
struct TTextLayout {
    TRect Area;
    std::vector<TRect2D> Placed;
};

// A text centred on `at`, kept inside the drawing area so that a text beside
// the drawing is not cut off; moved up or down by a line or two when it would
// cover a text placed before.
void TextCentred(TCanvas& canvas, TTextLayout& layout, const TPoint2D& at, const QString& text)
{
    const TRect& area = layout.Area;
    const double w = canvas.TextWidth(text);
    const double h = canvas.TextHeight(text);
    // The outer max wins when the text is wider than the area: it then starts at the left edge and
    // runs out on the right.
    const double x = std::max(double(area.Left), std::min(at.X - w / 2.0, area.Right - w - 1.0));
    auto clampY = [&](double y) { return std::max(double(area.Top), std::min(y, area.Bottom - h - 1.0)); };
    double y = clampY(at.Y - h / 2.0);
    // Tries the wanted height first, then one line down, one up, two down, two up. Each candidate
    // is clamped again, so near an edge several of them can coincide.
    for (double shift : {0.0, 1.0, -1.0, 2.0, -2.0}) {
        const double candidate = clampY(at.Y - h / 2.0 + shift * (h + 1.0));
        const TRect2D box(TPoint2D(x, candidate), TPoint2D(x + w, candidate + h));
        const bool free = std::none_of(layout.Placed.begin(), layout.Placed.end(),
                                       [&](const TRect2D& r) { return r.Intersects(box, -0.5); });
        if (free) {
            y = candidate;
            break;
        }
    }
    // Recorded even when all five places were taken; the text then overlaps at its unshifted
    // position, but later texts still avoid it.
    layout.Placed.emplace_back(TPoint2D(x, y), TPoint2D(x + w, y + h));
    TCanvasHelper::TextOut(canvas, x, y, text);
}

// A text beside `anchor` in direction `dir` (a unit vector), clear of it.
void TextBeside(TCanvas& canvas, TTextLayout& layout, const TPoint2D& anchor, const TPoint2D& dir,
                const QString& text)
{
    const double w = canvas.TextWidth(text);
    const double h = canvas.TextHeight(text);
    // Half the text box measured along dir, plus a gap of 3 pixels. For a text 40 wide and dir
    // (1,0) the reach is 23, which puts its near edge 3 pixels from the anchor.
    const double reach = std::abs(dir.X) * w / 2.0 + std::abs(dir.Y) * h / 2.0 + 3.0;
    TextCentred(canvas, layout, anchor + dir * reach, text);
}

// Draws an open arrowhead at tip whose two strokes run back 7 pixels towards the other point and
// spread 2.8 pixels to either side. A zero direction draws nothing.
void Arrow(TCanvas& canvas, const TPoint2D& tip, const TPoint2D& towards)
{
    const TPoint2D d = (towards - tip).Normalized();
    if (d.MagSqr() == 0.0)
        return;
    const TPoint2D n = d.Perp();
    TCanvasHelper::Line(canvas, tip.X, tip.Y, tip.X + (d.X + n.X * 0.4) * 7, tip.Y + (d.Y + n.Y * 0.4) * 7);
    TCanvasHelper::Line(canvas, tip.X, tip.Y, tip.X + (d.X - n.X * 0.4) * 7, tip.Y + (d.Y - n.Y * 0.4) * 7);
}

// A linear dimension between two screen points, set off from the drawing's
// centre, with its text beyond the dimension line.
void LinearDimension(TCanvas& canvas, TTextLayout& layout, const TPoint2D& a, const TPoint2D& b, const TPoint2D& centre,
                     const QString& text)
{
    TPoint2D n = (b - a).Normalized().Perp();
    // Coinciding points give no direction to measure along, so only the text is drawn, on the
    // point itself.
    if (n.MagSqr() == 0.0) {
        TextCentred(canvas, layout, a, text);
        return;
    }
    // Flips the normal when it points from the middle of a-b towards the centre, so the dimension
    // ends up on the outer side of the drawing. All of these points must be in pixels.
    if (n.DotMul((a + b) * 0.5 - centre) < 0.0)
        n = -n;
    const double off = 14.0;
    const TPoint2D a1 = a + n * off;
    const TPoint2D b1 = b + n * off;
    // The extension lines start 3 pixels off the measured points and end 4 pixels past the
    // dimension line, that is 18 pixels out.
    TCanvasHelper::Line(canvas, a.X + n.X * 3, a.Y + n.Y * 3, a1.X + n.X * 4, a1.Y + n.Y * 4);
    TCanvasHelper::Line(canvas, b.X + n.X * 3, b.Y + n.Y * 3, b1.X + n.X * 4, b1.Y + n.Y * 4);
    TCanvasHelper::Line(canvas, a1.X, a1.Y, b1.X, b1.Y);
    Arrow(canvas, a1, b1);
    Arrow(canvas, b1, a1);
    TextBeside(canvas, layout, (a1 + b1) * 0.5, n, text);
}

// Looks the line up by id in a linear search and returns a default point when no line has that id,
// so callers cannot tell that case from a real position.
TPoint2D LineStart(const TGCSDocument& doc, int lineId)
{
    for (const TGcsLine& l : doc.Sketch().Lines)
        if (l.GetId() == lineId)
            return doc.PointPos(l.Start);
    return {};
}

// The counterpart of LineStart for the other end, with the same result for an unknown id.
TPoint2D LineEnd(const TGCSDocument& doc, int lineId)
{
    for (const TGcsLine& l : doc.Sketch().Lines)
        if (l.GetId() == lineId)
            return doc.PointPos(l.End);
    return {};
}

// Centre, radius and the direction a radius annotation points to.
bool RoundOf(const TGCSDocument& doc, int id, TPoint2D& c, double& r, double& dir)
{
    for (const TGcsCircle& circle : doc.Sketch().Circles)
        if (circle.GetId() == id) {
            c = doc.PointPos(circle.Center);
            r = circle.Radius;
            // A circle has no preferred direction, so its leader goes to the upper right, at 45
            // degrees.
            dir = Pi / 4;
            return true;
        }
    for (const TGcsArc& arc : doc.Sketch().Arcs)
        if (arc.GetId() == id) {
            c = doc.PointPos(arc.Center);
            const TPoint2D s = doc.PointPos(arc.Start);
            // An arc stores no radius; the distance from centre to start point stands for it.
            r = c.DistanceTo(s);
            // Half the sweep past the start angle is the middle of the arc, so the leader meets
            // the drawn curve. An arc from 0 to 90 degrees gives 45.
            dir = (s - c).Angle() + GcsArcSweep(c, s, doc.PointPos(arc.End)) / 2;
            return true;
        }
    // The output arguments are untouched here, so they may be used only after a true result.
    return false;
}

// Indexes Refs by position without checking its size, relying on each constraint holding the
// references its type lists. The document positions are in world units and are mapped here, while
// centre is already in pixels.
void Annotate(TCanvas& canvas, TTextLayout& layout, const TView& view, const TGCSDocument& doc, const TGcsConstraint& k,
              const TSizeParam& param, const TPoint2D& centre)
{
    // The text shows the parameter's value, not a length measured from the geometry.
    const QString text = param.GetRefName() + "=" + TGcsPreview::FormatValue(param.GetValue());
    const std::vector<int>& r = k.Refs;
    switch (k.Type) {
    case TGcsConstraintType::Distance:
        LinearDimension(canvas, layout, view.Map(doc.PointPos(r[0])), view.Map(doc.PointPos(r[1])), centre, text);
        break;
    case TGcsConstraintType::Length:
        LinearDimension(canvas, layout, view.Map(LineStart(doc, r[0])), view.Map(LineEnd(doc, r[0])), centre, text);
        break;
    case TGcsConstraintType::PointLineDistance: {
        const TPoint2D p = doc.PointPos(r[0]);
        const TPoint2D a = LineStart(doc, r[1]);
        const TPoint2D d = (LineEnd(doc, r[1]) - a).Normalized();
        // The foot of the perpendicular from p onto the line. With a at (0,0), direction (1,0) and
        // p at (3,4) it is (3,0), and the dimension spans the 4 units up to p.
        const TPoint2D foot = a + d * (p - a).DotMul(d);
        LinearDimension(canvas, layout, view.Map(foot), view.Map(p), centre, text);
        break;
    }
    case TGcsConstraintType::Radius:
    case TGcsConstraintType::Diameter: {
        TPoint2D c;
        double radius = 0, dir = 0;
        if (!RoundOf(doc, r[0], c, radius, dir))
            break;
        // A leader from the centre to the curve (across the whole circle
        // for the diameter of a circle), the text beyond the curve.
        const bool across = k.Type == TGcsConstraintType::Diameter && doc.NodeKind(r[0]) == 'c';
        // The angle is a world angle, so both ends are computed in world space and then mapped;
        // using it directly on pixels would mirror the leader.
        const TPoint2D u(std::cos(dir), std::sin(dir));
        const TPoint2D on = view.Map(c + u * radius);
        const TPoint2D from = across ? view.Map(c - u * radius) : view.Map(c);
        TCanvasHelper::Line(canvas, from.X, from.Y, on.X, on.Y);
        Arrow(canvas, on, from);
        if (across)
            Arrow(canvas, from, on);
        TextBeside(canvas, layout, on, (on - view.Map(c)).Normalized(), text);
        break;
    }
    case TGcsConstraintType::Angle: {
        const TLine2D l1(view.Map(LineStart(doc, r[0])), view.Map(LineEnd(doc, r[0])));
        const TLine2D l2(view.Map(LineStart(doc, r[1])), view.Map(LineEnd(doc, r[1])));
        TPoint2D x;
        // Lines without a crossing have no corner for an arc, so the text goes to the middle of
        // the first line.
        if (!l1.Cross(l2, x)) {
            TextCentred(canvas, layout, (l1.P1 + l1.P2) * 0.5, text);
            break;
        }
        // A short arc between the two directions that point away from the
        // crossing, with the text on its bisector.
        auto away = [&](const TLine2D& l) {
            return (x.DistanceTo(l.P1) > x.DistanceTo(l.P2) ? l.P1 - x : l.P2 - x).Normalized();
        };
        // Takes the end farther from the crossing on each line, so a line that starts at the
        // crossing still yields a usable direction.
        const TPoint2D d1 = away(l1), d2 = away(l2);
        TDynPoints2D points;
        for (int i = 0; i <= 16; ++i) {
            // Blends the two unit vectors and normalises again, which keeps all 17 points 24
            // pixels from the crossing. For (1,0) and (0,1) the middle point, i = 8, lies at 45
            // degrees.
            const TPoint2D d = (d1 * (16 - i) + d2 * i).Normalized();
            points.push_back(x + d * 24.0);
        }
        TCanvasHelper::Polyline(canvas, points);
        TextBeside(canvas, layout, x + (d1 + d2).Normalized() * 26.0, (d1 + d2).Normalized(), text);
        break;
    }
    default:
        // Types without a dimension figure of their own, such as Ratio, show their text at the
        // middle of the first referenced line.
        if (!r.empty())
            TextCentred(canvas, layout, view.Map((LineStart(doc, r[0]) + LineEnd(doc, r[0])) * 0.5), text);
        break;
    }
}

} // namespace

TGcsPreview::TGcsPreview(std::shared_ptr<TGCSDocument> document, bool showDimensions)
    : FDocument(std::move(document)), FShowDimensions(showDimensions)
{
    // A null document is replaced by an empty one, so the other methods can dereference FDocument
    // without a check.
    if (!FDocument)
        FDocument = std::make_shared<TGCSDocument>();
}

QString TGcsPreview::FormatValue(double value)
{
    // Three fixed decimals are trimmed afterwards: 12.5 goes from "12.500" to "12.5", and 100 from
    // "100.000" through "100." to "100".
    QString text = QString::number(value, 'f', 3);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // A tiny negative value such as -0.0001 rounds to "-0.000" and would otherwise be shown as
    // "-0".
    if (text == "-0")
        text = "0";
    return text;
}

std::optional<double> TGcsPreview::ParseValue(const QString& valueText)
{
    QString text = valueText.trimmed();
    // Commas are dropped only when the whole text is properly grouped. "1,250.5" becomes "1250.5",
    // while "12,50" keeps its comma and fails the number pattern below.
    static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    if (grouped.match(text).hasMatch())
        text.remove(',');
    // Needs at least one digit before or after the point, so "5.", ".5" and "1e3" pass, but "."
    // and "inf" do not.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    // The pattern does not limit the magnitude; a number too large for a double, such as "1e999",
    // is turned away here.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Parses first, so a malformed text never reaches the document. The message in FLastError comes
// from here or from the document, and a success clears it.
bool TGcsPreview::ParamChange(int id, const QString& valueText)
{
    const std::optional<double> value = ParseValue(valueText);
    if (!value) {
        FLastError = QString("\"%1\" is not a number").arg(valueText);
        return false;
    }
    if (!FDocument->TrySetParams({id}, {*value})) {
        FLastError = FDocument->LastError();
        return false;
    }
    FLastError.clear();
    return true;
}

void TGcsPreview::Draw(TCanvas& canvas, const TRect& area, int highlight)
{
    const TGCSDocument& doc = *FDocument;
    const TRect2D box = doc.GetBoundBox(true);
    if (area.IsEmpty() || box.IsEmpty())
        return;
    const TView view = FitView(box, area);
    // Draw changes pen, brush and font many times; the copies are put back at the end so the
    // caller's canvas state survives.
    const TPen savedPen = canvas.Pen();
    const TBrush savedBrush = canvas.Brush();
    const TFont savedFont = canvas.Font();
    canvas.Brush().Style = bsClear;

    // Construction geometry first, thin and dashed, then the drawing.
    for (bool construction : {true, false}) {
        canvas.Pen() = TPen{construction ? ConstructionColor : GeometryColor, 1, construction ? psDash : psSolid};
        for (const TGcsLine& l : doc.Sketch().Lines)
            if (l.Construction == construction) {
                const TPoint2D a = view.Map(doc.PointPos(l.Start));
                const TPoint2D b = view.Map(doc.PointPos(l.End));
                TCanvasHelper::Line(canvas, a.X, a.Y, b.X, b.Y);
            }
        for (const TGcsArc& arc : doc.Sketch().Arcs)
            if (arc.Construction == construction) {
                const TPoint2D c = doc.PointPos(arc.Center);
                const TPoint2D s = doc.PointPos(arc.Start);
                DrawArcPixels(canvas, view, c, c.DistanceTo(s), (s - c).Angle(), GcsArcSweep(c, s, doc.PointPos(arc.End)));
            }
        for (const TGcsCircle& circle : doc.Sketch().Circles)
            if (circle.Construction == construction)
                DrawArcPixels(canvas, view, doc.PointPos(circle.Center), circle.Radius, 0.0, TwoPi);
    }

    if (FShowDimensions) {
        const TPoint2D centre = view.Map(box.Center());
        const std::vector<TSizeParam*> visible = doc.GetVisibleSizeParams();
        TTextLayout layout{area, {}};
        // The highlighted annotation last, so it stays on top.
        std::vector<int> order;
        // With three visible parameters and highlight 1 the order is 0, 2, 1. Being last also
        // means that the highlighted text is the one that gives way to the others in the layout.
        for (int i = 0; i < int(visible.size()); ++i)
            if (i != highlight)
                order.push_back(i);
        if (highlight >= 0 && highlight < int(visible.size()))
            order.push_back(highlight);
        for (int i : order) {
            const bool lit = i == highlight;
            canvas.Pen() = TPen{lit ? HighlightColor : DimensionColor, lit ? 2 : 1, psSolid};
            canvas.Font().Color = lit ? HighlightColor : DimensionColor;
            canvas.Font().Style = lit ? TFontStyles(fsBold) : TFontStyles(0);
            // A parameter may drive several constraints; only the first one found is annotated, so
            // its text appears once.
            for (const TGcsConstraint& k : doc.Sketch().Constraints)
                if (k.Param == visible[size_t(i)]->GetId()) {
                    Annotate(canvas, layout, view, doc, k, *visible[size_t(i)], centre);
                    break;
                }
        }
    }
    canvas.Pen() = savedPen;
    canvas.Brush() = savedBrush;
    canvas.Font() = savedFont;
}

// Sizes and clears the bitmap before drawing, so an empty document leaves a plain white image
// rather than the previous picture.
void TGcsPreview::DrawPreview(TImage* image)
{
    if (!image)
        return;
    TBitmap& bitmap = image->Bitmap();
    bitmap.SetSize(image->Width(), image->Height());
    TCanvas& canvas = image->Canvas();
    canvas.Brush() = TBrush{clWhite, bsSolid};
    canvas.FillRect(0, 0, bitmap.Width(), bitmap.Height());
    Draw(canvas, TRect(0, 0, bitmap.Width(), bitmap.Height()), -1);
    image->Invalidate();
}

// Unlike DrawPreview it paints no ground: the drawing goes over whatever the canvas already holds,
// fitted to its clip rectangle.
void TGcsPreview::DrawTips(int tag, TCanvas* canvas)
{
    if (!canvas)
        return;
    Draw(*canvas, canvas->ClipRect(), tag);
}

} // namespace pds::host
