/*
 * Lets scripts draw plain shapes and dimension marks on a canvas. A script call enters through an
 * overload that takes a QObject*, which runs inside host::ScriptCall, finds the canvas, rounds
 * what must be whole pixels and hands over to the TCanvas& overload of the same name. The
 * dimension marks are built from lines and DrawArrow or their own strokes, and arcs and pies share
 * ArcOrPie. Canvas y grows downwards, so a sine is subtracted where an angle must turn
 * counter-clockwise on the screen. Pen and brush are the shared state: a colour set here mostly
 * stays set for the next call.
 */
#include "script/uScriptShapesGraphics.h"

#include "host/app/Kqapplc.h"
#include "host/gks/Cadgks.h"
#include "host/script/Mscripts.h"
#include "host/script/ScriptAuto.h"
#include "host/vcl/Caddraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pds {

using host::RoundHalfEven;
using host::TCanvas;
using host::TCanvasHelper;
using host::TPoint2D;

namespace {

// Angles from scripts are in degrees, except the one of DrawEllipse2, which goes to the cosine and
// sine as radians.
constexpr double DegToRad = 0.017453292519943295;
constexpr double RadToDeg = 57.29577951308232;
// Applied to a full axis, not to a semi-axis: for a width of 100 the control points lie 27.6 from
// the quarter point, 0.552 of the semi-axis 50, the usual Bezier approximation of a quarter
// ellipse.
constexpr double BezierHalfFactor = 0.2761423749154;
// Blue is in the high byte and red in the low one, as the table in Color shows, so this is blue
// and AngleArcColor is red.
constexpr host::TColor ArrowColor = 0xFF0000;
constexpr host::TColor ArcBrushColor = 0xC0C0C0;
constexpr host::TColor White = 0xFFFFFF;
constexpr host::TColor AngleArcColor = 0x0000FF;

// Rounded up to a pixel, held within the range RoundHalfEven keeps (NaN
// gives 0), so that nonsense from a script stays a drawable integer.
int CeilInt(double v)
{
    // Must come before the clamp: std::clamp hands a NaN through, and converting it to int is
    // undefined.
    if (std::isnan(v))
        return 0;
    // The clamp precedes the cast because a double outside the range of int has no defined
    // conversion. Rounding goes towards positive infinity: 2.1 gives 3, -2.1 gives -2.
    return static_cast<int>(std::ceil(std::clamp(v, -1.0e9, 1.0e9)));
}

} // namespace

// ---- styles and colours ---------------------------------------------------------

int TGraphicUtils::BrushStyle(const QString& AStrStyle)
{
    // A name the host does not know gives -1 instead of a script error.
    return host::BrushStyleFromName(AStrStyle).value_or(-1);
}

int TGraphicUtils::PenStyle(const QString& AStrStyle)
{
    return host::PenStyleFromName(AStrStyle).value_or(-1);
}

// The comparison ignores case. An unknown name gives black, so the caller cannot tell it from
// "clBlack"; the style lookups answer -1 instead.
int TGraphicUtils::Color(const QString& AStrColor)
{
    static const struct {
        const char* Name;
        host::TColor Value;
    } Colors[] = {
        {"clBlack", 0x000000}, {"clWhite", 0xFFFFFF}, {"clBlue", 0xFF0000}, {"clRed", 0x0000FF},
        {"clSilver", 0xC0C0C0},
    };
    for (const auto& c : Colors)
        if (AStrColor.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0)
            return c.Value;
    return 0x000000;
}

// ---- arguments from scripts -----------------------------------------------------

TCanvas& TGraphicUtils::CanvasArg(QObject* Canvas, const char* method) const
{
    // Two kinds of argument are accepted: an object that unwraps to a canvas, and failing that a
    // reference that CanvasFromRef can resolve.
    TCanvas* canvas = host::Unwrap<TCanvas>(Canvas);
    if (!canvas)
        canvas = host::CanvasFromRef(Canvas);
    // RaiseScriptError has to leave by an exception, since the pointer is dereferenced right after
    // it. The method name in the text tells the script's author which call was wrong.
    if (!canvas)
        RaiseScriptError(QStringLiteral("%1: the first argument is not a canvas").arg(QLatin1String(method)));
    return *canvas;
}

