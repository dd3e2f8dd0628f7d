/*
 * Brackets each engine test with the shape and script registrations and supplies its script texts:
 * a fixture path, a temp file written on the spot, or empty contract functions to append.
 */
#include "ScriptTestSupport.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqlib.h"
#include "script/uScriptShapes.h"
#include "shapes/uDefinedShapes.h"
#include "support/TestSupport.h"

namespace pds::testing {

void ScriptUnitTest::SetUp()
{
    uDefinedShapes_Initialization();
    uScriptShapes_Initialization();
}

void ScriptUnitTest::TearDown()
{
    // Taken back in the reverse order of SetUp, the script unit before the shape model.
    uScriptShapes_Finalization();
    uDefinedShapes_Finalization();
    // A template path set by one test must not reach the next.
    host::AppSys().RemoveConfig("TemplatePath");
}

QString FixtureScript(const QString& name)
{
    return testsupport::FixturesDir() + "scripts/" + name;
}

QString WriteScript(const QString& name, const QString& text)
{
    const QString path = testsupport::TempDir() + name;
    QString error;
    // A failed write is reported as a test failure, yet the path is still returned and the test
    // runs on.
    EXPECT_TRUE(host::WriteTextFileUtf8(path, text, &error)) << error.toStdString();
    return path;
}

QString ContractStubs()
{
    return "function DimensionsChange(name, value) {}\n"
           "function DimensionsValid(result) {}\n"
           "function CalcGksShapes(shapes) {}\n";
}

} // namespace pds::testing
