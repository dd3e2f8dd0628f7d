#include "host/preview/CaddrawPreview.h"

#include <gtest/gtest.h>

using namespace pds::host;

namespace {

// Box of the pixels that are not white: left, top, right, bottom (inclusive).
struct TInk {
    int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1, Count = 0;
};

TInk InkOf(const TBitmap& bmp, TColor ink)
{
    TInk r;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            const TColor c = bmp.Canvas().Pixel(x, y);
            if (c == clWhite)
                continue;
            EXPECT_EQ(c, ink) << x << "," << y;
            r.Left = std::min(r.Left, x);
            r.Right = std::max(r.Right, x);
            r.Top = std::min(r.Top, y);
            r.Bottom = std::max(r.Bottom, y);
            ++r.Count;
        }
    return r;
}

struct TOwnedList {
    TGksShapeList List;
    ~TOwnedList() { List.FreeShapes(); }
};

TGksLwPolyline* Rectangle(double x0, double y0, double x1, double y1)
{
    auto* p = new TGksLwPolyline;
    p->AddPoint(x0, y0);
    p->AddPoint(x1, y0);
    p->AddPoint(x1, y1);
    p->AddPoint(x0, y1);
    p->SetClosed(true);
    return p;
}

} // namespace

TEST(TCADPreviewCanvasTest, FitsTheOutlineWithAMarginKeepingTheAspect)
{
    TOwnedList shapes;
    shapes.List.Add(Rectangle(1000, 2000, 1100, 2050));   // 100 x 50
    auto bmp = TCADPreviewCanvas::GetThumbnail(shapes.List, 48, 48, clBlack);
    ASSERT_EQ(bmp->Width(), 48);
    ASSERT_EQ(bmp->Height(), 48);
    const TInk ink = InkOf(*bmp, clBlack);
    // Margin of 2 pixels on the long side; the short side centred.
    EXPECT_EQ(ink.Left, 2);
    EXPECT_EQ(ink.Right, 45);
    const int height = ink.Bottom - ink.Top;
    EXPECT_NEAR(height, 21.5, 1.0);
    EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 23.5, 1.0);
}

TEST(TCADPreviewCanvasTest, YAxisPointsUp)
{
    TOwnedList shapes;
    // A triangle with its apex at the top of the world: the apex column is
    // inked only near the top of the bitmap.
    auto* tri = new TGksLwPolyline;
    tri->AddPoint(0, 0);
    tri->AddPoint(100, 0);
    tri->AddPoint(50, 100);
    tri->SetClosed(true);
    shapes.List.Add(tri);
    auto bmp = TCADPreviewCanvas::GetThumbnail(shapes.List, 60, 60, clRed);
    const TInk ink = InkOf(*bmp, clRed);
    // The base is a full row at the bottom.
    int baseInk = 0;
    for (int x = 0; x < 60; ++x)
        baseInk += bmp->Canvas().Pixel(x, ink.Bottom) == clRed;
    EXPECT_GT(baseInk, 40);
    int topInk = 0;
    for (int x = 0; x < 60; ++x)
        topInk += bmp->Canvas().Pixel(x, ink.Top) == clRed;
    EXPECT_LE(topInk, 3);
}

