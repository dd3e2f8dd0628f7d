// The shape scripts shipped in the program folder's ScriptShapes/: each one
// loads, declares its standard dimensions, computes a sound outline at its
// defaults and after changes, rejects what cannot be made with its own
// message, and draws its preview and every annotation inside the preview,
// each annotation with a label clear of the outline.
#include "host/app/Kqlib.h"
#include "host/gks/Cadgks.h"
#include "host/vcl/Graphics.h"
#include "script/uScriptShapes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Test parameters print as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}

namespace pds {
namespace {

using host::TGksShape;
using host::TGksShapeKind;
using host::TGksShapeList;
using host::TPoint2D;

using TValues = std::map<QString, double>;
using TChanges = std::vector<std::pair<QString, QVariant>>;
using TFigure = std::function<double(const TValues&)>;

constexpr double Pi = std::numbers::pi;
// What rounding a right-angled corner by r takes away from (convex) or adds
// to (concave) the sharp corner's area, per r squared.
constexpr double FilletLoss = 1.0 - Pi / 4.0;

// The result ends in a slash, so callers append a bare file name.
QString ScriptFolder()
{
    return host::ProgramDir() + "ScriptShapes/";
}

// Gives bare file names, which serve both as test parameters and as keys into the table of
// expected shapes.
QStringList BundledScripts()
{
    return host::ListFiles(ScriptFolder(), {"*.js"});
}

// What a bundled script must produce: its standard type, the size of the box
// of its outer outline, the area inside the outer outline and the number of
// holes, each from the current dimension values; and some value changes that
// still make a shape.
struct TBundledShape {
    // Bare file name, compared exactly by FindBundled.
    QString File;
    // GoogleTest allows only ASCII letters, digits and underscores in the names of parameterized
    // tests, so the Chinese file name cannot be used there.
    const char* Tag;   // for test names
    int StdType;
    TFigure BoxWidth;
    TFigure BoxHeight;
    // The area within the outer outline, with no holes taken off.
    TFigure Area;
    // A count, held as a double like the other figures and cast to int where it is compared.
    TFigure Holes;
    // Each entry is applied to a fresh engine, so the sets start from the defaults and do not add
    // up.
    std::vector<TChanges> ValidChanges;
};

// An unknown name is reported as a failure but does not end the test, because an ASSERT cannot be
// used in a function that returns a value. The figure then goes on with 0. The lookup is
// case-sensitive and expects the name as the script declares it.
double V(const TValues& d, const char* name)
{
    const auto it = d.find(QString::fromLatin1(name));
    if (it == d.end())
        ADD_FAILURE() << "no dimension " << name;
    return it == d.end() ? 0.0 : it->second;
}

// The lambda keeps the pointer, not a copy of the text, so the name must outlive the table; string
// literals do. The same holds for Twice and DiscArea.
TFigure Dim(const char* name)
{
    return [name](const TValues& d) { return V(d, name); };
}

TFigure Twice(const char* name)
{
    return [name](const TValues& d) { return 2 * V(d, name); };
}

TFigure Const(double value)
{
    return [value](const TValues&) { return value; };
}

TFigure DiscArea(const char* name)
{
    return [name](const TValues& d) { return Pi * V(d, name) * V(d, name); };
}

TFigure RectArea()
{
    return [](const TValues& d) { return V(d, "Width") * V(d, "Height"); };
}

// Splits the L into a foot of full width up to RightHeight and an upright of TopWidth above it.
// With Width 300, Height 250, TopWidth 100 and RightHeight 100 that is 300 * 100 + 100 * 150 =
// 45000.
double LArea(const TValues& d)
{
    return V(d, "Width") * V(d, "RightHeight") + V(d, "TopWidth") * (V(d, "Height") - V(d, "RightHeight"));
}

// In radians. Above 90 degrees the cosine is negative, as -0.5 at 120, which is why the box width
// takes its absolute value; the sine needs none, since the script accepts angles only between 0
// and 180.
double ParallelogramAngle(const TValues& d)
{
    return V(d, "CornerAng") * Pi / 180.0;
}

// Built on first use and kept until the program ends, so the pointers FindBundled hands out stay
// valid. Some changes spell a name in another case (radiusouter, HOLECOUNT, r4); the figures are
// not affected, because CurrentValues reads the values back under their declared names.
const std::vector<TBundledShape>& BundledShapes()
{
    static const std::vector<TBundledShape> shapes = {
        {"圆环.js", "Ring", 0, Twice("RadiusOuter"), Twice("RadiusOuter"), DiscArea("RadiusOuter"),
         [](const TValues& d) { return V(d, "RadiusInner") > 0 ? 1.0 : 0.0; },
         {{{"radiusouter", 80.0}, {"RadiusInner", 0.0}}, {{"RadiusInner", 79.5}}}},
        {"法兰.js", "Flange", 1, Twice("RadiusOuter"), Twice("RadiusOuter"), DiscArea("RadiusOuter"),
         [](const TValues& d) { return V(d, "HoleCount") + (V(d, "RadiusInner") > 0 ? 1 : 0); },
         {{{"HoleCount", 12}, {"RadiusCenter", 120.0}, {"RadiusOuter", 160.0}},
          {{"RadiusInner", 0.0}, {"RadiusCenter", 30.0}, {"HoleCount", 3}}}},
        {"带螺孔的圆.js", "HoleCircle", 2, Twice("RadiusOuter"), Twice("RadiusOuter"), DiscArea("RadiusOuter"),
         Dim("HoleCount"), {{{"HoleCount", 3}}, {{"RadiusOuter", 500.0}, {"RadiusCenter", 400.0}, {"HOLECOUNT", 40}}}},
        {"普通三角形.js", "Triangle", 3, Dim("Width"), Dim("Height"),
         [](const TValues& d) { return V(d, "Width") * V(d, "Height") / 2; }, Const(0),
         {{{"Peak", 0.0}, {"Height", 90.0}}, {{"Peak", 200.0}}, {{"Width", 50.0}, {"Peak", 20.0}}}},
        {"带螺孔的矩形.js", "HoleRectangle", 4, Dim("Width"), Dim("Height"), RectArea(), Const(4),
         {{{"Width", 120.0}, {"Height", 500.0}}}},
        {"带圆孔的矩形法兰.js", "HoleRecFlange", 5, Dim("Width"), Dim("Height"), RectArea(),
         [](const TValues& d) { return 4 + (V(d, "RadiusInner") > 0 ? 1 : 0) + V(d, "MiddleHoleCount"); },
         {{{"MiddleHoleCount", 0}, {"RadiusInner", 0.0}},
          {{"Width", 600.0}, {"MiddleHoleStartAng", -30.0}},
          {{"MiddleHoleCount", 1}, {"RadiusMiddle", 150.0}},
          {{"RadiusInner", 0.0}, {"MiddleHoleCount", 1}, {"RadiusMiddle", 0.0}}}},
        {"带矩形孔的矩形法兰.js", "RecHoleRecFlange", 6, Dim("Width"), Dim("Height"), RectArea(), Const(5),
         {{{"WidthInner", 100.0}, {"HeightInner", 200.0}}}},
        {"边角开口的矩形.js", "CornerRectangle", 7, Dim("Width"), Dim("Height"),
         [](const TValues& d) { return V(d, "Width") * V(d, "Height") - 4 * V(d, "CornerX") * V(d, "CornerY"); },
         Const(0), {{{"CornerX", 0.0}, {"CornerY", 0.0}}, {{"CornerX", 149.0}, {"CornerY", 99.0}}}},
        {"不同边角开口的矩形.js", "DiffCornerRectangle", 8, Dim("Width"), Dim("Height"),
         [](const TValues& d) {
             // Each corner loses a rectangle of its own size. The joined name is a temporary that
             // lives to the end of the statement, which is long enough because V looks it up at
             // once.
             double area = V(d, "Width") * V(d, "Height");
             for (const char* c : {"1", "2", "3", "4"})
                 area -= V(d, (std::string("X") + c).c_str()) * V(d, (std::string("Y") + c).c_str());
             return area;
         },
         Const(0), {{{"X1", 0.0}, {"Y1", 0.0}, {"X3", 100.0}, {"Y3", 90.0}}}},
        {"L型支架.js", "LTypeSupport", 9, Dim("Width"), Dim("Height"), LArea, Const(0),
         {{{"TopWidth", 200.0}, {"RightHeight", 200.0}}}},
        {"圆角L型支架.js", "RoundLTypeSupport", 10, Dim("Width"), Dim("Height"),
         [](const TValues& d) { return LArea(d) - 4 * V(d, "RoundRadius") * V(d, "RoundRadius") * FilletLoss; },
         Const(0), {{{"RoundRadius", 0.0}}, {{"RoundRadius", 30.0}}}},
        {"带不同边角半径的L型支架.js", "OrdinaryLTypeSupport", 11, Dim("Width"), Dim("Height"),
         [](const TValues& d) {
             // R4 rounds the inner corner of the L and so adds area, while the other five take
             // some away. With the five at 10 and R4 at 20 the loss is (500 - 400) * 0.2146, about
             // 21.5. With equal radii this becomes the factor 4 of the rounded L above: five
             // corners less one.
             double convex = 0;
             for (const char* r : {"R1", "R2", "R3", "R5", "R6"})
                 convex += V(d, r) * V(d, r);
             return LArea(d) - (convex - V(d, "R4") * V(d, "R4")) * FilletLoss;
         },
         Const(0), {{{"R1", 0.0}, {"R4", 0.0}, {"R6", 40.0}}, {{"R2", 30.0}, {"R3", 30.0}, {"r4", 100.0}}}},
        {"平行四边形.js", "Parallelogram", 29,
         [](const TValues& d) { return V(d, "Length") + V(d, "Width") * std::abs(std::cos(ParallelogramAngle(d))); },
         [](const TValues& d) { return V(d, "Width") * std::sin(ParallelogramAngle(d)); },
         [](const TValues& d) { return V(d, "Length") * V(d, "Width") * std::sin(ParallelogramAngle(d)); },
         Const(0), {{{"CornerAng", 120.0}}, {{"CornerAng", 90.0}, {"Width", 40.0}}}},
    };
    return shapes;
}

// Null means that the file has no entry. The fixture turns that into a failure, and the test-name
// functions fall back to "Unlisted".
const TBundledShape* FindBundled(const QString& file)
{
    for (const TBundledShape& s : BundledShapes())
        if (s.File == file)
            return &s;
    return nullptr;
}

// ---- helpers -------------------------------------------------------------------

// A computed shape list whose shapes the test owns.
struct TComputed {
    TGksShapeList List;
    // A failing ASSERT returns from the function at once, and the shapes are still freed here.
    ~TComputed() { List.FreeShapes(); }
};

// Reads back what the engine holds, including defaults that no change touched, so the expected
// figures come from the same values as the computed shapes. Whole-number dimensions such as a hole
// count become doubles too.
TValues CurrentValues(const TScriptShapes& engine)
{
    TValues values;
    for (const auto& d : engine.Dimensions())
        values.emplace(d->Dimension.Name, d->Value.toDouble());
    return values;
}

// Applies the values in the given order without judging them in between; callers ask
// DimensionsValid once the whole set is in place.
void Apply(TScriptShapes& engine, const TChanges& changes)
{
    for (const auto& [name, value] : changes)
        engine.SetDimension(name, value);
}

QString Describe(const TChanges& changes)
{
    QStringList parts;
    for (const auto& [name, value] : changes)
        parts << name + "=" + value.toString();
    return parts.join(", ");
}

// Must be checked before the ring tests: a NaN makes every comparison in InsideRing false, so such
// a point would quietly count as outside.
bool Finite(const TPoint2D& p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

// Even-odd test of a point against a closed point ring.
bool InsideRing(const host::TDynPoints2D& ring, const TPoint2D& p)
{
    bool inside = false;
    const size_t n = ring.size();
    // j trails i by one and starts at the last point, so the closing edge from last to first is
    // included. That is why Ring drops the repeated end point. For an empty ring n - 1 wraps
    // round, but the loop body never runs.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const TPoint2D& a = ring[i];
        const TPoint2D& b = ring[j];
        // The first test keeps edges with one end above p and the other not, which also rules out
        // horizontal edges and so a division by zero. The second counts crossings to the right of
        // p. For the square (0,0)-(10,10) and p = (5,5) only the edge at x = 10 counts, one
        // crossing, so p is inside. As only one of the comparisons is strict upwards, a vertex
        // level with p is not counted twice.
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X)
            inside = !inside;
    }
    return inside;
}

// The shape must be a curve. ExpectSoundOutline calls this only after it has checked that each
// shape is a polyline or a circle.
host::TDynPoints2D Ring(const TGksShape* shape)
{
    host::TDynPoints2D points = dynamic_cast<const host::TGksCurve*>(shape)->GetCurvePoints(0.01);
    if (points.size() > 1)
        points.pop_back();   // the closing repeat of the first point
    return points;
}

// Checks the computed outline against what the table says for the current
// values: closed shapes with finite coordinates, one outer polyline of the
// right box and area, the right number of holes, each inside the outer
// outline and clear of the others.
void ExpectSoundOutline(const TBundledShape& expected, TScriptShapes& engine, const QString& context)
{
    // Adds the values in use to each failure reported below. An ASSERT here ends this check alone;
    // the calling test continues with its next set of changes.
    SCOPED_TRACE(context.toStdString());
    TComputed computed;
    engine.CalcShapes(computed.List);
    ASSERT_GT(computed.List.Count(), 0);

    int outer = -1;
    for (int i = 0; i < computed.List.Count(); ++i) {
        const TGksShape* shape = computed.List[i];
        ASSERT_TRUE(shape->IsClosed()) << "shape " << i << " is open";
        // The kind is checked before each static_cast, which does no check of its own.
        if (shape->GetKind() == TGksShapeKind::LwPolyline) {
            const auto* poly = static_cast<const host::TGksLwPolyline*>(shape);
            for (const host::TGksVertex& v : poly->GetVertices())
                ASSERT_TRUE(Finite(v.Point) && std::isfinite(v.Bulge)) << "shape " << i;
        } else {
            ASSERT_EQ(shape->GetKind(), TGksShapeKind::Circle) << "shape " << i;
            const auto* circle = static_cast<const host::TGksCircle*>(shape);
            ASSERT_TRUE(Finite(circle->GetCenterPoint()) && std::isfinite(circle->GetRadius()));
            EXPECT_GT(circle->GetRadius(), 0);
        }
        // The outer outline is found by its area, not by its position in the list, so a script may
        // add its shapes in any order. Holes lie inside the outline and are therefore smaller; the
        // ring tests below confirm that they do.
        if (outer < 0 || shape->Area() > computed.List[outer]->Area())
            outer = i;
    }
    const TGksShape* outline = computed.List[outer];
    ASSERT_EQ(outline->GetKind(), TGksShapeKind::LwPolyline) << "the outer outline is a polyline";

    const TValues d = CurrentValues(engine);
    const host::TRect2D box = outline->GetBoundBox();
    // The scripts place their shape with the lower left corner of its box at the origin.
    EXPECT_NEAR(box.Left(), 0.0, 1e-6);
    EXPECT_NEAR(box.Bottom(), 0.0, 1e-6);
    EXPECT_NEAR(box.Width(), expected.BoxWidth(d), 1e-6);
    EXPECT_NEAR(box.Height(), expected.BoxHeight(d), 1e-6);
    // The area is exact only when arcs are true arcs, not chords.
    const double area = expected.Area(d);
    // The tolerance is relative: an area of 40000 may be off by 0.00004. A circle made of 1000
    // chords would miss its true area by about 7 parts in a million, thousands of times more than
    // allowed.
    EXPECT_NEAR(outline->Area(), area, 1e-9 * area);
    // Whatever is not the outer outline counts as a hole.
    EXPECT_EQ(computed.List.Count() - 1, static_cast<int>(expected.Holes(d)));

    const host::TDynPoints2D outerRing = Ring(outline);
    std::vector<host::TDynPoints2D> holes;
    for (int i = 0; i < computed.List.Count(); ++i)
        if (i != outer)
            holes.push_back(Ring(computed.List[i]));
    // Each pair of holes is tested both ways. If a small hole lay wholly inside a large one, the
    // points of the large one would all be outside the small one, and only the other direction
    // would show the overlap.
    for (size_t h = 0; h < holes.size(); ++h) {
        for (const TPoint2D& p : holes[h])
            ASSERT_TRUE(InsideRing(outerRing, p)) << "hole " << h << " leaves the outline at " << p.X << ", " << p.Y;
        for (size_t k = 0; k < holes.size(); ++k) {
            if (k == h)
                continue;
            for (const TPoint2D& p : holes[h])
                ASSERT_FALSE(InsideRing(holes[k], p)) << "holes " << h << " and " << k << " overlap";
        }
    }
}

// The pixels a recorded TextOut covers, measured in the font of the call.
host::TRect TextBox(const host::TCanvasCall& call)
{
    // A canvas without a bitmap can still measure text. It takes the font stored with the call,
    // since the drawing canvas may have changed its font since then.
    host::TCanvas measure;
    measure.Font() = call.Font;
    return host::TRect(call.Args[0], call.Args[1], call.Args[0] + measure.TextWidth(call.Text),
                       call.Args[1] + measure.TextHeight(call.Text));
}

// The texts an annotation wrote, in order.
std::vector<host::TCanvasCall> Texts(const host::TCanvas& canvas)
{
    std::vector<host::TCanvasCall> texts = canvas.CallsOf("TextOut");
    // Blank texts are dropped, so a script that writes nothing but spaces counts as having written
    // no label.
    std::erase_if(texts, [](const host::TCanvasCall& call) { return call.Text.trimmed().isEmpty(); });
    return texts;
}

// Every point the canvas was asked to draw at lies on the canvas.
void ExpectOnCanvas(const host::TCanvas& canvas, int width, int height, const std::string& what)
{
    // Coordinates equal to the width or height are accepted, because the right and bottom of a box
    // lie one past its last pixel.
    auto on = [&](int x, int y) { return x >= 0 && x <= width && y >= 0 && y <= height; };
    for (const host::TCanvasCall& call : canvas.Calls()) {
        if (call.Method == "MoveTo" || call.Method == "LineTo") {
            ASSERT_GE(call.Args.size(), 2u);
            EXPECT_TRUE(on(call.Args[0], call.Args[1]))
                << what << ": " << call.Method.toStdString() << " at " << call.Args[0] << ", " << call.Args[1];
        } else if (call.Method == "Ellipse") {
            // Two opposite corners within the canvas put the whole box there, and the ellipse with
            // it.
            ASSERT_GE(call.Args.size(), 4u);
            EXPECT_TRUE(on(call.Args[0], call.Args[1]) && on(call.Args[2], call.Args[3])) << what << ": circle";
        }
        if (call.Method == "TextOut") {
            const host::TRect box = TextBox(call);
            EXPECT_TRUE(on(box.Left, box.Top) && on(box.Right, box.Bottom))
                << what << ": text '" << call.Text.toStdString() << "' at " << box.Left << ", " << box.Top
                << " to " << box.Right << ", " << box.Bottom;
        }
        // Covers the calls that take a list of points. For a Bezier curve this includes the
        // control points, so it is stricter than the curve itself requires.
        for (const host::TIntPoint& p : call.Points)
            EXPECT_TRUE(on(p.X, p.Y)) << what << ": " << call.Method.toStdString() << " point " << p.X << ", " << p.Y;
    }
}

// ---- every bundled script ----------------------------------------------------------

TEST(bundled, FolderHoldsExactlyTheListedShapes)
{
    QStringList listed;
    for (const TBundledShape& s : BundledShapes())
        listed << s.File;
    // Sorted, the two lists can be compared whole: a script without an entry fails here, and so
    // does an entry without a script.
    listed.sort();
    EXPECT_EQ(BundledScripts(), listed);
    // The ending js0 keeps the template out of the "*.js" listing, so it needs a check of its own.
    EXPECT_TRUE(QFile::exists(ScriptFolder() + "template.js0"));
}

// The skeleton offered to people writing a new script is itself a working
// script.
TEST(bundled, TemplateSkeletonIsAWorkingScript)
{
    QFile file(ScriptFolder() + "template.js0");
    // Text mode turns CR LF into a single line feed, so the split leaves no stray carriage returns
    // at the line ends.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Built from lines of text instead of a path, unlike the other engines here.
    TScriptShapes engine(lines, -1, "template.js0");
    ASSERT_EQ(engine.Dimensions().size(), 3u);
    QString message;
    EXPECT_TRUE(engine.DimensionsValid(message)) << message.toStdString();
    // A hole of radius 60 is 120 across and cannot fit in a rectangle that is 100 high.
    engine.SetDimension("HoleRadius", 60.0);
    EXPECT_FALSE(engine.DimensionsValid(message));
    EXPECT_FALSE(message.isEmpty());
    // Has to be valid again before CalcShapes, since impossible values are expected to give no
    // shapes at all.
    engine.SetDimension("HoleRadius", 20.0);

    TComputed computed;
    engine.CalcShapes(computed.List);
    ASSERT_EQ(computed.List.Count(), 2);
    EXPECT_EQ(computed.List[0]->GetKind(), TGksShapeKind::LwPolyline);
    EXPECT_TRUE(computed.List[0]->IsClosed());
    EXPECT_NEAR(computed.List[0]->Area(), 200.0 * 100.0, 1e-9);
    EXPECT_EQ(computed.List[1]->GetKind(), TGksShapeKind::Circle);

    host::TBitmap bitmap(190, 185);
    // The preview comes first, because the annotations are drawn on top of it.
    engine.DrawPreview(&bitmap.Canvas(), 190, 185);
    for (int i = 0; i < static_cast<int>(engine.Dimensions().size()); ++i) {
        // Clears the record before each annotation, so the checks below see the calls of that one
        // alone.
        bitmap.Canvas().ClearCalls();
        engine.DrawTips(i, &bitmap.Canvas());
        EXPECT_FALSE(bitmap.Canvas().Calls().empty()) << i;
        EXPECT_FALSE(Texts(bitmap.Canvas()).empty()) << "the annotation " << i << " writes no label";
        ExpectOnCanvas(bitmap.Canvas(), 190, 185, "annotation " + std::to_string(i));
    }
}

// Runs its tests once for each script found in the folder. Every test gets a new engine at its
// defaults, so values changed in one test cannot reach another.
class BundledScript : public testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        Expected = FindBundled(GetParam());
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests may
        // use Expected and Engine without checking them for null.
        ASSERT_NE(Expected, nullptr) << GetParam().toStdString() << " has no entry in the table of bundled shapes";
        ASSERT_NO_THROW(Engine = std::make_unique<TScriptShapes>(ScriptFolder() + GetParam()));
    }

    // Points into the static table and is not owned.
    const TBundledShape* Expected = nullptr;
    std::unique_ptr<TScriptShapes> Engine;
};

