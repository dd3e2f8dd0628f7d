// "shapehost shape FILE.qzv ...": constraint templates from the command line.
#include "ShapeHost.h"
#include "ShapeHostTestSupport.h"
#include "host/app/Kqlib.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace pds::shapehost {
namespace {

// Runs shape and info commands through RunHost on constraint templates and compares the exit code,
// standard output and standard error with the expected results. Template builds the path of a
// bundled .qzv file from a language folder and a base name, and FirstBox reduces a JSON dump to a
// bounding box so that tests can compare sizes without relying on vertex order. Failing commands
// are also checked for their number of error lines, so a second message would break a test. Files
// that a test writes or asks for go to the temporary folder.
QString Template(const QString& lang, const QString& name)
{
    return host::ProgramDir() + "ShapeResources/PollexShapes/" + lang + "/" + name + ".qzv";
}

// The box of the dump's first shape.
QRectF FirstBox(const QString& dump)
{
    const auto json = host::Json(dump);
    // ASSERT_TRUE cannot stand here, because it returns without a value and this function returns
    // a rectangle. The failure is recorded and the null rectangle, of width 0, makes the callers'
    // size checks fail too.
    EXPECT_TRUE(json) << dump.toStdString();
    if (!json)
        return {};
    // The limits start inverted, so the first vertex replaces all four. Only vertices count: a
    // curved edge that bulges past its end points would not widen the box.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& v : (*json)["shapes"][0]["vertices"]) {
        x0 = std::min(x0, v[0].get<double>());
        y0 = std::min(y0, v[1].get<double>());
        x1 = std::max(x1, v[0].get<double>());
        y1 = std::max(y1, v[1].get<double>());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

TEST(ShapeHostGcs, TheModuleRegistersTemplatesAfterScripts)
{
    const TRun r = RunHost({"info"});
    ASSERT_EQ(r.Code, ExitOk);
    EXPECT_TRUE(r.Out.contains("extension\t.qzv\n")) << r.Out.toStdString();
    const qsizetype script = r.Out.indexOf("unit\tuScriptShapes\n");
    const qsizetype gcs = r.Out.indexOf("unit\tUGcsShapes\n");
    // indexOf gives −1 for a missing line, so this check is needed: without it a missing script
    // unit would let any position of the template unit pass below. Together the two checks prove
    // that both lines are present.
    EXPECT_GE(script, 0);
    EXPECT_GT(gcs, script);
}

TEST(ShapeHostGcs, ListsTheDimensionsAfterTheValues)
{
    const TRun r = RunHost({"shape", Template("CN", "L形支架"), "101=160.25", "--dims"});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    // Comparing the entire output fixes the order and number of the rows as well. The assignment
    // 101=160.25 shows up in the fourth and the last field of its row, while the other four rows
    // keep their values.
    EXPECT_EQ(r.Out,
              "101\t宽度\t0\t160.25\t0\t0\t160.25\n"
              "102\t高度\t0\t100\t0\t0\t100\n"
              "103\t底边宽\t0\t30\t0\t0\t30\n"
              "104\t立边宽\t0\t30\t0\t0\t30\n"
              "105\t圆角半径\t0\t10\t0\t0\t10\n");
}

TEST(ShapeHostGcs, WritesTheOutlineWithValuesByIdOrName)
{
    // One value is given by id and the other by name, so a single run covers both forms.
    const TRun r = RunHost({"shape", Template("EN", "Rectangle"), "101=300", "Height=120.5", "--json", "-"});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
    const QRectF box = FirstBox(r.Out);
    EXPECT_NEAR(box.width(), 300, 1e-6);
    EXPECT_NEAR(box.height(), 120.5, 1e-6);
    // The dump is the default output.
    EXPECT_EQ(RunHost({"shape", Template("EN", "Rectangle"), "101=300", "Height=120.5"}).Out, r.Out);
}

TEST(ShapeHostGcs, InchesAreScaledOnceIntoMillimetres)
{
    const TRun mm = RunHost({"shape", Template("EN", "Plate with hole"), "--dims"});
    const TRun in = RunHost({"shape", Template("EN", "Plate with hole"), "--inch", "--dims"});
    ASSERT_EQ(in.Code, ExitOk) << in.Err.toStdString();
    EXPECT_TRUE(mm.Out.startsWith("101\tWidth\t0\t200\t")) << mm.Out.toStdString();
    // The same width in both units: 200 / 25.4 = 7.874.
    EXPECT_TRUE(in.Out.startsWith("101\tWidth\t0\t7.874\t")) << in.Out.toStdString();
    const TRun r = RunHost({"shape", Template("EN", "Plate with hole"), "--inch", "101=10", "102=5", "--json", "-"});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    const QRectF box = FirstBox(r.Out);
    // 10 in × 25.4 = 254 mm and 5 in × 25.4 = 127 mm. Scaling twice would give a width of 6451.6.
    EXPECT_NEAR(box.width(), 254, 1e-6);
    EXPECT_NEAR(box.height(), 127, 1e-6);
}

TEST(ShapeHostGcs, RejectedOrUnknownParametersFail)
{
    // Rows may stop after ErrPart; the defaults then supply the L-bracket and no further
    // assignment.
    struct TCase {
        QString Assignment;
        int Code;
        QString ErrPart;
        QString Template = "L-bracket";
        QStringList More = {};   // further assignments after Assignment
    };
    const QString names = "its parameters are 101 Width, 102 Height, 103 Base leg, 104 Upright leg, 105 Corner radius";
    // The exit code separates two kinds of refusal. Text that is no finite number (1e999 overflows
    // a double), an unknown parameter or one given twice is a usage error; a proper number that
    // the drawing cannot take, such as a corner radius of 80, is a failure.
    const QList<TCase> cases = {
        {"105=80", ExitFailure, "105=80: the value of Corner radius (105) was rejected"},
        {"Corner radius=80", ExitFailure, "the value of Corner radius (105) was rejected"},
        // No number at all: a usage error, as for script shapes.
        {"101=wide", ExitUsage, "101=wide: the value of Width (101) was rejected: \"wide\" is not a number"},
        {"101=nan", ExitUsage, "the value of Width (101) was rejected: \"nan\" is not a number"},
        {"101=1e999", ExitUsage, "the value of Width (101) was rejected: \"1e999\" is not a number"},
        {"101=", ExitUsage, "the value of Width (101) was rejected: \"\" is not a number"},
        {"999=1", ExitUsage, "999=1: the template has no parameter 999; " + names},
        {"Depth=1", ExitUsage, "the template has no parameter Depth; " + names},
        {"101=200", ExitUsage, "101=200 and Width=210 give the parameter Width (101) twice", "L-bracket", {"Width=210"}},
        {"103=300", ExitFailure,
         "the value of Hole diameter (103) was rejected: a contour of the drawing lies outside its outer contour",
         "Plate with hole"},
    };
    for (const TCase& c : cases) {
        // Assignment comes before More because the message for a doubled parameter quotes the two
        // in command line order: "101=200 and Width=210".
        const TRun r = RunHost(QStringList{"shape", Template("EN", c.Template), c.Assignment} + c.More + QStringList{"--json", "-"});
        EXPECT_EQ(r.Code, c.Code) << c.Assignment.toStdString();
        EXPECT_TRUE(r.Err.startsWith("shapehost: ")) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(c.ErrPart)) << r.Err.toStdString();
        EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
    }
}

TEST(ShapeHostGcs, BrokenFilesAreNamed)
{
    const QString path = testsupport::TempDir() + "broken.qzv";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"format\": \"qzv\", \"vers");
    // Closing flushes the buffered bytes; the host opens the file by its path and must find the
    // truncated text there.
    f.close();
    const TRun r = RunHost({"shape", path, "--dims"});
    EXPECT_EQ(r.Code, ExitFailure);
    EXPECT_TRUE(r.Err.contains(path + ": not a JSON document")) << r.Err.toStdString();
    EXPECT_EQ(r.Err.count('\n'), 1);
}

