// Reading files from outside: only regular files, within a size limit, and
// JSON within a nesting limit. None of these cases may hang or fill memory.
#include "host/app/GuardedRead.h"
#include "host/app/Kqlib.h"
#include "host/app/Kqsettings.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace pds::host;

using testsupport::MakeFifo;

TEST(GuardedReadTest, OnlyRegularFilesWithinTheLimitAreRead)
{
    const QString big = testsupport::TempDir() + "big.js";
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxTextFileBytes + 1));   // sparse: nothing is written
    }
    const QString folder = testsupport::TempDir() + "folder.js";
    QDir().mkpath(folder);
    struct Case {
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {MakeFifo("x.js"), "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {folder, "it is a folder"},
        {big, "larger than 16777216 bytes"},
        {testsupport::TempDir() + "missing.js", "does not exist"},
    };
    for (const auto& c : cases) {
        QString text, error;
        EXPECT_FALSE(ReadTextFile(c.path, text, &error)) << c.path.toStdString();
        EXPECT_TRUE(error.contains(c.path) && error.contains(c.reason)) << error.toStdString();
        QByteArray bytes;
        EXPECT_FALSE(ReadRegularFile(c.path, kMaxTextFileBytes, bytes, error));
        EXPECT_TRUE(bytes.isEmpty());
    }
}

TEST(GuardedReadTest, ASettingsFifoNeitherHangsNorIsReplaced)
{
    const QString fifo = MakeFifo("DialogSettings.json");
    const auto store = TDialogSettingsStore::Open(fifo);
    EXPECT_TRUE(store->GetValue("ssRing", "Diameter").isNull());
    const auto section = store->GetDialogSettings("ssRing");
    section->SetInteger("Count", 4);
    EXPECT_FALSE(section->Save());   // nor is it written through
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(GuardedReadTest, JsonDeeperThanTheLimitIsRefusedWithItsPosition)
{
    const auto nested = [](int depth, const QByteArray& prefix = {}) {
        return prefix + QByteArray(depth, '[') + QByteArray(depth, ']');
    };
    struct Case {
        QByteArray text;
        const char* error;   // null: parses
    };
    const Case cases[] = {
        {nested(kMaxJsonDepth), nullptr},
        {nested(kMaxJsonDepth + 1), "line 1, column 513: arrays and objects are nested deeper than 512"},
        {nested(100000, "{\"a\":\n  "), "line 2, column 514: arrays and objects are nested deeper than 512"},
        // Brackets inside strings are text.
        {"[\"" + QByteArray(100000, '[') + "\\\"{\"]", nullptr},
        {"{\"a\": 1,}", "line 1, column 9: syntax error"},
        {"", "empty"},
    };
    for (const auto& c : cases) {
        QString error;
        const auto value = Json(QString::fromUtf8(c.text), &error);
        if (!c.error) {
            EXPECT_TRUE(value) << c.text.left(40).toStdString() << ": " << error.toStdString();
        } else {
            EXPECT_FALSE(value) << c.text.left(40).toStdString();
            EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
        }
    }
}
