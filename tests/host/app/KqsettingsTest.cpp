/*
 * Checks the per-key dialog settings, which live in an in-memory store and reach a JSON file only
 * when saved. Sections fetched for one key share their values, and after a reset the next section
 * fetched reads the file again. The tests therefore follow one path: set values, save, reset the
 * store, then fetch the section anew and compare.
 */
#include "host/app/Kqsettings.h"

#include "host/app/Kqlib.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <limits>

using namespace pds::host;

namespace {

// Cleans up both before and after a test, so that neither a file from an aborted run nor values
// still in memory can leak into the next one.
class DialogSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean()
    {
        // Removing the files alone would not do, since values stay in the store until it is reset.
        ResetDialogSettingsForTests();
        QFile::remove(DialogSettingsFileName());
        QFile::remove(DialogSettingsFileName() + ".bad");
    }

    // Drops the in-memory store so that the next section reads the file.
    static void Reload() { ResetDialogSettingsForTests(); }

    static void WriteFile(const QByteArray& bytes)
    {
        // The bytes pass through QString, so they must be valid UTF-8 to arrive unchanged. Call
        // this before the first section is fetched, because the store would otherwise not see the
        // file.
        ASSERT_TRUE(WriteTextFileUtf8(DialogSettingsFileName(), QString::fromUtf8(bytes)));
    }
};

} // namespace

TEST_F(DialogSettingsTest, FileLivesUnderTheUserApplicationData)
{
    EXPECT_EQ(DialogSettingsFileName(), GetSpecialPath(CSIDL_APPDATA) + "Pelnor/Pollex/DialogSettings.json");
    auto s = DialogSettings().GetDialogSettings("ssRing");
    // A null QVariant marks a name that was never stored, which tells it apart from a stored zero.
    EXPECT_TRUE(s->GetValue("D").isNull());
    s->SetInteger("D", 1);
    ASSERT_TRUE(s->Save());
    QString text;
    ASSERT_TRUE(ReadTextFile(DialogSettingsFileName(), text));
    EXPECT_TRUE(Json(text)) << qPrintable(text);
}

TEST_F(DialogSettingsTest, ValuesKeepTheirTypeInMemoryAndAcrossReload)
{
    struct Case {
        const char* name;
        // The literal decides the type: 5 is an Int and 5.0 a Double. "Count" and "Width" thus
        // differ in type alone, and the file has to keep that difference.
        QVariant stored;   // Int: SetInteger, Double: SetDouble
    };
    const Case cases[] = {
        {"Count", 5},
        {"Width", 5.0},
        {"Negative", -12},
        {"IntMax", std::numeric_limits<int>::max()},
        {"IntMin", std::numeric_limits<int>::min()},
        {"Tenth", 0.1},
        {"Third", 1.0 / 3.0},
        {"Huge", 1e300},
        {"Tiny", -5e-324},
        {"NegZero", -0.0},
        {"Inf", std::numeric_limits<double>::infinity()},
    };
    {
        auto s = DialogSettings().GetDialogSettings("ssRing");
        for (const auto& c : cases) {
            if (c.stored.typeId() == QMetaType::Int)
                s->SetInteger(c.name, c.stored.toInt());
            else
                s->SetDouble(c.name, c.stored.toDouble());
        }
        // Kept out of the table because NaN is unequal to itself and the comparison in the loop
        // would fail. JSON has no number for NaN or infinity, so both need some other form in the
        // file.
        s->SetDouble("NaN", std::nan(""));
        ASSERT_TRUE(s->Save());
    }
    // Pass 0 reads the values from memory; the Reload at its end makes pass 1 read them from the
    // file.
    for (int pass = 0; pass < 2; ++pass) {
        auto s = DialogSettings().GetDialogSettings("ssRing");
        for (const auto& c : cases) {
            const QVariant v = s->GetValue(c.name);
            EXPECT_EQ(v.typeId(), c.stored.typeId()) << c.name << " pass " << pass;
            EXPECT_EQ(v, c.stored) << c.name << " pass " << pass;
        }
        // -0.0 equals 0.0, so the comparison above cannot notice a lost sign.
        EXPECT_TRUE(std::signbit(s->GetValue("NegZero").toDouble()));
        EXPECT_EQ(s->GetValue("NaN").typeId(), QMetaType::Double);
        EXPECT_TRUE(std::isnan(s->GetValue("NaN").toDouble()));
        Reload();
    }
}

