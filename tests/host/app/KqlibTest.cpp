/*
 * Exercises the host's folder lookup, path joining, file listing, JSON parsing, tracing and text
 * file access against real files in the harness's temporary folder. Environment variables, the
 * trace sink and the host language outlive a single test, so they are changed through scoped
 * objects or put back by hand. Input files for the decoder are written as raw bytes, which keeps
 * the reader's checks independent of the text writer tested at the end.
 */
#include "host/app/Kqlib.h"

#include "host/app/Kqapplc.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace pds::host;

namespace {

using testsupport::TEnvOverride;

// ASSERT_TRUE needs a function that returns void, and it leaves only this helper: after a failed
// write the test is marked failed but the caller carries on.
void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    ASSERT_TRUE(testsupport::WriteFile(fileName, bytes));
}

} // namespace

TEST(FoldersTest, OverridesAndSeparators)
{
    {
        TEnvOverride program("SHAPEHOST_PROGRAM_DIR", "/opt/shapehost");
        TEnvOverride appdata("SHAPEHOST_APPDATA_DIR", "/tmp/用户/appdata");
        TEnvOverride pub("SHAPEHOST_PUBLIC_DOCS_DIR", "/tmp/public/");
        // ProgramDir and GetSpecialPath give a trailing slash even if the variable has none, while
        // PublicDocumentsPath drops the one it was given. A file name can be appended directly to
        // the first two, but not to the third.
        EXPECT_EQ(ProgramDir(), "/opt/shapehost/");
        EXPECT_EQ(GetSpecialPath(CSIDL_APPDATA), "/tmp/用户/appdata/");
        EXPECT_EQ(TKqEnvironment().PublicDocumentsPath(), "/tmp/public");
        // A null and an empty QString compare equal in Qt, so this accepts either for an id that
        // has no folder.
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
        // Last step of the fallback: the host's own variable wins, then XDG_DATA_HOME, then
        // .local/share under the home folder.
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

TEST(FoldersTest, JoinPathGivesOneCleanSpelling)
{
    const struct {
        const char* dir;
        const char* name;
        const char* path;
    } cases[] = {
        {"/a/b/", "c.js", "/a/b/c.js"},
        {"/a/b", "c.js", "/a/b/c.js"},
        {"/a/b//", "c.js", "/a/b/c.js"},
        {"/a/./b/", "../c.js", "/a/c.js"},
        {"/a/b/", "d/", "/a/b/d"},
        {"/a/b/", "/x/c.js", "/x/c.js"},   // an absolute name stands for itself
        {"", "a//c.js", "a/c.js"},
        {"/用户/", "零件.js", "/用户/零件.js"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinPath(QString::fromUtf8(c.dir), QString::fromUtf8(c.name)), QString::fromUtf8(c.path))
            << c.dir << " + " << c.name;
        // JoinFolder must give the same cleaned path plus exactly one slash, so "/a/b/" with "d/"
        // becomes "/a/b/d/" and not "/a/b/d//".
        EXPECT_EQ(JoinFolder(QString::fromUtf8(c.dir), QString::fromUtf8(c.name)), QString::fromUtf8(c.path) + "/");
    }
}

TEST(FoldersTest, ListFilesGivesRegularFilesInCodeUnitOrder)
{
    const QString dir = testsupport::TempDir() + "listing/";
    // Leftovers of an earlier run would change the counts below, and mkfifo and QFile::link fail
    // when the name already exists.
    QDir(dir).removeRecursively();
    // A folder whose name fits the pattern: entries have to be chosen by type as well as by name.
    ASSERT_TRUE(QDir().mkpath(dir + "folder.js"));
    for (const char* name : {"b.js", "a.js", "B.js", "环.js", "ring.JS", "notes.txt", ".hidden.js"})
        WriteBytes(dir + QString::fromUtf8(name), "x");
    ASSERT_EQ(mkfifo(QFile::encodeName(dir + "fifo.js").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(dir + "a.js", dir + "link.js"));
    ASSERT_TRUE(QFile::link(dir + "folder.js", dir + "folderlink.js"));
    ASSERT_TRUE(QFile::link(dir + "gone", dir + "broken.js"));

    // Code unit order puts "B" (0x42) before "a" (0x61) and the Chinese name last, whatever the
    // locale. A link to a file counts as a file; the fifo, the folder, the links to a folder or to
    // nothing and the hidden file do not. "ring.JS" is left out because patterns are
    // case-sensitive.
    EXPECT_EQ(ListFiles(dir, {"*.js"}), QStringList({"B.js", "a.js", "b.js", "link.js", QString::fromUtf8("环.js")}));
    EXPECT_EQ(ListFiles(dir, {"*.txt", "*.JS"}), QStringList({"notes.txt", "ring.JS"}));
    // The five names matched by "*.js" above plus "notes.txt" and "ring.JS".
    EXPECT_EQ(ListFiles(dir).size(), 7);
    EXPECT_EQ(ListFiles(dir + "missing/", {"*.js"}), QStringList());
}

TEST(JsonTest, ParsesJsonAndRejectsEverythingElse)
{
    const auto obj = Json(R"({"z": 1, "a": [true, "中文"], "m": null})");
    ASSERT_TRUE(obj);
    ASSERT_TRUE(obj->is_object());
    EXPECT_EQ(obj->begin().key(), "z");   // member order is kept
    EXPECT_EQ((*obj)["a"][1].get<std::string>(), "中文");

    // A bare scalar is a complete document, and a leading byte-order mark is skipped.
    for (const char* good : {"[1, 2]", "  3.5 ", "\"text\"", "null", "\xEF\xBB\xBF[1]"})
        EXPECT_TRUE(Json(QString::fromUtf8(good))) << good;
    // The text "null" parses to a value that holds null, whereas a failed parse gives no value.
    // Callers must test the result itself before they look inside it.
    EXPECT_TRUE(Json("null")->is_null());

    for (const char* bad : {"", "   ", "{", "{\"a\":}", "[1] [2]", "abc", "{'a': 1}", "[1,]"})
        EXPECT_FALSE(Json(QString::fromUtf8(bad))) << bad;
}

TEST(TraceTest, RecorderCollectsTracesAndRestoresThePreviousSink)
{
    QStringList outer;
    // The sink refers to the local list, so it has to be taken out again before this test returns;
    // the call near the end does that with the sink saved here.
    const TTraceSink before = SetTraceSink([&](const QString& t) { outer << t; });
    {
        TTraceRecorder rec;
        OutputDebugStr("Cannot find script : /x/a.js");
        OutputDebugStr("OK");
        // While the recorder lives it takes the traces in place of the outer sink, which is why
        // that one ends up with "after" alone.
        EXPECT_EQ(rec.Traces(), QStringList({"Cannot find script : /x/a.js", "OK"}));
    }
    OutputDebugStr("after");
    EXPECT_EQ(outer, QStringList({"after"}));
    SetTraceSink(before);
    OutputDebugStr("nobody listens");   // no sink: no harm
}

TEST(TextFileTest, Utf8FirstThenGb18030OnAChineseHostElseRefused)
{
    // "带孔矩形板" as a legacy script editor saved it (GBK).
    const QByteArray gbk("\xB4\xF8\xBF\xD7\xBE\xD8\xD0\xCE\xB0\xE5");
    struct Case {
        const char* name;
        int languageId;
        QByteArray bytes;
        // Null and empty differ here: the empty file expects QString(""), which is not null and so
        // takes the success branch of the loop.
        QString expected;   // null: refused
    };
    // The UTF-16 entry passes its length of 6 because the zero byte after "A" would otherwise end
    // the array, and its literal is split so that "A" is not read as one more hex digit of \xFE.
    // The cut entry keeps three bytes of two-byte text: one whole character and a lone first byte.
    const Case cases[] = {
        {"utf8.txt", LANG_ENGLISH_US, QByteArray("宽度=12\n"), QString::fromUtf8("宽度=12\n")},
        {"bom.txt", LANG_SIMPLIFIED_CHINESE, QByteArray("\xEF\xBB\xBF{\"a\":1}"), "{\"a\":1}"},
        {"utf16.txt", LANG_ENGLISH_US, QByteArray("\xFF\xFE" "A\0" "\x2D\x4E", 6), QString::fromUtf8("A中")},
        {"empty.txt", LANG_ENGLISH_US, QByteArray(), QString("")},
        {"gbk.js", LANG_SIMPLIFIED_CHINESE, gbk, QString::fromUtf8("带孔矩形板")},
        // Not UTF-8, and the test's locale (C or UTF-8) has no other encoding.
        {"gbk-english-host.js", LANG_ENGLISH_US, gbk, QString()},
        // Neither UTF-8 nor GB18030: once read as Latin-1 ("café °").
        {"latin1.txt", LANG_SIMPLIFIED_CHINESE, QByteArray("caf\xE9 \xB0"), QString()},
        {"cut.js", LANG_SIMPLIFIED_CHINESE, gbk.left(3), QString()},
        // A UTF-8 mark before GBK text: once read as GB18030, mark and all.
        {"bom-gbk.js", LANG_SIMPLIFIED_CHINESE, "\xEF\xBB\xBFvar t=\"" + gbk + "\";", QString()},
    };
    for (const auto& c : cases) {
        // The language holds for one turn of the loop, so the cases do not affect one another.
        const testsupport::THostLanguage language(c.languageId);
        const QString file = testsupport::TempDir() + c.name;
        WriteBytes(file, c.bytes);
        // A read that reports success without setting the text, as could happen with the empty
        // file, would leave "stale" behind and fail the comparison.
        QString text = "stale";
        QString error;
        const bool ok = ReadTextFile(file, text, &error);
        if (c.expected.isNull()) {
            EXPECT_FALSE(ok) << c.name << " read as " << text.toStdString();
            // The message has to name the file as well as the reason, since the caller passes it
            // nothing else to show.
            EXPECT_TRUE(error.contains(c.name)
                        && (error.contains("the text is not UTF-8") || error.contains("neither UTF-8 nor")
                            || error.contains("the byte-order mark of UTF-8 but is not UTF-8")))
                << c.name << ": " << error.toStdString();
        } else {
            EXPECT_TRUE(ok) << c.name << ": " << error.toStdString();
            EXPECT_EQ(text, c.expected) << c.name;
        }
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
    // Replacing the file must leave nothing beside it, such as a temporary copy.
    EXPECT_EQ(QDir(testsupport::TempDir() + "out/深").entryList(QDir::Files), QStringList({"a.js"}));
}