TEST_P(BundledScript, DeclaresStandardDimensionsWithDefaultsInBounds)
{
    EXPECT_EQ(Engine->StdType(), Expected->StdType);
    ASSERT_FALSE(Engine->Dimensions().empty());
    for (const auto& d : Engine->Dimensions()) {
        const TShapeDimension& dim = d->Dimension;
        SCOPED_TRACE(dim.Name.toStdString());
        // A name the standard type knows gets the standard caption.
        const QString standard = Engine->GetStdCaption(Expected->StdType, dim.Name);
        // Checked on its own because two empty captions would be equal and pass the comparison
        // below.
        EXPECT_FALSE(standard.isEmpty()) << "not a standard dimension name of the type";
        EXPECT_EQ(dim.Caption, standard);
        EXPECT_LE(dim.Min, dim.Default);
        EXPECT_LE(dim.Default, dim.Max);
    }
}

TEST_P(BundledScript, TitlesInChineseAndEnglish)
{
    const QString chinese = Engine->GetTitle(2052);
    const QString english = Engine->GetTitle(1033);
    ASSERT_FALSE(chinese.isEmpty());
    ASSERT_FALSE(english.isEmpty());
    // One character from U+4E00 up is enough, so a Chinese title may contain Latin letters, as the
    // L-shaped supports do in their file names. The English title must be ASCII throughout.
    EXPECT_TRUE(std::any_of(chinese.begin(), chinese.end(), [](QChar c) { return c.unicode() >= 0x4E00; }))
        << chinese.toStdString();
    EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](QChar c) { return c.unicode() < 0x80; }))
        << english.toStdString();
}

