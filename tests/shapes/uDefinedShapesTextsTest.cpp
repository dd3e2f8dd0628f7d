// The standard shape types, their names and dimension captions, and the
// unit's localized texts.
#include <QSet>
#include <QString>
#include <vector>
#include <gtest/gtest.h>

#include "host/app/Kqapplc.h"
#include "host/app/Kqconfig.h"
#include "host/app/Kqmui.h"
#include "shapes/uDefinedShapes.h"

using namespace pds;

namespace {

// One row of expected facts per standard type. Value is the enum name as text, Name the built-in
// Chinese name, and NameKey the locale key that also serves as the prefix of most caption keys. An
// empty Dimensions list means the type has no captions.
struct StdTypeCase {
    // Cast to TStdShapeType and also passed as a plain int, so it must equal the enum value.
    int Ordinal;
    const char* Value;
    const char* NameKey;
    const char* Name;
    std::vector<const char*> Dimensions;
};

const std::vector<StdTypeCase>& StdTypeCases()
{
    // Built on the first call and kept, so callers may hold references to the rows. Key spelling
    // is significant down to the letter, because the tests compare these strings with the unit's
    // own keys.
    static const std::vector<StdTypeCase> cases = {
        {0, "ssRing", "SDefinedRing", "圆环", {"RadiusOuter", "RadiusInner"}},
        {1, "ssFlange", "SDefinedFlange", "法兰",
         {"RadiusOuter", "RadiusInner", "RadiusCenter", "HoleRadius", "HoleCount"}},
        {2, "ssHoleCircle", "SDefinedHoleCircle", "带螺孔的圆",
         {"RadiusOuter", "RadiusCenter", "HoleRadius", "HoleCount"}},
        {3, "ssTriangle", "SDefinedTriangle", "普通三角形", {"Height", "Width", "Peak"}},
        {4, "ssHoleRectangle", "SDefinedHoleRectangle", "带螺孔的矩形",
         {"Height", "Width", "CornerHoleRadius", "HoletoBorder"}},
        {5, "ssHoleRecFlange", "SDefinedHoleRecFlange", "带圆孔的矩形法兰",
         {"Height", "Width", "CornerHoleRadius", "HoletoBorder", "RadiusInner", "RadiusMiddle",
          "MiddleHoleRadius", "MiddleHoleCount", "MiddleHoleStartAng"}},
        {6, "ssRecHoleRecFlange", "SDefinedRectHoleRecFlange", "带矩形孔的矩形法兰",
         {"Height", "Width", "CornerHoleRadius", "HoletoBorder", "HeightInner", "WidthInner"}},
        {7, "ssCornerRectangle", "SDefinedCornerRectangle", "边角开口的矩形",
         {"Height", "Width", "CornerX", "CornerY"}},
        {8, "ssDiffCornerRectangle", "SDefinedDiffCornerRectangle", "不同边角开口的矩形",
         {"Height", "Width", "X1", "Y1", "X2", "Y2", "X3", "Y3", "X4", "Y4"}},
        {9, "ssLTypeSupport", "SDefinedLTypeSupport", "L型支架",
         {"Height", "Width", "TopWidth", "RightHeight"}},
        {10, "ssRoundLTypeSupport", "SDefinedRoundLTypeSupport", "圆角L型支架",
         {"Height", "Width", "TopWidth", "RightHeight", "RoundRadius"}},
        {11, "ssOrdinaryLTypeSupport", "SDefinedOrdinaryLTypeSupport", "带不同边角半径的L型支架",
         {"Height", "Width", "TopWidth", "RightHeight", "R1", "R2", "R3", "R4", "R5", "R6"}},
        {12, "ssFlatEccentricCone", "SDefinedFlatEccentricCone", "平口偏心圆锥台", {}},
        {13, "ssBaseSlopeEccentricCone", "SDefinedBaseSlopeEccentricCone", "底口倾斜偏心圆锥台", {}},
        {14, "ssTopSlopeEccentricCone", "SDefinedTopSlopeEccentricCone", "异径圆口上斜下平连接管", {}},
        {15, "ssEqualDiameterPipeElbow", "SDefinedEqualDiameterPipeElbow", "等径圆管弯头", {}},
        {16, "ssVarDiameterPipeElbow", "SDefinedVarDiameterPipeElbow", "渐缩变径圆管虾米弯头", {}},
        {17, "ssEccentricConeVerticalVarD", "SDefinedEccentricConeVerticalVarD",
         "偏心直角斜圆锥渐缩变径虾米弯头", {}},
        {18, "ssFlatEccentricCirSquareCone", "SDefinedFlatEccentricCirSquareCone", "平口双偏心圆方锥台", {}},
        {19, "ssFlatEccentricSquareCirCone", "SDefinedFlatEccentricSquareCirCone", "平口双偏心方圆锥台", {}},
        {20, "ssConicalTube", "SDefineConicalTueb", "正圆锥管", {}},
        {21, "ssEllipticalCone", "SDefineEllipticalCone", "椭圆锥管", {}},
        {22, "ssEqualDiaCirPipeTee", "SDefineEqualDiaCirPipeTee", "等径圆管任意角度三通", {}},
        {23, "ssVarDiaCirPipeTee", "SDefineVarDiaCirPipeTee", "异径圆管任意角度三通", {}},
        {24, "ssVarDiaEccentricCirPipeTee", "SDefineVarDiaEccentricCirPipeTee", "异径圆管偏心任意角度三通", {}},
        {25, "ssEqualDiaDifPlaneYTypeTee", "SEqualDiaDifPlaneYTypeTee", "等径不同平面任意角度Y型三通", {}},
        {26, "ssEqualDiaSamePlaneYTypeTee", "SEqualDiaSamePlaneYTypeTee", "等径同平面任意角度Y型三通", {}},
        {27, "ssLongPipeZigzagElbow", "SLongPipeZigzagElbow", "长圆管长向之字形弯头", {}},
        {28, "ssFlatEccentricRectConicalTube", "SFlatEccentricRectConicalTube", "平口任意偏心矩形锥管", {}},
        {29, "ssParallelogram", "DefineParallelogram", "平行四边形", {"Width", "Length", "CornerAng"}},
    };
    return cases;
}

// The locale key of a standard caption: the type's name key followed by the
// dimension name, except for the triangle's peak and the parallelogram.
QString CaptionKey(const StdTypeCase& t, const QString& dim)
{
    // The key has a small "d" after the S. The regular spelling "SDefinedTrianglePeak" is not a
    // known key, as the first test confirms.
    if (t.Ordinal == 3 && dim == "Peak")
        return "SdefinedTrianglePeak";
    // The rule would give "DefineParallelogramWidth" here, but these captions have keys of their
    // own, one of them with a small "l" in "length".
    if (t.Ordinal == 29) {
        if (dim == "Width")
            return "SParallelogramWidth";
        if (dim == "Length")
            return "SParallelogramlength";
        if (dim == "CornerAng")
            return "SParallelogramAngle";
    }
    // The regular case: type 1 with "HoleCount" gives "SDefinedFlangeHoleCount".
    return QString::fromUtf8(t.NameKey) + dim;
}

// Collects the names over all types; the set folds those that several types share, such as
// "Width".
QSet<QString> AllDimensionNames()
{
    QSet<QString> names;
    for (const StdTypeCase& t : StdTypeCases())
        for (const char* d : t.Dimensions)
            names.insert(d);
    return names;
}

// Every test starts from a freshly loaded unit and unloads it again.
class DefinedShapesTexts : public ::testing::Test {
protected:
    void SetUp() override { uDefinedShapes_Initialization(); }
    void TearDown() override
    {
        // Removes the locale before unloading, so a resource installed by one test does not reach
        // the next.
        host::SetLocale(nullptr);
        uDefinedShapes_Finalization();
    }

