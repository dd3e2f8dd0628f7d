/*
 * Draws panel frames and button faces out of one-pixel strips, and shows a panel built from them
 * as a widget. The frame routines take the rectangle by reference, draw along its edge and leave
 * it shrunk, so nested frames come from calling them in turn from the outside in. A repaint runs
 * from paintEvent through RenderImage, which prepares an image in the parent's colour, to the
 * virtual Paint and on to PaintPanel; the finished image is then copied to the widget. Layout is
 * separate and runs in AlignControls. Layout and painting both count frame widths, so
 * FrameStyleWidth, AdjustClientRect and PaintPanel have to agree.
 */
#include "host/vcl/CpPanel.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace pds::host {

namespace {

// Right and bottom are exclusive, so a one-pixel line runs from t to t + 1. Empty or inverted
// rectangles and clNone draw nothing, which lets callers pass whatever is left of a tiny panel.
// After a fill the canvas brush stays solid in the given colour.
void Strip(TCanvas& canvas, int l, int t, int r, int b, TColor color)
{
    if (r <= l || b <= t || color == clNone)
        return;
    canvas.Brush().Color = color;
    canvas.Brush().Style = bsSolid;
    canvas.FillRect(l, t, r, b);
}

// One line on the bordered sides: `topLeft` on the top and left sides,
// `bottomRight` on the others (drawn last, so they own the corners they
// share).
void FrameLine(TCanvas& canvas, TRect& r, TSides sides, TColor topLeft, TColor bottomRight, bool skipCorners = false)
{
    // With skipCorners each line starts and ends one pixel short, so the four corner pixels keep
    // what was there before.
    const int c = skipCorners ? 1 : 0;
    if (sides & sdTop)
        Strip(canvas, r.Left + c, r.Top, r.Right - c, r.Top + 1, topLeft);
    if (sides & sdLeft)
        Strip(canvas, r.Left, r.Top + c, r.Left + 1, r.Bottom - c, topLeft);
    if (sides & sdBottom)
        Strip(canvas, r.Left + c, r.Bottom - 1, r.Right - c, r.Bottom, bottomRight);
    if (sides & sdRight)
        Strip(canvas, r.Right - 1, r.Top + c, r.Right, r.Bottom - c, bottomRight);
    // The rectangle shrinks after the four lines are drawn, because they share the same outer
    // edge. A second call then lands directly inside the first.
    if (sides & sdLeft)
        ++r.Left;
    if (sides & sdTop)
        ++r.Top;
    if (sides & sdRight)
        --r.Right;
    if (sides & sdBottom)
        --r.Bottom;
}

} // namespace

TFont ToTFont(const QFont& font)
{
    TFont f;
    f.Name = font.family();
    // Qt reports -1 for the unit a font was not set in, so a font sized in pixels falls through to
    // SetHeight, which turns 16 pixels into 12 points.
    if (font.pointSize() > 0)
        f.Size = font.pointSize();
    else if (font.pixelSize() > 0)
        f.SetHeight(font.pixelSize());
    f.Style = (font.bold() ? fsBold : 0u) | (font.italic() ? fsItalic : 0u);
    return f;
}

// The result has to equal the number of FrameLine calls DrawFrameStyle makes for the style. If the
// two differ, content placed through AdjustClientRect overlaps the frame or leaves a gap.
int FrameStyleWidth(TFrameStyle style)
{
    switch (style) {
    case fsNone: return 0;
    case fsFlat:
    case fsLowered:
    case fsRaised:
    case fsStatus:
    case fsFlatRounded: return 1;
    case fsGroove:
    case fsBump:
    case fsButtonDown:
    case fsButtonUp:
    case fsPopup:
    case fsFlatBold: return 2;
    }
    return 0;
}

TColor AdjustColor(TColor color, int amount)
{
    if (color == clNone)
        return clNone;
    const TColor c = ColorToRGB(color);
    // A negative amount lightens instead, and the clamp stops a component at 0 or 255: 160 with
    // amount 30 gives 130, and 20 gives 0.
    auto comp = [amount](int v) { return std::clamp(v - amount, 0, 255); };
    return RGB(comp(GetRValue(c)), comp(GetGValue(c)), comp(GetBValue(c)));
}