void TGraphicUtils::FillRect(QObject* Canvas, double ALeft, double ATop, double ARight, double ABottom)
{
    host::ScriptCall(this, [&] {
        FillRect(CanvasArg(Canvas, "FillRect"), ScriptInt(ALeft), ScriptInt(ATop), ScriptInt(ARight), ScriptInt(ABottom));
    });
}

// Only the centre is rounded here; the radius stays fractional until the canvas overload rounds
// it.
void TGraphicUtils::DrawCircle(QObject* Canvas, double CenterX, double CenterY, double Radius)
{
    host::ScriptCall(this, [&] {
        DrawCircle(CanvasArg(Canvas, "DrawCircle"), ScriptInt(CenterX), ScriptInt(CenterY), Radius);
    });
}

void TGraphicUtils::DrawEllipse(QObject* Canvas, double CenterX, double CenterY, double Width, double Height)
{
    host::ScriptCall(this, [&] {
        DrawEllipse(CanvasArg(Canvas, "DrawEllipse"), ScriptInt(CenterX), ScriptInt(CenterY), Width, Height);
    });
}

// Angle is in radians and turns the ellipse counter-clockwise about its centre.
void TGraphicUtils::DrawEllipse2(QObject* Canvas, double CenterX, double CenterY, double Width, double Height,
                                 double Angle)
{
    host::ScriptCall(this, [&] {
        DrawEllipse2(CanvasArg(Canvas, "DrawEllipse2"), ScriptInt(CenterX), ScriptInt(CenterY), Width, Height, Angle);
    });
}

void TGraphicUtils::DrawArc(QObject* Canvas, double CenterX, double CenterY, double Radius, double StartAng,
                            double EndAng)
{
    host::ScriptCall(this, [&] {
        DrawArc(CanvasArg(Canvas, "DrawArc"), ScriptInt(CenterX), ScriptInt(CenterY), Radius, StartAng, EndAng);
    });
}

void TGraphicUtils::DrawPie(QObject* Canvas, double CenterX, double CenterY, double Radius, double StartAng,
                            double EndAng)
{
    host::ScriptCall(this, [&] {
        DrawPie(CanvasArg(Canvas, "DrawPie"), ScriptInt(CenterX), ScriptInt(CenterY), Radius, StartAng, EndAng);
    });
}

void TGraphicUtils::DrawSector(QObject* Canvas, double CenterX, double CenterY, double RadiusOut, double RadiusIn,
                               double StartAng, double EndAng)
{
    host::ScriptCall(this, [&] {
        DrawSector(CanvasArg(Canvas, "DrawSector"), ScriptInt(CenterX), ScriptInt(CenterY), RadiusOut, RadiusIn,
                   StartAng, EndAng);
    });
}

void TGraphicUtils::DrawPolygon(QObject* Canvas, QObject* ScriptPts)
{
    host::ScriptCall(this, [&] {
        TCanvas& canvas = CanvasArg(Canvas, "DrawPolygon");
        // A point list may arrive as the object itself, as NewPoints returns it, or wrapped in a
        // reference; the cast is tried first, then the unwrapping.
        const TScriptPoints* points = qobject_cast<const TScriptPoints*>(ScriptPts);
        if (!points)
            points = host::Unwrap<TScriptPoints>(ScriptPts);
        if (!points)
            RaiseScriptError(QStringLiteral("DrawPolygon: the second argument is not a point list"));
        DrawPolygon(canvas, *points);
    });
}

