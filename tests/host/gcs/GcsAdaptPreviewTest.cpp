// Conversion into kernel shapes and the preview.
#include "GcsFixtures.h"
#include "host/gcs/Ugcsadapt.h"
#include "host/gcs/Ugcspreview.h"
#include "host/gks/Ugkshelper.h"
#include "support/GeometryAsserts.h"

#include <gtest/gtest.h>

namespace pds::host {
namespace {

using namespace gcsfixtures;
using testsupport::ExpectPoint;
using T = TGcsConstraintType;

// A rectangle 100 x 50 with a hole of diameter 10 at (30, 20) and a
// construction diagonal; parameters 101 W, 102 H, 103 X, 104 Y, 105 D.
std::shared_ptr<TGCSDocument> HolePlate()
{
    auto doc = std::make_shared<TGCSDocument>();
    MakeRectangle(*doc, 100, 50);
    // The centre starts at (25, 15) and the radius at 4, both off target, so Update really has to
    // move them to (30, 20) and 5.
    doc->AddPoint(5, {25, 15});
    doc->AddCircle(21, 5, 4);
    doc->AddLine(15, 1, 3, true);
    doc->AddSizeParam(TSizeParam(103, "X", spkLength, false, 30));
    doc->AddSizeParam(TSizeParam(104, "Y", spkLength, false, 20));
    doc->AddSizeParam(TSizeParam(105, "D", spkRadial, false, 10));
    doc->AddConstraint(Constraint(208, T::PointLineDistance, {5, 14}, 103));
    doc->AddConstraint(Constraint(209, T::PointLineDistance, {5, 11}, 104));
    doc->AddConstraint(Constraint(210, T::Diameter, {21}, 105));
    EXPECT_TRUE(doc->Update()) << doc->LastError().toStdString();
    return doc;
}

TEST(GcsAdapt, ConvertsEveryCurveConstructionInactive)
{
    // Ids are passed as centre, start, end for the arcs: arc 12 runs about point 1 from point 2 to
    // point 3.
    TGCSDocument doc;
    doc.AddPoint(1, {0, 0});
    doc.AddPoint(2, {10, 0});
    doc.AddPoint(3, {0, 10});
    doc.AddPoint(4, {-10, 0});
    doc.AddLine(11, 4, 2, true);
    doc.AddArc(12, 1, 2, 3);     // a quarter, counter-clockwise from (10, 0) to (0, 10)
    doc.AddArc(13, 1, 3, 2);     // the other three quarters
    doc.AddCircle(14, 1, 5);
    const std::unique_ptr<TGksShapes> shapes = TGCSAdaptTool::GcsToGksShapes(doc);
    ASSERT_EQ(shapes->GetCount(), 4);
    // The casts check the shape's type as well; a wrong type gives null and stops the test before
    // it is used.
    auto* line = dynamic_cast<TGksLine*>(shapes->GetShape(0));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->GetInactive());
    // Tolerance 0, since the end points of a line are carried over without any calculation.
    ExpectPoint(line->GetStartPoint(), {-10, 0}, 0);
    auto* quarter = dynamic_cast<TGksArc*>(shapes->GetShape(1));
    ASSERT_TRUE(quarter);
    EXPECT_FALSE(quarter->GetInactive());
    EXPECT_NEAR(quarter->GetSweepAngle(), Pi / 2, 1e-12);
    ExpectPoint(quarter->GetEndPoint(), {0, 10}, 1e-12);
    auto* rest = dynamic_cast<TGksArc*>(shapes->GetShape(2));
    ASSERT_TRUE(rest);
    // The same points in swapped order give the long way round, 270 degrees counter-clockwise, and
    // not a negative quarter.
    EXPECT_NEAR(rest->GetSweepAngle(), 3 * Pi / 2, 1e-12);
    auto* circle = dynamic_cast<TGksCircle*>(shapes->GetShape(3));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->GetRadius(), 5);

    // Joined by the connect-near pass: the two arcs close into one polyline,
    // the inactive line stays alone.
    TGksConnectNearOptimizer().OptimizeParam(*shapes, 0.0001, 0);
    // Four shapes become three: line, joined ring, circle. The arcs were merged, so the pointers
    // to them are not used from here on.
    ASSERT_EQ(shapes->GetCount(), 3);
    auto* ring = dynamic_cast<TGksLwPolyline*>(shapes->GetShape(1));
    ASSERT_TRUE(ring && ring->IsClosed());
    // A quarter and three quarters of a circle of radius 10 make the full disc, 100 times pi.
    EXPECT_NEAR(ring->Area(), Pi * 100, 1e-6);
}

