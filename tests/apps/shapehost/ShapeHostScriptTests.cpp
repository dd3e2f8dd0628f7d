// The host program's verbs for shape scripts ("shape FILE.js ...") and
// template requests ("template REQUEST").
#include "ShapeHost.h"
#include "ShapeHostTestSupport.h"
#include "host/gks/Cadgks.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

namespace pds::shapehost {
namespace {

QString Plate()
{
    return testsupport::FixturesDir() + "scripts/plate.js";
}

nlohmann::json Dump(const TRun& r)
{
    return nlohmann::json::parse(r.OutBytes.toStdString());
}

TEST(ShapeHostScript, ModuleRegistersScriptShapesAndTheTemplateService)
{
    const TRun r = RunHost({"info"});
    ASSERT_EQ(r.Code, ExitOk);
    const QString out = r.Out;
    EXPECT_TRUE(out.contains("unit\tuDefinedShapes\nunit\tuScriptShapes\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("extension\t.js\n"));
    EXPECT_TRUE(out.contains("service\t{161EB9DE-B7EA-4D53-A716-427CDF7E0829}\n"));
}

TEST(ShapeHostScript, ShapeWritesTheOutlineAtTheGivenValues)
{
    const TRun r = RunHost({"shape", Plate(), "width=120", "Count=2", "Label=X"});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
    const nlohmann::json dump = Dump(r);
    ASSERT_EQ(dump["shapes"].size(), 2u);
    EXPECT_EQ(dump["shapes"][0]["type"], "polyline");
    EXPECT_EQ(dump["shapes"][0]["closed"], true);
    EXPECT_EQ(dump["shapes"][0]["vertices"][2][0], 120.0);
    EXPECT_EQ(dump["shapes"][1]["type"], "circle");
    EXPECT_EQ(dump["shapes"][1]["center"][0], 60.0);

    const TRun inch = RunHost({"shape", Plate(), "Width=120", "--inch", "--json", "-"});
    ASSERT_EQ(inch.Code, ExitOk) << inch.Err.toStdString();
    EXPECT_DOUBLE_EQ(Dump(inch)["shapes"][0]["vertices"][2][0].get<double>(), 120.0 * 25.4);
}

TEST(ShapeHostScript, ShapeFailuresGiveTheScriptsMessage)
{
    struct TCase {
        QStringList Args;
        int Code;
        QString ErrPart;
    };
    const QString failing = testsupport::FixturesDir() + "scripts/failing.js";
    const QList<TCase> cases = {
        {{"shape", Plate(), "HoleRadius=30"}, ExitFailure, QString::fromUtf8("孔太大")},
        {{"shape", Plate(), "Count=many"}, ExitUsage, "Count=many"},
        {{"shape", Plate(), "Width=wide"}, ExitUsage, "a number"},
        {{"shape", failing, "Width=-1"}, ExitFailure, "Width must not be negative (" + failing + ", line 11)"},
        {{"shape", failing}, ExitFailure, "here"},
        {{"shape", Plate(), "--png", "-", "--tips", "9"}, ExitUsage, "--tips"},
        {{"shape", Plate(), "--png", "-", "--size", "0x10"}, ExitUsage, "--size"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const TRun r = RunHost(c.Args);
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_TRUE(r.Err.startsWith("shapehost: ")) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(c.ErrPart)) << r.Err.toStdString();
        EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
    }
}

TEST(ShapeHostScript, ShapeWritesDxfAndPreview)
{
    const QString dir = testsupport::TempDir();
    const TRun r = RunHost({"shape", Plate(), "Width=80", "--dxf", dir + "plate.dxf", "--png", dir + "plate.png",
                            "--size", "120x90", "--tips", "0"});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty());

    host::TCADDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(dir + "plate.dxf")) << doc.LastError().toStdString();
    EXPECT_EQ(doc.GetActiveShapes().GetCount(), 2);

    QImage png(dir + "plate.png");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(120, 90));
    int dark = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            dark += qGray(png.pixel(x, y)) < 64;
    EXPECT_GT(dark, 50);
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
    f.close();

    for (const QString& request : {json, xml, file}) {
        SCOPED_TRACE(request.toStdString());
        const TRun r = RunHost({"template", request});
        ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
        const nlohmann::json dump = Dump(r);
        ASSERT_EQ(dump["shapes"].size(), 1u);   // no hole at radius 0
        EXPECT_EQ(dump["shapes"][0]["vertices"][1][0], 30.0);
    }

    const QString dxf = testsupport::TempDir() + "template.dxf";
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
    const QList<TCase> cases = {
        {R"({"Template": "no-such-template"})", QString::fromUtf8("加载预定义文件失败: no-such-template")},
        {"<Part Template=", "not valid XML"},
        {"not a request", "neither a file nor"},
        {QString(R"({"Template": "%1", "Params": {"Width": -1}})").arg(testsupport::FixturesDir() +
                                                                      "scripts/failing.js"),
         "undefinedHelper"},   // the member is reported, then the outline fails
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Request.toStdString());
        const TRun r = RunHost({"template", c.Request});
        EXPECT_EQ(r.Code, ExitFailure);
        EXPECT_TRUE(r.Err.contains(c.ErrPart)) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
    }
}

} // namespace
} // namespace pds::shapehost
