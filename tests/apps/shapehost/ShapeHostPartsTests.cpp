/*
 * Runs the host's parts verb on a fixture drawing and on unusable input, and checks exit code,
 * standard output and standard error. RunHost captures both streams inside the test process, so a
 * good run must leave the error text empty, while a missing or garbage drawing must explain itself
 * in a single line.
 */
#include "ShapeHost.h"
#include "ShapeHostTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace pds::shapehost {
namespace {

TEST(ShapeHostParts, PrintsOneLinePerRecognisedPart)
{
    const TRun r = RunHost({"parts", testsupport::FixturesDir() + "dxf/parts-plates.dxf"});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.isEmpty());
    const QStringList expected = {
        "1\t3\t5000.000\t0x0001\t-",        // plate with two holes
        "2\t2\t40000.000\t0x0001\t-",       // plate with a hole ...
        "3\t1\t1256.637\t0x0000\t-",        // ... and the island inside it
        "4\t2\t2500.000\t0x0040\t3",        // two crossing contours
        "5\t0\t0.000\t0x0104\t1",           // an open contour
    };
    // The comparison covers the order of the parts and the exact text; skipping empty pieces drops
    // the one after the last newline.
    EXPECT_EQ(r.Out.split('\n', Qt::SkipEmptyParts), expected);
}

TEST(ShapeHostParts, MissingOrUnreadableDrawingFails)
{
    const TRun missing = RunHost({"parts", testsupport::TempDir() + "no-such-drawing.dxf"});
    EXPECT_EQ(missing.Code, ExitFailure);
    EXPECT_TRUE(missing.Out.isEmpty());
    EXPECT_TRUE(missing.Err.startsWith("shapehost: cannot read ")) << missing.Err.toStdString();
    EXPECT_EQ(missing.Err.count('\n'), 1);

    const QString garbage = testsupport::TempDir() + "garbage.dxf";
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a drawing\n\x01\x02");
    f.close();
    const TRun bad = RunHost({"parts", garbage});
    EXPECT_EQ(bad.Code, ExitFailure);
    EXPECT_EQ(bad.Err.count('\n'), 1) << bad.Err.toStdString();
}

} // namespace
} // namespace pds::shapehost