    // Installs a locale resource with the given translations of the unit's section.
    static host::TKqLocaleResource* InstallLocale(const QList<std::pair<QString, QString>>& texts,
                                                 bool enabled)
    {
        // The object is not deleted here. Callers use the returned pointer to change the resource
        // while it is installed.
        auto* locale = new host::TKqLocaleResource();
        for (const auto& [key, text] : texts)
            locale->SetStr("uDefinedShapes", key, text);
        // Installing alone changes no text: the unit's strings are filled when LoadLocaleStrings
        // runs, so a test must call that afterwards.
        locale->Enabled = enabled;
        host::SetLocale(locale);
        return locale;
    }

    // Copies the current strings in table order, giving a snapshot that later loads do not alter.
    // The pds:: prefix is needed because the fixture class has the same name as the function and
    // hides it.
    static QStringList CurrentTexts()
    {
        QStringList out;
        for (const TDefinedShapesText& t : pds::DefinedShapesTexts())
            out << *t.Value;
        return out;
    }
};

} // namespace

TEST_F(DefinedShapesTexts, HundredDistinctKeysEachWithItsBuiltInText)
{
    const auto texts = pds::DefinedShapesTexts();
    ASSERT_EQ(texts.size(), 100u);
    QSet<QString> keys;
    for (const TDefinedShapesText& t : texts) {
        // Collecting the keys in a set exposes duplicates: 100 entries with 100 distinct keys
        // means that none repeats.
        keys.insert(QString::fromLatin1(t.Key));
        EXPECT_FALSE(QString::fromUtf16(t.BuiltIn).isEmpty()) << t.Key;
        EXPECT_EQ(*t.Value, QString::fromUtf16(t.BuiltIn)) << t.Key;
        // Compares addresses and not text, so the lookup must return the very variable that the
        // table entry points to.
        EXPECT_EQ(FindDefinedShapesText(QString::fromLatin1(t.Key)), t.Value) << t.Key;
    }
    EXPECT_EQ(keys.size(), 100);
    EXPECT_EQ(QString::fromLatin1(texts[0].Key), "SErrorMessage");
    EXPECT_EQ(SErrorMessage, "参数无效，请正确输入参数！");
    EXPECT_EQ(FindDefinedShapesText("SErrorMessage"), &SErrorMessage);
    // Lookup is case-sensitive and answers an unknown key with null.
    EXPECT_EQ(FindDefinedShapesText("serrormessage"), nullptr);
    EXPECT_EQ(FindDefinedShapesText("SDefinedTrianglePeak"), nullptr);
}

