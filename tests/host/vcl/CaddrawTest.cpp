/*
 * Checks that TCanvasHelper rounds fractional coordinates to whole pixels, with halves going to
 * the even neighbour, by reading back the calls recorded by TCanvas and the pixels it painted.
 */
#include "host/vcl/Caddraw.h"

#include <gtest/gtest.h>

using namespace pds::host;

TEST(TCanvasHelperTest, FractionalCoordinatesGoToTheNearestPixel)
{
    TBitmap bmp(30, 30);
    TCanvas& c = bmp.Canvas();
    c.Pen().Color = clRed;
    TCanvasHelper::MoveTo(c, 2.5, 3.4);
    TCanvasHelper::LineTo(c, 20.6, 3.5);
    TCanvasHelper::TextOut(c, 1.5, 10.49, "x");

    const auto& calls = c.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Args, (std::vector<int>{2, 3}));
    // The recorded call keeps the unrounded coordinates beside the rounded ones.
    EXPECT_EQ(calls[0].Exact, (std::vector<double>{2.5, 3.4}));
    // 3.5 goes up to 4, while 2.5 above went down to 2.
    EXPECT_EQ(calls[1].Args, (std::vector<int>{21, 4}));
    EXPECT_EQ(calls[1].Pen.Color, clRed);
    EXPECT_EQ(calls[2].Method, "TextOut");
    EXPECT_EQ(calls[2].Args, (std::vector<int>{2, 10}));
    EXPECT_EQ(calls[2].Text, "x");
    EXPECT_EQ(c.Pixel(10, 3), clRed);
}

TEST(TCanvasHelperTest, PolygonOfFractionalPointsIsRounded)
{
    TBitmap bmp(30, 30);
    TCanvas& c = bmp.Canvas();
    c.Brush().Color = clBlue;
    TCanvasHelper::Polygon(c, TDynPoints2D{{2.5, 2.5}, {20.5, 2.4}, {20.6, 20.5}});
    ASSERT_EQ(c.CallsOf("Polygon").size(), 1u);
    EXPECT_EQ(c.CallsOf("Polygon")[0].Points, (TDynPoints{{2, 2}, {20, 2}, {21, 20}}));
    EXPECT_EQ(c.Pixel(17, 8), clBlue);
}
