// The host program under a host configuration file and its environment
// overrides: the language and its texts, the template folder and the units
// apply from the first shape on, and a configuration that cannot be honoured
// stops every verb with the reason.
#include "ShapeHost.h"
#include "ShapeHostTestSupport.h"
#include "host/app/Kqconfig.h"
#include "host/app/Kqlib.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace pds::shapehost {
namespace {

using testsupport::TEnvOverride;

void Write(const QString& file, const QByteArray& bytes)
{
    ASSERT_TRUE(testsupport::WriteFile(file, bytes));
}

TEST(ShapeHostConfig, ConfigurationAndEnvironmentDecideTextsTemplatesAndUnits)
{
    const QString dir = testsupport::TempDir() + "config-run/";
    QDir(dir).removeRecursively();
    // A template folder whose 法兰 is not the bundled flange: one circle of radius 7.
    Write(dir + "templates/法兰.js", "function DimensionsInitial() {}\n"
                                     "function DimensionsChange(name, value) {}\n"
                                     "function DimensionsValid(result) {}\n"
                                     "function CalcGksShapes(shapes) { shapes.Circle(0, 0, 7); }\n");
    Write(dir + "mine.ini", "[uDefinedShapes]\nSDefinedFlangeRadiusOuter=R outer\n");
    Write(dir + "broken.ini", "[uDefinedShapes]\nSDefinedFlangeRadiusOuter: R outer\n");
    const QByteArray templates = (dir + "templates").toUtf8();
    const QString config = host::HostConfigFileName();
    const QString flange = host::JoinPath(host::ProgramDir(), "ScriptShapes/法兰.js");
    const QString plate = testsupport::FixturesDir() + "scripts/plate.js";
    const QStringList dims = {"shape", flange, "--dims"};
    const QStringList request = {"template", R"({"Template": "法兰"})", "--json", "-"};

    const QByteArray templateConfig = "TemplatePath=" + templates + "\n";
    const char* const Fifo = "(a FIFO)";
    struct TCase {
        const char* Config;   // the file's content; null: no file
        QByteArray LanguageId, TemplatePath;   // the environment; null: unset
        QStringList Args;
        int Code;
        QString OutPart, ErrPart;
    };
    const TCase cases[] = {
        // Texts: loaded before the first shape, so its captions are translated.
        {nullptr, {}, {}, dims, ExitOk, "RadiusOuter\t外圆半径\t", ""},
        {nullptr, "1033", {}, dims, ExitOk, "RadiusOuter\tOuter radius\t", ""},
        {"LanguageId=1033\n", {}, {}, dims, ExitOk, "RadiusOuter\tOuter radius\t", ""},
        {"LanguageId=1033\n", "2052", {}, dims, ExitOk, "RadiusOuter\t外圆半径\t", ""},
        {"LocaleFile=../../../config-run/mine.ini\n", {}, {}, dims, ExitOk, "RadiusOuter\tR outer\t", ""},
        {"LanguageId=abc\n", {}, {}, dims, ExitFailure, "",
         "host configuration " + config + ": line 1: LanguageId=abc: not a language id"},
        {nullptr, "1041", {}, dims, ExitFailure, "", "language id 1041 has no locale file"},
        {nullptr, "2052x", {}, {"info"}, ExitFailure, "", "SHAPEHOST_LANGUAGE_ID=2052x: not a language id"},
        {"LocaleFile=../../../config-run/broken.ini\n", {}, {}, dims, ExitFailure, "",
         "broken.ini: line 2: \"SDefinedFlangeRadiusOuter: R outer\" is neither [Section] nor Key=Text"},
        {"Language=1033\n", {}, {}, {"info"}, ExitFailure, "", "line 1: unknown key \"Language\""},
        {Fifo, {}, {}, {"info"}, ExitFailure, "", "host configuration " + config + ": not a regular file"},
        // The template folder: its script, not the bundled one of the same name.
        {nullptr, {}, templates, request, ExitOk, "\"radius\": 7", ""},
        {templateConfig.constData(), {}, {}, request, ExitOk, "\"radius\": 7", ""},
        {nullptr, {}, "/no/such/folder", request, ExitFailure, "",
         "SHAPEHOST_TEMPLATE_PATH=/no/such/folder: /no/such/folder is not an existing folder"},
        // Units: a host in inches gets the outline scaled as with --inch.
        {"Units=inch\n", {}, {}, {"shape", plate, "Width=120", "--json", "-"}, ExitOk, "3048", ""},
    };
    for (const TCase& c : cases) {
        const std::string trace = (c.Config ? c.Config : "(no file)") + std::string(" / ") +
                                  c.LanguageId.toStdString() + " " + c.TemplatePath.toStdString() + " / " +
                                  c.Args.join(' ').toStdString();
        SCOPED_TRACE(trace);
        QFile::remove(config);
        if (c.Config == Fifo) {
            QDir().mkpath(QFileInfo(config).path());
            ASSERT_EQ(mkfifo(QFile::encodeName(config).constData(), 0600), 0);
        } else if (c.Config) {
            Write(config, c.Config);
        }
        TEnvOverride language("SHAPEHOST_LANGUAGE_ID", c.LanguageId);
        TEnvOverride folder("SHAPEHOST_TEMPLATE_PATH", c.TemplatePath);
        const TRun r = RunHost(c.Args);
        EXPECT_EQ(r.Code, c.Code) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.contains(c.OutPart)) << r.Out.toStdString();
        if (c.ErrPart.isEmpty()) {
            EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
        } else {
            EXPECT_TRUE(r.Err.startsWith("shapehost: ")) << r.Err.toStdString();
            EXPECT_TRUE(r.Err.contains(c.ErrPart)) << r.Err.toStdString();
            EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.toStdString();
        }
    }
    QFile::remove(config);
}

TEST(ShapeHostConfig, ProgramScriptTimeLimitStopsALoopingProgramScript)
{
    // A program folder whose one script never finishes loading.
    const QString program = testsupport::TempDir() + "looping-program/";
    Write(program + "ScriptShapes/loop.js", "function DimensionsInitial() { for (;;) {} }\n");
    const TEnvOverride programDir("SHAPEHOST_PROGRAM_DIR", program.toUtf8());
    Write(host::HostConfigFileName(), "ProgramScriptTimeLimit=1\n");
    const TRun r = RunHost({"shape", program + "ScriptShapes/loop.js", "--dims"});
    QFile::remove(host::HostConfigFileName());
    EXPECT_EQ(r.Code, ExitFailure);
    EXPECT_TRUE(r.Err.contains("ran longer than the time limit of 1000 ms")) << r.Err.toStdString();
}

} // namespace
} // namespace pds::shapehost