// The centre is passed on unrounded because the vertices are added to it before rounding: centre
// 10.4 and vertex 0.3 give 10.7 and so pixel 11, while a centre rounded first would give 10.
void TGraphicUtils::DrawRegPolygons(QObject* Canvas, double CenterX, double CenterY, double SideLen, double SideCnt)
{
    host::ScriptCall(this, [&] {
        DrawRegPolygons(CanvasArg(Canvas, "DrawRegPolygons"), CenterX, CenterY, SideLen, ScriptInt(SideCnt));
    });
}

void TGraphicUtils::DrawArrow(QObject* Canvas, double VertexX, double VertexY, double Angle)
{
    host::ScriptCall(this, [&] { DrawArrow(CanvasArg(Canvas, "DrawArrow"), VertexX, VertexY, Angle); });
}

void TGraphicUtils::DrawRadiusLine(QObject* Canvas, double CenterPointX, double CenterPointY, double Radius,
                                   double Angle)
{
    host::ScriptCall(this, [&] {
        DrawRadiusLine(CanvasArg(Canvas, "DrawRadiusLine"), CenterPointX, CenterPointY, Radius, Angle);
    });
}

// The two lengths become whole pixels; the measured points keep their fractions for the direction
// and the line ends.
void TGraphicUtils::DrawTipsLine(QObject* Canvas, double P1X, double P1Y, double P2X, double P2Y, double Length,
                                 double ArrowtoEndLength, double Angle)
{
    host::ScriptCall(this, [&] {
        DrawTipsLine(CanvasArg(Canvas, "DrawTipsLine"), P1X, P1Y, P2X, P2Y, ScriptInt(Length),
                     ScriptInt(ArrowtoEndLength), Angle);
    });
}

void TGraphicUtils::DrawTipsLen(QObject* Canvas, double P1X, double P1Y, double P2X, double P2Y, double CenterY,
                                double Length, double ArrowtoEndLength)
{
    host::ScriptCall(this, [&] {
        DrawTipsLen(CanvasArg(Canvas, "DrawTipsLen"), P1X, P1Y, P2X, P2Y, CenterY, ScriptInt(Length),
                    ScriptInt(ArrowtoEndLength));
    });
}

void TGraphicUtils::DrawTipsSlantedLine(QObject* Canvas, double P1X, double P1Y, double P2X, double P2Y,
                                        double CenterY, double Length, double ArrowtoEndLength)
{
    host::ScriptCall(this, [&] {
        DrawTipsSlantedLine(CanvasArg(Canvas, "DrawTipsSlantedLine"), P1X, P1Y, P2X, P2Y, CenterY, ScriptInt(Length),
                            ScriptInt(ArrowtoEndLength));
    });
}

void TGraphicUtils::DrawTipsAngWithArrow(QObject* Canvas, double Ptx, double Pty, double Ang, double ArrowLen)
{
    host::ScriptCall(this, [&] {
        DrawTipsAngWithArrow(CanvasArg(Canvas, "DrawTipsAngWithArrow"), Ptx, Pty, Ang, ScriptInt(ArrowLen));
    });
}

// ---- drawing ----------------------------------------------------------------------

void TGraphicUtils::FillRect(TCanvas& Canvas, int ALeft, int ATop, int ARight, int ABottom)
{
    Canvas.FillRect(host::Rect(ALeft, ATop, ARight, ABottom));
}

void TGraphicUtils::DrawCircle(TCanvas& Canvas, int CenterX, int CenterY, double Radius)
{
    // The radius is rounded once and used on all four sides, so the box stays symmetric about the
    // centre. Halves go to even: 2.5 gives 2, 3.5 gives 4.
    const int r = RoundHalfEven(Radius);
    Canvas.Ellipse(CenterX - r, CenterY - r, CenterX + r, CenterY + r);
}