TEST_P(BundledScript, DefaultsMakeASoundOutline)
{
    // Starts with a text so that the check shows the message being cleared on success, not merely
    // left alone.
    QString message = "unchanged";
    EXPECT_TRUE(Engine->DimensionsValid(message));
    EXPECT_EQ(message, QString());
    ExpectSoundOutline(*Expected, *Engine, "defaults");
}

TEST_P(BundledScript, ChangedDimensionsReachTheOutline)
{
    for (const TChanges& changes : Expected->ValidChanges) {
        // A fresh engine for each set, so that values from the previous one do not linger.
        TScriptShapes engine(ScriptFolder() + GetParam());
        Apply(engine, changes);
        QString message;
        EXPECT_TRUE(engine.DimensionsValid(message)) << Describe(changes).toStdString() << ": " << message.toStdString();
        ExpectSoundOutline(*Expected, engine, Describe(changes));
    }
}

// A fresh preview as the dimension dialog prepares it: white, then a clear
// brush and a black pen for the script.
void PreparePreview(host::TCanvas& canvas, int width, int height)
{
    // FillRect paints nothing with a clear brush, so the brush is made solid first.
    canvas.Brush().Color = host::clWhite;
    canvas.Brush().Style = host::bsSolid;
    canvas.FillRect(0, 0, width, height);
    // From here on text is drawn without a background; a solid white brush would erase parts of
    // the outline under each label.
    canvas.Brush().Style = host::bsClear;
    canvas.Pen().Color = host::clBlack;
    // Drops the FillRect above from the record, so the checks see only what the script itself
    // drew.
    canvas.ClearCalls();
}