TEST(TCADPreviewCanvasTest, BulgesCirclesAndBeziersAreDrawnAsCurves)
{
    TOwnedList shapes;
    // A half disc: chord along y = 0 from (0,0) to (100,0), arc above it.
    auto* half = new TGksLwPolyline;
    half->AddPoint(100, 0, 1.0);   // bulge 1: half circle counter-clockwise to (0,0)
    half->AddPoint(0, 0);
    half->SetClosed(true);
    shapes.List.Add(half);
    auto bmp = TCADPreviewCanvas::GetThumbnail(shapes.List, 100, 100, clBlack);
    const TInk ink = InkOf(*bmp, clBlack);
    // Twice as wide as high: an arc of radius 50 over a chord of 100.
    EXPECT_NEAR(static_cast<double>(ink.Right - ink.Left) / (ink.Bottom - ink.Top), 2.0, 0.1);
    // The arc passes the middle column at the top, not straight across.
    const int mid = (ink.Left + ink.Right) / 2;
    EXPECT_EQ(bmp->Canvas().Pixel(mid, ink.Top), clBlack);
    EXPECT_EQ(bmp->Canvas().Pixel(ink.Left + 3, ink.Top), clWhite);

    TOwnedList round;
    round.List.Add(new TGksCircle({0, 0}, 10));
    auto* ellipse = new TGksPolyBezier;
    ellipse->SetAsEllipse({0, 0}, {20, 0}, 0.25, 0.0, TwoPi);
    round.List.Add(ellipse);
    auto bmp2 = TCADPreviewCanvas::GetThumbnail(round.List, 81, 81, clBlack);
    const TInk ink2 = InkOf(*bmp2, clBlack);
    EXPECT_EQ(ink2.Left, 4);
    EXPECT_EQ(ink2.Right, 76);
    // The circle reaches half of the width up and down from the centre.
    EXPECT_NEAR(ink2.Bottom - ink2.Top, 36, 1);
}

TEST(TCADPreviewCanvasTest, LinesTextsInactiveShapesAndEmptyLists)
{
    TOwnedList empty;
    auto white = TCADPreviewCanvas::GetThumbnail(empty.List, 20, 10, clBlack);
    EXPECT_EQ(InkOf(*white, clBlack).Count, 0);

    TOwnedList shapes;
    shapes.List.Add(new TGksLine({0, 0}, {100, 100}));
    auto* hidden = new TGksLine({0, 100}, {100, 0});
    hidden->SetInactive(true);
    shapes.List.Add(hidden);
    auto bmp = TCADPreviewCanvas::GetThumbnail(shapes.List, 50, 50, clBlue);
    const TInk ink = InkOf(*bmp, clBlue);
    // Only the rising diagonal: bottom left to top right.
    EXPECT_EQ(bmp->Canvas().Pixel(ink.Left, ink.Bottom), clBlue);
    EXPECT_EQ(bmp->Canvas().Pixel(ink.Right, ink.Top), clBlue);
    EXPECT_EQ(bmp->Canvas().Pixel(ink.Left, ink.Top), clWhite);

    TOwnedList texts;
    texts.List.Add(Rectangle(0, 0, 100, 40));
    auto* text = new TGksText;
    text->SetPosition({10, 10});
    text->SetHeight(20);
    text->SetText(QStringLiteral("圆"));
    texts.List.Add(text);
    auto tb = TCADPreviewCanvas::GetThumbnail(texts.List, 100, 60, clBlack);
    ASSERT_EQ(tb->Canvas().CallsOf("TextOut").size(), 1u);
    EXPECT_EQ(tb->Canvas().CallsOf("TextOut")[0].Text, QStringLiteral("圆"));
    int glyph = 0;
    for (int y = 15; y < 45; ++y)
        for (int x = 12; x < 40; ++x)
            glyph += tb->Canvas().Pixel(x, y) == clBlack;
    EXPECT_GT(glyph, 10);

    auto none = TCADPreviewCanvas::GetThumbnail(shapes.List, 0, 10, clBlack);
    EXPECT_TRUE(none->Empty());
}

TEST(TCADPreviewCanvasTest, InsertsDrawTheirBlock)
{
    TGksBlock block;
    block.GetShapes().Add(Rectangle(0, 0, 10, 10));
    TOwnedList shapes;
    shapes.List.Add(block.CreateInsert({100, 100}).release());
    shapes.List.Add(new TGksLine({0, 0}, {0, 1}));
    auto bmp = TCADPreviewCanvas::GetThumbnail(shapes.List, 60, 60, clBlack);
    const TInk ink = InkOf(*bmp, clBlack);
    // The insert's square sits at the upper right end of the drawing.
    EXPECT_EQ(ink.Right, 56);
    EXPECT_EQ(ink.Top, 3);
    EXPECT_EQ(bmp->Canvas().Pixel(ink.Right, ink.Top), clBlack);
}
