// Flat pattern of the right circular cone: one sector on the mid-surface.
#include "unfold/TConicalTube.h"
#include "unfold/UnfoldTestSupport.h"

#include "support/GeometryAsserts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace pds;
using host::Pi;
using host::TPoint2D;
using testsupport::ExpectPoint;
using namespace unfoldtest;

TEST(TConicalTube, SectorFromTheApexAlongXAndCounterClockwise)
{
    TConicalTube cone(100, 100, 2);
    EXPECT_FALSE(cone.TakesDivisionCount());
    TShapes shapes;
    cone.ExplodeTo(shapes.List, 10, -20);
    ASSERT_EQ(shapes.Count(), 1);
    const TGksLwPolyline* outline = AsPolyline(shapes[0]);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->IsClosed());
    EXPECT_EQ(outline->GetLayer(), 0);
    ASSERT_EQ(outline->GetPointCount(), 3);
    // The mid-surface radius is r = 100/2 + 2/2 = 51, so L = hypot(100, 51) = 112.254 and beta =
    // 2·pi·51 / L = 2.8546.
    const double L = 112.254, beta = 2.8546;
    ExpectPoint(outline->GetPoint(0), {10, -20}, 1e-12);
    ExpectPoint(outline->GetPoint(1), {10 + L, -20}, 1e-3);
    // The tolerance is wider here because beta is rounded to four decimals: an error of 0.00005
    // swings this point by about 0.006 at radius L.
    ExpectPoint(outline->GetPoint(2), {10 + L * std::cos(beta), -20 + L * std::sin(beta)}, 1e-2);
    EXPECT_EQ(outline->GetBulge(0), 0.0);
    // A bulge is the tangent of a quarter of the arc's angle, positive when counter-clockwise; the
    // zero bulges on either side make both seams straight.
    EXPECT_NEAR(4 * std::atan(outline->GetBulge(1)), beta, 1e-4);
    EXPECT_EQ(outline->GetBulge(2), 0.0);
    // The arc rolls onto the mid-surface base circle; the area is the cone's.
    const double r = 51;
    EXPECT_NEAR(outline->GetSegment(1).Length(), 2 * Pi * r, 1e-9);
    EXPECT_NEAR(outline->Area(), Pi * r * std::hypot(100.0, r), 1e-6);
}

TEST(TConicalTube, DivisionCountIsIgnoredAndRepeatsShiftWithTheApex)
{
    TConicalTube cone(300, 80, 0);
    TShapes a, b, c;
    cone.ExplodeTo(a.List, 0, 0);
    cone.ExplodeTo(b.List, 55, 66, 0);
    // Called through the base class with 1000 divisions, the pattern must equal the first one
    // exactly, hence the zero tolerance below.
    static_cast<TUnfoldShape&>(cone).ExplodeTo(c.List, 0, 0, 1000);
    ExpectShapesMoved(a.List, b.List, {55, 66}, 1e-9);
    ExpectShapesMoved(a.List, c.List, {0, 0}, 0.0);
    // No preview and no properties.
    EXPECT_FALSE(cone.HasPreview());
    EXPECT_THROW(cone.DrawPreview(nullptr, nullptr, 200, 200), EUnfoldError);
    EXPECT_TRUE(cone.PropertyNames().isEmpty());
    EXPECT_FALSE(cone.Property(QStringLiteral("Width")).has_value());
}

TEST(TConicalTube, DimensionsThatMakeNoPieceAreRejected)
{
    struct Case {
        const char* what;
        double D, h, t;
    };
    // Zero diameter comes with zero thickness, since any plate would leave a mid-surface radius
    // above 0. NaN fails every ordered comparison, so a plain "D <= 0" test would let it pass.
    const Case cases[] = {
        {"zero height: a flat disc", 100, 0, 2},
        {"negative height", 100, -5, 2},
        {"zero diameter", 0, 100, 0},
        {"negative thickness", 100, 100, -1},
        {"not a number", std::nan(""), 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Construction stands outside the checked call: bad dimensions must be accepted here and
        // rejected only by ExplodeTo.
        TConicalTube cone(c.D, c.h, c.t);
        ExpectRejected([&](host::TGksShapeList& list) { cone.ExplodeTo(list, 0, 0); }, "TConicalTube");
    }
}

} // namespace