int DrawnPixels(const host::TCanvas& canvas, int width, int height)
{
    int drawn = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (canvas.Pixel(x, y) != host::clWhite)
                ++drawn;
    return drawn;
}

// Draws the preview and then each annotation on it, as the dimension dialog
// does: every annotation draws on the preview and writes its label there;
// with `clearOfOutline`, no label covers a pixel of the preview's outline.
void ExpectAnnotatedPreview(TScriptShapes& engine, bool clearOfOutline, const std::string& context)
{
    SCOPED_TRACE(context);
    constexpr int W = 190, H = 185;
    host::TBitmap bitmap(W, H);
    host::TCanvas& canvas = bitmap.Canvas();
    PreparePreview(canvas, W, H);
    ASSERT_NO_THROW(engine.DrawPreview(&canvas, W, H));
    EXPECT_GT(DrawnPixels(canvas, W, H), 100) << "the preview shows next to nothing";
    ExpectOnCanvas(canvas, W, H, "preview");
    // A separate copy, taken before the first annotation. The annotations pile up on the bitmap,
    // and comparing labels with that would confuse earlier annotations with the outline.
    const QImage outline = bitmap.Image().copy();

    for (int i = 0; i < static_cast<int>(engine.Dimensions().size()); ++i) {
        const std::string name = engine.Dimensions()[size_t(i)]->Dimension.Name.toStdString();
        // The record is emptied each time, but the pixels of earlier annotations stay on the
        // bitmap.
        canvas.ClearCalls();
        ASSERT_NO_THROW(engine.DrawTips(i, &canvas)) << name;
        EXPECT_FALSE(canvas.Calls().empty()) << "no annotation for " << name;
        ExpectOnCanvas(canvas, W, H, "annotation of " + name);
        const std::vector<host::TCanvasCall> texts = Texts(canvas);
        EXPECT_FALSE(texts.empty()) << "the annotation of " << name << " writes no label";
        // With changed dimensions a label may touch the outline; it still has to exist and to lie
        // on the canvas.
        if (!clearOfOutline)
            continue;
        for (const host::TCanvasCall& text : texts) {
            const host::TRect box = TextBox(text);
            // The box is cut to the image, since the position check above reports a label that
            // sticks out but does not stop the loop from reading there. The mask removes the alpha
            // byte, so white is 0xFFFFFF whatever the image format.
            for (int y = std::max(box.Top, 0); y < std::min(box.Bottom, H); ++y)
                for (int x = std::max(box.Left, 0); x < std::min(box.Right, W); ++x)
                    ASSERT_EQ(outline.pixel(x, y) & 0xFFFFFFu, 0xFFFFFFu)
                        << "the label '" << text.Text.toStdString() << "' of " << name << " covers the outline at "
                        << x << ", " << y;
        }
    }
}

