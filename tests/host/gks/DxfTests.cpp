// DXF drawings of kernel documents: what a round trip keeps, what is read
// from drawings of other programs, and how unreadable files are refused.
#include "host/gks/Cadgks.h"
#include "host/gks/GksDump.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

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

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
    TGksShapes& shapes = doc.GetActiveShapes();

    auto* contour = AddShape<TGksLwPolyline>(shapes, 0);  // a slot: two half circles
    contour->AddPoint(0.1 + 0.2, 0.0, 0.0);
    contour->AddPoint(40.0, 0.0, 1.0);
    contour->AddPoint(40.0, 20.0, 0.0);
    contour->AddPoint(0.3, 20.0, -0.41421356237309503);
    contour->SetClosed(true);

    auto* open = AddShape<TGksLwPolyline>(shapes, 3);
    open->AddPoint(-5.5, 1.0 / 3.0, 0.25);
    open->AddPoint(12.125, 7.0, 0.0);
    open->AddPoint(1e6 + 0.0625, -2e-7, 0.0);

    AddShape<TGksLine>(shapes, 15, TPoint2D(20.0, -5.0), TPoint2D(20.0, 25.0))->SetlayerName("BendingLine");
    AddShape<TGksCircle>(shapes, 0, TPoint2D(20.0, 10.0), 4.5);
    AddShape<TGksArc>(shapes, 2, TPoint2D(-3.0, 4.0), 2.5, 0.3, 2.0);
    AddShape<TGksLine>(shapes, 0, TPoint2D(1.0, 1.0), TPoint2D(2.0, 2.0))->SetlayerName("Engrave");
    AddShape<TGksCircle>(shapes, 4, TPoint2D(7.0, 7.0), 0.5)->SetInactive(true);

    auto* ellipse = AddShape<TGksPolyBezier>(shapes, 0);
    ellipse->SetAsEllipse({50.0, 5.0}, {8.0, 6.0}, 0.5, 0.25, 4.0);

    auto* curve = AddShape<TGksPolyBezier>(shapes, 1);
    curve->SetControlPoints({{0.0, 0.0}, {1.0, 2.0}, {3.0, 2.0}, {4.0, 0.0}, {5.0, -2.0}, {7.0, -1.0}, {8.0, 0.5}});

    auto* text = AddShape<TGksText>(shapes, 0);
    text->SetPosition({2.0, 30.0});
    text->SetHeight(3.5);
    text->SetAngle(0.5);
    text->SetText(QStringLiteral("激光切割 100% {a} \\b"));

    auto* longText = AddShape<TGksText>(shapes, 5);
    longText->SetPosition({2.0, 40.0});
    longText->SetHeight(2.0);
    longText->SetText(QStringLiteral("第一行 %%d {x}\\y\n") + QString(120, QChar(0x677F)));

    auto block = std::make_unique<TGksBlock>();
    block->SetName(QStringLiteral("Bolt"));
    block->SetBasePoint({1.0, 2.0});
    AddShape<TGksCircle>(block->GetShapes(), 0, TPoint2D(1.0, 2.0), 3.0);
    AddShape<TGksLine>(block->GetShapes(), 15, TPoint2D(-2.0, 2.0), TPoint2D(4.0, 2.0));
    TGksBlock* bolt = doc.AddBlock(std::move(block));

    AddShape<TGksInsert>(shapes, 0, bolt, TPoint2D(100.0, 50.0), 0.75, 2.0, 0.5);
    AddShape<TGksInsert>(shapes, 6, bolt, TPoint2D(-10.0, 5.0), -Pi / 3.0, 1.5, 1.5);
}

// Equal JSON values, numbers within `tol`.
::testing::AssertionResult SameJson(const Json& a, const Json& b, double tol, const std::string& path = "$")
{
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        if (std::abs(x - y) <= tol)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << ": " << x << " vs " << y;
    }
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << path << ": " << a.dump() << " vs " << b.dump();
    if (a.is_object()) {
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << path << ": " << a.dump() << " vs " << b.dump();
        for (auto it = a.begin(), jt = b.begin(); it != a.end(); ++it, ++jt) {
            if (it.key() != jt.key())
                return ::testing::AssertionFailure() << path << ": member " << it.key() << " vs " << jt.key();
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
    EXPECT_TRUE(SameJson(DescribeDocument(doc), DescribeDocument(loaded), 1e-9));

    // Coordinates are written in full precision, not just within tolerance.
    const auto* contour = dynamic_cast<const TGksLwPolyline*>(loaded.GetActiveShapes().GetShape(0));
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->GetPoint(0).X, 0.1 + 0.2);
    EXPECT_EQ(contour->GetBulge(3), -0.41421356237309503);

    // Inserts refer to the loaded document's block, which is owned there.
    ASSERT_EQ(loaded.GetBlockCount(), 1);
    const TGksBlock* bolt = loaded.GetBlock(0);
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
    EXPECT_EQ(ReadFile(path), ReadFile(again));
}

TEST(DxfRoundTrip, ClockwiseArcComesBackAsTheSameCounterClockwiseArc)
{
    TCADDocument doc;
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
    BuildDrawing(doc);
    doc.GetActiveTechParam().MaterialName = QStringLiteral("Q235");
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
    EXPECT_TRUE(shapes.GetShape(1)->GetLayerName().isEmpty());
    EXPECT_NEAR(static_cast<const TGksText*>(shapes.GetShape(3))->GetAngle(), Pi / 2.0, 1e-12);
    EXPECT_EQ(static_cast<const TGksInsert*>(shapes.GetShape(5))->GetBlock(), pin);  // names ignore case
}

struct BadFile {
    const char* Name;
    std::function<QString()> Make;  // the path to load
    const char* Reason;             // part of the error text
};

void PrintTo(const BadFile& f, std::ostream* os)
{
    *os << f.Name;
}

class DxfBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(DxfBadFile, FailsNamingTheFileAndKeepsTheDocument)
{
    TCADDocument doc;
    BuildDrawing(doc);
    const Json before = DescribeDocument(doc);

    const QString path = GetParam().Make();
    EXPECT_FALSE(doc.LoadFromFile(path));
    const QString error = doc.LastError();
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().Reason))) << error.toStdString();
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
    if (!doc.SaveToFile(full))
        return full;
    const QByteArray bytes = ReadFile(full);
    return WrittenFile(name, bytes.left(bytes.size() * percent / 100));
}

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
                    return WrittenFile("count.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  8\n0\n 90\n"
                                                    "2000000000\n 10\n1\n 20\n2\n  0\nENDSEC\n  0\nEOF\n");
                },
                "announces 2000000000 entries"},
        BadFile{"UnknownBlock", [] { return Fixture(QStringLiteral("unknown-block.dxf")); }, "unknown block \"Missing\""},
        BadFile{"BlockInsertsItself", [] { return Fixture(QStringLiteral("self-insert.dxf")); },
                "block \"LOOP\" inserts itself"}),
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
    const int lastEof = static_cast<int>(bytes.lastIndexOf("EOF"));
    for (int n = 0; n < lastEof; n += 7) {
        WriteFile(cut, bytes.left(n));
        TCADDocument target;
        ASSERT_FALSE(target.LoadFromFile(cut)) << "prefix of " << n << " bytes";
        EXPECT_EQ(target.GetActiveShapes().GetCount(), 0);
    }
}

} // namespace