void TGraphicUtils::DrawEllipse(TCanvas& Canvas, int CenterX, int CenterY, double Width, double Height)
{
    // Halved first, then rounded: a width of 2.6 gives 1.3 and so 1, where rounding the width
    // first would give 3, then 1.5 and 2.
    const int w = RoundHalfEven(Width / 2.0);
    const int h = RoundHalfEven(Height / 2.0);
    Canvas.Ellipse(CenterX - w, CenterY - h, CenterX + w, CenterY + h);
}

void TGraphicUtils::DrawEllipse2(TCanvas& Canvas, int CenterX, int CenterY, double Width, double Height, double Angle)
{
    // The half axes are rounded up, so the box never gets smaller than asked for: a width of 5
    // gives a half axis of 3 and a box 6 wide.
    const double Left = CenterX - CeilInt(Width / 2.0);
    const double Right = CenterX + CeilInt(Width / 2.0);
    const double Top = CenterY - CeilInt(Height / 2.0);
    const double Bottom = CenterY + CeilInt(Height / 2.0);
    const double cx = (Left + Right) / 2.0;
    const double cy = (Top + Bottom) / 2.0;
    const double ox = (Right - Left) * BezierHalfFactor;
    const double oy = (Bottom - Top) * BezierHalfFactor;
    // Four cubic curves need one start point and three more points each, hence 13. They run from
    // the leftmost point over the top to the right and back along the bottom; the last point
    // repeats the first to close the outline.
    const TPoint2D pts[13] = {
        {Left, cy},      {Left, cy - oy},  {cx - ox, Top},    {cx, Top},        {cx + ox, Top},
        {Right, cy - oy}, {Right, cy},     {Right, cy + oy},  {cx + ox, Bottom}, {cx, Bottom},
        {cx - ox, Bottom}, {Left, cy + oy}, {Left, cy},
    };
    // Negated because y grows downwards: with an angle of pi/2 a point straight to the right of
    // the centre ends up straight above it.
    const double cs = std::cos(-Angle);
    const double sn = std::sin(-Angle);
    host::TDynPoints out;
    out.reserve(13);
    for (const TPoint2D& p : pts) {
        // The terms with CenterX and CenterY are the centre minus its rotated image, so the centre
        // itself stays where it is.
        const double x = p.X * cs - p.Y * sn + (1.0 - cs) * CenterX + sn * CenterY;
        const double y = p.X * sn + p.Y * cs + (1.0 - cs) * CenterY - sn * CenterX;
        out.push_back({CeilInt(x), CeilInt(y)});
    }
    Canvas.PolyBezier(out);
}

void TGraphicUtils::ArcOrPie(TCanvas& Canvas, bool pie, int CenterX, int CenterY, double Radius, double StartAng,
                             double EndAng)
{
    const double r = Radius;
    // The ends of the sweep on the circle. With centre (50, 50) and radius 10, 0 degrees gives
    // (60, 50) and 90 degrees gives (50, 40).
    const TPoint2D S(CenterX + r * std::cos(StartAng * DegToRad), CenterY - r * std::sin(StartAng * DegToRad));
    const TPoint2D E(CenterX + r * std::cos(EndAng * DegToRad), CenterY - r * std::sin(EndAng * DegToRad));
    const host::TIntPoint s = TCanvasHelper::RoundPoint(S);
    const host::TIntPoint e = TCanvasHelper::RoundPoint(E);
    // Ends on one pixel can mean a tiny sweep or nearly a full turn, and the pixels alone cannot
    // tell which; the sweep decides. With radius 10, 0 to 2 degrees ends on its start pixel and
    // takes this branch, while 0 to 360 goes on to the canvas call.
    if (s.X == e.X && s.Y == e.Y && std::fabs(EndAng - StartAng) < 180.0) {
        // A sweep too small to show as an arc: the two radii to its pixel.
        TCanvasHelper::MoveTo(Canvas, CenterX, CenterY);
        TCanvasHelper::LineTo(Canvas, S);
        TCanvasHelper::LineTo(Canvas, E);
        TCanvasHelper::LineTo(Canvas, CenterX, CenterY);
        return;
    }
    const int x1 = RoundHalfEven(CenterX - r);
    const int y1 = RoundHalfEven(CenterY - r);
    const int x2 = RoundHalfEven(CenterX + r);
    const int y2 = RoundHalfEven(CenterY + r);
    if (pie)
        Canvas.Pie(x1, y1, x2, y2, s.X, s.Y, e.X, e.Y);
    else
        Canvas.Arc(x1, y1, x2, y2, s.X, s.Y, e.X, e.Y);
}