TEST_F(DefinedShapesTexts, StandardTypesHaveTheirValueNamesAndNames)
{
    // Guards the table itself: a standard type added to the unit without a row here fails at once.
    ASSERT_EQ(StdTypeCases().size(), size_t(StdShapeTypeCount));
    for (const StdTypeCase& t : StdTypeCases()) {
        EXPECT_EQ(StdShapeTypeName(TStdShapeType(t.Ordinal)), t.Value);
        EXPECT_EQ(StdShapeName(t.Ordinal), QString::fromUtf8(t.Name)) << t.Value;
        // Only the low byte counts.
        EXPECT_EQ(StdShapeName(t.Ordinal + 256), QString::fromUtf8(t.Name)) << t.Value;
    }
    EXPECT_EQ(ssParallelogram, 29);
    // The enum is one byte wide, in keeping with the names being looked up by the low byte of the
    // number.
    EXPECT_EQ(sizeof(TStdShapeType), 1u);
    // Reduced to the low byte, each of these is 30 or more: -1 gives 255, -100 gives 156, 286 and
    // -226 both give 30, and INT_MAX gives 255. Valid types end at 29, so the name is empty.
    for (int outside : {-1, -100, 30, 255, 256 + 30, -256 + 30, INT_MAX})
        EXPECT_TRUE(StdShapeName(outside).isEmpty()) << outside;
    EXPECT_EQ(StdShapeName(-256), "圆环");  // low byte 0
    EXPECT_TRUE(StdShapeTypeName(TStdShapeType(30)).isEmpty());
}

