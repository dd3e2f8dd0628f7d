/*
 * Checks the table of translated texts, which is looked up by section and key and filled from an
 * INI-like file or by SetStr, and the global pointer through which an installed table is reached.
 * A lookup that finds nothing leaves the caller's default in place, and a load takes either the
 * whole file or nothing.
 */
#include "host/app/Kqmui.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace pds::host;

TEST(LocaleResourceTest, LoadsSectionsAndKeepsDefaultsWhenUntranslated)
{
    const QString file = testsupport::TempDir() + "locale.ini";
    {
        // The inner block closes the file, which flushes it, before LoadFromFile opens it by name.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // byte-order mark, CRLF line ends, comments, a '=' inside a text
        f.write("\xEF\xBB\xBF[NewDefinedShapeDlg]\r\n"
                "; comment\r\n"
                "SNewDefinedShape=New %s\r\n"
                "Title=Define a=b\r\n"
                "\r\n"
                "[Other]\r\n"
                "# comment\r\n"
                "Title=其他\r\n");
    }
    TKqLocaleResource res;
    ASSERT_TRUE(res.LoadFromFile(file));

    // ReadStr takes the default in the same variable that receives the translation, so the
    // starting text must differ from the one in the file to prove the change.
    QString text = "新建%s";
    EXPECT_TRUE(res.ReadStr("NewDefinedShapeDlg", "SNewDefinedShape", text));
    EXPECT_EQ(text, "New %s");
    EXPECT_EQ(res.GetStr("NewDefinedShapeDlg", "Title", "x"), "Define a=b");
    EXPECT_EQ(res.GetStr("Other", "Title", "x"), "其他");

    // No translation: the caller's default stays.
    for (const auto& [section, key] : {std::pair{"NewDefinedShapeDlg", "Missing"}, std::pair{"Nope", "Title"},
                                       std::pair{"newdefinedshapedlg", "Title"}}) {
        QString kept = "请输入参数，以便生成新的%s";
        // The last pair differs from a real section in case alone, so section names are matched
        // exactly.
        EXPECT_FALSE(res.ReadStr(section, key, kept)) << section << "/" << key;
        EXPECT_EQ(kept, "请输入参数，以便生成新的%s");
        EXPECT_EQ(res.GetStr(section, key, "def"), "def");
    }

    EXPECT_FALSE(res.LoadFromFile(testsupport::TempDir() + "no-such-locale.ini"));
}

TEST(LocaleResourceTest, AFileWithALineItCannotReadIsRefusedWhole)
{
    // Each of these would leave some text untranslated without a word.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"[S]\nA=1\nbroken line\n", "line 3: \"broken line\" is neither [Section] nor Key=Text"},
        {"[S]\n=no key\n", "line 2: \"=no key\" is neither"},
        {"A=1\n[S]\n", "line 1: A comes before any [Section]"},
        {"[S]\nA=1\n\nA=2\n", "line 4: A is given twice in [S]"},
    };
    const QString file = testsupport::TempDir() + "bad-locale.ini";
    for (const auto& c : cases) {
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.text);
        }
        TKqLocaleResource res;
        // Uses the same section and key as the files below, so a load that stored A=1 before
        // reaching the faulty line would show up as "1".
        res.SetStr("S", "A", "kept");
        QString error;
        EXPECT_FALSE(res.LoadFromFile(file, &error)) << c.text;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << error.toStdString();
        EXPECT_EQ(res.GetStr("S", "A", "x"), "kept");   // nothing of the file was taken
    }
}

TEST(LocaleResourceTest, EnabledAndLanguageAreDataForTheCaller)
{
    TKqLocaleResource res;
    EXPECT_FALSE(res.Enabled);
    res.SetStr("S", "K", "v");
    QString text = "d";
    EXPECT_TRUE(res.ReadStr("S", "K", text));   // the flag gates nothing here
    EXPECT_EQ(text, "v");

    // Holds only if no earlier test in the same process left a table installed, which is why this
    // one ends by clearing it.
    EXPECT_EQ(Locale(), nullptr);
    auto* installed = new TKqLocaleResource;
    installed->Enabled = true;
    installed->LanguageId = 1028;
    // Ownership passes to the global here. The test must not delete the object, and the local
    // pointer dangles once SetLocale(nullptr) has run.
    SetLocale(installed);
    EXPECT_EQ(Locale(), installed);
    EXPECT_EQ(Locale()->LanguageId, 1028);
    SetLocale(nullptr);   // frees the installed resource
    EXPECT_EQ(Locale(), nullptr);
}