TEST_F(DialogSettingsTest, KeysAndNamesRoundTripExactly)
{
    // Paths, separators, brackets, "=" and the empty string would be structure in an INI file or a
    // key path; here they have to stay plain text.
    const QString keys[] = {
        "/home/李/零件/法兰 v1.2.qzv", "//srv/share\\\\parts\\a.js", "ssEqualDiameterPipeElbow",
        "PartID_-1", "[section]=x;#", "",
    };
    const QString names[] = {"3", "内径 D", "a/b.c", "=[] ;#", "Width", ""};
    for (const QString& key : keys) {
        auto s = DialogSettings().GetDialogSettings(key);
        // The number depends on the key and on the position of the name, so a value stored under
        // the wrong name of a key is noticed. A key hashes alike throughout the run, which lets
        // the second loop work out the same numbers.
        for (int i = 0; i < int(std::size(names)); ++i)
            s->SetInteger(names[i], int(qHash(key)) % 1000 + i);
    }
    ASSERT_TRUE(DialogSettings().Save());
    Reload();
    for (const QString& key : keys) {
        auto s = DialogSettings().GetDialogSettings(key);
        for (int i = 0; i < int(std::size(names)); ++i)
            EXPECT_EQ(s->GetValue(names[i]), QVariant(int(qHash(key)) % 1000 + i))
                << qPrintable(key) << " / " << qPrintable(names[i]);
        EXPECT_TRUE(s->GetValue("width").isNull());   // names are case-sensitive
    }
}

TEST_F(DialogSettingsTest, SectionsOfOneKeyShareValuesAndKeysAreSeparate)
{
    auto a = DialogSettings().GetDialogSettings("ssRing");
    auto other = DialogSettings().GetDialogSettings("ssrect");
    a->SetDouble("D", 10.5);
    other->SetDouble("D", 3.0);

    // A later section of the same key sees the value, also before any save.
    auto b = DialogSettings().GetDialogSettings("ssRing");
    EXPECT_EQ(b->GetValue("D"), QVariant(10.5));
    // Keys are case-sensitive, just as names are.
    EXPECT_TRUE(DialogSettings().GetDialogSettings("SSRING")->GetValue("D").isNull());
    // The integer replaces the 10.5 together with its type, and the older section sees it at once.
    b->SetInteger("D", 11);   // one value per name: the last one stored
    EXPECT_EQ(a->GetValue("D"), QVariant(11));
    EXPECT_EQ(other->GetValue("D"), QVariant(3.0));

    // Unsaved values do not reach the file.
    Reload();
    EXPECT_TRUE(DialogSettings().GetDialogSettings("ssRing")->GetValue("D").isNull());
    // A section outlives a reset of the store it came from.
    a->SetInteger("E", 1);
    EXPECT_EQ(a->GetValue("E"), QVariant(1));
}

TEST_F(DialogSettingsTest, HandEditedValuesComeBackAsText)
{
    WriteFile(R"({
        "k": {"s": "abc", "b": true, "n": null, "arr": [1, 2], "big": 10000000000, "f": 2},
        "notobj": 3
    })");
    auto s = DialogSettings().GetDialogSettings("k");
    EXPECT_EQ(s->GetValue("s"), QVariant(QString("abc")));
    EXPECT_EQ(s->GetValue("b"), QVariant(QString("true")));
    EXPECT_TRUE(s->GetValue("n").isNull());
    // Arrays come back as compact JSON text, without the space that the file has after the comma.
    EXPECT_EQ(s->GetValue("arr"), QVariant(QString("[1,2]")));
    // 10000000000 does not fit a 32-bit int, so it comes back as a 64-bit value.
    EXPECT_EQ(s->GetValue("big"), QVariant(qlonglong(10000000000)));
    EXPECT_EQ(s->GetValue("f"), QVariant(2));

    auto n = DialogSettings().GetDialogSettings("notobj");
    EXPECT_TRUE(n->GetValue("x").isNull());
    // An entry that is not an object reads as an empty section, and it still accepts new values.
    n->SetInteger("x", 4);
    EXPECT_EQ(n->GetValue("x"), QVariant(4));
}

TEST_F(DialogSettingsTest, DamagedFileIsSetAsideNotOverwritten)
{
    // The text breaks off after a comma with both objects open, so it cannot be parsed.
    const QByteArray damaged = R"({"ssRing": {"D": 12.5,)";
    WriteFile(damaged);
    auto s = DialogSettings().GetDialogSettings("ssRing");
    EXPECT_TRUE(s->GetValue("D").isNull());
    s->SetDouble("D", 1.5);
    ASSERT_TRUE(s->Save());

    QFile bad(DialogSettingsFileName() + ".bad");
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    // The copy must match byte for byte, so that a user can still rescue the values by hand.
    EXPECT_EQ(bad.readAll(), damaged);
    Reload();
    EXPECT_EQ(DialogSettings().GetDialogSettings("ssRing")->GetValue("D"), QVariant(1.5));
}
