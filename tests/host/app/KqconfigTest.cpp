#include "host/app/Kqconfig.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqlib.h"
#include "host/app/Kqmui.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace pds::host;
using testsupport::TEnvOverride;

namespace {

// A folder with a template folder and a locale file beside the configuration.
class HostConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FDir = testsupport::TempDir() + "hostconfig/";
        QDir(FDir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(FDir + "templates"));
        Write(FDir + "en.ini", "[uDefinedShapes]\nSDefinedRing=Ring\n");
    }
    void TearDown() override
    {
        QString error;
        ASSERT_TRUE(ApplyHostConfig({}, error)) << error.toStdString();   // the defaults again
    }

    static void Write(const QString& file, const QByteArray& bytes)
    {
        ASSERT_TRUE(testsupport::WriteFile(file, bytes));
    }

    QString FDir;
};

TEST_F(HostConfigTest, FileValuesAreReadWithPathsFromTheFilesFolder)
{
    const QString file = FDir + "HostConfig.ini";
    Write(file, "; a comment\n"
                "# another\n"
                "\n"
                "LanguageId = 1033\r\n"
                "TemplatePath=templates\n"
                "LocaleFile=en.ini\n"
                "OnlineLibraryUrl=https://parts.example.com/library\n"
                "Units=inch\n"
                "ProgramScriptTimeLimit=5\n");
    THostConfig config;
    QString error;
    ASSERT_TRUE(ReadHostConfig(file, config, error)) << error.toStdString();
    EXPECT_EQ(config.LanguageId, 1033);
    EXPECT_EQ(config.TemplatePath, FDir + "templates/");
    EXPECT_EQ(config.LocaleFile, FDir + "en.ini");
    EXPECT_EQ(config.OnlineLibraryUrl, "https://parts.example.com/library");
    EXPECT_EQ(config.Inch, true);
    EXPECT_EQ(config.ProgramScriptTimeLimitMs, 5000);

    THostConfig none;
    EXPECT_TRUE(ReadHostConfig(FDir + "missing.ini", none, error));
    EXPECT_FALSE(none.LanguageId || none.TemplatePath || none.LocaleFile || none.OnlineLibraryUrl || none.Inch);
}

TEST_F(HostConfigTest, AValueThatCannotBeHonouredIsRefusedByLineKeyAndValue)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"LanguageId=abc\n", "line 1: LanguageId=abc: not a language id"},
        {"LanguageId=2052.5\n", "line 1: LanguageId=2052.5: not a language id"},
        {"LanguageId=-1\n", "line 1: LanguageId=-1: not a language id"},
        {"LanguageId=70000\n", "line 1: LanguageId=70000: not a language id"},
        {"LanguageId=\n", "line 1: LanguageId=: no value"},
        {"# x\nLanguageid=1033\n", "line 2: unknown key \"Languageid\" (the keys are LanguageId, TemplatePath"},
        {"LanguageId=1033\nLanguageId=2052\n", "line 2: LanguageId is given twice"},
        {"TemplatePath=nowhere\n", "line 1: TemplatePath=nowhere: "},
        {"TemplatePath=en.ini\n", "is not an existing folder"},
        {"LocaleFile=missing.ini\n", "line 1: LocaleFile=missing.ini: "},
        {"LocaleFile=templates\n", "is not an existing regular file"},
        {"OnlineLibraryUrl=ftp://parts.example.com/\n", "not an http or https address"},
        {"OnlineLibraryUrl=https://\n", "not an http or https address"},
        {"OnlineLibraryUrl=https://li:secret@parts.example.com/\n", "must not hold a user name or password"},
        {"Units=cm\n", "line 1: Units=cm: the units are mm or inch"},
        {"ProgramScriptTimeLimit=0\n", "ProgramScriptTimeLimit=0: not a time limit (a whole number of seconds"},
        {"ProgramScriptTimeLimit=1.5\n", "ProgramScriptTimeLimit=1.5: not a time limit"},
        {"ProgramScriptTimeLimit=3601\n", "ProgramScriptTimeLimit=3601: not a time limit"},
        {"TemplatePath\n", "line 1: \"TemplatePath\" is not KEY=VALUE"},
    };
    const QString file = FDir + "HostConfig.ini";
    for (const auto& c : cases) {
        Write(file, c.text);
        THostConfig config;
        QString error;
        EXPECT_FALSE(ReadHostConfig(file, config, error)) << c.text;
        EXPECT_TRUE(error.startsWith("host configuration " + file + ": ")) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
        EXPECT_FALSE(config.LanguageId || config.TemplatePath || config.LocaleFile || config.Inch ||
                     config.ProgramScriptTimeLimitMs)
            << c.text;
    }
}

