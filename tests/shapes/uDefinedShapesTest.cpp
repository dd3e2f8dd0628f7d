// The shape model: dimension records, the base shape, the shape list's order
// and the factory.
#include <QString>
#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <stdexcept>
#include <gtest/gtest.h>

#include "shapes/uDefinedShapes.h"

using namespace pds;

namespace {

// Counts the shapes alive, so a test can tell that none was left behind.
int LiveShapes = 0;

// Raises LiveShapes in both constructors and lowers it in the destructor, so the count stays level
// only while a newly added constructor also raises it. When a derived constructor throws, this
// base is already complete and its destructor runs, which brings the count back down.
class TCountedShape : public TDefinedShape {
public:
    explicit TCountedShape(const QString& FileName) : TDefinedShape(FileName) { ++LiveShapes; }
    TCountedShape(const host::TStringList& Lines, const QString& FileName)
        : TDefinedShape(Lines, FileName)
    {
        ++LiveShapes;
    }
    ~TCountedShape() override { --LiveShapes; }

    // These two overrides do nothing, because the tests look at names, types and lifetime and not
    // at drawing or dimensions.
    void DrawPreview(host::TImage*) override {}
    void GetDimensions(TShapeDimensionList&) override {}
};

// A shape of any class name and type, for the order of the list.
class TFakeShape : public TCountedShape {
public:
    // Passes an empty file name down, as the sorting tests tell shapes apart by class name, type
    // and address.
    TFakeShape(const QString& AClassName, int AType)
        : TCountedShape(QString()), FClassName(AClassName), FType(AType)
    {
    }
    QString ClassName() const override { return FClassName; }

protected:
    // Feeds the public ShapeType(), which the ordering tests read back.
    int GetShapeType() override { return FType; }

private:
    QString FClassName;
    int FType;
};

// A shape class as the factory sees one: built by a constructor from the file name.
class TRingShape : public TCountedShape {
public:
    using TCountedShape::TCountedShape;
    // The name reported is deliberately not the C++ class name: the factory tests compare this
    // string with the registered class's ClassName as well as with the shape's own.
    static QString StaticClassName() { return QStringLiteral("TScriptDefinedShape"); }
    QString ClassName() const override { return StaticClassName(); }
};

// Built through a static CreateFromFile.
class TTemplateShape : public TCountedShape {
public:
    static QString StaticClassName() { return QStringLiteral("TGcsDefinedShape"); }
    QString ClassName() const override { return StaticClassName(); }

    // Plain new is needed here because the constructor is private, and std::make_unique could not
    // reach it.
    static std::unique_ptr<TTemplateShape> CreateFromFile(const QString& FileName)
    {
        auto shape = std::unique_ptr<TTemplateShape>(new TTemplateShape(FileName));
        // Set only on this path, so a true flag proves that the factory went through
        // CreateFromFile and did not construct the shape some other way.
        shape->MadeByCreateFromFile = true;
        return shape;
    }
    bool MadeByCreateFromFile = false;

private:
    explicit TTemplateShape(const QString& FileName) : TCountedShape(FileName) {}
};

// Fails half-way through its construction, after it has allocated.
class TBrokenShape : public TCountedShape {
public:
    // By the time the body throws, the counted base and the 1000-element buffer exist and the
    // title has been assigned. The destructor of TBrokenShape itself never runs then; the language
    // destroys the members and the base instead, which frees the buffer and lowers LiveShapes.
    explicit TBrokenShape(const QString& FileName)
        : TCountedShape(FileName), FBuffer(std::make_unique<std::vector<double>>(1000, 1.0))
    {
        FTitle = FileName + QStringLiteral(" (loading)");
        throw std::runtime_error("cannot read " + FileName.toStdString());
    }
    static QString StaticClassName() { return QStringLiteral("TBrokenShape"); }
    QString ClassName() const override { return StaticClassName(); }

private:
    std::unique_ptr<std::vector<double>> FBuffer;
    QString FTitle;
};

} // namespace

// ---------------------------------------------------------------------------

