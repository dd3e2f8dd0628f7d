// The host program's verbs for shape scripts ("shape FILE.js ...") and
// template requests ("template REQUEST").
#include "ShapeHost.h"
#include "ShapeHostTestSupport.h"
#include "host/app/Kqlib.h"
#include "host/app/Kqapplc.h"
#include "host/gks/Cadgks.h"
#include "support/TestSupport.h"

#include <QFile>

#include <langinfo.h>

#include <sys/stat.h>
#include <QImage>
#include <nlohmann/json.hpp>

#include <cmath>
#include <gtest/gtest.h>

namespace pds::shapehost {
namespace {

// The fixture script shared by several tests. Its dimensions start at Width 100, Height 50,
// HoleRadius 10 and Count 4, as the --dims test below shows, and expected numbers rest on these
// wherever a test assigns no value of its own.
QString Plate()
{
    return testsupport::FixturesDir() + "scripts/plate.js";
}

// Parses the bytes as the run wrote them. Text that is not JSON makes the parser throw and fails
// the test without showing the host's message, so callers assert the exit code first and print the
// error text there.
nlohmann::json Dump(const TRun& r)
{
    return nlohmann::json::parse(r.OutBytes.toStdString());
}

TEST(ShapeHostScript, ModuleRegistersScriptShapesAndTheTemplateService)
{
    const TRun r = RunHost({"info"});
    ASSERT_EQ(r.Code, ExitOk);
    const QString out = r.Out;
    // Both lines are in one string, so the two units must be listed next to each other and in this
    // order.
    EXPECT_TRUE(out.contains("unit\tuDefinedShapes\nunit\tuScriptShapes\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("extension\t.js\n"));
    EXPECT_TRUE(out.contains("service\t{161EB9DE-B7EA-4D53-A716-427CDF7E0829}\n"));
}

TEST(ShapeHostScript, ShapeWritesTheOutlineAtTheGivenValues)
{
    // The lower-case width sets the dimension Width, so names are matched without regard to case.
    const TRun r = RunHost({"shape", Plate(), "width=120", "Count=2", "Label=X"});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
    const nlohmann::json dump = Dump(r);
    ASSERT_EQ(dump["shapes"].size(), 2u);
    EXPECT_EQ(dump["shapes"][0]["type"], "polyline");
    EXPECT_EQ(dump["shapes"][0]["closed"], true);
    // The third vertex lies at the plate's full width, and the circle's centre at half of it: 120
    // / 2 = 60.
    EXPECT_EQ(dump["shapes"][0]["vertices"][2][0], 120.0);
    EXPECT_EQ(dump["shapes"][1]["type"], "circle");
    EXPECT_EQ(dump["shapes"][1]["center"][0], 60.0);

    // The value stays 120 for the range check of 1 to 1000; the resulting coordinates are what is
    // scaled, so x becomes 120 * 25.4 = 3048. "--json -" names standard output, where the dump
    // also goes when no output option is given.
    const TRun inch = RunHost({"shape", Plate(), "Width=120", "--inch", "--json", "-"});
    ASSERT_EQ(inch.Code, ExitOk) << inch.Err.toStdString();
    EXPECT_DOUBLE_EQ(Dump(inch)["shapes"][0]["vertices"][2][0].get<double>(), 120.0 * 25.4);
}

// A duct pattern computed for an inch host is computed in inches and scaled
// to millimetres, as the duct dialog does: its marks are 10 mm, not 254.
TEST(ShapeHostScript, InchPatternsKeepTenMillimetreMarks)
{
    const TRun r = RunHost({"shape", host::ProgramDir() + "ShapeResources/ExpandShapes/等径圆管弯头.js", "PipeD=11.8",
                            "BendR=17.7", "Thickness=0.08", "--inch", "--json", "-"});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    const nlohmann::json dump = Dump(r);
    int marks = 0;
    for (const auto& shape : dump["shapes"])
        if (shape["layer"] == 15) {
            ++marks;
            // The length comes from both differences, so marks running in any direction are
            // measured alike.
            const double dx = shape["end"][0].get<double>() - shape["start"][0].get<double>();
            const double dy = shape["end"][1].get<double>() - shape["start"][1].get<double>();
            EXPECT_NEAR(std::hypot(dx, dy), 10.0, 1e-9);
        }
    // Without a shape on layer 15 the loop would check nothing and still pass, so at least one
    // mark is required.
    EXPECT_GT(marks, 0);
}

TEST(ShapeHostScript, ShapeFailuresGiveTheScriptsMessage)
{
    struct TCase {
        QStringList Args;
        int Code;
        QString ErrPart;
    };
    const QString failing = testsupport::FixturesDir() + "scripts/failing.js";
    // The list that follows the complaint about an unknown name. It mirrors the dimensions of
    // plate.js, with their order and ranges, so a change to the fixture has to be repeated here.
    const QString plateDims = "its dimensions are Width (1 to 1000), Height (1 to 1000), HoleRadius (0 to 100), "
                              "Count (a whole number, 1 to 10), Label (a text)";
    // Arguments that are refused give ExitUsage, a script that refuses its values gives
    // ExitFailure. HoleRadius=30 lies within 0 to 100 and so gets as far as the script, whose own
    // message is expected; Width=0 is below the minimum of 1 and is a usage error. The failing
    // script shows the precedence: run plainly it reports its own error, but with Width=-1 the
    // range message comes instead.
    const QList<TCase> cases = {
        {{"shape", Plate(), "HoleRadius=30"}, ExitFailure, QString::fromUtf8("孔太大")},
        {{"shape", Plate(), "Count=many"}, ExitUsage, "Count=many"},
        {{"shape", Plate(), "Width=wide"}, ExitUsage, "a number"},
        {{"shape", failing}, ExitFailure, "here"},
        {{"shape", Plate(), "--png", "-", "--tips", "9"}, ExitUsage, "--tips"},
        {{"shape", Plate(), "--png", "-", "--size", "0x10"}, ExitUsage, "--size"},
        // Names no dimension has and values outside the range.
        {{"shape", Plate(), "Widht=10"}, ExitUsage, "Widht=10: the shape has no dimension Widht; " + plateDims},
        {{"shape", Plate(), "--dims", "Hight=10"}, ExitUsage, plateDims},
        {{"shape", Plate(), "Width=0"}, ExitUsage, "Width=0: Width takes 1 to 1000"},
        {{"shape", failing, "Width=-1"}, ExitUsage, "Width=-1: Width takes 1 to 1000"},
        {{"shape", Plate(), "Count=11"}, ExitUsage, "Count=11: Count takes 1 to 10"},
        {{"shape", Plate(), "Width=10", "width=20"}, ExitUsage, "Width=10 and width=20 give the dimension Width twice"},
        {{"shape", Plate(), "Count=2.5"}, ExitUsage, R"(Count=2.5: Count takes a whole number, not "2.5")"},
        {{"shape", Plate(), "Width=50,5"}, ExitUsage, R"(Width takes a number, not "50,5")"},
        {{"shape", Plate(), "Width=nan"}, ExitUsage, R"(Width=nan: Width takes a finite number, not "nan")"},
        {{"shape", Plate(), "Height=-inf"}, ExitUsage, R"(Height takes a finite number, not "-inf")"},
        // Options that would do nothing.
        {{"shape", Plate(), "--tips", "0"}, ExitUsage, "--tips belongs to the preview, which only --png writes"},
        {{"shape", Plate(), "--size", "90x90", "--json", "-"}, ExitUsage, "--size belongs to the pictures"},
        {{"shape", Plate(), "--tips", "0", "--outline-png", "-"}, ExitUsage, "--tips belongs to the preview"},
        {{"shape", Plate(), "--dims", "--outline-png", "-"}, ExitUsage, "--dims lists the dimensions only"},
        {{"shape", Plate(), "--dims", "--png", "-"}, ExitUsage, "--dims lists the dimensions only, so --png"},
        {{"shape", Plate(), "--dims", "--json", "-"}, ExitUsage, "--dims lists the dimensions only, so --json"},
        {{"shape", Plate(), "--inch", "--png", "-"}, ExitUsage, "--inch scales the outline"},
        {{"shape", Plate(), "--inch", "--dims"}, ExitUsage, "--inch scales the outline"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const TRun r = RunHost(c.Args);
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_TRUE(r.Err.startsWith("shapehost: ")) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(c.ErrPart)) << r.Err.toStdString();
        // Exactly one newline means a one-line message, even where it carries a script's text or
        // the whole list of dimensions.
        EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
    }
}

TEST(ShapeHostScript, DimsShowTheAssignedValues)
{
    const TRun r = RunHost({"shape", Plate(), "width=120", "Count=6", "Label=Q", "--dims"});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    // Each row holds name, caption, a type number, default, minimum, maximum and current value.
    // Width keeps its default 100 in the fourth column while the last one shows the assigned 120;
    // Height, which was not assigned, shows 50 in both.
    EXPECT_EQ(r.Out, QString::fromUtf8("Width\t宽\t5\t100\t1\t1000\t120\n"
                                       "Height\t高\t5\t50\t1\t1000\t50\n"
                                       "HoleRadius\t孔半径\t5\t10\t0\t100\t10\n"
                                       "Count\t数量\t3\t4\t1\t10\t6\n"
                                       "Label\t标签\t256\t-1\t0\t100\tQ\n"));
}

// Scripts saved by legacy editors in GBK read as GB18030 on a Chinese host;
// elsewhere, and for bytes that are no text at all, the script is refused
// with the reason, never shown with wrong captions (once read as Latin-1).
TEST(ShapeHostScript, LegacyEncodingsOnChineseAndOtherHosts)
{
    const QString gbk = testsupport::FixturesDir() + "scripts/gbk-plate.js";
    const QString noText = testsupport::TempDir() + "no-text.js";
    {
        // The inner scope destroys the QFile, which flushes and closes it, before the host opens
        // the same path.
        QFile f(noText);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes 80 FF are valid in neither encoding: UTF-8 cannot start a character with 80,
        // and FF occurs in neither UTF-8 nor GB18030.
        f.write("function DimensionsInitial() { AddDimFloat('W', '\x80\xFF', 1, 2, 0); }\n");
    }
    struct TCase {
        QStringList Args;
        int LanguageId;
        int Code;
        QString Out;
        QString ErrPart;
    };
    // Language 2052 plays the Chinese host and 1033 another one. With Height=200 the file is not
    // only decoded but run: the height exceeds the default width of 100, and the script's refusal
    // must arrive with its Chinese text intact. The expected text for 1033 depends on the locale
    // of the test process, which is also the process the host code runs in.
    const QList<TCase> cases = {
        {{"shape", gbk, "--dims"}, 2052, ExitOk,
         QString::fromUtf8("Width\t宽度\t5\t100\t1\t1000\t100\nHeight\t高度\t5\t50\t1\t1000\t50\n"), ""},
        {{"shape", gbk, "Height=200"}, 2052, ExitFailure, "", QString::fromUtf8("高度不能大于宽度")},
        // The locale's encoding is UTF-8 or, in the C locale, ASCII.
        {{"shape", gbk, "--dims"}, 1033, ExitFailure, "",
         gbk + (QByteArray(nl_langinfo(CODESET)) == "UTF-8" ? "\": the text is not UTF-8"
                                                            : "\": the text is neither UTF-8 nor")},
        {{"shape", noText, "--dims"}, 2052, ExitFailure, "", noText + "\": the text is neither UTF-8 nor GB18030"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE((c.Args.join(' ') + " on " + QString::number(c.LanguageId)).toStdString());
        // The host's language, as a user sets it.
        const testsupport::TEnvOverride language("SHAPEHOST_LANGUAGE_ID", QByteArray::number(c.LanguageId));
        // The override is a named object, so it lives until the end of this iteration and thus
        // through the whole run.
        const TRun r = RunHost(c.Args);
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(r.Out, c.Out);
        EXPECT_TRUE(r.Err.contains(c.ErrPart)) << r.Err.toStdString();
    }
}

// Paths that name no regular file (a FIFO named like a script, request or
// drawing, a device) and JSON nested too deep are refused at once with the
// reason: none may hang, fill memory or crash the program.
TEST(ShapeHostScript, FilesThatAreNoRegularFilesOrNestTooDeep)
{
    // Makes a FIFO and returns its path. A leftover from an earlier run is removed first, because
    // mkfifo fails when the path exists. Opening such a FIFO for reading normally blocks until a
    // writer appears, and none ever does here. EXPECT is used since ASSERT cannot stand in a
    // lambda that returns a value.
    const auto fifo = [](const QString& name) {
        const QString path = testsupport::TempDir() + name;
        QFile::remove(path);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    };
    const QString deep = testsupport::TempDir() + "deep.json";
    {
        QFile f(deep);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Thirteen characters precede the first bracket, and the enclosing object is already level
        // 1. The 512th bracket therefore opens level 513, the first beyond the limit of 512, at
        // column 13 + 512 = 525, which is the position expected below.
        f.write("{\"Template\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}");
    }
    struct TCase {
        QStringList Args;
        QString Err;
    };
    const QString js = fifo("x.js"), dxf = fifo("x.dxf"), request = fifo("request.json");
    const QList<TCase> cases = {
        {{"shape", js}, "cannot read " + js + ": it is not a regular file"},
        {{"parts", dxf}, "it is not a regular file"},
        {{"parts", "/dev/zero"}, "it is not a regular file"},
        {{"template", request}, "\"" + request + "\": it is not a regular file"},
        {{"template", deep}, "line 1, column 525: arrays and objects are nested deeper than 512"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const TRun r = RunHost(c.Args);
        EXPECT_EQ(r.Code, ExitFailure);
        EXPECT_TRUE(r.Err.contains(c.Err)) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
    }
}

TEST(ShapeHostScript, ScriptMakesTheSamePartFromTheCommandLineAndATemplateRequest)
{
    // Param() reads integer and floating-point dimensions alike, whatever
    // type the caller's number had.
    const QString script = testsupport::TempDir() + "param-holes.js";
    ASSERT_TRUE(testsupport::WriteFile(script,
            "function DimensionsInitial() { AddDimInt('N', 'N', 1, 10, 1); AddDimFloat('W', 'W', 100, 1000, 1); }\n"
            "function DimensionsChange(name, value) {}\n"
            "function DimensionsValid(result) {}\n"
            "function CalcGksShapes(shapes) {\n"
            "  shapes.Circle(0, 0, Param('W', 0));\n"
            "  for (var i = 0; i < Param('N', 1); i++) shapes.Circle(i * 5, 0, 1);\n"
            "}\n"));
    // The same two values arrive as command-line text, JSON integers, JSON floating-point numbers
    // and XML attributes. The script uses N as a loop bound and W as a radius, so a value read
    // wrongly shows in the dump.
    const QList<QStringList> runs = {
        {"shape", script, "N=6", "W=50"},
        {"template", QString(R"({"Template": "%1", "Params": {"N": 6, "W": 50}})").arg(script)},
        {"template", QString(R"({"Template": "%1", "Params": {"N": 6.0, "W": 50.0}})").arg(script)},
        {"template", QString(R"(<Part Template="%1"><Params><N Value="6"/><W Value="50"/></Params></Part>)").arg(script)},
    };
    for (const QStringList& args : runs) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const TRun r = RunHost(args);
        ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
        const nlohmann::json dump = Dump(r);
        // One circle of radius W plus N small ones: 1 + 6 = 7.
        ASSERT_EQ(dump["shapes"].size(), 7u);
        EXPECT_EQ(dump["shapes"][0]["radius"], 50.0);
    }
}

TEST(ShapeHostScript, ShapeWritesDxfAndPreview)
{
    const QString dir = testsupport::TempDir();
    // One run writes both files. With outputs named, the dump no longer goes to standard output,
    // which must stay empty.
    const TRun r = RunHost({"shape", Plate(), "Width=80", "--dxf", dir + "plate.dxf", "--png", dir + "plate.png",
                            "--size", "120x90", "--tips", "0"});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty());

    host::TCADDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(dir + "plate.dxf")) << doc.LastError().toStdString();
    // Reading the drawing back gives the plate's outline and its hole.
    EXPECT_EQ(doc.GetActiveShapes().GetCount(), 2);

    QImage png(dir + "plate.png");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(120, 90));
    int dark = 0;
    // Counts clearly dark pixels, with a grey value under 64 of 255. The bound of 50 only proves
    // that something was drawn; it does not judge the picture.
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            dark += qGray(png.pixel(x, y)) < 64;
    EXPECT_GT(dark, 50);
}

// The outline itself as a picture, black on white, fitted into --size; no
// dump on standard output beside it.
TEST(ShapeHostScript, ShapeWritesItsOutlineAsAPicture)
{
    const QString dir = testsupport::TempDir();
    // --inch is accepted here because the picture shows the outline. It does not change the
    // expected size or proportions, since the outline is fitted into --size whatever its scale.
    const TRun r = RunHost({"shape", Plate(), "Width=200", "Height=50", "--outline-png", dir + "outline.png", "--size",
                            "300x200", "--inch"});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty());
    QImage png(dir + "outline.png");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(300, 200));
    // The plate, 4 times as wide as high, spans the picture's width.
    int left = png.width(), right = -1, top = png.height(), bottom = -1;
    // Finds the box around all dark pixels. The limits start inverted, so a blank picture leaves
    // right at -1 and stops at the assertion below before any ratio is computed.
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            if (qGray(png.pixel(x, y)) < 64) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    EXPECT_GT(right - left, 250);
    // Width 200 over height 50 gives 4; the tolerance absorbs whole-pixel positions and line
    // thickness.
    EXPECT_NEAR(double(right - left) / (bottom - top), 4.0, 0.2);
}

