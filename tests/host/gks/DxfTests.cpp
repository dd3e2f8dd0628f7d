// DXF drawings of kernel documents: what a round trip keeps, what is read
// from drawings of other programs, and how unreadable files are refused.
#include "host/app/Kqapplc.h"
#include "host/gks/Cadgks.h"
#include "host/gks/GksDump.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

using namespace pds::host;
using Json = nlohmann::ordered_json;

namespace {

QString TempPath(const QString& name)
{
    return testsupport::TempDir() + name;
}

QString Fixture(const QString& name)
{
    return testsupport::FixturesDir() + QStringLiteral("dxf/") + name;
}

// ASSERT_TRUE returns from this function alone: if the file cannot be opened the test is marked as
// failed, but the caller carries on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives the same empty result as an empty file, so callers check that
// the save succeeded before they use the bytes.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the shape from the remaining arguments, sets its layer and hands it over to `shapes`. The
// returned pointer does not own the shape; it is there for further settings while the container
// holds it.
template <class T, class... Args>
T* AddShape(TGksShapes& shapes, int layer, Args&&... args)
{
    auto shape = std::make_unique<T>(std::forward<Args>(args)...);
    shape->SetLayer(layer);
    return static_cast<T*>(shapes.Add(std::move(shape)));
}

// The drawing every round trip uses: each kind the kernel writes, layers,
// layer names, an inactive shape and a block inserted twice.
void BuildDrawing(TCADDocument& doc)
{
    // Other tests rely on the counts here: 13 shapes go into the drawing, at indexes 0 to 12, and
    // 2 into the block. A shape added later by a test therefore has index 13, or 2 in the block.
    // The slot must stay first, as the round trip looks at its points by index.
    TGksShapes& shapes = doc.GetActiveShapes();

    auto* contour = AddShape<TGksLwPolyline>(shapes, 0);  // a slot: two half circles
    contour->AddPoint(0.1 + 0.2, 0.0, 0.0);
    contour->AddPoint(40.0, 0.0, 1.0);
    contour->AddPoint(40.0, 20.0, 0.0);
    // A bulge is the tangent of a quarter of the included angle, negative when clockwise: 1.0
    // above is a half turn, and this value is tan(Pi / 8) negated, a clockwise quarter turn. All
    // its digits matter, since the round trip compares it exactly.
    contour->AddPoint(0.3, 20.0, -0.41421356237309503);
    contour->SetClosed(true);

    auto* open = AddShape<TGksLwPolyline>(shapes, 3);
    open->AddPoint(-5.5, 1.0 / 3.0, 0.25);
    open->AddPoint(12.125, 7.0, 0.0);
    // One large and one tiny coordinate in the same point: a fixed number of decimals that suits
    // the first would lose the second.
    open->AddPoint(1e6 + 0.0625, -2e-7, 0.0);

    AddShape<TGksLine>(shapes, 15, TPoint2D(20.0, -5.0), TPoint2D(20.0, 25.0))->SetlayerName("BendingLine");
    AddShape<TGksCircle>(shapes, 0, TPoint2D(20.0, 10.0), 4.5);
    AddShape<TGksArc>(shapes, 2, TPoint2D(-3.0, 4.0), 2.5, 0.3, 2.0);
    AddShape<TGksLine>(shapes, 0, TPoint2D(1.0, 1.0), TPoint2D(2.0, 2.0))->SetlayerName("Engrave");
    AddShape<TGksCircle>(shapes, 4, TPoint2D(7.0, 7.0), 0.5)->SetInactive(true);

    auto* ellipse = AddShape<TGksPolyBezier>(shapes, 0);
    ellipse->SetAsEllipse({50.0, 5.0}, {8.0, 6.0}, 0.5, 0.25, 4.0);

    auto* curve = AddShape<TGksPolyBezier>(shapes, 1);
    // Seven points make two cubic pieces that share the fourth point: 3 points for each piece plus
    // the first one.
    curve->SetControlPoints({{0.0, 0.0}, {1.0, 2.0}, {3.0, 2.0}, {4.0, 0.0}, {5.0, -2.0}, {7.0, -1.0}, {8.0, 0.5}});

    auto* text = AddShape<TGksText>(shapes, 0);
    text->SetPosition({2.0, 30.0});
    text->SetHeight(3.5);
    text->SetAngle(0.5);
    // Percent signs, braces and backslashes can introduce codes in DXF text, so they must come
    // back as plain characters.
    text->SetText(QStringLiteral("激光切割 100% {a} \\b"));

    auto* longText = AddShape<TGksText>(shapes, 5);
    longText->SetPosition({2.0, 40.0});
    longText->SetHeight(2.0);
    // The line break, the characters that look like codes and the run of 120 equal characters must
    // all come back in one text shape.
    longText->SetText(QStringLiteral("第一行 %%d {x}\\y\n") + QString(120, QChar(0x677F)));

    auto block = std::make_unique<TGksBlock>();
    block->SetName(QStringLiteral("Bolt"));
    // The base point is away from the origin, so a round trip that dropped it would show.
    block->SetBasePoint({1.0, 2.0});
    AddShape<TGksCircle>(block->GetShapes(), 0, TPoint2D(1.0, 2.0), 3.0);
    AddShape<TGksLine>(block->GetShapes(), 15, TPoint2D(-2.0, 2.0), TPoint2D(4.0, 2.0));
    // The document takes over the block, and the pointer it returns is what the inserts below
    // refer to, so the block has to be added before them.
    TGksBlock* bolt = doc.AddBlock(std::move(block));

    // The first insert has different scales in x and y, the second equal scales and a negative
    // angle.
    AddShape<TGksInsert>(shapes, 0, bolt, TPoint2D(100.0, 50.0), 0.75, 2.0, 0.5);
    AddShape<TGksInsert>(shapes, 6, bolt, TPoint2D(-10.0, 5.0), -Pi / 3.0, 1.5, 1.5);
}

// Equal JSON values, numbers within `tol`.
::testing::AssertionResult SameJson(const Json& a, const Json& b, double tol, const std::string& path = "$")
{
    // Numbers are compared before the types, because JSON keeps integers and floating-point
    // numbers as different types and 2 should equal 2.0 here. A NaN difference is not <= tol, so
    // it counts as unequal.
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        if (std::abs(x - y) <= tol)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << ": " << x << " vs " << y;
    }
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << path << ": " << a.dump() << " vs " << b.dump();
    if (a.is_object()) {
        // Equal sizes are needed before the loop, which walks both objects but tests for the end
        // of `a` alone.
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << path << ": " << a.dump() << " vs " << b.dump();
        for (auto it = a.begin(), jt = b.begin(); it != a.end(); ++it, ++jt) {
            // Members are paired by position, so the same members in another order are a
            // difference too.
            if (it.key() != jt.key())
                return ::testing::AssertionFailure() << path << ": member " << it.key() << " vs " << jt.key();
            // The path grows on the way down, so a failure names its place, such as
            // $.shapes[2].start[0].
            if (auto r = SameJson(it.value(), jt.value(), tol, path + "." + it.key()); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << path << ": " << a.size() << " vs " << b.size() << " items";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = SameJson(a[i], b[i], tol, path + "[" + std::to_string(i) + "]"); !r)
                return r;
        return ::testing::AssertionSuccess();
    }
    if (a == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << ": " << a.dump() << " vs " << b.dump();
}

// Geometry (through the dump) plus what the dump leaves out: layer names
// and text angles.
Json Describe(const TGksShapes& shapes)
{
    // The dump keeps the order of the shapes, so index i below means the same shape in the array
    // and in the container.
    Json all = DumpShapes(shapes)["shapes"];
    for (int i = 0; i < shapes.GetCount(); ++i) {
        all[i]["layer_name"] = shapes.GetShape(i)->GetLayerName().toStdString();
        if (auto* text = dynamic_cast<const TGksText*>(shapes.GetShape(i)))
            all[i]["angle"] = text->GetAngle();
    }
    return all;
}

Json DescribeDocument(const TCADDocument& doc)
{
    Json d;
    // Shapes and blocks are described apart, so a block that no insert uses is still compared, and
    // so is the base point, which the dump of an insert does not show.
    d["shapes"] = Describe(doc.GetActivePortion()->GetShapes());
    d["blocks"] = Json::array();
    for (int i = 0; i < doc.GetBlockCount(); ++i) {
        const TGksBlock* b = doc.GetBlock(i);
        d["blocks"].push_back({{"name", b->GetName().toStdString()},
                               {"base", {b->GetBasePoint().X, b->GetBasePoint().Y}},
                               {"shapes", Describe(b->GetShapes())}});
    }
    return d;
}

TEST(DxfRoundTrip, KeepsEveryShapeLayerBlockAndInsert)
{
    TCADDocument doc;
    BuildDrawing(doc);
    const QString path = TempPath(QStringLiteral("round-trip.dxf"));
    ASSERT_TRUE(doc.SaveToFile(path)) << doc.LastError().toStdString();

    TCADDocument loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path)) << loaded.LastError().toStdString();
    EXPECT_TRUE(loaded.LastError().isEmpty());
    // DXF holds angles in degrees, so turning them from radians and back can change the last
    // digits; hence a tolerance for the whole comparison and exact checks for chosen coordinates
    // below.
    EXPECT_TRUE(SameJson(DescribeDocument(doc), DescribeDocument(loaded), 1e-9));

