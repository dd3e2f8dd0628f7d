/*
 * Provides a drawing canvas with pen, brush, font and pen position on top of QPainter, a bitmap
 * that owns such a canvas, and wrapper objects through which scripts reach it. A drawing call
 * first logs itself through Record if recording is on, then builds a short-lived painter from the
 * current pen and brush, draws, and reports through OnChange. Without a usable target image the
 * drawing is skipped, but logging, pen position and notification go on. Script coordinates arrive
 * as doubles and are rounded to whole pixels before they reach the canvas. The canvas does not own
 * its image, so the image has to outlive it.
 */
#include "host/vcl/Graphics.h"

#include "host/app/GuardedRead.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace pds::host {

// ---- colours ----------------------------------------------------------------------

TColor ColorToRGB(TColor color)
{
    // clNone is handed back unresolved, so callers that split a colour into components have to
    // deal with it first.
    if (color == clNone)
        return clNone;
    // A top byte of 0xFF marks a system colour whose index is in the low byte: 0xFF00000F is index
    // 15 and gives (240, 240, 240). Indexes not listed give black.
    if ((static_cast<std::uint32_t>(color) & 0xFF000000u) == 0xFF000000u) {
        switch (color & 0xFF) {
        case 5:  return clWhite;               // window
        case 8:  return clBlack;               // window text
        case 13: return RGB(0, 120, 215);      // highlight
        case 14: return clWhite;               // highlight text
        case 15: return RGB(240, 240, 240);    // button face
        case 16: return RGB(160, 160, 160);    // button shadow
        case 17: return RGB(109, 109, 109);    // grey text
        default: return clBlack;
        }
    }
    // Drops the top byte, so the result holds nothing but the three colour components.
    return color & 0xFFFFFF;
}

