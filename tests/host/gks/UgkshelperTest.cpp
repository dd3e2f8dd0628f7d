#include "host/gks/Ugkshelper.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pds::host;

namespace {

struct V {
    double x, y, bulge;
};

void ExpectVertices(const TGksLwPolyline& p, const std::vector<V>& expected)
{
    ASSERT_EQ(p.GetPointCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(p.GetPoint(static_cast<int>(i)).X, expected[i].x, 1e-9);
        EXPECT_NEAR(p.GetPoint(static_cast<int>(i)).Y, expected[i].y, 1e-9);
        EXPECT_NEAR(p.GetBulge(static_cast<int>(i)), expected[i].bulge, 1e-12);
    }
}

} // namespace

// A 10 x 10 square whose top side is a half circle bulging upwards, given as
// lines and an arc in shuffled order and directions with gaps below the
// tolerance; other shapes must be left as they are.
TEST(GksConnectNear, ShuffledPiecesBecomeOneClosedPolyline)
{
    TGksShapes shapes;
    TGksShape* first = shapes.Add(std::make_unique<TGksLine>(TPoint2D(10, 0), TPoint2D(10, 10)));
    first->SetLayer(2);
    first->AttachInfo("Id", 1);
    shapes.Add(std::make_unique<TGksCircle>(TPoint2D(5, 5), 1));
    // The arc runs from (0,10) to (10,10) clockwise (over the top).
    shapes.Add(std::make_unique<TGksArc>(TPoint2D(5, 10), 5.0, Pi, -Pi))->SetLayer(2);
    shapes.Add(std::make_unique<TGksLine>(TPoint2D(0, 0), TPoint2D(10, 0.00005)))->SetLayer(2);
    TGksShape* hidden = shapes.Add(std::make_unique<TGksLine>(TPoint2D(10, 10), TPoint2D(20, 20)));
    hidden->SetInactive(true);
    hidden->SetLayer(2);
    shapes.Add(std::make_unique<TGksLine>(TPoint2D(0.00003, 0), TPoint2D(0, 10)))->SetLayer(2);

    EXPECT_EQ(TGksConnectNearOptimizer().OptimizeParam(shapes, 0.0001, 0), 1);
    ASSERT_EQ(shapes.GetCount(), 3);
    auto* poly = dynamic_cast<TGksLwPolyline*>(shapes.GetShape(0));
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(poly->IsClosed());
    // Starts with the first line and keeps its direction; the arc is run
    // backwards, so its clockwise bulge -1 becomes +1.
    ExpectVertices(*poly, {{10, 0, 0}, {10, 10, 1}, {0, 10, 0}, {0.00003, 0, 0}});
    EXPECT_EQ(poly->GetLayer(), 2);
    EXPECT_EQ(poly->GetInfo("Id").toInt(), 1);
    EXPECT_NEAR(poly->Area(), 100 + 12.5 * Pi, 1e-3);
    EXPECT_NE(dynamic_cast<TGksCircle*>(shapes.GetShape(1)), nullptr);
    EXPECT_EQ(shapes.GetShape(2), hidden);
}

TEST(GksConnectNear, EndsFartherThanTheToleranceOrOnOtherLayersStayApart)
{
    TGksShapes shapes;
    shapes.Add(std::make_unique<TGksLine>(TPoint2D(0, 0), TPoint2D(10, 0)));
    shapes.Add(std::make_unique<TGksLine>(TPoint2D(10.0002, 0), TPoint2D(20, 0)));
    shapes.Add(std::make_unique<TGksLine>(TPoint2D(20, 0), TPoint2D(30, 0)))->SetLayer(15);
    EXPECT_EQ(TGksConnectNearOptimizer().OptimizeParam(shapes, 0.0001, 0), 0);
    ASSERT_EQ(shapes.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(dynamic_cast<TGksLine*>(shapes.GetShape(i)), nullptr);
}

TEST(GksConnectNear, PolylinePiecesAreReversedWithTheirBulgesAndChainsGrowBothWays)
{
    TGksShapeList list;
    // Middle piece first: the chain must also grow at its start.
    auto* mid = new TGksLwPolyline;
    mid->AddPoint({10, 0}, 0.5);
    mid->AddPoint({20, 0}, -0.25);
    mid->AddPoint({30, 0});
    list.Add(mid);
    // Ends at the middle piece's start: goes before it, forwards.
    list.Add(new TGksArc(TArc2D::CreateAngle({0, 0}, {10, 0}, Pi / 2)));
    // Starts at (40,0) and ends at the middle's end: reversed.
    auto* tail = new TGksLwPolyline;
    tail->AddPoint({40, 0}, 0.1);
    tail->AddPoint({30, 0});
    list.Add(tail);
    TGksCircle* keep = new TGksCircle({0, 0}, 1);
    list.Add(keep);

    EXPECT_EQ(TGksConnectNearOptimizer().OptimizeParam(list, 0.0001, 0), 1);
    ASSERT_EQ(list.Count(), 2);
    auto* poly = dynamic_cast<TGksLwPolyline*>(list[0]);
    ASSERT_NE(poly, nullptr);
    EXPECT_FALSE(poly->IsClosed());
    ExpectVertices(*poly, {{0, 0, std::tan(Pi / 8)}, {10, 0, 0.5}, {20, 0, -0.25}, {30, 0, -0.1}, {40, 0, 0}});
    EXPECT_EQ(list[1], keep);
    list.FreeShapes(); // the joined pieces were freed by the optimiser
}

TEST(GksConnectNear, OpenPolylineWhoseEndsMeetIsClosedInPlace)
{
    TGksShapes shapes;
    auto* p = static_cast<TGksLwPolyline*>(shapes.Add(std::make_unique<TGksLwPolyline>()));
    p->AddPoint(0, 0);
    p->AddPoint(5, 0);
    p->AddPoint(5, 5);
    p->AddPoint(0.00001, 0);
    EXPECT_EQ(TGksConnectNearOptimizer().OptimizeParam(shapes), 1);
    ASSERT_EQ(shapes.GetShape(0), p);
    EXPECT_TRUE(p->IsClosed());
    EXPECT_EQ(p->GetPointCount(), 3);
}