TEST(ShapeHostGcs, WritesDrawingAndPreviewFiles)
{
    const QString dxf = testsupport::TempDir() + "slot.dxf";
    const QString png = testsupport::TempDir() + "slot.png";
    const TRun r = RunHost({"shape", Template("EN", "Slotted plate"), "103=100", "--dxf", dxf, "--png", png, "--size",
                            "300x200", "--tips", "2"});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    // With output files requested, the dump that is otherwise the default does not appear.
    EXPECT_TRUE(r.Out.isEmpty());
    QFile drawing(dxf);
    ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
    EXPECT_TRUE(drawing.readAll().contains("LWPOLYLINE"));
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(300, 200));
    // The highlighted annotation is red somewhere.
    bool red = false;
    // Stops at the first pure red pixel. The comparison is exact, so a shade blended with the
    // background does not count.
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x)
            red = image.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);

    // Refused arguments on a template that was just drawn successfully: a tip number of 4, where 2
    // was accepted, and a picture of zero width.
    EXPECT_EQ(RunHost({"shape", Template("EN", "Slotted plate"), "--png", png, "--tips", "4"}).Code, ExitUsage);
    EXPECT_EQ(RunHost({"shape", Template("EN", "Slotted plate"), "--png", png, "--size", "0x5"}).Code, ExitUsage);
}

} // namespace
} // namespace pds::shapehost