TColor LighterColor(TColor color, int percent)
{
    if (color == clNone)
        return clNone;
    const TColor c = ColorToRGB(color);
    // Moves by a share of the distance left to 255, in whole numbers: 160 at 50 percent is 160 +
    // 95 * 50 / 100 = 207.
    auto comp = [percent](int v) { return std::clamp(v + (255 - v) * percent / 100, 0, 255); };
    return RGB(comp(GetRValue(c)), comp(GetGValue(c)), comp(GetBValue(c)));
}

void DrawFrameStyle(TCanvas& canvas, TRect& r, TFrameStyle style, TSides sides, const TFrameColors& k)
{
    const TColor flat = AdjustColor(k.Flat, k.FlatAdjustment);
    switch (style) {
    case fsNone: break;
    case fsFlat: FrameLine(canvas, r, sides, flat, flat); break;
    case fsFlatBold:
        FrameLine(canvas, r, sides, flat, flat);
        FrameLine(canvas, r, sides, flat, flat);
        break;
    case fsFlatRounded: FrameLine(canvas, r, sides, flat, flat, true); break;
    case fsLowered:
    case fsStatus: FrameLine(canvas, r, sides, k.Shadow, k.Highlight); break;
    case fsRaised: FrameLine(canvas, r, sides, k.Highlight, k.Shadow); break;
    // Two opposite one-pixel bevels make the carved line: the outer one is dark at the top left,
    // the inner one light. fsBump swaps the order.
    case fsGroove:
        FrameLine(canvas, r, sides, k.Shadow, k.Highlight);
        FrameLine(canvas, r, sides, k.Highlight, k.Shadow);
        break;
    case fsBump:
        FrameLine(canvas, r, sides, k.Highlight, k.Shadow);
        FrameLine(canvas, r, sides, k.Shadow, k.Highlight);
        break;
    // The pressed look swaps the light and dark sides of fsButtonUp, so a button drawn in both
    // states keeps the same two-pixel frame and its caption area does not move.
    case fsButtonDown:
        FrameLine(canvas, r, sides, k.DarkShadow, k.Highlight);
        FrameLine(canvas, r, sides, k.Shadow, k.Face);
        break;
    case fsButtonUp:
        FrameLine(canvas, r, sides, k.Highlight, k.DarkShadow);
        FrameLine(canvas, r, sides, k.Face, k.Shadow);
        break;
    case fsPopup:
        FrameLine(canvas, r, sides, k.Face, k.DarkShadow);
        FrameLine(canvas, r, sides, k.Highlight, k.Shadow);
        break;
    }
}

void DrawRaisedButtonFrame(TCanvas& canvas, TRect& r, TColor face)
{
    TFrameColors k;
    k.Face = face;
    // DrawFrameStyle has already taken two pixels off each side of r, so the fill that follows
    // covers just the inside and the caller gets that same rectangle back.
    DrawFrameStyle(canvas, r, fsButtonUp, sdAllSides, k);
    Strip(canvas, r.Left, r.Top, r.Right, r.Bottom, face);
}

void DrawSunkenButtonFrame(TCanvas& canvas, TRect& r, TColor face)
{
    TFrameColors k;
    k.Face = face;
    DrawFrameStyle(canvas, r, fsButtonDown, sdAllSides, k);
    Strip(canvas, r.Left, r.Top, r.Right, r.Bottom, face);
}

void DrawFlatButtonFrame(TCanvas& canvas, TRect& r, TColor face)
{
    FrameLine(canvas, r, sdAllSides, clBtnShadow, clBtnShadow);
    Strip(canvas, r.Left, r.Top, r.Right, r.Bottom, face);
}

