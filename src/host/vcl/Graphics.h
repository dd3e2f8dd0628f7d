#pragma once
// The drawing layer of the platform: colours, pens, brushes, fonts, canvases,
// bitmaps and images.
//
// A TCanvas draws into a QImage through QPainter with the semantics of a
// Windows device context: integer pixel coordinates, y axis down, the pen
// outlines and the brush fills, Arc/Pie run counter-clockwise as seen on the
// screen. Every drawing call is also recorded (method name, arguments, pen,
// brush and font at the call), so that callers and tests can read back what
// was drawn without looking at pixels.
//
// Colours are TColor values, 24-bit numbers in the byte order blue, green,
// red (0x00BBGGRR: 0x0000FF is red, 0xFF0000 is blue). They are turned into
// QColor only where Qt is called.
#include "host/gks/Cadtypes.h"   // TIntPoint, TDynPoints

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pds::host {

// ---- colours ----------------------------------------------------------------------

using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
// No colour (transparent where a colour may be omitted).
inline constexpr TColor clNone = 0x1FFFFFFF;
// System colours: the high byte set, the low byte the system colour index.
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
inline constexpr TColor clHighlight = static_cast<TColor>(0xFF00000D);
inline constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000E);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0xFF000010);
inline constexpr TColor clGrayText = static_cast<TColor>(0xFF000011);

// The colour made of the three components (each 0..255).
constexpr TColor RGB(int r, int g, int b)
{
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }

// A system colour resolved to its 24-bit value; other colours unchanged
// (clNone stays clNone).
TColor ColorToRGB(TColor color);
// The Qt colour of a TColor (clNone is fully transparent).
QColor ToQColor(TColor color);
// The TColor of a Qt colour (alpha ignored).
TColor FromQColor(const QColor& color);

// ---- rectangles -------------------------------------------------------------------

struct TSize {
    int cx = 0;
    int cy = 0;
    constexpr bool operator==(const TSize&) const = default;
};

// Left and Top belong to the rectangle, Right and Bottom are one past it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int left, int top, int right, int bottom) : Left(left), Top(top), Right(right), Bottom(bottom) {}
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    constexpr bool operator==(const TRect&) const = default;
};

constexpr TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
constexpr TIntPoint Point(int x, int y) { return {x, y}; }

// Round to the nearest integer, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2): how coordinates become pixels. NaN gives 0 and
// values beyond +-1e9 are held at +-1e9.
int RoundHalfEven(double value);

// ---- pen, brush, font -------------------------------------------------------------

// In the order of the platform's enumerations: the ordinal values are what
// scripts receive and pass back.
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
enum class TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

using enum TPenStyle;
using enum TPenMode;
using enum TBrushStyle;

// The ordinal of the enumeration value named `name` (without regard to
// case, e.g. "bsClear", "PSDASH"); nullopt for a name that is none of them.
std::optional<int> BrushStyleFromName(const QString& name);
std::optional<int> PenStyleFromName(const QString& name);
std::optional<int> PenModeFromName(const QString& name);
// The name of an ordinal ("bsSolid"); empty out of range.
QString BrushStyleName(TBrushStyle style);
QString PenStyleName(TPenStyle style);

struct TPen {
    TColor Color = clBlack;
    int Width = 1;            // pixels; 0 draws one pixel wide too
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    // Sets the colour as the platform's brush does: a clear brush becomes
    // solid, since a colour is asked for.
    void SetColor(TColor color)
    {
        Color = color;
        if (Style == bsClear)
            Style = bsSolid;
    }
    bool operator==(const TBrush&) const = default;
};

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;   // a set of TFontStyle bits

// The default face renders Chinese (the system's built-in texts are Chinese).
inline const QString DefaultFontName = QStringLiteral("WenQuanYi Micro Hei");

struct TFont {
    QString Name = DefaultFontName;
    int Size = 9;             // points at 96 pixels per inch
    TColor Color = clBlack;
    TFontStyles Style = 0;