    // Coordinates are written in full precision, not just within tolerance.
    const auto* contour = dynamic_cast<const TGksLwPolyline*>(loaded.GetActiveShapes().GetShape(0));
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->GetPoint(0).X, 0.1 + 0.2);
    EXPECT_EQ(contour->GetBulge(3), -0.41421356237309503);

    // Inserts refer to the loaded document's block, which is owned there.
    ASSERT_EQ(loaded.GetBlockCount(), 1);
    const TGksBlock* bolt = loaded.GetBlock(0);
    // Counting guards against a loop that finds no insert at all, in which case the pointer
    // comparison would pass without having run.
    int inserts = 0;
    for (const auto& shape : loaded.GetActiveShapes()) {
        EXPECT_EQ(shape->GetDocument(), &loaded);
        if (auto* insert = dynamic_cast<const TGksInsert*>(shape.get())) {
            EXPECT_EQ(insert->GetBlock(), bolt);
            ++inserts;
        }
    }
    EXPECT_EQ(inserts, 2);

    // Saving the loaded document again gives the same file.
    const QString again = TempPath(QStringLiteral("round-trip-again.dxf"));
    ASSERT_TRUE(loaded.SaveToFile(again));
    // Equal bytes show that loading lost nothing that the writer puts into the file, and that the
    // writer gives the same output for the same content.
    EXPECT_EQ(ReadFile(path), ReadFile(again));
}

