/*
 * Checks the drawing classes in two ways: by the pixels that land in a bitmap and by the list of
 * calls a canvas records. The colour, rounding, name and font tests cover the value conversions
 * that drawing rests on. The canvas tests set pen, brush or font first, draw, and then read
 * pixels, the pen position or the recorded calls. The bitmap and image tests at the end check that
 * a canvas stays tied to its pixels while these are resized, copied or replaced.
 */
#include "host/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cmath>

using namespace pds::host;

namespace {

// Counts exact matches, so a pixel of a blended shade is left out. Tests that care about any ink
// at all use CountNotWhite instead.
int CountPixels(const TBitmap& bmp, TColor colour)
{
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (bmp.Canvas().Pixel(x, y) == colour)
                ++n;
    return n;
}

// Right and bottom are excluded, as in the canvas's own rectangles, so adjoining regions share no
// pixel.
int CountNotWhite(const TBitmap& bmp, const TRect& r)
{
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (bmp.Canvas().Pixel(x, y) != clWhite)
                ++n;
    return n;
}

} // namespace

TEST(TColorTest, ByteOrderIsBlueGreenRed)
{
    EXPECT_EQ(RGB(255, 0, 0), clRed);
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clBlue, 0xFF0000);
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(clBlue), QColor(0, 0, 255));
    // Blue sits in the high byte: 0x336699 is blue 0x33, green 0x66, red 0x99. QColor takes red
    // first, hence the reversed arguments.
    EXPECT_EQ(ToQColor(0x336699), QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(FromQColor(QColor(0x99, 0x66, 0x33)), 0x336699);
    // System colours such as clBtnFace are not plain RGB values and must be resolved before their
    // bytes mean anything.
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(240, 240, 240));
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ToQColor(clNone).alpha(), 0);
}

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour)
{
    // An exact half goes to the even neighbour on both sides of zero, so 2.5 gives 2 and 3.5 gives
    // 4, while 2.5001 is past the half and gives 3. Input that fits no int still has a defined
    // result: NaN becomes 0 and huge or infinite values stop at plus or minus 1000000000.
    const struct { double in; int out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
        {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {-0.6, -1}, {7.0, 7},
        {std::nan(""), 0}, {1e300, 1000000000}, {-INFINITY, -1000000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(EnumNamesTest, LookUpWithoutRegardToCase)
{
    EXPECT_EQ(BrushStyleFromName("bsClear"), 1);
    EXPECT_EQ(BrushStyleFromName("BSSOLID"), 0);
    EXPECT_EQ(BrushStyleFromName("bsDiagCross"), 7);
    EXPECT_EQ(PenStyleFromName("psDash"), 1);
    EXPECT_EQ(PenStyleFromName("psclear"), 5);
    EXPECT_EQ(PenModeFromName("pmNotXor"), 15);
    // The prefix is part of the name, so "Clear" alone is unknown. Unknown and empty names give no
    // value rather than a default style.
    EXPECT_FALSE(BrushStyleFromName("Clear").has_value());
    EXPECT_FALSE(PenStyleFromName("").has_value());
    EXPECT_EQ(BrushStyleName(bsCross), "bsCross");
}

TEST(TFontTest, DefaultsAndHeight)
{
    TFont f;
    EXPECT_EQ(f.Name, "WenQuanYi Micro Hei");
    f.Size = 9;
    // Height is the negated size times 4/3: 9 gives -12, and -16 goes back to 12. A positive
    // height of 16 gives the same size, so the sign is lost once it is stored as a size.
    EXPECT_EQ(f.Height(), -12);
    f.SetHeight(-16);
    EXPECT_EQ(f.Size, 12);
    f.SetHeight(16);
    EXPECT_EQ(f.Size, 12);
}

TEST(TCanvasTest, RecordsCallsWithPenAndBrushAtTheCall)
{
    TBitmap bmp(50, 50);
    TCanvas& c = bmp.Canvas();
    c.Pen().Color = clRed;
    c.Pen().Width = 2;
    c.MoveTo(1, 2);
    c.LineTo(30, 2);
    // The pen and brush change between two drawing calls, so the LineTo entry below must hold
    // copies of the old settings, not a view of the canvas's current ones.
    c.Pen().Color = clBlue;
    c.Brush().Style = bsClear;
    c.Ellipse(5, 5, 25, 25);
    c.TextOut(3, 4, "ab");

    const auto& calls = c.Calls();
    // Four drawing calls give four entries; the changes to pen and brush in between add none.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].Method, "MoveTo");
    EXPECT_EQ(calls[0].Args, (std::vector<int>{1, 2}));
    EXPECT_EQ(calls[1].Method, "LineTo");
    EXPECT_EQ(calls[1].Pen.Color, clRed);
    EXPECT_EQ(calls[1].Pen.Width, 2);
    EXPECT_EQ(calls[1].Brush.Style, bsSolid);
    EXPECT_EQ(calls[2].Method, "Ellipse");
    EXPECT_EQ(calls[2].Args, (std::vector<int>{5, 5, 25, 25}));
    EXPECT_EQ(calls[2].Pen.Color, clBlue);
    EXPECT_EQ(calls[2].Brush.Style, bsClear);
    EXPECT_EQ(calls[3].Text, "ab");
    // TextOut moves the current position to the end of the text.
    EXPECT_EQ(c.PenPos().X, 3 + c.TextWidth("ab"));
    EXPECT_EQ(c.PenPos().Y, 4);
    EXPECT_EQ(c.CallsOf("LineTo").size(), 1u);

    // A long-lived canvas keeps only the most recent calls.
    for (size_t i = 0; i < TCanvas::RecordLimit + 10; ++i)
        c.MoveTo(static_cast<int>(i), 0);
    // The bound is an upper limit, not an exact count, so old entries may be dropped in batches.
    // The loop ends at i = RecordLimit + 9, which the newest entry must carry.
    EXPECT_LE(c.Calls().size(), TCanvas::RecordLimit);
    EXPECT_EQ(c.Calls().back().Args[0], static_cast<int>(TCanvas::RecordLimit + 9));

    // The order matters: the record is emptied first, so an entry found afterwards could only come
    // from the LineTo made with recording off.
    c.ClearCalls();
    c.SetRecording(false);
    c.LineTo(0, 0);
    EXPECT_TRUE(c.Calls().empty());
}

TEST(TCanvasTest, LineAndFillPixels)
{
    TBitmap bmp(40, 30);
    TCanvas& c = bmp.Canvas();
    EXPECT_EQ(CountPixels(bmp, clWhite), 40 * 30);   // a new bitmap is white

    c.Pen().Color = clRed;
    c.MoveTo(5, 10);
    c.LineTo(25, 10);
    // The line covers its start at x = 5 and runs through x = 24; the end point x = 25 is not
    // checked for colour, only as the new pen position. The rows above and below must stay white,
    // so the line is one pixel thick.
    EXPECT_EQ(c.Pixel(5, 10), clRed);
    EXPECT_EQ(c.Pixel(15, 10), clRed);
    EXPECT_EQ(c.Pixel(24, 10), clRed);
    EXPECT_EQ(c.Pixel(15, 9), clWhite);
    EXPECT_EQ(c.Pixel(15, 11), clWhite);
    EXPECT_EQ(c.PenPos().X, 25);

    c.Brush().Color = clBlue;
    c.FillRect(Rect(2, 20, 6, 24));   // right and bottom excluded
    // Columns 2 to 5 times rows 20 to 23 make 4 * 4 = 16 pixels.
    EXPECT_EQ(CountPixels(bmp, clBlue), 16);
    EXPECT_EQ(c.Pixel(2, 20), clBlue);
    EXPECT_EQ(c.Pixel(5, 23), clBlue);
    EXPECT_EQ(c.Pixel(6, 23), clWhite);

    c.Brush().Style = bsClear;
    c.FillRect(Rect(30, 20, 35, 25));
    // A clear brush makes FillRect paint nothing, so the count is still 16.
    EXPECT_EQ(CountPixels(bmp, clBlue), 16);
}

TEST(TCanvasTest, RectangleAndEllipseOutlineWithPenFillWithBrush)
{
    TBitmap bmp(40, 40);
    TCanvas& c = bmp.Canvas();
    c.Pen().Color = clBlack;
    c.Brush().Color = clYellow;
    c.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(c.Pixel(10, 10), clBlack);
    // The box ends before 20, so its last outline pixel is (19, 19) and (20, 20) stays white.
    EXPECT_EQ(c.Pixel(19, 19), clBlack);
    EXPECT_EQ(c.Pixel(20, 20), clWhite);
    EXPECT_EQ(c.Pixel(15, 15), clYellow);

    c.Brush().Color = clGreen;
    c.Ellipse(22, 22, 38, 38);
    EXPECT_EQ(c.Pixel(30, 30), clGreen);
    EXPECT_EQ(c.Pixel(22, 22), clWhite);   // box corner lies outside the ellipse
    // The outline of the 10 x 10 rectangle alone has 4 * 10 - 4 = 36 black pixels, so more than 36
    // proves that the ellipse drew an outline too.
    EXPECT_GT(CountPixels(bmp, clBlack), 36);
}

TEST(TCanvasTest, ArcRunsCounterClockwiseFromStartRayToEndRay)
{
    TBitmap bmp(41, 41);
    TCanvas& c = bmp.Canvas();
    // Circle of the box (0,0)-(41,41), centre (20,20): from the ray to the
    // right (0 degrees) counter-clockwise to the ray upwards (90 degrees).
    c.Arc(0, 0, 41, 41, 40, 20, 20, 0);
    // The regions stay clear of the middle row and column at 20, where the arc starts and ends, so
    // pixels at its two ends cannot count for a neighbouring quarter.
    const TRect upperRight(21, 0, 41, 19), lowerLeft(0, 22, 19, 41), upperLeft(0, 0, 19, 19);
    EXPECT_GT(CountNotWhite(bmp, upperRight), 10);
    EXPECT_EQ(CountNotWhite(bmp, lowerLeft), 0);
    EXPECT_EQ(CountNotWhite(bmp, upperLeft), 0);

    // Same start and end ray: the whole circle.
    TBitmap full(41, 41);
    full.Canvas().Arc(0, 0, 41, 41, 40, 20, 40, 20);
    EXPECT_GT(CountNotWhite(full, lowerLeft), 10);
    EXPECT_GT(CountNotWhite(full, upperLeft), 10);
}

TEST(TCanvasTest, PieIsFilledWithTheBrush)
{
    TBitmap bmp(41, 41);
    TCanvas& c = bmp.Canvas();
    c.Brush().Color = clRed;
    c.Pie(0, 0, 41, 41, 40, 20, 20, 0);   // quarter: upper right as seen
    // The three points lie 8 pixels across and 8 down or up from the centre (20, 20), one in each
    // of three quarters; the swept quarter alone may be red.
    EXPECT_EQ(c.Pixel(28, 12), clRed);
    EXPECT_EQ(c.Pixel(12, 28), clWhite);
    EXPECT_EQ(c.Pixel(12, 12), clWhite);
}

TEST(TCanvasTest, PieOfAnEllipseEndsOnTheRaysThroughTheGivenPoints)
{
    // Box 200 x 50, centre (100, 25): rays at 0 and 45 degrees as seen.
    TBitmap bmp(201, 51);
    TCanvas& c = bmp.Canvas();
    c.Brush().Color = clRed;
    // Without an outline the pixels checked below can get their colour from the fill alone.
    c.Pen().Style = psClear;
    // From the centre (100, 25) the point (125, 0) is 25 right and 25 up, a true 45 degrees. On
    // this flat ellipse that ray is at about 76 degrees in the ellipse's own parameter, since
    // 25/25 over 25/100 is 4. Taking 45 as that parameter would end the pie too early and leave
    // (120, 14), at about 66, unfilled.
    c.Pie(0, 0, 201, 51, 200, 25, 125, 0);
    // Half-way out along the ray at 30 degrees: inside; at 60 degrees: outside.
    EXPECT_EQ(c.Pixel(120, 14), clRed);
    EXPECT_EQ(c.Pixel(107, 13), clWhite);
}

TEST(TCanvasTest, PolygonPolylineAndBezier)
{
    TBitmap bmp(40, 40);
    TCanvas& c = bmp.Canvas();
    c.Brush().Color = clBlue;
    c.Polygon({{5, 5}, {30, 5}, {30, 30}, {5, 30}});
    EXPECT_EQ(c.Pixel(15, 15), clBlue);
    // The left edge runs from the last point back to the first, so black here shows that Polygon
    // closes the outline itself. Black is the pen's default colour.
    EXPECT_EQ(c.Pixel(5, 15), clBlack);
    EXPECT_EQ(c.Pixel(35, 35), clWhite);

    TBitmap open(40, 40);
    open.Canvas().Pen().Color = clRed;
    open.Canvas().Polyline({{2, 2}, {20, 2}, {20, 20}});
    EXPECT_EQ(open.Canvas().Pixel(10, 2), clRed);
    EXPECT_EQ(open.Canvas().Pixel(20, 10), clRed);
    EXPECT_EQ(open.Canvas().Pixel(10, 10), clWhite);   // not closed, not filled
    EXPECT_EQ(open.Canvas().PenPos().X, 0);            // Polyline leaves the position

    TBitmap bez(40, 40);
    bez.Canvas().PolyBezier({{2, 20}, {2, 2}, {38, 2}, {38, 20}});
    EXPECT_GT(CountNotWhite(bez, Rect(0, 0, 40, 20)), 20);
    // A Bezier curve stays within the hull of its control points, here rows 2 to 20, so nothing
    // may appear from row 22 down. Rows 20 and 21 are left out because the curve ends there.
    EXPECT_EQ(CountNotWhite(bez, Rect(0, 22, 40, 40)), 0);
    ASSERT_EQ(bez.Canvas().CallsOf("PolyBezier").size(), 1u);
    // Point lists are recorded in Points, not in Args.
    EXPECT_EQ(bez.Canvas().CallsOf("PolyBezier")[0].Points.size(), 4u);
}

TEST(TCanvasTest, ClearPenDrawsNothing)
{
    TBitmap bmp(20, 20);
    bmp.Canvas().Pen().Style = psClear;
    bmp.Canvas().MoveTo(0, 10);
    bmp.Canvas().LineTo(19, 10);
    EXPECT_EQ(CountPixels(bmp, clWhite), 400);
}

TEST(TCanvasTest, ChineseTextRendersGlyphPixels)
{
    TBitmap bmp(120, 40);
    TCanvas& c = bmp.Canvas();
    c.Font().Color = clBlack;
    c.Font().Size = 14;
    const QString text = QStringLiteral("圆环");
    c.TextOut(4, 4, text);
    const int w = c.TextWidth(text);
    const int h = c.TextHeight(text);
    EXPECT_GT(w, 20);
    EXPECT_GT(h, 12);
    // Two glyphs: ink in the left and in the right half of the text box.
    EXPECT_GT(CountPixels(bmp, clBlack), 30);
    EXPECT_GT(CountNotWhite(bmp, Rect(4, 4, 4 + w / 2, 4 + h)), 10);
    EXPECT_GT(CountNotWhite(bmp, Rect(4 + w / 2, 4, 4 + w, 4 + h)), 10);
    // A replacement box would draw the same outline twice; real glyphs differ.
    QImage left = bmp.Image().copy(4, 4, w / 2, h);
    // Both cuts have the same size, since images of different sizes would be unequal whatever they
    // show.
    QImage right = bmp.Image().copy(4 + w / 2, 4, w / 2, h);
    EXPECT_NE(left, right);
}

TEST(TCanvasTest, TextBackgroundIsTheBrushUnlessClear)
{
    TBitmap bmp(100, 30);
    TCanvas& c = bmp.Canvas();
    c.Brush().Color = clYellow;
    // Spaces leave no ink, so the pixel at (1, 1) shows the text background alone.
    c.TextOut(0, 0, "  ");
    EXPECT_EQ(c.Pixel(1, 1), clYellow);
    c.Brush().Style = bsClear;
    // The second text starts at x = 50, away from the yellow left by the first.
    c.TextOut(50, 0, "  ");
    EXPECT_EQ(c.Pixel(51, 1), clWhite);
}

TEST(TCanvasTest, RecordingDefaultAppliesToNewCanvases)
{
    // The default is shared by all canvases of the process, so it is put back in a destructor,
    // which also runs when the test leaves early. Otherwise later tests would create canvases that
    // record nothing.
    struct TRestore {
        bool Was = TCanvas::RecordingDefault();
        ~TRestore() { TCanvas::SetRecordingDefault(Was); }
    } restore;
    TCanvas::SetRecordingDefault(false);
    TBitmap quiet(10, 10);
    EXPECT_FALSE(quiet.Canvas().Recording());
    quiet.Canvas().Brush().Color = clBlack;
    quiet.Canvas().FillRect(0, 0, 10, 10);
    EXPECT_TRUE(quiet.Canvas().Calls().empty());
    EXPECT_EQ(quiet.Canvas().Pixel(5, 5), clBlack);   // drawn all the same
    // The default applies at construction; an existing canvas can still be switched on by itself,
    // and its record then starts with the next call.
    quiet.Canvas().SetRecording(true);
    quiet.Canvas().LineTo(3, 3);
    EXPECT_EQ(quiet.Canvas().Calls().size(), 1u);

    TCanvas::SetRecordingDefault(true);
    TCanvas loud;
    EXPECT_TRUE(loud.Recording());
}

TEST(TCanvasTest, WithoutTargetOnlyRecords)
{
    TCanvas c;
    c.MoveTo(1, 1);
    c.LineTo(5, 5);
    c.TextOut(0, 0, "x");
    EXPECT_EQ(c.Calls().size(), 3u);
    EXPECT_TRUE(c.ClipRect().IsEmpty());
    // With no bitmap behind it, the canvas reports clNone for a pixel and an empty clip rectangle,
    // yet it can still measure text. Code that wants only text sizes can rely on that.
    EXPECT_EQ(c.Pixel(0, 0), clNone);
    EXPECT_GT(c.TextHeight("x"), 0);
}

TEST(TBitmapTest, SizeDrawAndImage)
{
    TBitmap src(10, 10);
    src.Canvas().Brush().Color = clRed;
    src.Canvas().FillRect(src.Canvas().ClipRect());

    TBitmap dst;
    EXPECT_TRUE(dst.Empty());
    dst.SetSize(30, 20);
    EXPECT_EQ(dst.Width(), 30);
    EXPECT_EQ(dst.Height(), 20);
    EXPECT_EQ(dst.Canvas().ClipRect(), Rect(0, 0, 30, 20));
    dst.Canvas().Draw(5, 5, src);
    EXPECT_EQ(dst.Canvas().Pixel(5, 5), clRed);
    // The 10 x 10 source drawn at 5 covers 5 to 14, so 15 is the first white pixel.
    EXPECT_EQ(dst.Canvas().Pixel(14, 14), clRed);
    EXPECT_EQ(dst.Canvas().Pixel(15, 15), clWhite);

    // Growing keeps the pixels and adds white.
    dst.SetSize(40, 40);
    EXPECT_EQ(dst.Canvas().Pixel(5, 5), clRed);
    EXPECT_EQ(dst.Canvas().Pixel(35, 35), clWhite);
    // Row 39 exists only since the growth from 20 to 40 rows, so the line shows that the canvas
    // draws on the enlarged image.
    dst.Canvas().MoveTo(0, 39);
    dst.Canvas().LineTo(39, 39);
    EXPECT_EQ(dst.Canvas().Pixel(20, 39), clBlack);
}

TEST(TImageTest, CanvasSizesAnEmptyPicture)
{
    TImage img(64, 48);
    // This check must come before Canvas() is called, because that call gives the empty picture a
    // bitmap of the image's own size.
    EXPECT_TRUE(img.Picture().Empty());
    TCanvas& c = img.Canvas();
    EXPECT_EQ(img.Bitmap().Width(), 64);
    EXPECT_EQ(img.Bitmap().Height(), 48);
    c.Pen().Color = clRed;
    c.MoveTo(0, 0);
    c.LineTo(10, 0);
    EXPECT_EQ(img.Bitmap().Canvas().Pixel(5, 0), clRed);
    // Picture and image hand out the same bitmap object, so drawing through either is seen by
    // both.
    EXPECT_EQ(&img.Picture().Bitmap(), &img.Bitmap());

    TBitmap other(8, 8);
    img.Picture().Assign(&other);
    EXPECT_EQ(img.Bitmap().Width(), 8);
    // Assigning null empties the picture again.
    img.Picture().Assign(nullptr);
    EXPECT_TRUE(img.Picture().Empty());
}