TEST_F(DefinedShapesTexts, BuiltInCaptionsByTypeAndDimension)
{
    // The same dimension can carry different captions: "CornerHoleRadius" is a bolt hole radius
    // for type 4 but a corner hole radius for type 5. The last group must give an empty caption,
    // since names match exactly, including case and trailing spaces. Unlike StdShapeName, the
    // caption lookup uses the whole number, so 256 is not treated as type 0.
    const struct {
        int type;
        const char* dim;
        const char* caption;
    } cases[] = {
        {0, "RadiusOuter", "外圆半径"},
        {0, "RadiusInner", "内圆半径"},
        {1, "RadiusOuter", "外圆半径"},
        {1, "RadiusInner", "内圆半径"},
        {1, "RadiusCenter", "螺孔圆周半径"},
        {1, "HoleRadius", "螺孔半径"},
        {1, "HoleCount", "螺孔个数"},
        {2, "RadiusCenter", "螺孔圆周半径"},
        {2, "HoleCount", "螺孔个数"},
        {3, "Height", "高度"},
        {3, "Width", "宽度"},
        {3, "Peak", "峰值点"},
        {4, "CornerHoleRadius", "螺孔半径"},
        {4, "HoletoBorder", "圆心到边缘的距离"},
        {5, "CornerHoleRadius", "边角孔半径"},
        {5, "HoletoBorder", "边角孔到边缘距离"},
        {5, "RadiusInner", "中心孔半径"},
        {5, "RadiusMiddle", "螺孔圆周半径"},
        {5, "MiddleHoleRadius", "螺孔半径"},
        {5, "MiddleHoleCount", "螺孔个数"},
        {5, "MiddleHoleStartAng", "螺孔起始角度"},
        {6, "CornerHoleRadius", "边角孔半径"},
        {6, "HoletoBorder", "边角孔到边缘距离"},
        {6, "HeightInner", "矩形孔高度"},
        {6, "WidthInner", "矩形孔宽度"},
        {7, "CornerX", "边角开口宽度"},
        {7, "CornerY", "边角开口高度"},
        {8, "X1", "X轴裁剪1"},
        {8, "Y2", "Y轴裁剪2"},
        {8, "X3", "X轴裁剪3"},
        {8, "Y4", "Y轴裁剪4"},
        {9, "TopWidth", "顶部宽度"},
        {9, "RightHeight", "右侧高度"},
        {10, "RoundRadius", "圆角半径"},
        {11, "R1", "边角半径1"},
        {11, "R6", "边角半径6"},
        {29, "Width", "宽度"},
        {29, "Length", "长度"},
        {29, "CornerAng", "夹角"},
        // no standard caption
        {0, "radiusouter", ""},
        {0, "RadiusOuter ", ""},
        {0, "HoleCount", ""},
        {1, "Peak", ""},
        {3, "Length", ""},
        {29, "length", ""},
        {29, "Angle", ""},
        {256, "RadiusOuter", ""},
        {-1, "Width", ""},
        {-100, "Width", ""},
        {30, "Width", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StdShapeCaption(c.type, c.dim), QString::fromUtf8(c.caption))
            << c.type << " " << c.dim;
}

TEST_F(DefinedShapesTexts, UnfoldingTypesHaveNoCaptions)
{
    const QSet<QString> dims = AllDimensionNames();
    // Types 12 to 28 are tried with every dimension name the other types use, so a caption
    // attached to the wrong type would show up.
    for (int type = 12; type <= 28; ++type)
        for (const QString& d : dims)
            EXPECT_TRUE(StdShapeCaption(type, d).isEmpty()) << type << " " << d.toStdString();
}

TEST_F(DefinedShapesTexts, EveryNameAndCaptionIsTiedToItsLocaleKey)
{
    // Translate every key to itself; each lookup then shows which key it reads.
    QList<std::pair<QString, QString>> all;
    for (const TDefinedShapesText& t : pds::DefinedShapesTexts())
        all.append({QString::fromLatin1(t.Key), QString::fromLatin1(t.Key)});
    InstallLocale(all, true);
    // Needed because lookups return strings already loaded; without this call they would still
    // show the built-in texts.
    LoadLocaleStrings();

    // The error message is neither a name nor a caption, so the loop below would not add it.
    QSet<QString> used{"SErrorMessage"};
    EXPECT_EQ(SErrorMessage, "SErrorMessage");
    int captions = 0;
    for (const StdTypeCase& t : StdTypeCases()) {
        EXPECT_EQ(StdShapeName(t.Ordinal), t.NameKey);
        used.insert(t.NameKey);
        for (const char* d : t.Dimensions) {
            const QString key = CaptionKey(t, d);
            EXPECT_EQ(StdShapeCaption(t.Ordinal, d), key) << t.Value << " " << d;
            used.insert(key);
            ++captions;
        }
    }
    // Counts the dimensions of types 0 to 11 and 29. With 30 type names and the error message this
    // makes 1 + 30 + 69 = 100, the size of the text table.
    EXPECT_EQ(captions, 69);
    QSet<QString> keys;
    for (const TDefinedShapesText& t : pds::DefinedShapesTexts())
        keys.insert(QString::fromLatin1(t.Key));
    // Equality works both ways: no key in the table goes unread, and no name or caption relies on
    // a key outside it.
    EXPECT_EQ(used, keys);
}

TEST_F(DefinedShapesTexts, LocaleReplacesOnlyWhatItTranslates)
{
    // Taken before any locale is installed, as the reference for everything that follows.
    const QStringList builtIn = CurrentTexts();

    // Without a resource, and with a disabled one, nothing changes.
    LoadLocaleStrings();
    EXPECT_EQ(CurrentTexts(), builtIn);
    host::TKqLocaleResource* locale = InstallLocale({{"SDefinedRing", "Ring"}}, false);
    // A known key in a foreign section. It must stay without effect even once the resource is
    // enabled, so the flange keeps its built-in name until the second resource supplies one.
    locale->SetStr("OtherSection", "SDefinedFlange", "Flange");
    LoadLocaleStrings();
    EXPECT_EQ(CurrentTexts(), builtIn);

    // Switching the flag takes effect only with the load that follows.
    locale->Enabled = true;
    LoadLocaleStrings();
    EXPECT_EQ(StdShapeName(ssRing), "Ring");
    EXPECT_EQ(SDefinedRing, "Ring");
    QStringList expected = builtIn;
    expected[1] = "Ring";  // SDefinedRing is the second key
    // Comparing the full list shows that exactly one text changed and the others kept their
    // built-in value.
    EXPECT_EQ(CurrentTexts(), expected);

    // A later call keeps the earlier translation where the resource has none.
    host::SetLocale(nullptr);
    // This resource has no entry for the ring. Loading overwrites only what it finds and does not
    // first go back to the built-in texts, so "Ring" survives from the earlier load.
    InstallLocale({{"SDefinedFlange", "Flange"}}, true);
    LoadLocaleStrings();
    EXPECT_EQ(StdShapeName(ssRing), "Ring");
    EXPECT_EQ(StdShapeName(ssFlange), "Flange");
}

TEST_F(DefinedShapesTexts, TheBundledEnglishFileTranslatesEveryText)
{
    // A key misspelt in the file would leave its Chinese text in an English host.
    host::TKqLocaleResource english;
    QString error;
    ASSERT_TRUE(english.LoadFromFile(host::BundledLocaleFile(host::LANG_ENGLISH_US), &error)) << error.toStdString();
    for (const TDefinedShapesText& t : pds::DefinedShapesTexts()) {
        QString text;
        // Both checks are needed: a text left empty would also differ from the built-in one, and
        // an entry merely copied from the Chinese would be found by the read.
        EXPECT_TRUE(english.ReadStr("uDefinedShapes", QString::fromLatin1(t.Key), text)) << t.Key;
        EXPECT_NE(text, QString::fromUtf16(t.BuiltIn)) << t.Key;
    }
}

TEST_F(DefinedShapesTexts, UnloadEmptiesTheTextsAndLoadRestoresThem)
{
    InstallLocale({{"SDefinedRing", "Ring"}}, true);
    LoadLocaleStrings();
    // Holds "Ring" in place of the built-in name, for the comparison at the end.
    const QStringList loaded = CurrentTexts();

    uDefinedShapes_Finalization();
    for (const QString& t : CurrentTexts())
        EXPECT_TRUE(t.isEmpty());
    // The lookups may still be called after unloading; they return empty strings.
    EXPECT_TRUE(StdShapeName(0).isEmpty());
    EXPECT_TRUE(StdShapeCaption(0, "RadiusOuter").isEmpty());

    // The locale with "Ring" is still installed at this point, yet the built-in name comes back:
    // initialization does not apply translations, and a separate LoadLocaleStrings is required for
    // that.
    uDefinedShapes_Initialization();
    EXPECT_EQ(StdShapeName(0), "圆环");
    EXPECT_EQ(StdShapeCaption(0, "RadiusOuter"), "外圆半径");
    for (const TDefinedShapesText& t : pds::DefinedShapesTexts())
        EXPECT_EQ(*t.Value, QString::fromUtf16(t.BuiltIn)) << t.Key;
    // Confirms that the snapshot really contained a translation, so the restored texts are not
    // equal to it by accident.
    EXPECT_NE(CurrentTexts(), loaded);
}