TEST(DxfRoundTrip, ClockwiseArcComesBackAsTheSameCounterClockwiseArc)
{
    TCADDocument doc;
    // This arc runs clockwise from 1.0 to -1.5. A DXF arc runs counter-clockwise from its start to
    // its end, so it comes back as -1.5 to 1.0 with sweep 2.5, and the end points below are
    // compared crosswise.
    AddShape<TGksArc>(doc.GetActiveShapes(), 0, TPoint2D(1.0, 2.0), 3.0, 1.0, -2.5);
    const QString path = TempPath(QStringLiteral("cw-arc.dxf"));
    ASSERT_TRUE(doc.SaveToFile(path));
    TCADDocument loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    ASSERT_EQ(loaded.GetActiveShapes().GetCount(), 1);
    const auto* arc = dynamic_cast<const TGksArc*>(loaded.GetActiveShapes().GetShape(0));
    ASSERT_NE(arc, nullptr);
    const auto* original = static_cast<const TGksArc*>(doc.GetActiveShapes().GetShape(0));
    EXPECT_NEAR(arc->GetSweepAngle(), 2.5, 1e-12);
    EXPECT_TRUE(arc->GetStartPoint().IsEqual(original->GetEndPoint(), 1e-9));
    EXPECT_TRUE(arc->GetEndPoint().IsEqual(original->GetStartPoint(), 1e-9));
    EXPECT_TRUE(arc->GetCenterPoint().IsEqual(original->GetCenterPoint(), 1e-12));
}

TEST(DxfRoundTrip, LoadReplacesShapesAndBlocksButKeepsTheTechnology)
{
    TCADDocument source;
    AddShape<TGksCircle>(source.GetActiveShapes(), 0, TPoint2D(1.0, 1.0), 1.0);
    const QString path = TempPath(QStringLiteral("one-circle.dxf"));
    ASSERT_TRUE(source.SaveToFile(path));

    TCADDocument doc;
    // The target starts with 13 shapes and a block, so anything that the load failed to remove
    // would show in the counts.
    BuildDrawing(doc);
    doc.GetActiveTechParam().MaterialName = QStringLiteral("Q235");
    // A successful load must also clear the message of an earlier failure, or callers would read a
    // stale error.
    doc.SetLastError(QStringLiteral("an earlier failure"));
    ASSERT_TRUE(doc.LoadFromFile(path));
    EXPECT_EQ(doc.GetBlockCount(), 0);
    ASSERT_EQ(doc.GetActiveShapes().GetCount(), 1);
    EXPECT_EQ(doc.GetActiveShapes().GetShape(0)->GetKind(), TGksShapeKind::Circle);
    EXPECT_EQ(doc.GetActiveTechParam().MaterialName, QStringLiteral("Q235"));
    EXPECT_TRUE(doc.LastError().isEmpty());
}