TEST(GcsPreview, ParsesValueTexts)
{
    struct TCase {
        const char* Text;
        std::optional<double> Value;
    };
    // A comma is accepted only between groups of three digits: "1,250" is 1250, while "1,5" is
    // refused and not taken as 1.5. A value too large for a double, such as "1e999", is refused
    // instead of becoming infinity.
    const TCase cases[] = {
        {"12.5", 12.5}, {" 7 ", 7.0}, {"-3", -3.0}, {"+4", 4.0}, {".5", 0.5}, {"5.", 5.0},
        {"1e3", 1000.0}, {"1,250", 1250.0}, {"12,345,678.25", 12345678.25},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1,5", std::nullopt}, {"12,34.5", std::nullopt},
        {"1.2.3", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e999", std::nullopt},
        {"0x10", std::nullopt}, {"5mm", std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TGcsPreview::ParseValue(c.Text), c.Value) << c.Text;
}

TEST(GcsPreview, FormatsAnnotationValues)
{
    EXPECT_EQ(TGcsPreview::FormatValue(100), "100");
    EXPECT_EQ(TGcsPreview::FormatValue(12.5), "12.5");
    EXPECT_EQ(TGcsPreview::FormatValue(1.0 / 3), "0.333");
    // Rounded to three decimals this is zero, which must appear without a minus sign.
    EXPECT_EQ(TGcsPreview::FormatValue(-0.0001), "0");
}

TEST(GcsPreview, ParamChangeReachesTheSharedDocument)
{
    const std::shared_ptr<TGCSDocument> doc = HolePlate();
    TGcsPreview preview(doc);
    EXPECT_EQ(preview.Document(), doc.get());
    ASSERT_TRUE(preview.ParamChange(103, "60"));
    // The new X of 60 reaches the document passed in, where the solver moves the hole from x = 30
    // to x = 60 and leaves y alone.
    ExpectPoint(doc->PointPos(5), {60, 20}, 1e-9);
    EXPECT_FALSE(preview.ParamChange(103, "sixty"));
    EXPECT_TRUE(preview.LastError().contains("sixty"));
    // "-1" is a readable number but cannot be a diameter, so the change fails after parsing.
    EXPECT_FALSE(preview.ParamChange(105, "-1"));
    // Tolerance 0: a refused change must leave the geometry exactly as it was, with the old
    // diameter still in the parameter.
    ExpectPoint(doc->PointPos(5), {60, 20}, 0);
    EXPECT_EQ(doc->FindSizeParam(105)->GetValue(), 10);
}

TEST(GcsPreview, AnnotatesEveryVisibleParameter)
{
    const std::shared_ptr<TGCSDocument> doc = HolePlate();
    TImage image(240, 160);
    TGcsPreview(doc).DrawPreview(&image);
    QStringList texts;
    for (const TCanvasCall& call : image.Canvas().CallsOf("TextOut")) {
        texts << call.Text;
        // Inside the image.
        EXPECT_GE(call.Args[0], 0);
        EXPECT_GE(call.Args[1], 0);
        EXPECT_LT(call.Args[0], 240);
        EXPECT_LT(call.Args[1], 160);
    }
    // Texts appear in the order of the parameter ids, 101 to 105.
    EXPECT_EQ(texts, (QStringList{"W=100", "H=50", "X=30", "Y=20", "D=10"}));
    // Dashed grey for the construction diagonal, black for the rest.
    bool dashed = false;
    for (const TCanvasCall& call : image.Canvas().CallsOf("LineTo"))
        dashed = dashed || (call.Pen.Style == psDash && call.Pen.Color == TGcsPreview::ConstructionColor);
    EXPECT_TRUE(dashed);

    // Without dimensions: geometry only.
    TImage plain(240, 160);
    // The second argument switches the dimensions off.
    TGcsPreview(doc, false).DrawPreview(&plain);
    EXPECT_TRUE(plain.Canvas().CallsOf("TextOut").empty());
    EXPECT_FALSE(plain.Canvas().CallsOf("LineTo").empty());
}

TEST(GcsPreview, HiddenParametersAreNotAnnotatedAndTipsCountVisibleOnes)
{
    const std::shared_ptr<TGCSDocument> doc = HolePlate();
    doc->FindSizeParam(103)->SetHidden(true);
    QImage target(200, 200, QImage::Format_RGB32);
    TCanvas canvas(&target);
    // Counting the hidden X as well would make index 2 point to X instead of Y.
    TGcsPreview(doc).DrawTips(2, &canvas);   // W, H, Y, D: the third is Y
    QStringList lit, plain;
    for (const TCanvasCall& call : canvas.CallsOf("TextOut"))
        (call.Font.Color == TGcsPreview::HighlightColor ? lit : plain) << call.Text;
    EXPECT_EQ(lit, QStringList{"Y=20"});
    EXPECT_EQ(plain, (QStringList{"W=100", "H=50", "D=10"}));
}

TEST(GcsPreview, EmptyDocumentsAndCanvasesDrawNothing)
{
    TGcsPreview preview(std::make_shared<TGCSDocument>());
    TImage image(50, 40);
    preview.DrawPreview(&image);
    // The background is painted white even when there is nothing to draw; the pixel is the middle
    // of the 50 x 40 image.
    EXPECT_EQ(image.Bitmap().Image().pixelColor(25, 20), Qt::white);
    EXPECT_TRUE(image.Canvas().CallsOf("LineTo").empty());
    TCanvas nowhere;   // no target: no area
    // Uses the full plate, so the lack of calls comes from the canvas having no area and not from
    // an empty document.
    TGcsPreview(HolePlate()).DrawTips(0, &nowhere);
    EXPECT_TRUE(nowhere.Calls().empty());
    // Null targets have to be tolerated; getting past these two calls is the whole check.
    preview.DrawTips(0, nullptr);
    preview.DrawPreview(nullptr);
}

} // namespace
} // namespace pds::host