void DrawColoredButtonFrame(TCanvas& canvas, TRect& r, TColor face, bool down)
{
    TFrameColors k;
    k.Face = face;
    // The bevel is derived from the face instead of the system colours. A face component of 200
    // gives 227 for the highlight, 136 for the shadow and 72 for the dark shadow.
    k.Highlight = LighterColor(face, 50);
    k.Shadow = AdjustColor(face, 64);
    k.DarkShadow = AdjustColor(face, 128);
    DrawFrameStyle(canvas, r, down ? fsButtonDown : fsButtonUp, sdAllSides, k);
    Strip(canvas, r.Left, r.Top, r.Right, r.Bottom, face);
}

void DrawFlatColoredButtonFrame(TCanvas& canvas, TRect& r, TColor face, bool down)
{
    // Pressing darkens both line and face, since a flat frame has no bevel to invert: a component
    // of 200 has a line of 136 when up, and a line of 104 with a face of 184 when down.
    const TColor line = AdjustColor(face, down ? 96 : 64);
    FrameLine(canvas, r, sdAllSides, line, line);
    Strip(canvas, r.Left, r.Top, r.Right, r.Bottom, down ? AdjustColor(face, 16) : face);
}

// ---- TCpCustomPanel -------------------------------------------------------------

TCpCustomPanel::TCpCustomPanel(QWidget* parent) : QWidget(parent)
{
    // Qt skips erasing the background for this widget. That requires paintEvent to cover the whole
    // area, which it does with an opaque image of the widget's size.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCpCustomPanel::~TCpCustomPanel() = default;

// Setting the value already held returns early and causes no repaint. These setters do not redo
// the layout.
#define CP_SETTER(Name, Type, Field)        \
    void TCpCustomPanel::Set##Name(Type v) \
    {                                      \
        if (Field == v)                    \
            return;                        \
        Field = v;                         \
        update();                          \
    }

CP_SETTER(BorderOuter, TFrameStyle, FBorderOuter)
CP_SETTER(BorderInner, TFrameStyle, FBorderInner)
CP_SETTER(BorderSides, TSides, FBorderSides)
CP_SETTER(BorderWidth, int, FBorderWidth)
CP_SETTER(BevelWidth, int, FBevelWidth)
CP_SETTER(BorderColor, TColor, FBorderColor)
CP_SETTER(BorderHighlight, TColor, FBorderHighlight)
CP_SETTER(BorderShadow, TColor, FBorderShadow)
CP_SETTER(FlatColor, TColor, FFlatColor)
CP_SETTER(FlatColorAdjustment, int, FFlatColorAdjustment)
CP_SETTER(BorderStyleSingle, bool, FBorderStyleSingle)
CP_SETTER(ParentColor, bool, FParentColor)
CP_SETTER(VisualStyle, TCpVisualStyle, FVisualStyle)
CP_SETTER(GradientDirection, TCpGradientDirection, FGradientDirection)
CP_SETTER(Transparent, bool, FTransparent)
CP_SETTER(Caption, const QString&, FCaption)
CP_SETTER(Alignment, TAlignment, FAlignment)
#undef CP_SETTER

void TCpCustomPanel::SetColor(TColor v)
{
    // Done before the comparison, so assigning the colour already stored still stops the panel
    // from following its parent.
    FParentColor = false;
    if (FColor == v)
        return;
    FColor = v;
    update();
}

void TCpCustomPanel::SetGradientColors(TColor start, TColor stop)
{
    FGradientColorStart = start;
    FGradientColorStop = stop;
    update();
}

void TCpCustomPanel::SetAutoSize(bool v)
{
    if (FAutoSize == v)
        return;
    FAutoSize = v;
    // Switching off keeps the size the panel has at that moment.
    if (v)
        AlignControls();
}

// Climbs through parent panels that themselves follow their parent, until one has a colour of its
// own. A parent that is not a TCpCustomPanel ends the climb with clBtnFace, even if a panel sits
// further up.
TColor TCpCustomPanel::ParentPanelColor() const
{
    if (auto* p = qobject_cast<const TCpCustomPanel*>(parentWidget()))
        return p->FParentColor ? p->ParentPanelColor() : p->Color();
    return clBtnFace;
}

// Mirrors the insets PaintPanel draws: the single line and the border width count on four sides,
// the frame styles just on the bordered ones. With a raised outer frame, a lowered inner frame and
// a border width of 3, a 100 x 50 panel leaves (5, 5, 95, 45).
void TCpCustomPanel::AdjustClientRect(TRect& r) const
{
    const int w = FrameStyleWidth(FBorderOuter) + FrameStyleWidth(FBorderInner);
    if (FBorderStyleSingle) {
        r.Left += 1;
        r.Top += 1;
        r.Right -= 1;
        r.Bottom -= 1;
    }
    if (FBorderSides & sdLeft)
        r.Left += w;
    if (FBorderSides & sdTop)
        r.Top += w;
    if (FBorderSides & sdRight)
        r.Right -= w;
    if (FBorderSides & sdBottom)
        r.Bottom -= w;
    r.Left += FBorderWidth;
    r.Top += FBorderWidth;
    r.Right -= FBorderWidth;
    r.Bottom -= FBorderWidth;
}

void TCpCustomPanel::ShrinkByFrameStyles(TRect& r) const
{
    const int w = FrameStyleWidth(FBorderOuter) + FrameStyleWidth(FBorderInner);
    r.Left += w;
    r.Top += w;
    r.Right -= w;
    r.Bottom -= w;
}

void TCpCustomPanel::AlignControls()
{
    if (!FAutoSize)
        return;
    TRect r = ClientRect();
    AdjustClientRect(r);
    // The insets do not depend on the panel's current size, so they can be added to the new one.
    // With a one-pixel frame, an 80 x 20 child gives a panel of 82 x 22.
    const int insetRight = width() - r.Right;
    const int insetBottom = height() - r.Bottom;
    int w = 0;
    int h = 0;
    bool any = false;
    for (QObject* o : children()) {
        auto* child = qobject_cast<QWidget*>(o);
        // Child windows have a position of their own on the screen. isHidden is tested and not
        // isVisible, so children still count while the panel itself is not showing.
        if (!child || child->isWindow() || child->isHidden())
            continue;
        child->move(r.Left, r.Top);
        w = std::max(w, child->width());
        h = std::max(h, child->height());
        any = true;
    }
    // Without content the panel keeps its size.
    if (any)
        resize(r.Left + w + insetRight, r.Top + h + insetBottom);
}

TFrameColors TCpCustomPanel::FrameColors() const
{
    TFrameColors k;
    k.Flat = FFlatColor;
    k.FlatAdjustment = FFlatColorAdjustment;
    k.Highlight = FBorderHighlight;
    k.Shadow = FBorderShadow;
    k.Face = FColor;
    return k;
}

void TCpCustomPanel::PaintPanel(TCanvas& canvas)
{
    TRect r = ClientRect();
    const TFrameColors k = FrameColors();
    if (FBorderStyleSingle)
        FrameLine(canvas, r, sdAllSides, clBlack, clBlack);
    DrawFrameStyle(canvas, r, FBorderOuter, FBorderSides, k);
    // The border band goes on four sides whatever FBorderSides says, and r moves inside it before
    // the inner frame is drawn.
    if (FBorderWidth > 0) {
        Strip(canvas, r.Left, r.Top, r.Right, r.Top + FBorderWidth, FBorderColor);
        Strip(canvas, r.Left, r.Bottom - FBorderWidth, r.Right, r.Bottom, FBorderColor);
        Strip(canvas, r.Left, r.Top, r.Left + FBorderWidth, r.Bottom, FBorderColor);
        Strip(canvas, r.Right - FBorderWidth, r.Top, r.Right, r.Bottom, FBorderColor);
        r = TRect(r.Left + FBorderWidth, r.Top + FBorderWidth, r.Right - FBorderWidth, r.Bottom - FBorderWidth);
    }
    DrawFrameStyle(canvas, r, FBorderInner, FBorderSides, k);

    const TColor fill = FParentColor ? ParentPanelColor() : FColor;
    if (!FTransparent) {
        const bool rounded = (FBorderOuter == fsFlatRounded && FBorderInner == fsNone && FBorderWidth == 0)
                             || FBorderInner == fsFlatRounded;
        TRect f = r;
        if (rounded) {
            if (FBorderSides & sdLeft)
                --f.Left;
            if (FBorderSides & sdTop)
                --f.Top;
            if (FBorderSides & sdRight)
                ++f.Right;
            if (FBorderSides & sdBottom)
                ++f.Bottom;
        }
        if (FVisualStyle == vsGradient && !f.IsEmpty()) {
            const TColor a = ColorToRGB(FGradientColorStart);
            const TColor b = ColorToRGB(FGradientColorStop);
            const bool vertical = FGradientDirection == gdVerticalEnd;
            const int n = vertical ? f.Height() : f.Width();
            for (int i = 0; i < n; ++i) {
                // Dividing by n - 1 makes the first strip exactly the start colour and the last
                // exactly the stop colour: 255 to 240 over four strips gives 255, 250, 245, 240. A
                // single strip takes the start colour, which avoids a division by zero.
                auto mix = [&](int ca, int cb) { return n > 1 ? ca + (cb - ca) * i / (n - 1) : ca; };
                const TColor c = RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
                                     mix(GetBValue(a), GetBValue(b)));
                if (vertical)
                    Strip(canvas, f.Left, f.Top + i, f.Right, f.Top + i + 1, c);
                else
                    Strip(canvas, f.Left + i, f.Top, f.Left + i + 1, f.Bottom, c);
            }
        } else {
            Strip(canvas, f.Left, f.Top, f.Right, f.Bottom, fill);
        }
        if (rounded) {
            const TColor corner = AdjustColor(FFlatColor, FFlatColorAdjustment);
            const TRect o = ClientRect();
            if ((FBorderSides & sdLeft) && (FBorderSides & sdTop))
                canvas.SetPixel(o.Left, o.Top, corner);
            if ((FBorderSides & sdRight) && (FBorderSides & sdTop))
                canvas.SetPixel(o.Right - 1, o.Top, corner);
            if ((FBorderSides & sdLeft) && (FBorderSides & sdBottom))
                canvas.SetPixel(o.Left, o.Bottom - 1, corner);
            if ((FBorderSides & sdRight) && (FBorderSides & sdBottom))
                canvas.SetPixel(o.Right - 1, o.Bottom - 1, corner);
        }
    }
    if (!FCaption.isEmpty()) {
        // With a clear brush DrawText paints no box behind the letters, so the fill or gradient
        // stays visible. The brush is solid again before OnPaint runs.
        canvas.Brush().Style = bsClear;
        const TSize ext = canvas.TextExtent(FCaption);
        int x = r.Left + (r.Width() - ext.cx) / 2;
        if (FAlignment == taLeftJustify)
            x = r.Left + 2;
        else if (FAlignment == taRightJustify)
            x = r.Right - 2 - ext.cx;
        canvas.TextOut(x, r.Top + (r.Height() - ext.cy) / 2, FCaption);
        canvas.Brush().Style = bsSolid;
    }
    if (OnPaint)
        OnPaint(this, canvas);
}

void TCpCustomPanel::Paint(TCanvas& canvas)
{
    PaintPanel(canvas);
}

QImage TCpCustomPanel::RenderImage()
{
    // A zero-sized QImage is null and cannot be painted on, hence at least one pixel each way.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    // This backdrop is what shows through where Paint leaves pixels alone, as with a transparent
    // panel.
    image.fill(ToQColor(ParentPanelColor()));
    // The canvas points at the local image, so an OnPaint handler must not keep it after the call.
    TCanvas canvas(&image);
    // Otherwise each strip would be logged with copies of pen, brush and font; a gradient 200 rows
    // high alone makes 200 calls.
    canvas.SetRecording(false);
    canvas.Font() = ToTFont(font());
    Paint(canvas);
    return image;
}

void TCpCustomPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, RenderImage());
}

void TCpCustomPanel::changeEvent(QEvent* event)
{
    // RenderImage reads the widget's font on each run, so a new font needs just a repaint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace pds::host