TEST_P(BundledScript, DrawsPreviewAndEveryAnnotationOnThePreview)
{
    ExpectAnnotatedPreview(*Engine, true, "defaults");
}

TEST_P(BundledScript, AnnotatesChangedDimensionsOnThePreview)
{
    for (const TChanges& changes : Expected->ValidChanges) {
        TScriptShapes engine(ScriptFolder() + GetParam());
        Apply(engine, changes);
        // Passes false because labels are held clear of the outline only at the default values.
        ExpectAnnotatedPreview(engine, false, Describe(changes).toStdString());
    }
}

// The part chooser's thumbnails are 48 pixels square.
TEST_P(BundledScript, DrawsThumbnail)
{
    constexpr int W = 48, H = 48;
    host::TBitmap bitmap(W, H);
    PreparePreview(bitmap.Canvas(), W, H);
    ASSERT_NO_THROW(Engine->DrawPreview(&bitmap.Canvas(), W, H));
    // The limit is lower than the 100 of the full preview, as a 48-pixel drawing has far fewer
    // outline pixels.
    EXPECT_GT(DrawnPixels(bitmap.Canvas(), W, H), 40);
    ExpectOnCanvas(bitmap.Canvas(), W, H, "thumbnail");
}

// A script without an entry still gets a valid name, made unique by its index. Its tests are then
// created and fail in SetUp with a clear message, instead of being left out.
std::string ScriptTestName(const testing::TestParamInfo<QString>& info)
{
    const TBundledShape* s = FindBundled(info.param);
    return s ? s->Tag : "Unlisted" + std::to_string(info.index);
}