TEST(ShapeHostScript, TemplateRequestsAsTextOrFile)
{
    const QString base = Plate().chopped(3);   // the template name may leave out ".js"
    const QString json = QString(R"({"Template": "%1", "Params": {"Width": 30, "HoleRadius": 0}})").arg(base);
    const QString xml =
        QString(R"(<Part Template="%1"><Params><Width Value="30"/><HoleRadius Value="0"/></Params></Part>)").arg(base);
    const QString file = testsupport::TempDir() + "request.json";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json.toUtf8());
    // The file must be closed before the loop, because the third request is its path and the host
    // reads it from disk.
    f.close();

    for (const QString& request : {json, xml, file}) {
        SCOPED_TRACE(request.toStdString());
        const TRun r = RunHost({"template", request});
        ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
        const nlohmann::json dump = Dump(r);
        ASSERT_EQ(dump["shapes"].size(), 1u);   // no hole at radius 0
        // The second vertex lies at the plate's full width, so 30 proves that the request's value
        // replaced the default 100.
        EXPECT_EQ(dump["shapes"][0]["vertices"][1][0], 30.0);
    }

    const QString dxf = testsupport::TempDir() + "template.dxf";
    // Naming a drawing replaces the dump, as it does for the shape verb.
    const TRun r = RunHost({"template", json, "--dxf", dxf});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(QFile::exists(dxf));
}