    // The platform's height: negative pixel height of the characters
    // (-Size * 96 / 72, rounded). Setting a height sets the size from it
    // (a positive height is taken as a negative one).
    int Height() const;
    void SetHeight(int height);
    bool operator==(const TFont&) const = default;
};

// ---- recorded calls ---------------------------------------------------------------

// One drawing call of a canvas as it was made. Args holds the integer
// arguments in the order of the call (for TextOut: x, y; for Draw: x, y;
// for FillRect and the other rectangle calls: left, top, right, bottom);
// calls made at fractional coordinates through TCanvasHelper also keep the
// coordinates as given in Exact (Args holds the rounded pixels). Points is
// the point list of Polygon, Polyline and PolyBezier.
struct TCanvasCall {
    QString Method;           // "MoveTo", "LineTo", "Ellipse", "Arc", "Pie", "Polygon", "Polyline",
                              // "PolyBezier", "FillRect", "Rectangle", "TextOut", "Draw", "StretchDraw"
    std::vector<int> Args;
    std::vector<double> Exact;
    TDynPoints Points;
    QString Text;
    TPen Pen;
    TBrush Brush;
    TFont Font;
};

class TBitmap;

// ---- canvas -----------------------------------------------------------------------

class TCanvas {
public:
    // A canvas drawing into `target` (not owned); without a target the calls
    // are only recorded (text measures use the font all the same).
    explicit TCanvas(QImage* target = nullptr);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas() = default;

    QImage* Target() const { return FTarget; }
    void SetTarget(QImage* target) { FTarget = target; }

    TPen& Pen() { return FPen; }
    const TPen& Pen() const { return FPen; }
    TBrush& Brush() { return FBrush; }
    const TBrush& Brush() const { return FBrush; }
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }

    // The current position: set by MoveTo, LineTo and TextOut.
    TIntPoint PenPos() const { return FPenPos; }
    void SetPenPos(const TIntPoint& p) { FPenPos = p; }
    void MoveTo(int x, int y);
    // A line with the pen from the current position to (x, y), which becomes
    // the current position (both end pixels are drawn).
    void LineTo(int x, int y);

    // The ellipse inside the box (right and bottom excluded): outlined with
    // the pen, filled with the brush.
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // The elliptic arc of the box (x1, y1, x2, y2) from the ray through
    // (x3, y3) counter-clockwise (as seen) to the ray through (x4, y4); the
    // whole ellipse when both rays are the same.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // The same sector closed by the two radii, filled with the brush.
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // Closed polygon (even-odd filled with the brush, outlined with the pen).
    void Polygon(const TDynPoints& points);
    // Open polyline with the pen; the current position is not changed.
    void Polyline(const TDynPoints& points);
    // Cubic Bezier pieces: a start point and three points per piece; not filled.
    void PolyBezier(const TDynPoints& points);
    // Fills the rectangle with the brush (no outline); nothing with bsClear.
    void FillRect(const TRect& r);
    void FillRect(int left, int top, int right, int bottom) { FillRect(TRect(left, top, right, bottom)); }
    // Outlined with the pen (the outline inside the box), filled with the brush.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }

    // The text with its top-left corner at (x, y), in the font's colour, on
    // the brush colour unless the brush is bsClear. The current position
    // moves to the text's end (x + TextWidth, y).
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    TSize TextExtent(const QString& text) const;

    // Copies the bitmap with its top-left corner at (x, y).
    void Draw(int x, int y, const TBitmap& bitmap);
    // Copies the bitmap scaled into the rectangle.
    void StretchDraw(const TRect& r, const TBitmap& bitmap);

    // The drawable area: the whole target (an empty rectangle without one).
    TRect ClipRect() const;
    // The colour of one pixel; clNone outside the target.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // ---- recording ----
    // The canvas keeps the most recent calls: once RecordLimit calls are
    // recorded, the older half is dropped, so a long-lived canvas (a dialog's
    // preview drawn again and again) does not grow without end. A canvas that
    // does not record costs nothing for it.
    static constexpr size_t RecordLimit = 20000;
    bool Recording() const { return FRecording; }
    void SetRecording(bool on) { FRecording = on; }
    // Whether canvases made from now on record. Off by default, so drawing
    // costs nothing extra in the program; tests that read drawn calls back
    // switch it on once at start-up.
    static bool RecordingDefault();
    static void SetRecordingDefault(bool on);
    const std::vector<TCanvasCall>& Calls() const { return FCalls; }
    void ClearCalls() { FCalls.clear(); }
    // The recorded calls of one method, in order.
    std::vector<TCanvasCall> CallsOf(const QString& method) const;

    // For TCanvasHelper: the same calls at fractional coordinates, recorded
    // with the exact values and drawn at the rounded pixels.
    void MoveToExact(double x, double y);
    void LineToExact(double x, double y);
    void TextOutExact(double x, double y, const QString& text);

    // Called after every drawing call (a widget showing the image repaints).
    std::function<void()> OnChange;