// The folder is read when GoogleTest registers the tests, so a newly added script is tested
// without a change here.
INSTANTIATE_TEST_SUITE_P(bundled, BundledScript, testing::ValuesIn(BundledScripts()), ScriptTestName);
// If the folder has no scripts the suite has no tests, which GoogleTest would otherwise report as
// an error of its own. FolderHoldsExactlyTheListedShapes already fails in that case.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BundledScript);

// ---- impossible values -------------------------------------------------------------

struct TRejection {
    QString File;
    // Values that differ from the defaults; the remaining dimensions keep theirs.
    TChanges Changes;
    // Searched for within the message, so the script may add details such as numbers around it.
    QString Message;   // a part of the script's message
};

const std::vector<TRejection>& Rejections()
{
    // Several values sit just past a limit that the table of valid changes still meets: CornerX
    // 149 makes a shape and 150 does not, and RoundRadius 30 passes where 31 is too large. CornerX
    // 0 is refused alone, yet accepted together with CornerY 0, since a cut needs both sides or
    // neither. Both ends of the angle range, 0 and 180, are excluded.
    static const std::vector<TRejection> cases = {
        {"圆环.js", {{"RadiusInner", 100.0}}, "内圆半径必须小于外圆半径"},
        {"圆环.js", {{"RadiusOuter", 0.0}}, "外圆半径必须大于0"},
        {"圆环.js", {{"RadiusInner", -1.0}}, "内圆半径不能小于0"},
        {"法兰.js", {{"HoleCount", 1}}, "螺孔个数不能少于2个"},
        {"法兰.js", {{"RadiusCenter", 145.0}}, "螺孔超出外圆"},
        {"法兰.js", {{"RadiusCenter", 55.0}}, "螺孔与内圆相交"},
        {"法兰.js", {{"HoleCount", 40}}, "螺孔之间互相重叠"},
        {"法兰.js", {{"RadiusInner", 150.0}}, "内圆半径必须小于外圆半径"},
        {"法兰.js", {{"HoleRadius", 0.0}}, "螺孔半径必须大于0"},
        {"法兰.js", {{"RadiusCenter", -100.0}}, "螺孔圆周半径不能小于0"},
        {"带螺孔的圆.js", {{"HoleRadius", 40.0}}, "螺孔超出外圆"},
        {"带螺孔的圆.js", {{"HoleCount", 30}}, "螺孔之间互相重叠"},
        {"带螺孔的圆.js", {{"HoleCount", 1}}, "螺孔个数不能少于2个"},
        {"带螺孔的圆.js", {{"RadiusCenter", -5.0}}, "螺孔圆周半径不能小于0"},
        {"普通三角形.js", {{"Peak", 250.0}}, "峰值点必须在0到宽度之间"},
        {"普通三角形.js", {{"Peak", -1.0}}, "峰值点必须在0到宽度之间"},
        {"普通三角形.js", {{"Height", 0.0}}, "高度必须大于0"},
        {"普通三角形.js", {{"Width", -5.0}}, "宽度必须大于0"},
        {"带螺孔的矩形.js", {{"HoletoBorder", 8.0}}, "螺孔超出矩形边缘"},
        {"带螺孔的矩形.js", {{"HoletoBorder", 95.0}}, "螺孔之间互相重叠"},
        {"带螺孔的矩形.js", {{"Width", 50.0}}, "螺孔之间互相重叠"},
        {"带螺孔的矩形.js", {{"CornerHoleRadius", 0.0}}, "螺孔半径必须大于0"},
        {"带圆孔的矩形法兰.js", {{"HoletoBorder", 5.0}}, "边角孔超出矩形边缘"},
        {"带圆孔的矩形法兰.js", {{"RadiusMiddle", 85.0}}, "螺孔与中心孔相交"},
        {"带圆孔的矩形法兰.js", {{"RadiusInner", 200.0}}, "中心孔超出矩形"},
        {"带圆孔的矩形法兰.js", {{"RadiusMiddle", 230.0}, {"MiddleHoleStartAng", 45.0}}, "螺孔与边角孔相交"},
        {"带圆孔的矩形法兰.js", {{"RadiusMiddle", 195.0}, {"MiddleHoleStartAng", 0.0}}, "螺孔超出矩形边缘"},
        {"带圆孔的矩形法兰.js", {{"MiddleHoleCount", 60}}, "螺孔之间互相重叠"},
        {"带圆孔的矩形法兰.js", {{"MiddleHoleCount", -1}}, "螺孔个数不能小于0"},
        {"带圆孔的矩形法兰.js", {{"RadiusMiddle", -130.0}}, "螺孔圆周半径不能小于0"},
        {"带圆孔的矩形法兰.js",
         {{"HoletoBorder", 150.0}, {"CornerHoleRadius", 30.0}, {"RadiusInner", 100.0}, {"MiddleHoleCount", 0}},
         "中心孔与边角孔相交"},
        {"带矩形孔的矩形法兰.js", {{"WidthInner", 400.0}}, "矩形孔超出外框"},
        {"带矩形孔的矩形法兰.js", {{"WidthInner", 380.0}, {"HeightInner", 260.0}}, "边角孔与矩形孔相交"},
        {"带矩形孔的矩形法兰.js", {{"HeightInner", 0.0}}, "矩形孔的宽度和高度必须大于0"},
        {"带矩形孔的矩形法兰.js", {{"HoletoBorder", 10.0}}, "边角孔超出矩形边缘"},
        {"边角开口的矩形.js", {{"CornerX", 150.0}}, "边角开口宽度必须小于宽度的一半"},
        {"边角开口的矩形.js", {{"CornerY", 100.0}}, "边角开口高度必须小于高度的一半"},
        {"边角开口的矩形.js", {{"CornerX", 0.0}}, "必须同时大于0或同时为0"},
        {"不同边角开口的矩形.js", {{"X1", 150.0}, {"X2", 150.0}}, "底边裁剪过多"},
        {"不同边角开口的矩形.js", {{"X3", 200.0}, {"X4", 100.0}}, "顶边裁剪过多"},
        {"不同边角开口的矩形.js", {{"Y1", 100.0}, {"Y4", 100.0}}, "左边裁剪过多"},
        {"不同边角开口的矩形.js", {{"Y2", 100.0}, {"Y3", 100.0}}, "右边裁剪过多"},
        {"不同边角开口的矩形.js", {{"X2", 0.0}}, "裁剪2的X和Y必须同时大于0或同时为0"},
        {"L型支架.js", {{"TopWidth", 300.0}}, "顶部宽度必须小于宽度"},
        {"L型支架.js", {{"RightHeight", 250.0}}, "右侧高度必须小于高度"},
        {"L型支架.js", {{"TopWidth", 0.0}}, "顶部宽度和右侧高度必须大于0"},
        {"圆角L型支架.js", {{"RoundRadius", 31.0}}, "圆角半径过大"},
        {"圆角L型支架.js", {{"RoundRadius", -1.0}}, "圆角半径不能小于0"},
        {"圆角L型支架.js", {{"RightHeight", 250.0}}, "右侧高度必须小于高度"},
        {"带不同边角半径的L型支架.js", {{"R2", 50.0}, {"R3", 20.0}}, "边角半径2与边角半径3之和超过了右侧边的长度"},
        {"带不同边角半径的L型支架.js", {{"R5", 50.0}, {"R6", 31.0}}, "边角半径5与边角半径6之和超过了顶边的长度"},
        {"带不同边角半径的L型支架.js", {{"R1", -2.0}}, "边角半径1不能小于0"},
        {"平行四边形.js", {{"CornerAng", 180.0}}, "夹角必须大于0度且小于180度"},
        {"平行四边形.js", {{"CornerAng", 0.0}}, "夹角必须大于0度且小于180度"},
        {"平行四边形.js", {{"Length", 0.0}}, "长度必须大于0"},
    };
    return cases;
}