TEST(DxfRoundTrip, SavingToAnUnwritablePlaceFailsNamingTheFile)
{
    TCADDocument doc;
    BuildDrawing(doc);
    const QString path = TempPath(QStringLiteral("no-such-folder/drawing.dxf"));
    EXPECT_FALSE(doc.SaveToFile(path));
    EXPECT_TRUE(doc.LastError().contains(path)) << doc.LastError().toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// A drawing of another program: old-style polylines, named layers, a
// mirrored arc, text codes, MTEXT, a quadratic spline, pseudo blocks and
// paper space.
// Drawings hold millimetres in an inch host as well (parts computed in inches
// are scaled by 25.4 before they reach a document), so they say so: a reader
// told "inches" would take every part 25.4 times too large.
TEST(DxfWrite, DrawingsDeclareMillimetresInMillimetreAndInchHosts)
{
    for (const bool inch : {false, true}) {
        // It lives for one pass of the loop and is declared before the document, so it covers both
        // building and saving.
        const testsupport::THostUnit unit(inch);
        TCADDocument doc;
        BuildDrawing(doc);
        const QString path = TempPath(QStringLiteral("units.dxf"));
        ASSERT_TRUE(doc.SaveToFile(path)) << doc.LastError().toStdString();
        // Group 9 names the header variable and group 70 holds its value, where 4 stands for
        // millimetres. The line breaks are part of the search, so a value such as 40 would not
        // match.
        EXPECT_TRUE(ReadFile(path).contains("  9\n$INSUNITS\n 70\n4\n")) << inch;
    }
}

// No drawing holds a number that is not finite: the save is refused, names
// the shape, and leaves no file (once NaN and infinity were written as 0.0).
TEST(DxfWrite, NonFiniteNumbersRefuseTheSave)
{
    const double inf = HUGE_VAL;
    // Shapes take no NaN or infinity (the kernel refuses them), but a scale
    // may still overflow to infinity.
    const double huge = 1e300;
    struct Case {
        const char* Name;
        // Run on a full drawing, so one bad number among many good shapes must be enough to refuse
        // the save.
        std::function<void(TCADDocument&)> Spoil;
        const char* Shape;
    };
    // In the first case the centre grows to 1e300 and 2e300, still finite, and just the radius
    // overflows. The block cases change the block itself, so the check has to look into blocks as
    // well as at the shapes of the drawing.
    const Case cases[] = {
        {"radius",
         [&](TCADDocument& d) { AddShape<TGksCircle>(d.GetActiveShapes(), 0, TPoint2D(1, 2), huge)->Scale(huge); },
         "the circle at index 13 of the drawing"},
        {"vertex",
         [&](TCADDocument& d) {
             auto* poly = AddShape<TGksLwPolyline>(d.GetActiveShapes(), 0);
             poly->AddPoint(-huge, 0.0, 0.0);
             poly->Scale(huge);
         },
         "the polyline at index 13 of the drawing"},
        {"block", [&](TCADDocument& d) { d.GetBlock(0)->SetBasePoint(TPoint2D(inf, 0.0)); },
         "the base point of the block"},
        {"in block",
         [&](TCADDocument& d) {
             AddShape<TGksLine>(d.GetBlock(0)->GetShapes(), 0, TPoint2D(0, 0), TPoint2D(huge, 1))->Scale(huge);
         },
         "the line at index 2 of the block \"Bolt\""},
    };
    for (const Case& c : cases) {
        TCADDocument doc;
        BuildDrawing(doc);
        c.Spoil(doc);
        const QString path = TempPath(QStringLiteral("non-finite-%1.dxf").arg(QLatin1String(c.Name)));
        // A file left by an earlier run would make the check for a missing file fail, so it is
        // removed first.
        QFile::remove(path);
        EXPECT_FALSE(doc.SaveToFile(path)) << c.Name;
        EXPECT_TRUE(doc.LastError().contains(QLatin1String(c.Shape)) && doc.LastError().contains("not finite"))
            << c.Name << ": " << doc.LastError().toStdString();
        EXPECT_FALSE(QFile::exists(path)) << c.Name;
    }
}

TEST(DxfRead, DrawingOfAnotherProgram)
{
    TCADDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(Fixture(QStringLiteral("foreign-r12.dxf")))) << doc.LastError().toStdString();

    ASSERT_EQ(doc.GetBlockCount(), 1);  // the *Model_Space and *Paper_Space blocks are not blocks here
    const TGksBlock* pin = doc.GetBlock(0);
    EXPECT_EQ(pin->GetName(), QStringLiteral("PIN"));
    EXPECT_EQ(pin->GetBasePoint(), TPoint2D(1.0, 1.0));
    ASSERT_EQ(pin->GetShapes().GetCount(), 1);

    const TGksShapes& shapes = doc.GetActiveShapes();
    ASSERT_EQ(shapes.GetCount(), 7);  // the paper-space line is left out

    // The arc starts at Pi and runs clockwise to Pi / 2, since mirroring turns its direction
    // round. The spline is quadratic, and its pieces are raised to cubic: the first has control
    // point (2, 4), and two thirds of the way there from (0, 0) is (1.333, 2.667), the second
    // point listed.
    const Json expected = Json::parse(R"([
      {"type": "polyline", "layer": 0, "inactive": false, "closed": true,
       "vertices": [[0.0, 0.0, 0.0], [10.0, 0.0, 1.0], [10.0, 10.0, 0.0], [0.0, 10.0, -0.5]]},
      {"type": "line", "layer": 7, "inactive": false, "start": [1.5, 2.5], "end": [3.5, 4.5]},
      {"type": "arc", "layer": 0, "inactive": false, "center": [-5.0, 0.0], "radius": 2.0,
       "start_angle": 3.141592653589793, "sweep": -1.5707963267948966},
      {"type": "text", "layer": 0, "inactive": false, "position": [1.0, 2.0], "height": 3.5, "text": "25° 中"},
      {"type": "text", "layer": 0, "inactive": false, "position": [4.0, 5.0], "height": 2.0,
       "text": "Line one\nLine two"},
      {"type": "insert", "layer": 0, "inactive": false, "block": "PIN", "position": [20.0, 20.0],
       "angle": 1.5707963267948966, "scale": [2.0, 2.0],
       "shapes": [{"type": "circle", "layer": 0, "inactive": false, "center": [1.0, 1.0], "radius": 0.5}]},
      {"type": "bezier", "layer": 0, "inactive": false, "closed": false,
       "points": [[0.0, 0.0], [1.3333333333333333, 2.6666666666666665], [2.6666666666666665, 4.0], [4.0, 4.0],
                  [5.333333333333333, 4.0], [6.666666666666667, 2.6666666666666665], [8.0, 0.0]]}
    ])");
    EXPECT_TRUE(SameJson(DumpShapes(shapes)["shapes"], expected, 1e-12));

    EXPECT_EQ(shapes.GetShape(0)->GetLayerName(), QStringLiteral("CUT"));  // a named layer is layer 0
    // A layer whose name is a number gives the layer index, here 7, and leaves the name empty.
    EXPECT_TRUE(shapes.GetShape(1)->GetLayerName().isEmpty());
    // The dump has no angle for texts, so it is read from the shape.
    EXPECT_NEAR(static_cast<const TGksText*>(shapes.GetShape(3))->GetAngle(), Pi / 2.0, 1e-12);
    EXPECT_EQ(static_cast<const TGksInsert*>(shapes.GetShape(5))->GetBlock(), pin);  // names ignore case
}