TEST(ShapeHostScript, TemplateFailures)
{
    struct TCase {
        QString Request;
        QString ErrPart;
    };
    const QString failing = testsupport::FixturesDir() + "scripts/failing.js";
    const QString holes = host::ProgramDir() + QString::fromUtf8("ScriptShapes/带螺孔的圆.js");
    // The two-argument arg() fills both places in one pass, so a percent sign with a digit inside
    // the script path is not taken for another placeholder.
    const auto json = [](const QString& script, const char* params) {
        return QString(R"({"Template": "%1", "Params": %2})").arg(script, QString::fromUtf8(params));
    };
    const auto xml = [](const QString& script, const char* params) {
        return QString(R"(<Part Template="%1"><Params>%2</Params></Part>)").arg(script, QString::fromUtf8(params));
    };
    const QList<TCase> cases = {
        {R"({"Template": "no-such-template"})", QString::fromUtf8("加载预定义文件失败: no-such-template")},
        {"<Part Template=", "not valid XML"},
        // Positions count from the start of the request, blank lines included.
        {"\n\n<Part Template=", "(at offset 16)"},
        {"\n\n{\"Template\": }", "line 3, column 14"},
        {"  <a/>", "the element <a> (at offset 2)"},
        // Deep, well-formed and naming no template.
        {QString("<a>").repeated(100000) + QString("</a>").repeated(100000),
         R"(names no template: the element <a> (at offset 0) has no "Template" attribute)"},
        {"not a request", "neither a file nor"},
        {json(failing, R"({"Width": -1})"),
         "Set Dimension Width failed: Width must not be negative (" + failing + ", line 11)"},
        // Values the script or its dimensions cannot take.
        {json(holes, R"({"HoleCount": 6.5})"), "Set Dimension HoleCount failed: HoleCount takes a whole number, not 6.5"},
        {json(holes, R"({"HoleCont": 6})"),
         "Set Dimension HoleCont failed: the template has no dimension HoleCont (it has RadiusOuter, RadiusCenter, "
         "HoleRadius, HoleCount)"},
        {json(holes, R"({"HoleRadius": 500})"), QString::fromUtf8("螺孔超出外圆")},
        {json(holes, R"({"RadiusOuter": 10000})"), "Set Dimension RadiusOuter failed: RadiusOuter takes 1 to 5000, not 10000"},
        {xml(holes, R"(<HoleRadius Value="abc"/>)"), R"(Set Dimension HoleRadius failed: HoleRadius takes a number, not "abc")"},
        {xml(holes, R"(<HoleRadius Value="50,5"/>)"), R"(HoleRadius takes a number, not "50,5")"},
        {xml(holes, R"(<HoleCount Value="6.5"/>)"), R"(HoleCount takes a whole number, not "6.5")"},
        {xml(holes, R"(<RadiusOuter Value="100"/>)"), QString::fromUtf8("螺孔超出外圆")},
    };
    for (const TCase& c : cases) {
        // The trace is cut because the deeply nested request is 700,000 characters long.
        SCOPED_TRACE(c.Request.left(120).toStdString());
        const TRun r = RunHost({"template", c.Request});
        // Bad values inside a request end in ExitFailure, while the same kind of mistake in a
        // NAME=VALUE argument of the shape verb ends in ExitUsage.
        EXPECT_EQ(r.Code, ExitFailure);
        EXPECT_TRUE(r.Err.contains(c.ErrPart)) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
    }
}

} // namespace
} // namespace pds::shapehost