void TGraphicUtils::DrawArc(TCanvas& Canvas, int CenterX, int CenterY, double Radius, double StartAng, double EndAng)
{
    // The brush keeps this colour after the call, so a caller that fills or writes text next has
    // to set its own.
    Canvas.Brush().SetColor(ArcBrushColor);
    ArcOrPie(Canvas, false, CenterX, CenterY, Radius, StartAng, EndAng);
}

void TGraphicUtils::DrawPie(TCanvas& Canvas, int CenterX, int CenterY, double Radius, double StartAng, double EndAng)
{
    // A full turn is drawn as a circle, which has no radius lines; a pie would show them.
    if (EndAng - StartAng >= 360.0) {
        DrawCircle(Canvas, CenterX, CenterY, Radius);
        return;
    }
    ArcOrPie(Canvas, true, CenterX, CenterY, Radius, StartAng, EndAng);
}

// Works by painting over: the whole outer pie in the caller's brush, then the inner pie in white,
// then the inner arc in the caller's pen. The order matters, and the hole comes out white whatever
// lay beneath it.
void TGraphicUtils::DrawSector(TCanvas& Canvas, int CenterX, int CenterY, double RadiusOut, double RadiusIn,
                               double StartAng, double EndAng)
{
    DrawPie(Canvas, CenterX, CenterY, RadiusOut, StartAng, EndAng);
    Canvas.Brush().SetColor(White);
    if (std::fabs(EndAng - StartAng) >= 360.0) {
        DrawCircle(Canvas, CenterX, CenterY, RadiusIn);
        return;
    }
    const host::TColor penColor = Canvas.Pen().Color;
    const int penWidth = Canvas.Pen().Width;
    Canvas.Pen().Color = White;
    // One wider than the caller's pen, so that the white outline covers the radius lines the outer
    // pie left inside the hole.
    Canvas.Pen().Width = penWidth + 1;
    try {
        DrawPie(Canvas, CenterX, CenterY, RadiusIn, StartAng, EndAng);
    } catch (...) {
        // The caller's pen is put back on failure too, or later drawing would go on in wide white
        // lines.
        Canvas.Pen().Color = penColor;
        Canvas.Pen().Width = penWidth;
        throw;
    }
    // Has to happen before DrawArc, which draws the inner edge with the current pen.
    Canvas.Pen().Color = penColor;
    Canvas.Pen().Width = penWidth;
    DrawArc(Canvas, CenterX, CenterY, RadiusIn, StartAng, EndAng);
}

void TGraphicUtils::DrawPolygon(TCanvas& Canvas, const TScriptPoints& ScriptPts)
{
    TCanvasHelper::Polygon(Canvas, ScriptPts.Points());
}

void TGraphicUtils::DrawRegPolygons(TCanvas& Canvas, double CenterX, double CenterY, double SideLen, int SideCnt)
{
    // The temporary polyline is freed on every path with its owner here.
    host::TGksLwPolyline poly;
    MakeRegPolygon(poly, SideLen, SideCnt);
    host::TDynPoints points;
    const int count = poly.GetSemgentCount();
    // A negative count cast to size_t would ask for an enormous reservation.
    points.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        // The polygon is closed, so the segment ends alone give each vertex once.
        const TPoint2D end = poly.GetSegment(i).EndPoint;
        points.push_back({RoundHalfEven(CenterX + end.X), RoundHalfEven(CenterY - end.Y)});
    }
    TCanvasHelper::Polygon(Canvas, points);
}