TEST(ShapeDimension, SetFieldsFillsEveryFieldAndTipsCallsThePainter)
{
    TShapeDimension d;
    host::TCanvas* painted = nullptr;
    int calls = 0;
    // The address of a local int serves as a canvas that can be recognised later. It is only
    // passed on and compared, never drawn on.
    auto* canvas = reinterpret_cast<host::TCanvas*>(&calls);
    d.Tips(canvas); // no painter: nothing happens
    // The maximum comes before the minimum in the argument list: 100 is Max and 1 is Min. The
    // single value 12.5 fills both Default and Data.
    d.SetFields("W", "Width", varDouble, 12.5, 100, 1,
                [&](host::TCanvas* c) { painted = c; ++calls; }, ",0.##");
    EXPECT_EQ(d.Name, "W");
    EXPECT_EQ(d.Caption, "Width");
    EXPECT_EQ(d.DataType, varDouble);
    EXPECT_EQ(d.Default, 12.5);
    EXPECT_EQ(d.Data, 12.5);
    EXPECT_EQ(d.Max, 100);
    EXPECT_EQ(d.Min, 1);
    EXPECT_EQ(d.Format, ",0.##");
    d.Tips(canvas);
    // One call in total shows that the earlier Tips without a painter did not count, and that
    // SetFields only stores the painter without running it.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(painted, canvas);
}

TEST(ShapeDimensionList, AddFloatAndAddIntAppendPlainRecords)
{
    TShapeDimensionList list;
    list.AddFloat("12", "Width", 7.5);
    list.AddInt("N", "Count", -3);
    ASSERT_EQ(list.Count(), 2);

    // A float record starts with DataType 0, both limits 0 and no painter, and the one value given
    // becomes Default as well as Data.
    const TShapeDimension& f = list[0];
    EXPECT_EQ(f.Name, "12");
    EXPECT_EQ(f.Caption, "Width");
    EXPECT_EQ(f.DataType, 0);
    EXPECT_EQ(f.Default, 7.5);
    EXPECT_EQ(f.Data, 7.5);
    EXPECT_EQ(f.Max, 0);
    EXPECT_EQ(f.Min, 0);
    EXPECT_FALSE(f.FTips);
    EXPECT_EQ(f.Format, ",0.###");

    // The integer -3 is held as the floating value -3.0, and the record gets the same display
    // format as a float one; only DataType 3 marks the difference.
    const TShapeDimension& i = list[1];
    EXPECT_EQ(i.DataType, 3);
    EXPECT_EQ(i.Default, -3.0);
    EXPECT_EQ(i.Data, -3.0);
    EXPECT_EQ(i.Format, ",0.###");
}

// ---------------------------------------------------------------------------

TEST(DefinedShape, ShapeNameDropsFolderAndLastExtensionOnly)
{
    // The folder is cut first and the last extension second: "/shapes/b.c.js" becomes "b.c.js" and
    // then "b.c". In the other order, the dot in "/shapes.d/ring" would be taken for an extension
    // and the name lost. Both slash and backslash end a folder, even mixed in one path, and a name
    // that is all extension, such as ".js", gives an empty result.
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"/shapes/b.c.js", "b.c"},
        {"/shapes.d/ring", "ring"},
        {"C:\\Shapes\\flange.js", "flange"},
        {"mixed/dir\\part.qzv", "part"},
        {"ring.", "ring"},
        {"/shapes/.js", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        TRingShape shape(QString::fromUtf8(c.file));
        EXPECT_EQ(shape.ShapeName(), QString::fromUtf8(c.name)) << c.file;
        // Taking the short name must leave the stored path exactly as it was passed in.
        EXPECT_EQ(shape.FileName(), QString::fromUtf8(c.file));
    }
}

TEST(DefinedShape, BaseDefaultsAndTextConstructorSetNothing)
{
    // The file name handed over with the text is not kept by the base, and the script is not run
    // by it either, so ShapeType stays at the default 0.
    TRingShape fromText(host::TStringList{"function StdType() { return 0; }"}, "online.js");
    EXPECT_TRUE(fromText.FileName().isEmpty());
    EXPECT_EQ(fromText.ShapeType(), 0);
    fromText.DrawTips(0, nullptr); // the base draws nothing and must not fail
}

// ---------------------------------------------------------------------------