QColor ToQColor(TColor color)
{
    // Alpha 0 makes clNone paint nothing under normal composition.
    if (color == clNone)
        return QColor(0, 0, 0, 0);
    const TColor c = ColorToRGB(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Alpha is dropped, so a transparent QColor does not come back as clNone.
TColor FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

int RoundHalfEven(double value)
{
    // Coordinates a script computed from nonsense stay drawable: NaN is 0,
    // far-off values are held within +-1e9 pixels.
    if (std::isnan(value))
        return 0;
    value = std::clamp(value, -1.0e9, 1.0e9);
    // Not relying on the floating-point rounding mode: halves decided explicitly.
    const double f = std::floor(value);
    // The floor makes diff run from 0 to just under 1 for negative values too. 2.5 gives 2 and 3.5
    // gives 4; -2.5 has floor -3, which is odd, so it goes up to -2.
    const double diff = value - f;
    double result;
    if (diff > 0.5)
        result = f + 1.0;
    else if (diff < 0.5)
        result = f;
    else
        result = std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
    return static_cast<int>(result);
}

// ---- enumeration names ------------------------------------------------------------

namespace {

// Names and numbers are converted by position in these tables, so their order has to follow the
// enumerations. An entry moved or inserted on one side alone shifts the names after it.
const std::array<const char*, 8> BrushStyleNames = {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                                     "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
const std::array<const char*, 9> PenStyleNames = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
                                                  "psClear", "psInsideFrame", "psUserStyle", "psAlternate"};
const std::array<const char*, 16> PenModeNames = {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                                                  "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                                                  "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"};

// Returns the position of the name, ignoring case and surrounding blanks: " BSCLEAR " gives 1. An
// unknown name gives nullopt, so the caller can tell it from position 0.
template <size_t N>
std::optional<int> Lookup(const std::array<const char*, N>& names, const QString& name)
{
    const QString trimmed = name.trimmed();
    for (size_t i = 0; i < N; ++i)
        if (trimmed.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return std::nullopt;
}

} // namespace

std::optional<int> BrushStyleFromName(const QString& name) { return Lookup(BrushStyleNames, name); }
std::optional<int> PenStyleFromName(const QString& name) { return Lookup(PenStyleNames, name); }
std::optional<int> PenModeFromName(const QString& name) { return Lookup(PenModeNames, name); }

QString BrushStyleName(TBrushStyle style)
{
    // A negative value turns into a huge size_t, so this one comparison catches both ends of the
    // range and gives an empty name.
    const auto i = static_cast<size_t>(style);
    return i < BrushStyleNames.size() ? QString::fromLatin1(BrushStyleNames[i]) : QString();
}

QString PenStyleName(TPenStyle style)
{
    const auto i = static_cast<size_t>(style);
    return i < PenStyleNames.size() ? QString::fromLatin1(PenStyleNames[i]) : QString();
}

// ---- font -------------------------------------------------------------------------

int TFont::Height() const
{
    // Points become pixels at 96 per inch, with a negative sign: size 12 gives -16.
    return -static_cast<int>(std::lround(Size * 96.0 / 72.0));
}

void TFont::SetHeight(int height)
{
    // The sign is ignored, so 16 and -16 both give size 12. Sizes are whole points, so a height
    // may not come back exactly: 18 is stored as 14 points and read as -19.
    const int pixels = std::abs(height);
    Size = static_cast<int>(std::lround(pixels * 72.0 / 96.0));
}

// ---- Qt boundary ------------------------------------------------------------------

namespace {

// Measuring and drawing both build their font here, which keeps TextWidth in line with what
// DrawText paints. A size of zero or less still gives one pixel, as Qt rejects pixel sizes below
// 1.
QFont ToQFont(const TFont& font)
{
    QFont f(font.Name);
    f.setPixelSize(std::max(1, -font.Height()));
    f.setBold((font.Style & fsBold) != 0);
    f.setItalic((font.Style & fsItalic) != 0);
    f.setUnderline((font.Style & fsUnderline) != 0);
    f.setStrikeOut((font.Style & fsStrikeOut) != 0);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QPen ToQPen(const TPen& pen)
{
    // Just the outline is suppressed; a shape's brush fill is still painted.
    if (pen.Style == psClear || pen.Mode == pmNop)
        return QPen(Qt::NoPen);
    QColor colour = ToQColor(pen.Color);
    if (pen.Mode == pmBlack)
        colour = Qt::black;
    else if (pen.Mode == pmWhite)
        colour = Qt::white;
    QPen p(colour);
    // Width 0 draws as one pixel. Thin pens are cosmetic, which keeps them one pixel wide under a
    // painter transform, while wider ones get round ends and joins.
    p.setWidth(std::max(1, pen.Width));
    if (pen.Width <= 1)
        p.setCosmetic(true);
    p.setCapStyle(pen.Width > 1 ? Qt::RoundCap : Qt::SquareCap);
    p.setJoinStyle(pen.Width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    switch (pen.Style) {
    case psDash: p.setStyle(Qt::DashLine); break;
    case psDot: p.setStyle(Qt::DotLine); break;
    case psDashDot: p.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: p.setStyle(Qt::DashDotDotLine); break;
    case psAlternate: p.setStyle(Qt::DotLine); break;
    default: p.setStyle(Qt::SolidLine); break;
    }
    return p;
}

QBrush ToQBrush(const TBrush& brush)
{
    const QColor c = ToQColor(brush.Color);
    switch (brush.Style) {
    case bsClear: return QBrush(Qt::NoBrush);
    case bsHorizontal: return QBrush(c, Qt::HorPattern);
    case bsVertical: return QBrush(c, Qt::VerPattern);
    case bsFDiagonal: return QBrush(c, Qt::FDiagPattern);
    case bsBDiagonal: return QBrush(c, Qt::BDiagPattern);
    case bsCross: return QBrush(c, Qt::CrossPattern);
    case bsDiagCross: return QBrush(c, Qt::DiagCrossPattern);
    default: return QBrush(c, Qt::SolidPattern);
    }
}

// A painter on the target with the canvas's pen and brush; inactive without a target.
class TCanvasPainter {
public:
    TCanvasPainter(QImage* target, const TPen& pen, const TBrush& brush)
    {
        // The painter is not started on a missing or null image, so callers have to test Active
        // before drawing.
        if (!target || target->isNull())
            return;
        FPainter.begin(target);
        FPainter.setRenderHint(QPainter::Antialiasing, false);
        FPainter.setPen(ToQPen(pen));
        FPainter.setBrush(ToQBrush(brush));
        // The pen mode is set on the painter as a whole, so fills are combined with the picture in
        // the same way as lines. With pmXor, drawing the same shape twice restores the pixels.
        switch (pen.Mode) {
        case pmXor: FPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
        case pmNotXor: FPainter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
        case pmNot: FPainter.setCompositionMode(QPainter::RasterOp_NotDestination); break;
        case pmNotCopy: FPainter.setCompositionMode(QPainter::RasterOp_NotSource); break;
        case pmMerge: FPainter.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
        case pmMask: FPainter.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
        default: break;
        }
    }
    bool Active() const { return FPainter.isActive(); }
    QPainter* operator->() { return &FPainter; }
    QPainter& Painter() { return FPainter; }

private:
    QPainter FPainter;
};

QPolygon ToQPolygon(const TDynPoints& points)
{
    QPolygon poly;
    poly.reserve(static_cast<int>(points.size()));
    for (const TIntPoint& p : points)
        poly << QPoint(p.X, p.Y);
    return poly;
}

// Parameter angle (degrees, counter-clockwise as seen) on the ellipse of the
// box for the ray from the box's centre through (x, y).
double EllipseParamDegrees(const QRectF& box, double x, double y)
{
    // An ellipse point is (rx cos t, ry sin t), so t differs from the angle of the ray unless the
    // box is square. With rx 100 and ry 50, a ray at 45 degrees gives atan2(100, 50), about 63.4
    // degrees. QPainterPath expects this t. The y difference is reversed because y grows downwards
    // on the image.
    const double rx = box.width() / 2.0;
    const double ry = box.height() / 2.0;
    const QPointF c = box.center();
    const double ray = std::atan2(c.y() - y, x - c.x());
    const double t = std::atan2(rx * std::sin(ray), ry * std::cos(ray));
    return t * 180.0 / Pi;
}

} // namespace

// ---- canvas -----------------------------------------------------------------------

namespace {
// Atomic so that threads may read and set it freely; relaxed order is enough because no other data
// is published through the flag.
std::atomic<bool> CanvasRecordingDefault{false};
} // namespace

// A null target is allowed: such a canvas still logs calls, measures text and tracks the pen
// position.
TCanvas::TCanvas(QImage* target) : FTarget(target) {}

bool TCanvas::RecordingDefault()
{
    return CanvasRecordingDefault.load(std::memory_order_relaxed);
}

void TCanvas::SetRecordingDefault(bool on)
{
    CanvasRecordingDefault.store(on, std::memory_order_relaxed);
}

// Stores the call with a copy of the pen, brush and font in force, so it has to run before the
// drawing changes any state. Returns null when recording is off. The pointer lets the caller add
// points, text or exact coordinates, and is valid just until the next Record, which may move the
// vector's contents.
TCanvasCall* TCanvas::Record(const QString& method, std::vector<int> args)
{
    if (!FRecording)
        return nullptr;
    // At the limit the older half goes in one step. Dropping a single entry per call would shift
    // the whole log each time.
    if (FCalls.size() >= RecordLimit)
        FCalls.erase(FCalls.begin(), FCalls.begin() + static_cast<std::ptrdiff_t>(RecordLimit / 2));
    TCanvasCall call;
    call.Method = method;
    call.Args = std::move(args);
    call.Pen = FPen;
    call.Brush = FBrush;
    call.Font = FFont;
    FCalls.push_back(std::move(call));
    return &FCalls.back();
}

void TCanvas::Changed()
{
    if (OnChange)
        OnChange();
}

std::vector<TCanvasCall> TCanvas::CallsOf(const QString& method) const
{
    std::vector<TCanvasCall> out;
    for (const TCanvasCall& c : FCalls)
        if (c.Method == method)
            out.push_back(c);
    return out;
}

void TCanvas::MoveTo(int x, int y)
{
    Record(QStringLiteral("MoveTo"), {x, y});
    // Nothing is drawn, so OnChange is not called.
    FPenPos = {x, y};
}

// Draws without logging, so that LineTo and LineToExact can each log in their own way first. The
// pen position advances even without a target, which keeps a chain of lines connected.
void TCanvas::DrawLine(int x, int y)
{
    TCanvasPainter p(FTarget, FPen, FBrush);
    if (p.Active())
        p->drawLine(FPenPos.X, FPenPos.Y, x, y);
    FPenPos = {x, y};
    Changed();
}

void TCanvas::LineTo(int x, int y)
{
    Record(QStringLiteral("LineTo"), {x, y});
    DrawLine(x, y);
}

void TCanvas::MoveToExact(double x, double y)
{
    const int ix = RoundHalfEven(x);
    const int iy = RoundHalfEven(y);
    // Logged under the same name as MoveTo, with the unrounded values added: for x = 2.5 the
    // argument is 2 and Exact keeps 2.5.
    if (TCanvasCall* call = Record(QStringLiteral("MoveTo"), {ix, iy}))
        call->Exact = {x, y};
    FPenPos = {ix, iy};
}

void TCanvas::LineToExact(double x, double y)
{
    const int ix = RoundHalfEven(x);
    const int iy = RoundHalfEven(y);
    if (TCanvasCall* call = Record(QStringLiteral("LineTo"), {ix, iy}))
        call->Exact = {x, y};
    DrawLine(ix, iy);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Record(QStringLiteral("Ellipse"), {x1, y1, x2, y2});
    TCanvasPainter p(FTarget, FPen, FBrush);
    if (p.Active()) {
        const QRect box = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
        p->drawEllipse(box);
    }
    Changed();
}

// Shared by Arc and Pie, which do the logging and the notification. The ellipse lies in the box of
// the first two points; the other two just give directions from its centre, so they need not lie
// on the curve.
void TCanvas::DrawArcPath(bool pie, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    TCanvasPainter p(FTarget, FPen, FBrush);
    if (!p.Active())
        return;
    const QRectF box(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    // The right and bottom edges are exclusive, so a box one pixel wide or high has no extent left
    // and draws nothing.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const double start = EllipseParamDegrees(box, x3, y3);
    const double end = EllipseParamDegrees(box, x4, y4);
    double sweep = end - start;
    // The arc runs counter-clockwise from the third point to the fourth. From 0 to 90 degrees the
    // sweep is 90; from 90 to 0 it is -90, which becomes 270. Equal directions give the full
    // ellipse, and the small tolerance treats rounding noise as equal.
    while (sweep <= 1e-9)
        sweep += 360.0;
    while (sweep > 360.0)
        sweep -= 360.0;
    QPainterPath path;
    if (pie) {
        // Starting at the centre makes arcTo add the first straight edge, and closing the path
        // adds the second. drawPath then fills the slice with the brush.
        path.moveTo(box.center());
        path.arcTo(box, start, sweep);
        path.closeSubpath();
        p->drawPath(path);
    } else {
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        // strokePath leaves the brush out; drawPath would fill the open arc.
        p->strokePath(path, p->pen());
    }
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Record(QStringLiteral("Arc"), {x1, y1, x2, y2, x3, y3, x4, y4});
    DrawArcPath(false, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Record(QStringLiteral("Pie"), {x1, y1, x2, y2, x3, y3, x4, y4});
    DrawArcPath(true, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Polygon(const TDynPoints& points)
{
    // The log entry has no arguments here; the points are attached to it afterwards if recording
    // is on.
    if (TCanvasCall* call = Record(QStringLiteral("Polygon"), {}))
        call->Points = points;
    TCanvasPainter p(FTarget, FPen, FBrush);
    // Qt closes the outline by itself. With the odd-even rule, areas that a self-crossing outline
    // covers twice stay unfilled.
    if (p.Active() && !points.empty())
        p->drawPolygon(ToQPolygon(points), Qt::OddEvenFill);
    Changed();
}

void TCanvas::Polyline(const TDynPoints& points)
{
    if (TCanvasCall* call = Record(QStringLiteral("Polyline"), {}))
        call->Points = points;
    TCanvasPainter p(FTarget, FPen, FBrush);
    if (p.Active() && points.size() >= 2)
        p->drawPolyline(ToQPolygon(points));
    Changed();
}

void TCanvas::PolyBezier(const TDynPoints& points)
{
    if (TCanvasCall* call = Record(QStringLiteral("PolyBezier"), {}))
        call->Points = points;
    TCanvasPainter p(FTarget, FPen, FBrush);
    if (p.Active() && points.size() >= 4) {
        QPainterPath path(QPointF(points[0].X, points[0].Y));
        // The first point is the start, then three points make one curve: two controls and an end.
        // Seven points give two curves; with six, the last two are left over and ignored.
        for (size_t i = 1; i + 2 < points.size(); i += 3)
            path.cubicTo(QPointF(points[i].X, points[i].Y), QPointF(points[i + 1].X, points[i + 1].Y),
                         QPointF(points[i + 2].X, points[i + 2].Y));
        p->strokePath(path, p->pen());
    }
    Changed();
}

void TCanvas::FillRect(const TRect& r)
{
    Record(QStringLiteral("FillRect"), {r.Left, r.Top, r.Right, r.Bottom});
    TCanvasPainter p(FTarget, FPen, FBrush);
    // The pen plays no part in the shape, and right and bottom are exclusive, so neighbouring
    // rectangles that share an edge value do not overlap.
    if (p.Active() && FBrush.Style != bsClear && !r.IsEmpty())
        p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQBrush(FBrush));
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Record(QStringLiteral("Rectangle"), {x1, y1, x2, y2});
    TCanvasPainter p(FTarget, FPen, FBrush);
    if (p.Active()) {
        const int l = std::min(x1, x2), t = std::min(y1, y2), r = std::max(x1, x2), b = std::max(y1, y2);
        if (r > l && b > t) {
            // The fill covers the full box and the outline is drawn over its edge, so a dashed pen
            // shows the fill in its gaps.
            if (FBrush.Style != bsClear)
                p->fillRect(QRect(l, t, r - l, b - t), ToQBrush(FBrush));
            if (FPen.Style != psClear) {
                // Without this drawRect would fill a second time, which in pmXor mode would undo
                // the first fill.
                p->setBrush(Qt::NoBrush);
                // Qt's outline reaches one pixel beyond the given width and height, hence the - 1:
                // for (0, 0, 10, 10) both fill and outline end at pixel 9.
                p->drawRect(QRect(l, t, r - l - 1, b - t - 1));
            }
        }
    }
    Changed();
}

// Here y is the top of the text, while Qt draws from the baseline, so the ascent is added. Letters
// take the font's colour, not the pen's. Unless the brush is clear, a box in its plain colour goes
// behind the text.
void TCanvas::DrawText(int x, int y, const QString& text)
{
    const QFont font = ToQFont(FFont);
    const QFontMetrics fm(font);
    TCanvasPainter p(FTarget, FPen, FBrush);
    if (p.Active()) {
        const QRect box(x, y, fm.horizontalAdvance(text), fm.height());
        if (FBrush.Style != bsClear)
            p->fillRect(box, ToQColor(FBrush.Color));
        p->setFont(font);
        p->setPen(ToQColor(FFont.Color));
        p->drawText(QPoint(x, y + fm.ascent()), text);
    }
    // The pen position moves to the end of the text at the same top, so a following TextOut or
    // LineTo can continue from there.
    FPenPos = {x + fm.horizontalAdvance(text), y};
    Changed();
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    if (TCanvasCall* call = Record(QStringLiteral("TextOut"), {x, y}))
        call->Text = text;
    DrawText(x, y, text);
}

void TCanvas::TextOutExact(double x, double y, const QString& text)
{
    const int ix = RoundHalfEven(x);
    const int iy = RoundHalfEven(y);
    if (TCanvasCall* call = Record(QStringLiteral("TextOut"), {ix, iy})) {
        call->Exact = {x, y};
        call->Text = text;
    }
    DrawText(ix, iy, text);
}

int TCanvas::TextWidth(const QString& text) const
{
    return QFontMetrics(ToQFont(FFont)).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString& text) const
{
    (void)text;
    // The height of one line in the current font, whatever the text is; an empty text has it too.
    return QFontMetrics(ToQFont(FFont)).height();
}

TSize TCanvas::TextExtent(const QString& text) const
{
    return {TextWidth(text), TextHeight(text)};
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap)
{
    Record(QStringLiteral("Draw"), {x, y, bitmap.Width(), bitmap.Height()});
    if (FTarget && !FTarget->isNull() && !bitmap.Empty()) {
        // A plain painter is used here, so the canvas's pen mode has no influence on how bitmaps
        // are copied.
        QPainter p(FTarget);
        p.drawImage(QPoint(x, y), bitmap.Image());
    }
    Changed();
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap)
{
    Record(QStringLiteral("StretchDraw"), {r.Left, r.Top, r.Right, r.Bottom});
    if (FTarget && !FTarget->isNull() && !bitmap.Empty() && !r.IsEmpty()) {
        QPainter p(FTarget);
        // Smooths the scaled picture; without the hint Qt picks the nearest pixels.
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), bitmap.Image());
    }
    Changed();
}

TRect TCanvas::ClipRect() const
{
    if (!FTarget || FTarget->isNull())
        return {};
    return {0, 0, FTarget->width(), FTarget->height()};
}

TColor TCanvas::Pixel(int x, int y) const
{
    // QImage's valid also fails for a null image, so a point outside the picture gives clNone.
    if (!FTarget || !FTarget->valid(x, y))
        return clNone;
    return FromQColor(FTarget->pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    // Points outside the image are ignored. Single pixels are neither logged nor reported through
    // OnChange.
    if (FTarget && FTarget->valid(x, y))
        FTarget->setPixelColor(x, y, ToQColor(color));
}

// ---- bitmap -----------------------------------------------------------------------

TBitmap::TBitmap() : FCanvas(std::make_unique<TCanvas>(&FImage)) {}

TBitmap::TBitmap(int width, int height) : TBitmap()
{
    SetSize(width, height);
}

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    // The same size returns at once and keeps the picture untouched.
    if (width == FImage.width() && height == FImage.height() && !FImage.isNull())
        return;
    // No area means a null image, on which the canvas's drawing is skipped. Negative sizes were
    // turned into 0 above and end here too.
    if (width == 0 || height == 0) {
        FImage = QImage();
        return;
    }
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(Qt::white);
    // The old picture keeps its place at the top left, cut off or surrounded by white: going from
    // 10 x 10 to 20 x 5 keeps the top five rows and leaves the right half white. The inner block
    // ends the painter before the new image is moved.
    if (!FImage.isNull()) {
        QPainter p(&next);
        p.drawImage(QPoint(0, 0), FImage);
    }
    FImage = std::move(next);
}

void TBitmap::Assign(const TBitmap& other)
{
    // copy gives this bitmap pixels of its own, so drawing on one does not alter the other.
    if (&other != this)
        FImage = other.FImage.copy();
}

bool TBitmap::SaveToFile(const QString& fileName) const
{
    // QImage chooses the file format from the extension. A bitmap without a picture reports
    // failure.
    return !FImage.isNull() && FImage.save(fileName);
}

bool TBitmap::LoadFromFile(const QString& fileName)
{
    QByteArray bytes;
    QString error;
    if (!ReadRegularFile(fileName, kMaxImageFileBytes, bytes, error))
        return false;
    // Decoding goes into a local image, so a failed load leaves the current picture as it was.
    QImage loaded;
    if (!loaded.loadFromData(bytes))
        return false;
    // The same format SetSize creates, whatever the file held; transparency is lost in the
    // conversion.
    FImage = loaded.convertToFormat(QImage::Format_RGB32);
    return true;
}

// ---- picture, image ---------------------------------------------------------------

void TPicture::Assign(const TBitmap* bitmap)
{
    // Assigning null empties the picture.
    if (bitmap)
        FBitmap.Assign(*bitmap);
    else
        FBitmap.SetSize(0, 0);
}

TCanvas& TImage::Canvas()
{
    // The bitmap is created on first use in the image's current size. One that already has content
    // is kept as it is, even if its size differs.
    if (FPicture.Bitmap().Empty())
        FPicture.Bitmap().SetSize(FWidth, FHeight);
    return FPicture.Bitmap().Canvas();
}

// ---- the canvas as scripts reach it ----------------------------------------------

namespace {

int Px(double v)
{
    return RoundHalfEven(v);
}

} // namespace

QObject* CanvasRef(TCanvas* canvas)
{
    // A new wrapper is made for each call and has no QObject parent, so the receiver has to take
    // care of its lifetime. It does not keep the canvas alive.
    return canvas ? new TCanvasAuto(canvas) : nullptr;
}

TCanvas* CanvasFromRef(const QObject* ref)
{
    // A null reference or an object of another type gives null, so callers have to check the
    // result.
    auto* automation = qobject_cast<const TCanvasAuto*>(ref);
    return automation ? automation->Canvas() : nullptr;
}

int TPenAuto::Color() const { return FCanvas->Pen().Color; }
void TPenAuto::SetColor(int value) { FCanvas->Pen().Color = value; }
int TPenAuto::Width() const { return FCanvas->Pen().Width; }
// Negative widths become 0, which ToQPen draws as one pixel.
void TPenAuto::SetWidth(int value) { FCanvas->Pen().Width = std::max(0, value); }
int TPenAuto::Style() const { return static_cast<int>(FCanvas->Pen().Style); }
void TPenAuto::SetStyle(int value)
{
    // A number outside the enumeration is ignored and the old style stays, so the cast cannot
    // produce a value without a name.
    if (value >= 0 && value <= static_cast<int>(psAlternate))
        FCanvas->Pen().Style = static_cast<TPenStyle>(value);
}
int TPenAuto::Mode() const { return static_cast<int>(FCanvas->Pen().Mode); }
void TPenAuto::SetMode(int value)
{
    if (value >= 0 && value <= static_cast<int>(pmNotXor))
        FCanvas->Pen().Mode = static_cast<TPenMode>(value);
}

int TBrushAuto::Color() const { return FCanvas->Brush().Color; }
void TBrushAuto::SetColor(int value) { FCanvas->Brush().SetColor(value); }
int TBrushAuto::Style() const { return static_cast<int>(FCanvas->Brush().Style); }
void TBrushAuto::SetStyle(int value)
{
    if (value >= 0 && value <= static_cast<int>(bsDiagCross))
        FCanvas->Brush().Style = static_cast<TBrushStyle>(value);
}

QString TFontAuto::Name() const { return FCanvas->Font().Name; }
void TFontAuto::SetName(const QString& value) { FCanvas->Font().Name = value; }
int TFontAuto::Size() const { return FCanvas->Font().Size; }
void TFontAuto::SetSize(int value) { FCanvas->Font().Size = value; }
int TFontAuto::Height() const { return FCanvas->Font().Height(); }
void TFontAuto::SetHeight(int value) { FCanvas->Font().SetHeight(value); }
int TFontAuto::Color() const { return FCanvas->Font().Color; }
void TFontAuto::SetColor(int value) { FCanvas->Font().Color = value; }
int TFontAuto::Style() const { return static_cast<int>(FCanvas->Font().Style); }
// Keeps the low four bits and drops the rest: 19 becomes 3.
void TFontAuto::SetStyle(int value) { FCanvas->Font().Style = static_cast<TFontStyles>(value) & 0xFu; }

// The three helpers get the same canvas pointer, so a colour or width set through them applies
// from the next drawing call on.
TCanvasAuto::TCanvasAuto(TCanvas* canvas)
    : FCanvas(canvas), FPen(new TPenAuto(canvas, this)), FBrush(new TBrushAuto(canvas, this)),
      FFont(new TFontAuto(canvas, this))
{
}

// Uses the whole-pixel methods and not the Exact ones, so calls logged for scripts are stored
// without their fractions.
void TCanvasAuto::MoveTo(double X, double Y) { FCanvas->MoveTo(Px(X), Px(Y)); }
void TCanvasAuto::LineTo(double X, double Y) { FCanvas->LineTo(Px(X), Px(Y)); }
void TCanvasAuto::Rectangle(double X1, double Y1, double X2, double Y2)
{
    FCanvas->Rectangle(Px(X1), Px(Y1), Px(X2), Px(Y2));
}
void TCanvasAuto::Ellipse(double X1, double Y1, double X2, double Y2)
{
    FCanvas->Ellipse(Px(X1), Px(Y1), Px(X2), Px(Y2));
}
void TCanvasAuto::FillRect(double Left, double Top, double Right, double Bottom)
{
    // Each edge is rounded on its own, so the width can change: from 1.5 to 2.5 both edges become
    // 2 and nothing is filled.
    FCanvas->FillRect(Px(Left), Px(Top), Px(Right), Px(Bottom));
}
void TCanvasAuto::Arc(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4)
{
    FCanvas->Arc(Px(X1), Px(Y1), Px(X2), Px(Y2), Px(X3), Px(Y3), Px(X4), Px(Y4));
}
void TCanvasAuto::Pie(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4)
{
    FCanvas->Pie(Px(X1), Px(Y1), Px(X2), Px(Y2), Px(X3), Px(Y3), Px(X4), Px(Y4));
}
void TCanvasAuto::TextOut(double X, double Y, const QString& Text) { FCanvas->TextOut(Px(X), Px(Y), Text); }
int TCanvasAuto::TextWidth(const QString& Text) const { return FCanvas->TextWidth(Text); }
int TCanvasAuto::TextHeight(const QString& Text) const { return FCanvas->TextHeight(Text); }

} // namespace pds::host