// Two strokes that meet in the tip, 6 and 7 pixels long and 45 degrees to either side of the
// shaft. Angle is the direction the tip points in: at 0 both strokes start to the left of the
// vertex, at 90 both start below it.
void TGraphicUtils::DrawArrow(TCanvas& Canvas, double VertexX, double VertexY, double Angle)
{
    const double a = Angle / 360.0 * 2.0 * host::Pi;
    Canvas.Pen().Color = ArrowColor;
    TCanvasHelper::MoveTo(Canvas, VertexX - 6.0 * std::cos(host::Pi / 4.0 - a), VertexY - 6.0 * std::sin(host::Pi / 4.0 - a));
    TCanvasHelper::LineTo(Canvas, VertexX, VertexY);
    TCanvasHelper::LineTo(Canvas, VertexX - 7.0 * std::cos(a + host::Pi / 4.0), VertexY + 7.0 * std::sin(a + host::Pi / 4.0));
}

void TGraphicUtils::DrawRadiusLine(TCanvas& Canvas, double CenterPointX, double CenterPointY, double Radius,
                                   double Angle)
{
    const double a = Angle / 360.0 * 2.0 * host::Pi;
    Canvas.Pen().Color = ArrowColor;
    // Style and colour both stay set on the pen after the call.
    Canvas.Pen().Style = host::psSolid;
    TCanvasHelper::MoveTo(Canvas, CenterPointX, CenterPointY);
    // The arrow sits on the circle and points outwards, as it gets the same angle as the line.
    // Centre (50, 50), radius 20 and 90 degrees put it at (50, 30).
    const TPoint2D T(CenterPointX + Radius * std::cos(a), CenterPointY - Radius * std::sin(a));
    TCanvasHelper::LineTo(Canvas, T);
    DrawArrow(Canvas, T.X, T.Y, Angle);
}

// Measures the distance between two points. Angle is the direction in which the extension lines
// leave them. For (10, 80) and (60, 100) with Angle 90, Length 30 and ArrowtoEndLength 5, the
// extension lines go up to y 50 and the dimension line lies at y 55 from x 10 to 60.
void TGraphicUtils::DrawTipsLine(TCanvas& Canvas, double P1X, double P1Y, double P2X, double P2Y, int Length,
                                 int ArrowtoEndLength, double Angle)
{
    TPoint2D A(P1X, P1Y);
    TPoint2D B(P2X, P2Y);

    // 1. Direction of A - B as seen on the screen.
    double theta = 0.0;
    // Guards the division. The quadrant is then chosen by comparing coordinates, because the
    // absolute slope gives only 0 to 90 degrees.
    if (A.X != B.X) {
        const double t = std::fabs((A.Y - B.Y) / (A.X - B.X));
        const double alpha = std::atan(t) * RadToDeg;
        if (B.Y > A.Y && A.X > B.X)
            theta = alpha;
        else if (B.Y > A.Y && B.X > A.X)
            theta = 180.0 - alpha;
        else if (A.Y > B.Y && B.X > A.X)
            theta = 180.0 + alpha;
        else if (A.Y > B.Y && A.X > B.X)
            theta = 360.0 - alpha;
        else
            theta = 0.0;
    } else {
        theta = 90.0;
    }

    // 2. Extension lines leave from the end that faces the dimension side.
    const double diff = std::fabs(theta - Angle);
    // After this, A is the end that lies further along Angle. For (0, 100) and (100, 0) with Angle
    // 90, theta is 225 and the difference 135, so the upper point becomes A. The limit of 270
    // allows for the wrap: 350 and 10 differ by 340 but are only 20 degrees apart.
    if (diff > 90.0 && diff < 270.0)
        std::swap(A, B);

    // 3. Arrow direction along the dimension line.
    double phi;
    // Extension lines that run roughly sideways need an upright dimension line, so its arrows
    // point up and down; otherwise they point left and right. phi belongs to A's end and points
    // away from B.
    if (std::fabs(Angle) <= 45.0 || Angle > 315.0 || (Angle > 135.0 && Angle < 225.0))
        phi = B.Y > A.Y ? 90.0 : 270.0;
    else
        phi = B.X > A.X ? 180.0 : 0.0;

    // 4. Extension lines and the dimension line.
    Canvas.Pen().Color = ArrowColor;
    const double c = std::cos(Angle * DegToRad);
    const double s = std::sin(Angle * DegToRad);
    auto EA = [&](double D) { return TPoint2D(A.X + D * c, A.Y - D * s); };
    // Ends B's extension line level with A's: at 90 degrees it takes x from B and y from A's line,
    // at 0 degrees x from A's line and y from B.
    auto EB = [&](double D) {
        return TPoint2D((A.X + D * c) * std::fabs(c) + B.X * std::fabs(s), (A.Y - D * s) * std::fabs(s) + B.Y * std::fabs(c));
    };
    const double L = Length;
    // The dimension line lies this far out, so the extension lines overshoot it by
    // ArrowtoEndLength.
    const double LK = static_cast<double>(Length - ArrowtoEndLength);
    TCanvasHelper::MoveTo(Canvas, A);
    TCanvasHelper::LineTo(Canvas, EA(L));
    TCanvasHelper::MoveTo(Canvas, B);
    TCanvasHelper::LineTo(Canvas, EB(L));
    const TPoint2D D1 = EA(LK);
    const TPoint2D D2 = EB(LK);
    TCanvasHelper::MoveTo(Canvas, D1);
    TCanvasHelper::LineTo(Canvas, D2);
    DrawArrow(Canvas, D1.X, D1.Y, phi);
    DrawArrow(Canvas, D2.X, D2.Y, phi + 180.0);
}