private:
    // The new record, or null when not recording.
    TCanvasCall* Record(const QString& method, std::vector<int> args);
    void Changed();
    void DrawLine(int x, int y);
    void DrawText(int x, int y, const QString& text);
    void DrawArcPath(bool pie, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    QImage* FTarget = nullptr;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TIntPoint FPenPos;
    bool FRecording = RecordingDefault();
    std::vector<TCanvasCall> FCalls;
};

// ---- bitmap, picture, image -------------------------------------------------------

// An image with its own canvas. A new bitmap, and the area a bitmap gains
// when it grows, is white.
class TBitmap {
public:
    TBitmap();
    TBitmap(int width, int height);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    ~TBitmap();

    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    // Keeps the pixels that stay inside; negative sizes count as 0.
    void SetSize(int width, int height);
    bool Empty() const { return FImage.isNull() || FImage.width() == 0 || FImage.height() == 0; }

    TCanvas& Canvas() { return *FCanvas; }
    const TCanvas& Canvas() const { return *FCanvas; }
    QImage& Image() { return FImage; }
    const QImage& Image() const { return FImage; }

    // A copy of the other bitmap's pixels (the canvas state stays).
    void Assign(const TBitmap& other);
    // PNG (or the format of the file name's extension).
    bool SaveToFile(const QString& fileName) const;
    bool LoadFromFile(const QString& fileName);

private:
    QImage FImage;
    std::unique_ptr<TCanvas> FCanvas;
};

// What an image shows: a bitmap.
class TPicture {
public:
    TBitmap& Bitmap() { return FBitmap; }
    const TBitmap& Bitmap() const { return FBitmap; }
    // Shows a copy of `bitmap`; nullptr clears the picture.
    void Assign(const TBitmap* bitmap);
    bool Empty() const { return FBitmap.Empty(); }

private:
    TBitmap FBitmap;
};

// An image control's content: its size on the form and the picture it shows.
// Canvas() gives the bitmap's canvas and first sizes an empty bitmap to the
// image (as the platform does when an empty image is drawn on).
class TImage {
public:
    TImage() = default;
    TImage(int width, int height) : FWidth(width), FHeight(height) {}
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetWidth(int width) { FWidth = width; }
    void SetHeight(int height) { FHeight = height; }
    void SetBounds(int width, int height) { FWidth = width; FHeight = height; }

    TCanvas& Canvas();
    TPicture& Picture() { return FPicture; }
    const TPicture& Picture() const { return FPicture; }
    TBitmap& Bitmap() { return FPicture.Bitmap(); }
    const TBitmap& Bitmap() const { return FPicture.Bitmap(); }

    // Display options of the control.
    bool Stretch = false;
    bool Center = false;
    bool Proportional = false;

