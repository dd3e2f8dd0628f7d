/*
 * Runs a script against a bitmap's canvas through a QObject wrapper, then reads the same canvas
 * from C++, so both sides must share one pen, brush, font and call record. A second test takes a
 * wrapper back to its canvas and tries null and a foreign object.
 */
#include "host/vcl/Graphics.h"

#include <QJSEngine>

#include <gtest/gtest.h>

#include <memory>

using namespace pds::host;

TEST(TCanvasAutoTest, ScriptsSetPenBrushAndFontAndDraw)
{
    TBitmap bmp(60, 40);
    {
        // The block destroys the engine before the C++ checks, so they read state held by the
        // bitmap's own canvas.
        QJSEngine engine;
        engine.globalObject().setProperty("Canvas", engine.newQObject(CanvasRef(&bmp.Canvas())));
        const QJSValue r = engine.evaluate(
            "Canvas.Pen.Color = 255; Canvas.Pen.Width = 2; Canvas.Pen.Style = 1;"
            "Canvas.Brush.Style = 1; Canvas.Brush.Color = 0xFF0000;"   // a colour makes it solid again
            "Canvas.Font.Size = 12; Canvas.Font.Name = 'WenQuanYi Micro Hei'; Canvas.Font.Style = 1;"
            "Canvas.MoveTo(2.5, 3.5); Canvas.LineTo(20, 3.5);"
            "Canvas.FillRect(30, 20, 40, 30);"
            "Canvas.TextOut(0, 20, '宽');"
            "Canvas.Pen.Style = 99;"   // no style: ignored
            "[Canvas.Pen.Color, Canvas.Brush.Style, Canvas.Font.Height, Canvas.TextWidth('宽') > 0].join(',')");
        ASSERT_FALSE(r.isError()) << r.toString().toStdString();
        // Font size 12 reads back as height -(12 * 4 / 3) = -16.
        EXPECT_EQ(r.toString(), "255,0,-16,true");
    }
    const TCanvas& c = bmp.Canvas();
    EXPECT_EQ(c.Pen().Color, clRed);
    EXPECT_EQ(c.Pen().Width, 2);
    EXPECT_EQ(c.Pen().Style, psDash);
    EXPECT_EQ(c.Brush().Style, bsSolid);
    EXPECT_EQ(c.Font().Style, fsBold);
    const auto& calls = c.Calls();
    // Setting properties and measuring text record nothing; the four calls are MoveTo, LineTo,
    // FillRect and TextOut.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].Args, (std::vector<int>{2, 4}));   // halves to even
    EXPECT_EQ(calls[1].Pen.Color, clRed);
    EXPECT_EQ(c.Pixel(35, 25), clBlue);
    EXPECT_EQ(calls[3].Text, QStringLiteral("宽"));
    EXPECT_EQ(CanvasFromRef(nullptr), nullptr);
}

TEST(TCanvasAutoTest, ReferenceNamesTheCanvas)
{
    TCanvas canvas;
    // No engine adopts this wrapper, so the test owns it.
    std::unique_ptr<QObject> ref(CanvasRef(&canvas));
    EXPECT_EQ(CanvasFromRef(ref.get()), &canvas);
    QObject other;
    EXPECT_EQ(CanvasFromRef(&other), nullptr);
    EXPECT_EQ(CanvasRef(nullptr), nullptr);
}