void TGraphicUtils::DrawTipsLen(TCanvas& Canvas, double P1X, double P1Y, double P2X, double P2Y, double CenterY,
                                int /*Length*/, int ArrowtoEndLength)
{
    const double K = ArrowtoEndLength;
    // The direction is taken before the points are mirrored, in a frame where y grows upwards;
    // that is also how DrawArrow counts its angle on the screen.
    const double d = (TPoint2D(P2X, P2Y) - TPoint2D(P1X, P1Y)).Angle() * RadToDeg;
    double n = d + 90.0;
    if (n > 180.0)
        n = 360.0 - n;
    const double cn = std::cos(n * DegToRad);
    const double sn = std::sin(n * DegToRad);
    TPoint2D P1(P1X, P1Y), P2(P2X, P2Y);
    // K is the whole length of the extension lines. For level points with P1 on the left, d is 0
    // and n is 90, so both lines go straight up by K.
    TPoint2D E1(P1X - K * cn, P1Y + K * sn), E2(P2X - K * cn, P2Y + K * sn);
    // Mirrors about CenterY into canvas pixels, after the offsets were added in the upward frame.
    // With CenterY 100 and K 10, a level point at 80 is drawn at 120 and its line ends at 110.
    for (TPoint2D* p : {&P1, &P2, &E1, &E2})
        p->Y = 2.0 * CenterY - p->Y;

    Canvas.Pen().Color = ArrowColor;
    TCanvasHelper::MoveTo(Canvas, P1);
    TCanvasHelper::LineTo(Canvas, E1);
    TCanvasHelper::MoveTo(Canvas, P2);
    TCanvasHelper::LineTo(Canvas, E2);
    const TPoint2D M1 = (P1 + E1) * 0.5;
    const TPoint2D M2 = (P2 + E2) * 0.5;
    TCanvasHelper::MoveTo(Canvas, M1);
    TCanvasHelper::LineTo(Canvas, M2);
    DrawArrow(Canvas, M1.X, M1.Y, d + 180.0);
    DrawArrow(Canvas, M2.X, M2.Y, d);
}