// A drawing whose ENTITIES section holds `entities` (group lines).
QByteArray Entities(const QByteArray& entities)
{
    return "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

// Blocks B1 .. Bn, each inserting the next, and one insert of B1.
QByteArray NestedBlocks(int depth)
{
    QByteArray dxf = "  0\nSECTION\n  2\nBLOCKS\n";
    for (int i = 1; i <= depth; ++i) {
        // A block refers to the next one before that one is defined, so names can be resolved only
        // after all blocks have been read.
        dxf += "  0\nBLOCK\n  2\nB" + QByteArray::number(i) + "\n 10\n0\n 20\n0\n";
        // The last block inserts nothing, so the chain ends and the depth alone is at fault, not a
        // loop.
        if (i < depth)
            dxf += "  0\nINSERT\n  2\nB" + QByteArray::number(i + 1) + "\n 10\n0\n 20\n0\n";
        dxf += "  0\nENDBLK\n";
    }
    return dxf + "  0\nENDSEC\n" + Entities("  0\nINSERT\n  2\nB1\n 10\n0\n 20\n0\n");
}

// Make is a function so that the file is written when its test runs, not when the list of cases is
// set up.
struct BadFile {
    const char* Name;
    std::function<QString()> Make;  // the path to load
    const char* Reason;             // part of the error text
};

// GoogleTest finds this function through the type of its argument and uses it to show a case by
// name in its messages.
void PrintTo(const BadFile& f, std::ostream* os)
{
    *os << f.Name;
}

class DxfBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(DxfBadFile, FailsNamingTheFileAndKeepsTheDocument)
{
    TCADDocument doc;
    // Loading into a filled document shows both kinds of damage: old content removed and new
    // content added before the error was found.
    BuildDrawing(doc);
    const Json before = DescribeDocument(doc);

    const QString path = GetParam().Make();
    EXPECT_FALSE(doc.LoadFromFile(path));
    const QString error = doc.LastError();
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().Reason))) << error.toStdString();
    // Compared without a tolerance, as a failed load must not touch the document at all.
    EXPECT_EQ(DescribeDocument(doc), before);
}

QString WrittenFile(const char* name, const QByteArray& bytes)
{
    const QString path = TempPath(QLatin1String(name));
    WriteFile(path, bytes);
    return path;
}

// The first `percent` of a valid drawing.
QString TruncatedCopy(const char* name, int percent)
{
    TCADDocument doc;
    BuildDrawing(doc);
    const QString full = TempPath(QStringLiteral("full-%1").arg(QLatin1String(name)));
    // If the save fails, the path of the full drawing is returned; loading it then gives another
    // reason than the expected one, and the test fails.
    if (!doc.SaveToFile(full))
        return full;
    const QByteArray bytes = ReadFile(full);
    // The length is rounded down to whole bytes: half of 1001 bytes is 500.
    return WrittenFile(name, bytes.left(bytes.size() * percent / 100));
}