TEST_F(HostConfigTest, AConfigurationThatIsNoRegularFileIsRefusedWithoutReadingIt)
{
    // A FIFO would block the reader for ever; a folder reads as nothing.
    const QString fifo = FDir + "fifo.ini";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {fifo, FDir + "templates"}) {
        THostConfig config;
        QString error;
        EXPECT_FALSE(ReadHostConfig(file, config, error));
        EXPECT_EQ(error, "host configuration " + file + ": not a regular file");
    }
}

TEST_F(HostConfigTest, EnvironmentOverridesTheFileAndIsCheckedTheSameWay)
{
    THostConfig config;
    config.LanguageId = 2052;
    config.TemplatePath = FDir;
    QString error;
    {
        TEnvOverride language("SHAPEHOST_LANGUAGE_ID", "1033");
        TEnvOverride templates("SHAPEHOST_TEMPLATE_PATH", (FDir + "templates").toUtf8());
        ASSERT_TRUE(ApplyEnvironmentOverrides(config, error)) << error.toStdString();
        EXPECT_EQ(config.LanguageId, 1033);
        EXPECT_EQ(config.TemplatePath, FDir + "templates/");
    }
    const struct {
        const char* variable;
        const char* value;
        const char* error;
    } cases[] = {
        {"SHAPEHOST_LANGUAGE_ID", "english", "SHAPEHOST_LANGUAGE_ID=english: not a language id"},
        {"SHAPEHOST_TEMPLATE_PATH", "/no/such/folder", "SHAPEHOST_TEMPLATE_PATH=/no/such/folder: /no/such/folder is not an existing folder"},
    };
    for (const auto& c : cases) {
        TEnvOverride set(c.variable, c.value);
        THostConfig kept = config;
        EXPECT_FALSE(ApplyEnvironmentOverrides(kept, error));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << error.toStdString();
        EXPECT_EQ(kept.LanguageId, config.LanguageId);
        EXPECT_EQ(kept.TemplatePath, config.TemplatePath);
    }
}

TEST_F(HostConfigTest, ApplyingSetsLanguageLocaleTemplateFolderAndUnits)
{
    THostConfig config;
    config.LanguageId = 1033;
    config.LocaleFile = FDir + "en.ini";
    config.TemplatePath = FDir + "templates/";
    config.Inch = true;
    QString error;
    ASSERT_TRUE(ApplyHostConfig(config, error)) << error.toStdString();
    EXPECT_EQ(AppSys().LanguageId(), 1033);
    EXPECT_EQ(AppSys().GetConfig("TemplatePath"), FDir + "templates/");
    EXPECT_TRUE(AppSys().GetUnitConfig().Inch);
    ASSERT_NE(Locale(), nullptr);
    EXPECT_TRUE(Locale()->Enabled);
    EXPECT_EQ(Locale()->LanguageId, 1033);
    EXPECT_EQ(Locale()->GetStr("uDefinedShapes", "SDefinedRing", "x"), "Ring");

    // English without a locale file of its own takes the program folder's.
    ASSERT_TRUE(ApplyHostConfig({.LanguageId = 1033}, error)) << error.toStdString();
    ASSERT_NE(Locale(), nullptr);
    EXPECT_EQ(Locale()->GetStr("uDefinedShapes", "SDefinedRing", "x"), "Ring");
    EXPECT_EQ(AppSys().GetConfig("TemplatePath", "none"), "none");
    EXPECT_FALSE(AppSys().GetUnitConfig().Inch);

    // Simplified Chinese is built in.
    ASSERT_TRUE(ApplyHostConfig({}, error)) << error.toStdString();
    EXPECT_EQ(AppSys().LanguageId(), 2052);
    EXPECT_EQ(Locale(), nullptr);
}

TEST_F(HostConfigTest, ALanguageWithoutTextsOrABrokenLocaleFileChangesNothing)
{
    THostConfig before;
    before.LanguageId = 1033;
    before.TemplatePath = FDir + "templates/";
    QString error;
    ASSERT_TRUE(ApplyHostConfig(before, error)) << error.toStdString();
    const TKqLocaleResource* locale = Locale();

    Write(FDir + "broken.ini", "[uDefinedShapes]\nSDefinedRing Ring\n");
    const struct {
        THostConfig config;
        QString error;
    } cases[] = {
        {{.LanguageId = 1041}, "language id 1041 has no locale file: the program folder has no " +
                                   BundledLocaleFile(1041) + "; name one with LocaleFile in " + HostConfigFileName()},
        {{.LocaleFile = FDir + "broken.ini"},
         "locale file " + FDir + "broken.ini: line 2: \"SDefinedRing Ring\" is neither [Section] nor Key=Text"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ApplyHostConfig(c.config, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(AppSys().LanguageId(), 1033);
        EXPECT_EQ(AppSys().GetConfig("TemplatePath"), FDir + "templates/");
        EXPECT_EQ(Locale(), locale);
    }
}

} // namespace