namespace {
// Reduces the list to comparable pairs. Pairs compare by name first and type second, the same
// precedence as SortByType, so a test can check the result with plain pair comparison.
std::vector<std::pair<QString, int>> Order(TDefinedShapeList& list)
{
    std::vector<std::pair<QString, int>> out;
    for (auto& s : list)
        out.emplace_back(s->ClassName(), s->ShapeType());
    return out;
}
} // namespace

// Templates come first simply because "TG" sorts before "TS". The type decides only among equal
// class names, with negative types ahead of 0, as in -100, -1, 0, 3.
TEST(DefinedShapeList, SortByTypePutsTemplatesFirstThenScriptsByType)
{
    TDefinedShapeList list;
    list.Add(std::make_unique<TFakeShape>("TScriptDefinedShape", 3));
    list.Add(std::make_unique<TFakeShape>("TScriptDefinedShape", -1));
    list.Add(std::make_unique<TFakeShape>("TGcsDefinedShape", 0));
    list.Add(std::make_unique<TFakeShape>("TScriptDefinedShape", -100));
    list.Add(std::make_unique<TFakeShape>("TScriptDefinedShape", 0));
    list.SortByType();
    const std::vector<std::pair<QString, int>> expected = {
        {"TGcsDefinedShape", 0},     {"TScriptDefinedShape", -100}, {"TScriptDefinedShape", -1},
        {"TScriptDefinedShape", 0},  {"TScriptDefinedShape", 3},
    };
    EXPECT_EQ(Order(list), expected);
}

TEST(DefinedShapeList, SortByTypeComparesNamesByCodeUnitAndTypesOverTheWholeRange)
{
    // Upper case before lower case; a surrogate pair (U+1F600, first unit
    // 0xD83D) before U+FF21, although its code point is larger.
    const QString emoji = QString::fromUtf8("T\xF0\x9F\x98\x80");
    // Both names start with "T", so the second UTF-16 unit decides: B (0x42), a (0x61), 0xD83D,
    // 0xFF21. A comparison by code point or by locale would give another order.
    const QString fullwidthA = QString::fromUtf8("T\xEF\xBC\xA1");
    TDefinedShapeList list;
    list.Add(std::make_unique<TFakeShape>(fullwidthA, 0));
    list.Add(std::make_unique<TFakeShape>("Ta", 0));
    list.Add(std::make_unique<TFakeShape>(emoji, 0));
    // The extreme types rule out comparing by subtraction: INT_MIN minus INT_MAX does not fit an
    // int, and where it wraps it gives 1, which would put the smallest type last.
    list.Add(std::make_unique<TFakeShape>("TB", INT_MAX));
    list.Add(std::make_unique<TFakeShape>("TB", INT_MIN));
    list.Add(std::make_unique<TFakeShape>("TB", 1));
    list.Add(std::make_unique<TFakeShape>("TB", -1));
    list.SortByType();
    const std::vector<std::pair<QString, int>> expected = {
        {"TB", INT_MIN}, {"TB", -1},       {"TB", 1},          {"TB", INT_MAX},
        {"Ta", 0},       {emoji, 0},       {fullwidthA, 0},
    };
    EXPECT_EQ(Order(list), expected);

    // After the sort, index 0 holds type INT_MIN and index 3 holds INT_MAX, both named "TB".
    // Swapping the arguments must flip the sign, and equal name and type must give exactly 0 even
    // for two separate objects.
    EXPECT_LT(TDefinedShapeList::CompareByType(*list[0], *list[3]), 0);
    EXPECT_GT(TDefinedShapeList::CompareByType(*list[3], *list[0]), 0);
    TFakeShape same("TB", INT_MIN);
    EXPECT_EQ(TDefinedShapeList::CompareByType(*list[0], same), 0);
}

