#pragma once
// The component pack's custom panel: a widget with an outer and an inner
// frame (each of a frame style), a border width between them, border sides,
// colours for the flat, highlight and shadow lines, and its own painting on
// a TCanvas. The frame and button-frame routines are shared with the
// controls that draw pack-style keys (the number pad).
#include "host/vcl/Controls.h"
#include "host/vcl/Graphics.h"

#include <QWidget>

namespace pds::host {

enum TFrameStyle {
    fsNone, fsFlat, fsGroove, fsBump, fsLowered, fsButtonDown, fsRaised, fsButtonUp, fsStatus, fsPopup,
    fsFlatBold, fsFlatRounded
};

enum TSide : unsigned { sdLeft = 1, sdTop = 2, sdRight = 4, sdBottom = 8 };
using TSides = unsigned;
inline constexpr TSides sdAllSides = sdLeft | sdTop | sdRight | sdBottom;

enum TCpVisualStyle { vsClassic, vsWinXP, vsGradient };
enum TCpGradientDirection { gdHorizontalEnd, gdVerticalEnd };

// The canvas font for a widget font (name, size in points, bold, italic).
TFont ToTFont(const QFont& font);

// Pixels a frame of the style takes on each bordered side.
int FrameStyleWidth(TFrameStyle style);

// The colour darkened by `amount` (0..255) per component; system colours are
// resolved first, clNone stays clNone.
TColor AdjustColor(TColor color, int amount);
// The colour moved `percent` of the way towards white.
TColor LighterColor(TColor color, int percent);

// Colours of a frame.
struct TFrameColors {
    TColor Flat = clBtnShadow;
    int FlatAdjustment = 0;
    TColor Highlight = clWhite;
    TColor Shadow = clBtnShadow;
    TColor DarkShadow = RGB(64, 64, 64);
    TColor Face = clBtnFace;
};

// Draws one frame of `style` on the given sides inside `r` and shrinks `r`
// by the frame's width on those sides.
void DrawFrameStyle(TCanvas& canvas, TRect& r, TFrameStyle style, TSides sides, const TFrameColors& colors);

// The pack's button frames; each fills the inside with `face` and shrinks
// `r` to the caption area. Down draws the pressed look.
void DrawRaisedButtonFrame(TCanvas& canvas, TRect& r, TColor face);
void DrawSunkenButtonFrame(TCanvas& canvas, TRect& r, TColor face);
void DrawFlatButtonFrame(TCanvas& canvas, TRect& r, TColor face);
void DrawColoredButtonFrame(TCanvas& canvas, TRect& r, TColor face, bool down);
void DrawFlatColoredButtonFrame(TCanvas& canvas, TRect& r, TColor face, bool down);

class TCpCustomPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCpCustomPanel(QWidget* parent = nullptr);
    ~TCpCustomPanel() override;

    // ---- frame ----
    TFrameStyle BorderOuter() const { return FBorderOuter; }
    void SetBorderOuter(TFrameStyle v);
    TFrameStyle BorderInner() const { return FBorderInner; }
    void SetBorderInner(TFrameStyle v);
    TSides BorderSides() const { return FBorderSides; }
    void SetBorderSides(TSides v);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int v);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int v);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor v);
    TColor BorderHighlight() const { return FBorderHighlight; }
    void SetBorderHighlight(TColor v);
    TColor BorderShadow() const { return FBorderShadow; }
    void SetBorderShadow(TColor v);
    TColor FlatColor() const { return FFlatColor; }
    void SetFlatColor(TColor v);
    int FlatColorAdjustment() const { return FFlatColorAdjustment; }
    void SetFlatColorAdjustment(int v);
    // The platform's single-line border around the whole control (bsNone/bsSingle).
    bool BorderStyleSingle() const { return FBorderStyleSingle; }
    void SetBorderStyleSingle(bool v);

    // ---- look ----
    TColor Color() const { return FColor; }
    void SetColor(TColor v);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool v);
    // The colour the panel's parent shows (clBtnFace without a panel parent).
    TColor ParentPanelColor() const;
    TCpVisualStyle VisualStyle() const { return FVisualStyle; }
    void SetVisualStyle(TCpVisualStyle v);
    TColor GradientColorStart() const { return FGradientColorStart; }
    TColor GradientColorStop() const { return FGradientColorStop; }
    void SetGradientColors(TColor start, TColor stop);
    TCpGradientDirection GradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TCpGradientDirection v);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool v);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);

    // Called at the end of the panel's painting.
    std::function<void(QObject* sender, TCanvas& canvas)> OnPaint;

    // The client rectangle in widget coordinates.
    TRect ClientRect() const { return TRect(0, 0, width(), height()); }
    // The area left for content: the client rectangle without the frames and
    // the border width.
    virtual void AdjustClientRect(TRect& r) const;
    // Lays out the child widgets inside the adjusted client rectangle: with
    // AutoSize each child goes to its top-left corner and the panel takes the
    // size of its largest child plus the frame (an empty panel keeps its size).
    virtual void AlignControls();

    // The frame colours the painting uses.
    TFrameColors FrameColors() const;
    // Paints the whole panel on the canvas (in widget coordinates).
    virtual void Paint(TCanvas& canvas);
    // What Paint draws, as an image of the widget's size.
    QImage RenderImage();

protected:
    // Reduces `r` on every side by the widths of the outer and inner frame
    // styles (not by the border width); panels that keep a margin of the
    // frame's width around their content take this off after the panel's
    // own rectangle.
    void ShrinkByFrameStyles(TRect& r) const;
    // The pack panel's own painting: frame, fill, caption, OnPaint.
    void PaintPanel(TCanvas& canvas);
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TFrameStyle FBorderOuter = fsRaised;
    TFrameStyle FBorderInner = fsNone;
    TSides FBorderSides = sdAllSides;
    int FBorderWidth = 0;
    int FBevelWidth = 1;
    TColor FBorderColor = clBtnFace;
    TColor FBorderHighlight = clWhite;
    TColor FBorderShadow = clBtnShadow;
    TColor FFlatColor = clBtnShadow;
    int FFlatColorAdjustment = 30;
    bool FBorderStyleSingle = false;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    TCpVisualStyle FVisualStyle = vsClassic;
    TColor FGradientColorStart = clWhite;
    TColor FGradientColorStop = clBtnFace;
    TCpGradientDirection FGradientDirection = gdVerticalEnd;
    bool FTransparent = false;
    QString FCaption;
    TAlignment FAlignment = taCenter;
    bool FAutoSize = false;
};

} // namespace pds::host