    // Tells a widget that shows the image to repaint.
    void Invalidate()
    {
        if (OnChange)
            OnChange();
    }
    std::function<void()> OnChange;

private:
    int FWidth = 105;
    int FHeight = 105;
    TPicture FPicture;
};

// ---- the canvas as scripts reach it ----------------------------------------------

// An automation reference to a canvas with its members: Pen (Color, Width,
// Style, Mode), Brush (Color, Style), Font (Name, Size, Height, Color, Style)
// as read-write properties, and the drawing calls MoveTo, LineTo, Rectangle,
// Ellipse, FillRect, Arc, Pie, TextOut, TextWidth, TextHeight. Styles and
// modes are the ordinals of the enumerations; setting a brush colour makes a
// clear brush solid; numbers for pixel arguments are rounded (halves to
// even). The reference never owns the canvas, and the engine that holds it
// frees it (it has no parent).
class TCanvasAuto;

// A new reference to `canvas` (null for null).
QObject* CanvasRef(TCanvas* canvas);
// The canvas behind a reference made by CanvasRef; null for anything else.
TCanvas* CanvasFromRef(const QObject* ref);

class TPenAuto : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Mode READ Mode WRITE SetMode)
public:
    TPenAuto(TCanvas* canvas, QObject* parent) : QObject(parent), FCanvas(canvas) {}
    int Color() const;
    void SetColor(int value);
    int Width() const;
    void SetWidth(int value);
    int Style() const;
    void SetStyle(int value);   // values that are no style are ignored
    int Mode() const;
    void SetMode(int value);

private:
    TCanvas* FCanvas;
};

class TBrushAuto : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Style READ Style WRITE SetStyle)
public:
    TBrushAuto(TCanvas* canvas, QObject* parent) : QObject(parent), FCanvas(canvas) {}
    int Color() const;
    void SetColor(int value);
    int Style() const;
    void SetStyle(int value);   // values that are no style are ignored

private:
    TCanvas* FCanvas;
};

class TFontAuto : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Style READ Style WRITE SetStyle)
public:
    TFontAuto(TCanvas* canvas, QObject* parent) : QObject(parent), FCanvas(canvas) {}
    QString Name() const;
    void SetName(const QString& value);
    int Size() const;
    void SetSize(int value);
    int Height() const;
    void SetHeight(int value);
    int Color() const;
    void SetColor(int value);
    int Style() const;
    void SetStyle(int value);

private:
    TCanvas* FCanvas;
};

class TCanvasAuto : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Pen READ PenRef CONSTANT)
    Q_PROPERTY(QObject* Brush READ BrushRef CONSTANT)
    Q_PROPERTY(QObject* Font READ FontRef CONSTANT)
public:
    explicit TCanvasAuto(TCanvas* canvas);
    TCanvas* Canvas() const { return FCanvas; }

    Q_INVOKABLE void MoveTo(double X, double Y);
    Q_INVOKABLE void LineTo(double X, double Y);
    Q_INVOKABLE void Rectangle(double X1, double Y1, double X2, double Y2);
    Q_INVOKABLE void Ellipse(double X1, double Y1, double X2, double Y2);
    Q_INVOKABLE void FillRect(double Left, double Top, double Right, double Bottom);
    Q_INVOKABLE void Arc(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4);
    Q_INVOKABLE void Pie(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4);
    Q_INVOKABLE void TextOut(double X, double Y, const QString& Text);
    Q_INVOKABLE int TextWidth(const QString& Text) const;
    Q_INVOKABLE int TextHeight(const QString& Text) const;

private:
    QObject* PenRef() const { return FPen; }
    QObject* BrushRef() const { return FBrush; }
    QObject* FontRef() const { return FFont; }

    TCanvas* FCanvas;
    TPenAuto* FPen;
    TBrushAuto* FBrush;
    TFontAuto* FFont;
};

} // namespace pds::host