// A case passes when its reason is part of the error, so the texts are kept to the words that tell
// the causes apart. The binary case gives its length of 22 because the data ends in a zero byte,
// which a plain C string would drop. The last function turns the names into test names, so they
// must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Malformed, DxfBadFile,
    ::testing::Values(
        BadFile{"Missing", [] { return TempPath(QStringLiteral("does-not-exist.dxf")); }, "does not exist"},
        BadFile{"Empty", [] { return WrittenFile("empty.dxf", QByteArray()); }, "empty"},
        BadFile{"BlankLines", [] { return WrittenFile("blank.dxf", "\r\n  \n\n"); }, "empty"},
        BadFile{"RandomText",
                [] { return WrittenFile("random.dxf", "Dear customer,\nplease find the parts attached.\n"); },
                "not a DXF drawing"},
        BadFile{"OtherFirstGroup", [] { return WrittenFile("table.dxf", "  0\nTABLE\n  2\nLAYER\n  0\nEOF\n"); },
                "not a DXF drawing"},
        BadFile{"Binary", [] { return WrittenFile("binary.dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22)); },
                "binary"},
        BadFile{"TruncatedHalf", [] { return TruncatedCopy("half.dxf", 50); }, "truncated"},
        BadFile{"TruncatedNearEnd", [] { return TruncatedCopy("near-end.dxf", 99); }, "truncated"},
        BadFile{"NoEntities",
                [] { return WrittenFile("no-entities.dxf", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n"); },
                "no ENTITIES"},
        BadFile{"GarbageAfterStart",
                [] { return WrittenFile("garbage.dxf", "  0\nSECTION\n  2\nENTITIES\nLINE\n  8\n0\n  0\nEOF\n"); },
                "line 5"},
        BadFile{"OverlongLine",
                [] {
                    return WrittenFile("long-line.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  1\n"
                                                            + QByteArray(5000, 'x') + "\n  0\nENDSEC\n  0\nEOF\n");
                },
                "line 8 is longer"},
        BadFile{"OverstatedVertexCount",
                [] {
                    // The count promises two billion vertices but one follows. The error must be
                    // about the count, so it has to be checked against the file before it is used
                    // for sizing anything.
                    return WrittenFile("count.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  8\n0\n 90\n"
                                                    "2000000000\n 10\n1\n 20\n2\n  0\nENDSEC\n  0\nEOF\n");
                },
                "announces 2000000000 entries"},
        BadFile{"UnknownBlock", [] { return Fixture(QStringLiteral("unknown-block.dxf")); }, "unknown block \"Missing\""},
        BadFile{"BlockInsertsItself", [] { return Fixture(QStringLiteral("self-insert.dxf")); },
                "block \"LOOP\" inserts itself"},
        BadFile{"Fifo", [] { return testsupport::MakeFifo("x.dxf"); }, "not a regular file"},
        BadFile{"Device", [] { return QStringLiteral("/dev/zero"); }, "not a regular file"},
        BadFile{"NotANumber", [] { return WrittenFile("nan.dxf", Entities("  0\nCIRCLE\n 10\nnan\n 20\n0\n 40\n1\n")); },
                "line 8 holds \"nan\", not a number"},
        BadFile{"HugeArcAngle",
                [] {
                    // 1e300 is a valid finite double, so a check for infinity would let it
                    // through; the limit of 1e+100 catches it.
                    return WrittenFile("arc.dxf", Entities("  0\nARC\n 10\n0\n 20\n0\n 40\n1\n 50\n0\n 51\n1e300\n"));
                },
                "line 16 holds \"1e300\", not a number of at most 1e+100"},
        BadFile{"SplineKnotsDoNotFit",  // once left out, and the part lost a contour
                [] {
                    // Degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots, and the drawing
                    // gives 2.
                    return WrittenFile("spline.dxf", Entities("  0\nSPLINE\n 71\n3\n 72\n2\n 73\n4\n 40\n0\n 40\n1\n"
                                                              " 10\n0\n 20\n0\n 30\n0\n 10\n1\n 20\n1\n 30\n0\n"
                                                              " 10\n2\n 20\n0\n 30\n0\n 10\n3\n 20\n1\n 30\n0\n"));
                },
                "a SPLINE has knots and control points that do not fit together"},
        BadFile{"BlocksNestedTooDeep", [] { return WrittenFile("nested.dxf", NestedBlocks(600)); },
                "blocks are nested deeper than 512"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.Name); });

// Every prefix of a valid drawing is refused cleanly (no crash, no leak,
// no partial document).
TEST(DxfRead, EveryTruncationIsRefused)
{
    TCADDocument doc;
    AddShape<TGksLwPolyline>(doc.GetActiveShapes(), 0)->AddPoint(1.0, 2.0, 0.5);
    AddShape<TGksText>(doc.GetActiveShapes(), 3)->SetText(QStringLiteral("中文"));
    const QString full = TempPath(QStringLiteral("small.dxf"));
    ASSERT_TRUE(doc.SaveToFile(full));
    const QByteArray bytes = ReadFile(full);
    const QString cut = TempPath(QStringLiteral("small-cut.dxf"));
    // The loop ends before the last marker, because a file that holds the whole marker is complete
    // and would load.
    const int lastEof = static_cast<int>(bytes.lastIndexOf("EOF"));
    // Starts with an empty file and goes on in steps of 7 bytes, so the cuts fall at varying
    // places inside codes, values and the bytes of the Chinese text.
    for (int n = 0; n < lastEof; n += 7) {
        WriteFile(cut, bytes.left(n));
        // A new document for every cut, so a count of 0 shows that this load added nothing.
        TCADDocument target;
        ASSERT_FALSE(target.LoadFromFile(cut)) << "prefix of " << n << " bytes";
        EXPECT_EQ(target.GetActiveShapes().GetCount(), 0);
    }
}

// Drawings that read, each as one shape: what follows the end-of-file
// marker is never read, and arc angles of many turns lose none of the sweep.
TEST(DxfRead, ContentAfterTheEndAndArcsOfManyTurns)
{
    // Already complete, with its own end marker, so whatever the cases append comes after the end.
    const QByteArray circle = Entities("  0\nCIRCLE\n 10\n1\n 20\n2\n 40\n3\n");
    struct Case {
        const char* Name;
        QByteArray Bytes;
        const char* Expected;   // the dump of the one shape
    };
    // The last arc runs from 1e12 to 1e12 + 90 degrees. Full turns leave 280 degrees, which is
    // 4.8869 radians, and a sweep of Pi / 2. The turns have to be taken off while the angles are
    // in degrees: in radians doubles of that size are about 4e-6 apart, far more than the
    // tolerance.
    const Case cases[] = {
        {"long-line-after-eof.dxf", circle + "999\n" + QByteArray(5000, 'x') + "\n",
         R"({"type": "circle", "layer": 0, "inactive": false, "center": [1.0, 2.0], "radius": 3.0})"},
        {"count-after-eof.dxf", circle + "  0\nLWPOLYLINE\n 90\n120000000\n 10\n0\n",
         R"({"type": "circle", "layer": 0, "inactive": false, "center": [1.0, 2.0], "radius": 3.0})"},
        {"turns.dxf", Entities("  0\nARC\n 10\n0\n 20\n0\n 40\n1\n 50\n1e12\n 51\n1000000000090\n"),
         R"({"type": "arc", "layer": 0, "inactive": false, "center": [0.0, 0.0], "radius": 1.0,
             "start_angle": 4.886921905584122, "sweep": 1.5707963267948966})"},
    };
    for (const Case& c : cases) {
        TCADDocument doc;
        ASSERT_TRUE(doc.LoadFromFile(WrittenFile(c.Name, c.Bytes))) << c.Name << doc.LastError().toStdString();
        EXPECT_TRUE(SameJson(DumpShapes(doc.GetActiveShapes())["shapes"], Json::array({Json::parse(c.Expected)}),
                             1e-12))
            << c.Name;
    }
}

// Entity and section markers with blanks around them or in small letters
// are read as the markers they name: once the entity was skipped without a
// word, so the holes of a plate came out as parts of their own.
TEST(DxfRead, MarkersWithBlanksOrSmallLettersAreRead)
{
    const char* expected = R"({"type": "circle", "layer": 0, "inactive": false, "center": [1.0, 2.0], "radius": 3.0})";
    const QByteArray group = " 10\n1\n 20\n2\n 40\n3\n";
    // The last case has small letters in the section and end markers, a carriage return after the
    // entity name and a blank after ENDSEC, so it checks the markers around the entities too.
    const QByteArray cases[] = {
        Entities("  0\nCIRCLE \n" + group),
        Entities("  0\n  CIRCLE\n" + group),
        Entities("  0\nCIRCLE\t\n" + group),
        Entities("  0\ncircle\n" + group),
        "  0\nsection\n  2\nENTITIES\n  0\nCircle\r\n" + group + "  0\nENDSEC \n  0\neof\n",
    };
    for (const QByteArray& bytes : cases) {
        TCADDocument doc;
        ASSERT_TRUE(doc.LoadFromFile(WrittenFile("markers.dxf", bytes))) << bytes.toStdString();
        EXPECT_TRUE(SameJson(DumpShapes(doc.GetActiveShapes())["shapes"], Json::array({Json::parse(expected)}), 1e-12))
            << bytes.toStdString();
    }
}

// The document holds millimetres: a drawing in inches, feet, centimetres or
// metres comes in scaled into them (once it was read as millimetres, every
// part 25.4 times too small in inches); an unknown unit is refused.
TEST(DxfRead, DrawingsInOtherUnitsAreScaledIntoMillimetres)
{
    const auto drawing = [](const char* unit) {
        return "  0\nSECTION\n  2\nHEADER\n  9\n$INSUNITS\n 70\n" + QByteArray(unit) + "\n  0\nENDSEC\n"
             + Entities("  0\nCIRCLE\n 10\n1\n 20\n2\n 40\n3\n");
    };
    // For a scale of 25.4 the circle has centre (25.4, 50.8) and radius 76.2: position and size
    // both have to be scaled.
    const auto circle = [](double scale) {
        return Json::array({{{"type", "circle"}, {"layer", 0}, {"inactive", false},
                             {"center", {1.0 * scale, 2.0 * scale}}, {"radius", 3.0 * scale}}});
    };
    // The code 0 means that no unit is given, and such a drawing is taken as millimetres like one
    // with code 4.
    const std::pair<const char*, double> cases[] = {{"0", 1.0}, {"4", 1.0}, {"1", 25.4}, {"2", 304.8}, {"5", 10.0}, {"6", 1000.0}};
    for (const auto& [unit, scale] : cases) {
        TCADDocument doc;
        ASSERT_TRUE(doc.LoadFromFile(WrittenFile("units.dxf", drawing(unit)))) << unit << doc.LastError().toStdString();
        EXPECT_TRUE(SameJson(DumpShapes(doc.GetActiveShapes())["shapes"], circle(scale), 1e-9)) << unit;
    }
    // A block inserted in an inch drawing: the insert carries the scale.
    TCADDocument doc;
    // The block's circle spans x = -2 to 4 inches and the insert moves it by 10, so it must end up
    // at 8 to 14 inches, which is 203.2 to 355.6 mm. Scaling both the block and the insert would
    // apply the 25.4 twice.
    const QByteArray blocks = "  0\nSECTION\n  2\nHEADER\n  9\n$INSUNITS\n 70\n1\n  0\nENDSEC\n"
                              "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n 70\n0\n 10\n0\n 20\n0\n"
                              "  0\nCIRCLE\n 10\n1\n 20\n2\n 40\n3\n  0\nENDBLK\n  0\nENDSEC\n"
                              + Entities("  0\nINSERT\n  2\nB\n 10\n10\n 20\n0\n");
    ASSERT_TRUE(doc.LoadFromFile(WrittenFile("insert-inch.dxf", blocks))) << doc.LastError().toStdString();
    const TRect2D box = doc.GetActiveShapes().GetShape(0)->GetBoundBox();
    EXPECT_NEAR(box.P1.X, (10 + 1 - 3) * 25.4, 1e-9);
    EXPECT_NEAR(box.P2.X, (10 + 1 + 3) * 25.4, 1e-9);

    TCADDocument refused;
    // The same drawing loads with the units above, so the unit is the one reason to refuse it, and
    // the error has to show the code.
    EXPECT_FALSE(refused.LoadFromFile(WrittenFile("km.dxf", drawing("7"))));
    EXPECT_TRUE(refused.LastError().contains("$INSUNITS 7")) << refused.LastError().toStdString();
}

// A B-spline of the drawing, evaluated by the Cox-de Boor recursion on the
// span `k` (closed at both ends), in homogeneous coordinates.
TPoint2D BSplinePoint(int p, const std::vector<double>& knots, const std::vector<std::array<double, 3>>& ctrl,
                      size_t k, double u)
{
    // Gives the weight of control point i at degree d. At degree 0 the span k named by the caller
    // decides, not u, so u may lie on either end of the span and still be evaluated on that piece.
    const std::function<double(size_t, int)> basis = [&](size_t i, int d) -> double {
        if (d == 0)
            return i == k ? 1.0 : 0.0;
        double value = 0.0;
        // Repeated knots make this difference zero; the term then counts as zero, which also
        // avoids the division.
        if (const double den = knots[i + d] - knots[i]; den > 0.0)
            value += (u - knots[i]) / den * basis(i, d - 1);
        if (const double den = knots[i + d + 1] - knots[i + 1]; den > 0.0)
            value += (knots[i + d + 1] - u) / den * basis(i + 1, d - 1);
        return value;
    };
    double x = 0.0, y = 0.0, w = 0.0;
    for (size_t i = 0; i < ctrl.size(); ++i) {
        // Each point counts by its basis value times its own weight, and the division by w at the
        // end undoes the scaling. With all weights 1, w is 1 inside the curve's range and the
        // result is the plain spline.
        const double b = basis(i, p) * ctrl[i][2];
        x += b * ctrl[i][0];
        y += b * ctrl[i][1];
        w += b;
    }
    return {x / w, y / w};
}

// Splines of other programs (clamped or not, with repeated knots, rational,
// of any degree) come back on their curve: as Bezier pieces up to degree 3,
// else as points along each knot span.
TEST(DxfRead, SplinesFollowTheirBSpline)
{
    using Ctrl = std::vector<std::array<double, 3>>;
    // A quarter circle as a quadratic needs the weight cos(Pi / 4) at its middle point, with 1 at
    // both ends.
    const double h = std::sqrt(0.5);
    struct Case {
        const char* Name;
        int Degree;
        // The number of knots is the number of points plus the degree plus 1: the first case has 7
        // + 3 + 1 = 11. The spans run from knot[degree] to knot[point count].
        std::vector<double> Knots;
        Ctrl Points;
    };
    const Case cases[] = {
        {"cubic with a double knot", 3, {0, 0, 0, 0, 1, 2, 2, 3, 3, 3, 3},
         {{0, 0, 1}, {1, 2, 1}, {3, 3, 1}, {4, 0, 1}, {6, -1, 1}, {7, 2, 1}, {9, 0, 1}}},
        {"unclamped quadratic", 2, {0, 1, 2, 3, 4, 5, 6, 7}, {{0, 0, 1}, {1, 3, 1}, {2, 0, 1}, {4, 4, 1}, {5, 0, 1}}},
        {"polyline", 1, {0, 0, 1, 2, 2}, {{0, 0, 1}, {2, 1, 1}, {3, 0, 1}}},
        {"rational quarter circle", 2, {0, 0, 0, 1, 1, 1}, {{1, 0, 1}, {1, 1, h}, {0, 1, 1}}},
        {"quartic", 4, {0, 0, 0, 0, 0, 1, 2, 2, 2, 2, 2},
         {{0, 0, 1}, {1, 1, 1}, {2, -1, 1}, {3, 2, 1}, {4, 0, 1}, {5, 1, 1}}},
    };
    for (const Case& c : cases) {
        QByteArray dxf = "  0\nSPLINE\n  8\n0\n 70\n8\n 71\n" + QByteArray::number(c.Degree) + "\n 72\n"
            + QByteArray::number(c.Knots.size()) + "\n 73\n" + QByteArray::number(c.Points.size()) + "\n";
        for (double k : c.Knots)
            dxf += " 40\n" + QByteArray::number(k) + "\n";
        // The weight is written with 17 digits so that sqrt(0.5) is read back exactly; the knots
        // and coordinates are small whole numbers, for which the default precision is enough.
        for (const auto& [x, y, w] : c.Points)   // a weight for every point, as AutoCAD writes them
            dxf += " 10\n" + QByteArray::number(x) + "\n 20\n" + QByteArray::number(y) + "\n 30\n0\n 41\n"
                + QByteArray::number(w, 'g', 17) + "\n";
        TCADDocument doc;
        ASSERT_TRUE(doc.LoadFromFile(WrittenFile("spline.dxf", Entities(dxf)))) << c.Name;
        ASSERT_EQ(doc.GetActiveShapes().GetCount(), 1) << c.Name;
        const TGksShape* shape = doc.GetActiveShapes().GetShape(0);
        const auto* bezier = dynamic_cast<const TGksPolyBezier*>(shape);
        const auto* poly = dynamic_cast<const TGksLwPolyline*>(shape);
        // The shape may be of either kind, and the checks below follow whichever came back.
        ASSERT_TRUE(bezier || poly) << c.Name;
        int piece = 0;
        // Walks the spans on which the curve is defined. The unclamped quadratic has 5 points, so
        // k runs from 2 to 4 and the curve from knot value 2 to 5, leaving out the outer knots.
        for (size_t k = static_cast<size_t>(c.Degree); k < c.Points.size(); ++k) {
            const double a = c.Knots[k], b = c.Knots[k + 1];
            // A span between equal knots has no length and gives no piece. With the double knot at
            // 2 the cubic has the spans 0 to 1, 1 to 2 and 2 to 3, so `piece` falls behind k and
            // needs its own count.
            if (!(a < b))
                continue;
            // Nine samples including both ends of the span. A polyline has 32 segments per span,
            // so sample s of a piece is vertex piece * 32 + s, and the last vertex of one piece is
            // the first of the next.
            for (int s = 0; s <= 32; s += 4) {
                const double t = s / 32.0;
                const TPoint2D want = BSplinePoint(c.Degree, c.Knots, c.Points, k, a + (b - a) * t);
                const TPoint2D got = bezier ? bezier->PointAtParam(piece + t)
                                            : poly->GetVertices().at(static_cast<size_t>(piece * 32 + s)).Point;
                EXPECT_NEAR(got.DistanceTo(want), 0.0, 1e-9) << c.Name << " span " << k << " at " << t;
            }
            ++piece;
        }
        // Catches extra or missing pieces that the samples would not show. A polyline over 2 spans
        // has 65 points, and (65 - 1) / 32 gives 2.
        EXPECT_EQ(bezier ? bezier->GetPieceCount() : (poly->GetPointCount() - 1) / 32, piece) << c.Name;
    }
}

} // namespace