TEST(DefinedShapeList, SortByTypeKeepsTheOrderOfShapesThatCompareEqual)
{
    // Enough shapes that the sort partitions rather than inserting; within
    // each class and type the shapes must come out in the order added.
    const int types[] = {3, -1, 3, 0, -100, -1, 0, 3};
    // Eight rounds of eight types make 64 shapes. Rounds 0, 3 and 6 add templates (24) and the
    // others scripts (40), so each class and type combination occurs several times.
    TDefinedShapeList list;
    for (int round = 0; round < 8; ++round)
        for (int t : types)
            list.Add(std::make_unique<TFakeShape>(round % 3 ? "TScriptDefinedShape" : "TGcsDefinedShape", t));
    // Remembers each shape's position before the sort, starting at 0. The address works as a key
    // because sorting moves the owning pointers while the shapes stay where they are.
    std::map<const TDefinedShape*, int> added;
    for (auto& s : list)
        added.emplace(s.get(), int(added.size()));
    list.SortByType();
    // This has to hold before the loop below means anything: only in a sorted list do equal shapes
    // stand side by side, so that checking neighbours covers the whole group.
    ASSERT_TRUE(std::is_sorted(list.begin(), list.end(), [](auto& a, auto& b) {
        return TDefinedShapeList::CompareByType(*a, *b) < 0;
    }));
    for (int i = 1; i < list.Count(); ++i) {
        if (TDefinedShapeList::CompareByType(*list[i - 1], *list[i]) == 0) {
            EXPECT_LT(added[list[i - 1].get()], added[list[i].get()]) << "at " << i;
        }
    }
}

TEST(DefinedShapeList, SortByTypeOrdersALargeMixedList)
{
    // Holds both ends of the int range and their direct neighbours, where a comparison that
    // overflows or loses precision would go wrong.
    const int types[] = {INT_MIN, INT_MIN + 1, -100, -1, 0, 1, 29, INT_MAX - 1, INT_MAX};
    const char* names[] = {"TScriptDefinedShape", "TGcsDefinedShape"};
    TDefinedShapeList list;
    for (int round = 0; round < 8; ++round)
        for (const char* n : names)
            for (int t : types)
                list.Add(std::make_unique<TFakeShape>(n, t));
    // The fixed seed makes the generator repeat the same sequence on every run, so a failure can
    // be reproduced with the same library.
    std::mt19937 rng(7);
    std::shuffle(list.begin(), list.end(), rng);
    list.SortByType();
    ASSERT_EQ(list.Count(), 8 * 2 * 9);
    const auto order = Order(list);
    // Checks with the ordering of the pairs instead of CompareByType, so an error in that function
    // cannot hide itself here.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order.front(), std::make_pair(QString("TGcsDefinedShape"), INT_MIN));
    EXPECT_EQ(order.back(), std::make_pair(QString("TScriptDefinedShape"), INT_MAX));
}

// ---------------------------------------------------------------------------