// GoogleTest finds this through the type's namespace and prints the file and its changes; without
// it a failing parameter would appear as raw bytes.
void PrintTo(const TRejection& c, std::ostream* os)
{
    *os << c.File.toStdString() << " " << Describe(c.Changes).toStdString();
}

class BundledScriptRejects : public testing::TestWithParam<TRejection> {};

TEST_P(BundledScriptRejects, ImpossibleValuesWithTheirMessageAndNoShapes)
{
    const TRejection& c = GetParam();
    TScriptShapes engine(ScriptFolder() + c.File);
    Apply(engine, c.Changes);
    QString message;
    EXPECT_FALSE(engine.DimensionsValid(message));
    // Checking the text as well as the refusal shows that the intended rule fired, not another one
    // that the same values happen to break.
    EXPECT_TRUE(message.contains(c.Message)) << message.toStdString();
    TComputed computed;
    // Called in spite of the refusal: CalcShapes must itself give nothing for impossible values,
    // so a caller that did not ask DimensionsValid gets no broken outline.
    engine.CalcShapes(computed.List);
    EXPECT_EQ(computed.List.Count(), 0) << "values that cannot make the shape still gave shapes";
}

// One file has several entries, so the index is appended to keep the names unique: Ring_0 to
// Ring_2, then Flange_3.
std::string RejectionName(const testing::TestParamInfo<TRejection>& info)
{
    const TBundledShape* s = FindBundled(info.param.File);
    return std::string(s ? s->Tag : "Unlisted") + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(bundled, BundledScriptRejects, testing::ValuesIn(Rejections()), RejectionName);

} // namespace
} // namespace pds