void TGraphicUtils::DrawTipsSlantedLine(TCanvas& Canvas, double P1X, double P1Y, double P2X, double P2Y,
                                        double CenterY, int Length, int ArrowtoEndLength)
{
    const double L = Length;
    const double K = ArrowtoEndLength;
    // The mapping is its own inverse. The points are mirrored on the way in and again when drawn,
    // so they appear where the caller gave them and CenterY cancels out; DrawTipsLen mirrors only
    // once and so expects upward coordinates.
    auto f = [CenterY](double y) { return 2.0 * CenterY - y; };
    // Drawn at (x, f(y)): back from the y-up frame to canvas pixels.
    auto moveTo = [&](const TPoint2D& p) { TCanvasHelper::MoveTo(Canvas, p.X, f(p.Y)); };
    auto lineTo = [&](const TPoint2D& p) { TCanvasHelper::LineTo(Canvas, p.X, f(p.Y)); };

    const TPoint2D P1(P1X, f(P1Y));
    const TPoint2D P2(P2X, f(P2Y));
    const double a = (P2 - P1).Angle();
    // The normal to the left of the direction from P1 to P2, L long. For (10, 80) to (60, 80) and
    // L 20 the extension lines end at y 60 and the dimension line lies at 70; swapping the points
    // moves it below.
    const TPoint2D offset(-std::sin(a) * L, std::cos(a) * L);
    const TPoint2D E1 = P1 + offset;
    const TPoint2D E2 = P2 + offset;

    Canvas.Pen().Color = ArrowColor;
    moveTo(P1);
    lineTo(E1);
    moveTo(P2);
    lineTo(E2);
    const TPoint2D M1 = (P1 + E1) * 0.5;
    const TPoint2D M2 = (P2 + E2) * 0.5;
    moveTo(M2);
    lineTo(M1);

    // Draws one barb of length K from the tip, with its direction in radians in the upward frame.
    // The barbs at M1 lean towards M2 and those at M2 towards M1, so both heads point outwards.
    auto stroke = [&](const TPoint2D& tip, double dir) {
        moveTo(tip);
        lineTo(tip + TPoint2D(std::cos(dir), std::sin(dir)) * K);
    };
    stroke(M1, a + host::Pi / 4.0);
    stroke(M1, a - host::Pi / 4.0);
    stroke(M2, a + 3.0 * host::Pi / 4.0);
    stroke(M2, a - 3.0 * host::Pi / 4.0);
}

QString TGraphicUtils::AngleText(double Ang)
{
    return host::FormatText(QStringLiteral("%f"), {Ang}) + QChar(0x00B0);
}

void TGraphicUtils::DrawTipsAngWithArrow(TCanvas& Canvas, double Ptx, double Pty, double Ang, int ArrowLen)
{
    // The width is not restored, so later lines stay one pixel wide.
    Canvas.Pen().Width = 1;
    TCanvasHelper::MoveTo(Canvas, Ptx, Pty);
    Canvas.Pen().Color = AngleArcColor;
    // The arc starts on the horizontal to the right of the vertex and opens counter-clockwise by
    // Ang.
    DrawArc(Canvas, RoundHalfEven(Ptx), RoundHalfEven(Pty), ArrowLen, 0.0, Ang);
    Canvas.Pen().Color = ArrowColor;
    // Has to follow DrawArc, which leaves its grey in the brush; the text would otherwise be
    // written with that brush.
    Canvas.Brush().SetColor(White);
    const QString text = AngleText(Ang);
    // The text starts one and a half arc radii to the right and ends 2 pixels above the vertex:
    // with ArrowLen 20 and a text 12 high, its top left corner is 30 to the right and 14 up.
    TCanvasHelper::TextOut(Canvas, Ptx + RoundHalfEven(ArrowLen * 1.5), Pty - Canvas.TextHeight(text) - 2, text);
}

} // namespace pds
