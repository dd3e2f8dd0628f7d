#include "host/app/Kqlib.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace pds::host;

namespace {

// Sets (or, with a null value, unsets) an environment variable for one test.
class TEnvOverride {
public:
    TEnvOverride(const char* name, const QByteArray& value)
        : FName(name), FHad(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~TEnvOverride()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    const char* FName;
    bool FHad;
    QByteArray FOld;
};

void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(FoldersTest, OverridesAndSeparators)
{
    {
        TEnvOverride program("SHAPEHOST_PROGRAM_DIR", "/opt/shapehost");
        TEnvOverride appdata("SHAPEHOST_APPDATA_DIR", "/tmp/用户/appdata");
        TEnvOverride pub("SHAPEHOST_PUBLIC_DOCS_DIR", "/tmp/public/");
        EXPECT_EQ(ProgramDir(), "/opt/shapehost/");
        EXPECT_EQ(GetSpecialPath(CSIDL_APPDATA), "/tmp/用户/appdata/");
        EXPECT_EQ(TKqEnvironment().PublicDocumentsPath(), "/tmp/public");
        EXPECT_EQ(GetSpecialPath(5), QString());
    }
    {
        TEnvOverride appdata("SHAPEHOST_APPDATA_DIR", QByteArray());
        TEnvOverride xdg("XDG_DATA_HOME", "/tmp/xdg");
        EXPECT_EQ(GetSpecialPath(CSIDL_APPDATA), "/tmp/xdg/");
    }
    {
        TEnvOverride appdata("SHAPEHOST_APPDATA_DIR", QByteArray());
        TEnvOverride xdg("XDG_DATA_HOME", QByteArray());
        EXPECT_EQ(GetSpecialPath(CSIDL_APPDATA), QDir::homePath() + "/.local/share/");
    }
    {
        // Without an override the program folder is the build's resources copy.
        TEnvOverride program("SHAPEHOST_PROGRAM_DIR", QByteArray());
        EXPECT_TRUE(ProgramDir().endsWith("/resources/")) << qPrintable(ProgramDir());
    }
    // The test harness isolates the user folders; nothing points at home.
    EXPECT_TRUE(GetSpecialPath(CSIDL_APPDATA).startsWith(testsupport::TempDir()));
    EXPECT_FALSE(TKqEnvironment().PublicDocumentsPath().endsWith('/'));
}

TEST(JsonTest, ParsesJsonAndRejectsEverythingElse)
{
    const auto obj = Json(R"({"z": 1, "a": [true, "中文"], "m": null})");
    ASSERT_TRUE(obj);
    ASSERT_TRUE(obj->is_object());
    EXPECT_EQ(obj->begin().key(), "z");   // member order is kept
    EXPECT_EQ((*obj)["a"][1].get<std::string>(), "中文");

    for (const char* good : {"[1, 2]", "  3.5 ", "\"text\"", "null", "\xEF\xBB\xBF[1]"})
        EXPECT_TRUE(Json(QString::fromUtf8(good))) << good;
    EXPECT_TRUE(Json("null")->is_null());

    for (const char* bad : {"", "   ", "{", "{\"a\":}", "[1] [2]", "abc", "{'a': 1}", "[1,]"})
        EXPECT_FALSE(Json(QString::fromUtf8(bad))) << bad;
}

TEST(TraceTest, RecorderCollectsTracesAndRestoresThePreviousSink)
{
    QStringList outer;
    const TTraceSink before = SetTraceSink([&](const QString& t) { outer << t; });
    {
        TTraceRecorder rec;
        OutputDebugStr("Cannot find script : /x/a.js");
        OutputDebugStr("OK");
        EXPECT_EQ(rec.Traces(), QStringList({"Cannot find script : /x/a.js", "OK"}));
    }
    OutputDebugStr("after");
    EXPECT_EQ(outer, QStringList({"after"}));
    SetTraceSink(before);
    OutputDebugStr("nobody listens");   // no sink: no harm
}

TEST(TextFileTest, Utf8FirstThenTheDefaultDecoding)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {"utf8.txt", QByteArray("宽度=12\n"), QString::fromUtf8("宽度=12\n")},
        {"bom.txt", QByteArray("\xEF\xBB\xBF{\"a\":1}"), "{\"a\":1}"},
        {"latin1.txt", QByteArray("caf\xE9 \xB0"), QString::fromUtf8("café °")},
        {"utf16.txt", QByteArray("\xFF\xFE" "A\0" "\x2D\x4E", 6), QString::fromUtf8("A中")},
        {"empty.txt", QByteArray(), QString()},
    };
    for (const auto& c : cases) {
        const QString file = testsupport::TempDir() + c.name;
        WriteBytes(file, c.bytes);
        QString text = "stale";
        QString error;
        ASSERT_TRUE(ReadTextFile(file, text, &error)) << c.name << qPrintable(error);
        EXPECT_EQ(text, c.expected) << c.name;
    }

    QString text, error;
    EXPECT_FALSE(ReadTextFile(testsupport::TempDir() + "missing.txt", text, &error));
    EXPECT_TRUE(error.contains("missing.txt"));
}

TEST(TextFileTest, WriteCreatesFoldersAndWritesPlainUtf8)
{
    const QString file = testsupport::TempDir() + "out/深/a.js";
    const QString text = "function Title() { return \"圆环\"; }\n";
    ASSERT_TRUE(WriteTextFileUtf8(file, text));
    ASSERT_TRUE(WriteTextFileUtf8(file, text));   // replaces an existing file
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text.toUtf8());   // no byte-order mark
    EXPECT_EQ(QDir(testsupport::TempDir() + "out/深").entryList(QDir::Files), QStringList({"a.js"}));
}