TEST(DefinedShapeFactory, ExtensionIsTakenOnlyAfterTheLastSeparator)
{
    // The extension keeps its dot and its letter case. A lone trailing dot counts as the extension
    // ".", while a dot in a folder name gives no extension at all, whichever separator follows it.
    const struct {
        const char* file;
        const char* ext;
    } cases[] = {
        {"/shapes/ring.js", ".js"},
        {"/shapes/b.c.js", ".js"},
        {"/shapes/ring.JS", ".JS"},
        {"/shapes.d/ring", ""},
        {"C:\\shapes.d\\ring", ""},
        {"C:\\shapes\\ring.qzv", ".qzv"},
        {"ring.", "."},
        {"ring", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDefinedShapeFactory::ExtensionOf(c.file), QString(c.ext)) << c.file;
}

TEST(DefinedShapeFactory, ShapeFromFileUsesTheClassOfTheExactExtension)
{
    // The dot in the folder matters for the plain name "ring" further down, which must not pick up
    // an extension from the path.
    const QString dir = "/shapes.d/";
    {
        // The inner block destroys the factory and the shapes it made before LiveShapes is
        // checked.
        TDefinedShapeFactory factory;
        factory.RegisterShape(".js", DefinedShapeClassOf<TRingShape>());
        factory.RegisterShape(".qzv", DefinedShapeClassOf<TTemplateShape>());

        auto ring = factory.ShapeFromFile(dir + "ring.js");
        ASSERT_TRUE(ring);
        EXPECT_EQ(ring->ClassName(), "TScriptDefinedShape");
        EXPECT_EQ(ring->FileName(), dir + "ring.js");
        EXPECT_NE(dynamic_cast<TRingShape*>(ring.get()), nullptr);

        auto tpl = factory.ShapeFromFile(dir + "part.qzv");
        ASSERT_TRUE(tpl);
        ASSERT_NE(dynamic_cast<TTemplateShape*>(tpl.get()), nullptr);
        EXPECT_TRUE(static_cast<TTemplateShape*>(tpl.get())->MadeByCreateFromFile);
        EXPECT_EQ(tpl->FileName(), dir + "part.qzv");

        // None of these extensions is registered: .JS and .Js differ in case, "ring" has none,
        // "ring." gives ".", ".json" merely begins with .js, and "ring.js.bak" ends in .bak. An
        // unknown extension yields a null pointer and no exception.
        for (const char* missing : {"ring.JS", "ring.Js", "ring", "ring.", "ring.json", "ring.js.bak"})
            EXPECT_FALSE(factory.ShapeFromFile(dir + missing)) << missing;

        EXPECT_EQ(factory.RegisteredExtensions(), QStringList({".js", ".qzv"}));
        EXPECT_EQ(factory.ShapeClass(".js")->ClassName, "TScriptDefinedShape");
        EXPECT_EQ(factory.ShapeClass(".JS"), nullptr);
    }
    EXPECT_EQ(LiveShapes, 0);
}

TEST(DefinedShapeFactory, RegisteringAgainReplacesTheClass)
{
    TDefinedShapeFactory factory;
    factory.RegisterShape(".js", DefinedShapeClassOf<TRingShape>());
    factory.RegisterShape(".js", DefinedShapeClassOf<TTemplateShape>());
    auto shape = factory.ShapeFromFile("ring.js");
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->ClassName(), "TGcsDefinedShape");
    EXPECT_EQ(factory.RegisteredExtensions(), QStringList({".js"}));

    // Registering null takes the extension out of the list altogether, so later lookups behave as
    // if it had never been there.
    factory.RegisterShape(".js", nullptr);
    EXPECT_FALSE(factory.ShapeFromFile("ring.js"));
    EXPECT_TRUE(factory.RegisteredExtensions().isEmpty());
}

TEST(DefinedShapeFactory, AFailingConstructionPropagatesAndLeavesNothing)
{
    TDefinedShapeFactory factory;
    factory.RegisterShape(".bad", DefinedShapeClassOf<TBrokenShape>());
    // Declared outside the try block so that it can still be examined after the exception.
    std::unique_ptr<TDefinedShape> shape;
    try {
        shape = factory.ShapeFromFile("/shapes/broken.bad");
        FAIL() << "the construction error was swallowed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cannot read /shapes/broken.bad");
    }
    EXPECT_FALSE(shape);
    // The count went up while the base was constructed, so 0 here means the half-built shape was
    // unwound.
    EXPECT_EQ(LiveShapes, 0);
}

TEST(DefinedShapeFactory, GlobalFactoryLivesFromInitializationToFinalization)
{
    uDefinedShapes_Initialization();
    ASSERT_NE(DefinedShapeFactory, nullptr);
    EXPECT_TRUE(DefinedShapeFactory->RegisteredExtensions().isEmpty());
    DefinedShapeFactory->RegisterShape(".js", DefinedShapeClassOf<TRingShape>());
    // Code that initializes twice therefore does not lose earlier registrations; only finalization
    // clears them.
    uDefinedShapes_Initialization(); // a second call keeps what is registered
    EXPECT_EQ(DefinedShapeFactory->RegisteredExtensions(), QStringList({".js"}));
    EXPECT_TRUE(DefinedShapeFactory->ShapeFromFile("a.js"));

    // Finalization resets the global pointer to null, and the next initialization starts with an
    // empty factory.
    uDefinedShapes_Finalization();
    EXPECT_EQ(DefinedShapeFactory, nullptr);
    uDefinedShapes_Initialization();
    ASSERT_NE(DefinedShapeFactory, nullptr);
    EXPECT_TRUE(DefinedShapeFactory->RegisteredExtensions().isEmpty());
    // Leaves no global factory behind for tests that run later in the same process.
    uDefinedShapes_Finalization();
}
