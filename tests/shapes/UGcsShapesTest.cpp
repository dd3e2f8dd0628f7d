// The constraint-template shape: its dimensions, outline, preview and
// errors, on small part files written by the tests and on the bundled
// templates.
#include "shapes/UGcsShapes.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqlib.h"
#include "host/gcs/Ucqzvfile.h"
#include "host/gks/GksDump.h"
#include "host/vcl/Graphics.h"
#include "support/GeometryAsserts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace pds {
namespace {

using host::TGksShape;
using host::TGksShapeList;

// Puts `bytes` into the temporary directory under `name` and returns the full path. The QFile
// closes when the function returns, so the caller can open the path at once. Writing a name again
// replaces the earlier content. A failed open is reported, but the test goes on.
QString WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = testsupport::TempDir() + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// Holes on fixed centres whose sizes the parameters drive, and an angle
// between two arms: every parameter kind, one hidden, one driving nothing.
const char* DimsTemplate = R"({
  "format": "qzv", "version": 1, "name": "dims", "unit": 0,
  "points": [{"id": 1, "x": 0, "y": 0}, {"id": 2, "x": 50, "y": 0}, {"id": 3, "x": 100, "y": 0},
             {"id": 4, "x": 150, "y": 0}, {"id": 5, "x": 0, "y": 100}, {"id": 6, "x": 10, "y": 100},
             {"id": 7, "x": 9, "y": 103}],
  "lines": [{"id": 31, "start": 5, "end": 6}, {"id": 32, "start": 5, "end": 7, "construction": true}],
  "circles": [{"id": 21, "center": 1, "radius": 12}, {"id": 22, "center": 2, "radius": 2.5},
              {"id": 23, "center": 3, "radius": 1}, {"id": 24, "center": 4, "radius": 1}],
  "params": [{"id": 101, "name": "R1", "kind": 2, "value": 12.34567},
             {"id": 102, "name": "Hidden", "kind": 1, "hidden": true, "value": 5},
             {"id": 106, "name": "Unused", "kind": 1, "value": 3},
             {"id": 103, "name": "Half down", "kind": 2, "value": 0.0625},
             {"id": 104, "name": "Half up", "kind": 1, "value": 0.1875},
             {"id": 105, "name": "Angle", "kind": 3, "value": 12.34567}],
  "constraints": [
    {"type": "fixed", "refs": [1]}, {"type": "fixed", "refs": [2]}, {"type": "fixed", "refs": [3]},
    {"type": "fixed", "refs": [4]}, {"type": "fixed", "refs": [5]},
    {"type": "radius", "refs": [21], "param": 101}, {"type": "diameter", "refs": [22], "param": 102},
    {"type": "radius", "refs": [23], "param": 103}, {"type": "radius", "refs": [24], "param": 104},
    {"type": "horizontal", "refs": [31]}, {"type": "length", "refs": [31], "value": 10},
    {"type": "length", "refs": [32], "value": 10}, {"type": "angle", "refs": [31, 32], "param": 105}
  ]
})";

// `lang` is the folder ("CN" or "EN") and `name` the template's file name without its extension;
// "EN" and "Rectangle" give ".../PollexShapes/EN/Rectangle.qzv".
QString Bundled(const QString& lang, const QString& name)
{
    return host::ProgramDir() + "ShapeResources/PollexShapes/" + lang + "/" + name + ".qzv";
}

// Frees the shapes a test collected.
struct TOwnedList : TGksShapeList {
    // Running from the destructor, this also frees the shapes when an ASSERT leaves the test
    // early. A shape must therefore belong to one such list alone.
    ~TOwnedList() { FreeShapes(); }
};

// Registers the shape units around each test and puts the host's unit setting back, so that a test
// may change the unit without affecting the next one.
class GcsShapes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The general unit comes first and the template unit second; TearDown undoes them in
        // reverse.
        uDefinedShapes_Initialization();
        UGcsShapes_Initialization();
        // The unit is application-wide state, not part of a shape, so it is saved before the test
        // body can change it.
        FSavedUnit = host::AppSys().GetUnitConfig();
    }
    void TearDown() override
    {
        host::AppSys().SetUnitConfig(FSavedUnit);
        UGcsShapes_Finalization();
        uDefinedShapes_Finalization();
    }
    host::TUnitConfig FSavedUnit;
};

// Reads the dimensions of the small template, which has six parameters: 102 is hidden and 106 is
// named by no constraint, which leaves 101, 103, 104 and 105 in the order of the file.
TEST_F(GcsShapes, OffersVisibleActiveParametersWithLengthsRounded)
{
    TGcsDefinedShape shape(WriteFile("dims.qzv", DimsTemplate));
    TShapeDimensionList dims;
    shape.GetDimensions(dims);
    struct TExpected {
        const char* Name;
        const char* Caption;
        double Value;
    };
    // 0.0625 and 0.1875 are exact in binary, so they are true ties: 62.5 thousandths go to 62 and
    // 187.5 to 188. Rounding halves up would give 0.063 for the first.
    const TExpected expected[] = {
        {"101", "R1", 12.346},          // kind 2: rounded to three decimals
        {"103", "Half down", 0.062},    // exactly halfway: to the even neighbour
        {"104", "Half up", 0.188},
        {"105", "Angle", 12.34567},     // kind 3 keeps its value
    };
    ASSERT_EQ(dims.Count(), 4);   // the hidden and the unused parameter are not offered
    for (int i = 0; i < 4; ++i) {
        const TShapeDimension& d = dims[size_t(i)];
        // A dimension's Name is the parameter's id as text, and the Caption is the parameter's own
        // name. Later tests turn Name back into the id for ParamChange.
        EXPECT_EQ(d.Name, expected[i].Name);
        EXPECT_EQ(d.Caption, expected[i].Caption);
        EXPECT_DOUBLE_EQ(d.Default, expected[i].Value) << d.Name.toStdString();
        EXPECT_EQ(d.Data, d.Default);
        EXPECT_EQ(d.DataType, varEmpty);
        EXPECT_EQ(d.Max, 0);
        EXPECT_EQ(d.Min, 0);
        EXPECT_FALSE(d.FTips);
        EXPECT_EQ(d.Format, ",0.###");
    }
    // The document keeps the exact value.
    EXPECT_EQ(shape.Document()->FindSizeParam(101)->GetValue(), 12.34567);
}

TEST_F(GcsShapes, NameTypeAndFactoryRegistration)
{
    const QString path = WriteFile("bracket.qzv", DimsTemplate);
    std::unique_ptr<TDefinedShape> shape = DefinedShapeFactory->ShapeFromFile(path);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->ClassName(), "TGcsDefinedShape");
    EXPECT_NE(dynamic_cast<TGcsDefinedShape*>(shape.get()), nullptr);
    // The shape is named after its file; the name stored inside the document is "dims".
    EXPECT_EQ(shape->ShapeName(), "bracket");
    EXPECT_EQ(shape->ShapeType(), 0);
    EXPECT_EQ(shape->FileName(), path);
    // The factory compares the extension case-sensitively: with ".QZV" it returns null instead of
    // raising an error, although the content is valid.
    EXPECT_FALSE(DefinedShapeFactory->ShapeFromFile(WriteFile("bracket.QZV", DimsTemplate)));
}

TEST_F(GcsShapes, TakesTheHostsUnit)
{
    const QString path = Bundled("EN", "Rectangle");
    for (bool inch : {false, true}) {
        // Set before the shape is built, because the document is expected to have taken the unit
        // by the time the constructor returns.
        host::AppSys().SetUnitConfig({inch});
        TGcsDefinedShape shape(path);
        EXPECT_EQ(shape.Document()->GetUnit(), inch ? 1 : 0);
        TShapeDimensionList dims;
        shape.GetDimensions(dims);
        ASSERT_EQ(dims.Count(), 2);
        // The offered value is rounded to three decimals: 200 / 25.4 = 7.874015... becomes 7.874.
        EXPECT_DOUBLE_EQ(dims[0].Data, inch ? 7.874 : 200);   // 200 mm = 7.87401... in
        TOwnedList shapes;
        shape.CalcGksShapes(shapes);
        // The outline must use the exact width. The rounded 7.874 is about 1.6e-5 off, far more
        // than the tolerance of 1e-9, so rounding that leaked into the geometry would fail here.
        EXPECT_NEAR(shapes.GetBoundBox().Width(), inch ? 200 / 25.4 : 200, 1e-9);
    }
}

TEST_F(GcsShapes, UnreadableFilesRaiseAnErrorNamingTheFile)
{
    // The broken files are made from this valid text, most by a single change, so that the
    // expected reason can come from that change alone. QByteArray::replace edits in place, hence
    // the copies below.
    const QByteArray good = DimsTemplate;
    struct TCase {
        const char* File;
        QByteArray Bytes;   // empty name: not written at all
        const char* Reason;
    };
    // The cases go from the outside in: no file, no JSON, JSON of the wrong shape, wrong header
    // fields, and last a constraint that refers to an id no entity has.
    const TCase cases[] = {
        {"missing.qzv", {}, "no such file"},
        {"truncated.qzv", good.left(good.size() / 2), "not a JSON document"},
        {"text.qzv", "width=100\n", "not a JSON document"},
        {"empty.qzv", " ", "not a JSON document"},
        {"version2.qzv", QByteArray(good).replace("\"version\": 1", "\"version\": 2"), "unsupported version 2"},
        {"noformat.qzv", QByteArray(good).replace("\"qzv\"", "\"dxf\""), "not a constraint-template file"},
        {"badref.qzv", QByteArray(good).replace("\"refs\": [21]", "\"refs\": [99]"), "constraint"},
        {"array.qzv", "[1, 2, 3]", "no JSON object"},
    };
    for (const TCase& c : cases) {
        // Empty Bytes mean that just the path is formed and no file is written. That is why
        // "empty.qzv" holds one blank: with no bytes at all it would become a second missing file.
        const QString path =
            c.Bytes.isEmpty() ? testsupport::TempDir() + c.File : WriteFile(QString::fromLatin1(c.File), c.Bytes);
        try {
            // The result is dropped because the call has to throw. An exception of another type is
            // not caught here and ends the test with the remaining cases unrun.
            DefinedShapeFactory->ShapeFromFile(path);
            ADD_FAILURE() << c.File << ": no error";
        } catch (const host::EGcsError& e) {
            EXPECT_TRUE(e.Message().startsWith(path)) << e.what();
            EXPECT_TRUE(e.Message().contains(c.Reason)) << c.File << ": " << e.what();
        }
    }
}

// ---------------------------------------------------------------------------
// The bundled templates

struct TTemplateCase {
    // The folder and the file name as Bundled() takes them.
    QString Lang;
    QString File;
    // The expected captions, in the order in which the shape offers its dimensions.
    QStringList Captions;
};

// Two rules hold for this table. Each Chinese entry is followed directly by its English twin,
// which the comparison of the two languages relies on. The kinds of drawing differ in their number
// of dimensions (2, 3, 5 and 4), by which ExpectOutlineFollows tells them apart.
std::vector<TTemplateCase> Templates()
{
    return {
        {"CN", "矩形", {"宽度", "高度"}},
        {"EN", "Rectangle", {"Width", "Height"}},
        {"CN", "中心孔板", {"宽度", "高度", "孔径"}},
        {"EN", "Plate with hole", {"Width", "Height", "Hole diameter"}},
        {"CN", "L形支架", {"宽度", "高度", "底边宽", "立边宽", "圆角半径"}},
        {"EN", "L-bracket", {"Width", "Height", "Base leg", "Upright leg", "Corner radius"}},
        {"CN", "腰形孔板", {"宽度", "高度", "槽中心距", "槽宽"}},
        {"EN", "Slotted plate", {"Width", "Height", "Slot centre distance", "Slot width"}},
    };
}

// The outline (the closed polyline of largest area) and the rest.
struct TOutline {
    // Points into the list given to Split and is valid only as long as that list keeps its shapes.
    // Stays null if there is no closed polyline.
    const host::TGksLwPolyline* Outer = nullptr;
    std::vector<const TGksShape*> Inner;
};

// Finds the outer contour in one pass and sorts each shape into Outer or Inner, without taking
// ownership.
TOutline Split(const TGksShapeList& shapes)
{
    TOutline o;
    for (TGksShape* s : shapes) {
        auto* pl = dynamic_cast<const host::TGksLwPolyline*>(s);
        if (pl && pl->IsClosed() && (!o.Outer || pl->Area() > o.Outer->Area())) {
            // The largest contour so far gives way to a larger one but must not be lost. If the
            // slot comes before the plate, the slot is Outer at first and moves to Inner when the
            // plate is met. With equal areas the earlier one stays.
            if (o.Outer)
                o.Inner.push_back(o.Outer);
            o.Outer = pl;
        } else {
            o.Inner.push_back(s);
        }
    }
    return o;
}

// The same shapes, every number within `tol` (a loaded document is solved
// again, which may move the last bits).
void ExpectSameShapes(const TGksShapeList& a, const TGksShapeList& b, double tol)
{
    // A std::function, because the lambda has to call itself by name for nested values. `at`
    // collects the path to the current value, so that a failure tells where the two dumps differ.
    std::function<void(const nlohmann::ordered_json&, const nlohmann::ordered_json&, const std::string&)> same =
        [&](const auto& x, const auto& y, const std::string& at) {
            // An ASSERT in here leaves just this call of the lambda; the comparison goes on with
            // the next sibling. Integers, strings and booleans are compared exactly further down,
            // since the tolerance is meant for floating-point numbers.
            ASSERT_EQ(x.type(), y.type()) << at;
            if (x.is_number_float())
                EXPECT_NEAR(x.template get<double>(), y.template get<double>(), tol) << at;
            else if (x.is_array() || x.is_object()) {
                // The loop below tests only the end of `x`, so unequal sizes would run `j` past
                // the end of `y`.
                ASSERT_EQ(x.size(), y.size()) << at;
                auto i = x.begin();
                auto j = y.begin();
                for (; i != x.end(); ++i, ++j)
                    same(*i, *j, at + "/" + (x.is_object() ? i.key() : std::string("#")));
            } else
                EXPECT_EQ(x, y) << at;
        };
    same(host::DumpShapes(a), host::DumpShapes(b), "");
}

// Reads the current values anew through GetDimensions, in the order of the captions; a list
// fetched before a change would still hold the old ones.
std::vector<double> Values(TGcsDefinedShape& shape)
{
    TShapeDimensionList dims;
    shape.GetDimensions(dims);
    std::vector<double> v;
    for (const TShapeDimension& d : dims)
        v.push_back(d.Data);
    return v;
}

// Checks the outline against the dimension values, whatever they are now.
void ExpectOutlineFollows(TGcsDefinedShape& shape, const QString& file)
{
    // Expected sizes come from the shape itself, so the same check serves for the defaults and
    // after any accepted change. In each template the first value is the width and the second the
    // height.
    const std::vector<double> v = Values(shape);
    TOwnedList shapes;
    shape.CalcGksShapes(shapes);
    for (TGksShape* s : shapes)
        EXPECT_FALSE(s->GetInactive());
    const TOutline o = Split(shapes);
    ASSERT_TRUE(o.Outer) << file.toStdString();
    const host::TRect2D box = o.Outer->GetBoundBox();
    EXPECT_NEAR(box.Width(), v[0], 1e-6) << file.toStdString();
    EXPECT_NEAR(box.Height(), v[1], 1e-6) << file.toStdString();
    const double w = v[0], h = v[1];
    // The number of dimensions tells which template this is; a new template with 2, 3 or 5 of them
    // would be measured by the wrong rule.
    if (v.size() == 2) {   // rectangle
        EXPECT_TRUE(o.Inner.empty());
        EXPECT_NEAR(o.Outer->Area(), w * h, 1e-6);
    } else if (v.size() == 3) {   // plate with a centred hole
        ASSERT_EQ(o.Inner.size(), 1u);
        auto* hole = dynamic_cast<const host::TGksCircle*>(o.Inner[0]);
        ASSERT_TRUE(hole);
        EXPECT_NEAR(hole->GetRadius() * 2, v[2], 1e-6);
        testsupport::ExpectPoint(hole->GetCenterPoint(), box.Center(), 1e-6);
    } else if (v.size() == 5) {   // L-bracket: two legs and the fillet's material
        // The upright leg counts from the top of the base leg, so the shared corner is not added
        // twice. The fillet fills the inner corner with a square of side r less a quarter disc: r
        // = 10 adds 100 * (1 - 0.7854) = 21.46.
        const double t1 = v[2], t2 = v[3], r = v[4];
        EXPECT_TRUE(o.Inner.empty());
        EXPECT_NEAR(o.Outer->Area(), w * t1 + (h - t1) * t2 + r * r * (1 - host::Pi / 4), 1e-6);
        // An L has six corners; the fillet replaces the inner one by the two ends of its arc, 5 +
        // 2 = 7.
        EXPECT_EQ(o.Outer->GetPointCount(), 7);
    } else {   // slotted plate: a closed slot in the middle
        ASSERT_EQ(o.Inner.size(), 1u);
        auto* slot = dynamic_cast<const host::TGksLwPolyline*>(o.Inner[0]);
        ASSERT_TRUE(slot && slot->IsClosed());
        const host::TRect2D sb = slot->GetBoundBox();
        // The slot's centre distance runs between the centres of its round ends, each of which
        // adds half the slot width. A distance of 100 and a width of 20 give a box of 120 by 20
        // and an area of 2000 + 314.16.
        EXPECT_NEAR(sb.Width(), v[2] + v[3], 1e-6);
        EXPECT_NEAR(sb.Height(), v[3], 1e-6);
        testsupport::ExpectPoint(sb.Center(), box.Center(), 1e-6);
        EXPECT_NEAR(slot->Area(), v[2] * v[3] + host::Pi * v[3] * v[3] / 4, 1e-6);
    }
}

TEST_F(GcsShapes, BundledTemplatesSolveAtTheirDefaultsAndAfterChanges)
{
    for (const TTemplateCase& t : Templates()) {
        SCOPED_TRACE(t.File.toStdString());
        TGcsDefinedShape shape(Bundled(t.Lang, t.File));
        TShapeDimensionList dims;
        shape.GetDimensions(dims);
        QStringList captions;
        for (const TShapeDimension& d : dims)
            captions << d.Caption;
        EXPECT_EQ(captions, t.Captions);
        ExpectOutlineFollows(shape, t.File);

        // Larger, then smaller: every value scaled, then the width alone.
        for (double f : {1.5, 0.8}) {
            // Values change one at a time and the drawing is solved after each, so the mixtures of
            // old and new values on the way have to be possible as well.
            for (const TShapeDimension& d : dims)
                ASSERT_TRUE(shape.Preview()->ParamChange(d.Name.toInt(), QString::number(d.Default * f)))
                    << d.Caption.toStdString() << ": " << shape.Preview()->LastError().toStdString();
            ExpectOutlineFollows(shape, t.File);
        }
        ASSERT_TRUE(shape.Preview()->ParamChange(dims[0].Name.toInt(), "321.5"));
        EXPECT_DOUBLE_EQ(Values(shape)[0], 321.5);
        ExpectOutlineFollows(shape, t.File);
    }
}

TEST_F(GcsShapes, ChineseAndEnglishTemplatesAreTheSameDrawing)
{
    // Steps over the table in pairs, Chinese at the even index and English right after it.
    for (size_t i = 0; i < Templates().size(); i += 2) {
        // Taken as copies, because Templates() builds a new vector at each call and a reference to
        // an element would dangle after this statement.
        const TTemplateCase cn = Templates()[i], en = Templates()[i + 1];
        TGcsDefinedShape a(Bundled(cn.Lang, cn.File)), b(Bundled(en.Lang, en.File));
        TOwnedList sa, sb;
        a.CalcGksShapes(sa);
        b.CalcGksShapes(sb);
        // Compared as text without tolerance: the two files may differ in their wording but must
        // give identical numbers.
        EXPECT_EQ(host::DumpShapesText(sa), host::DumpShapesText(sb)) << en.File.toStdString();
    }
}

TEST_F(GcsShapes, ImpossibleValuesAreRejectedAndChangeNothing)
{
    TGcsDefinedShape shape(Bundled("EN", "L-bracket"));
    // The outline and the values before the first attempt are the reference for the whole loop.
    TOwnedList before;
    shape.CalcGksShapes(before);
    const std::vector<double> values = Values(shape);
    struct TCase {
        int Id;
        const char* Text;
    };
    // Three kinds of refusal: values the geometry cannot meet, text that is not a number, and an
    // unknown id. All run on the same shape, so a trace left by one case would also show in those
    // after it.
    const TCase cases[] = {
        {105, "80"},       // corner radius wider than the upright leg's free edge
        {103, "120"},      // base leg thicker than the bracket is high
        {104, "0"},        // a leg of no width
        {101, "-150"},
        {102, "abc"},
        {102, ""},
        {102, "1,5"},      // no decimal comma
        {999, "10"},       // no such parameter
    };
    for (const TCase& c : cases) {
        EXPECT_FALSE(shape.Preview()->ParamChange(c.Id, c.Text)) << c.Id << "=" << c.Text;
        EXPECT_FALSE(shape.Preview()->LastError().isEmpty());
        EXPECT_EQ(Values(shape), values) << c.Id << "=" << c.Text;
        TOwnedList after;
        shape.CalcGksShapes(after);
        EXPECT_EQ(host::DumpShapesText(after), host::DumpShapesText(before)) << c.Id << "=" << c.Text;
    }
    // Thousands separators as the grid shows them are fine.
    EXPECT_TRUE(shape.Preview()->ParamChange(101, "1,250.5"));
    // The comma groups thousands here, while "1,5" was refused above. The accepted change also
    // shows that the shape still works after the row of refusals.
    EXPECT_DOUBLE_EQ(Values(shape)[0], 1250.5);
}

TEST_F(GcsShapes, ValuesThatMakeTheOutlineMoreThanOnePartAreRefused)
{
    struct TCase {
        const char* Lang;
        const char* File;
        int Id;
        double Value;
        QString Reason;   // empty: accepted
    };
    const QString outside = "a contour of the drawing lies outside its outer contour";
    const QString cross = "contours of the drawing cross";
    // Growing the hole and shrinking the plate around it both lead to a crossing. The last two
    // cases stay just inside the limit: a hole of 119 is accepted where 130 is refused, and a slot
    // width of 99 where 110 is.
    const QList<TCase> cases = {
        {"EN", "Plate with hole", 103, 300, outside},   // the plate would be the hole of a disc
        {"CN", "中心孔板", 103, 300, outside},
        {"EN", "Plate with hole", 103, 130, cross},     // wider than the plate is high
        {"CN", "中心孔板", 101, 30, cross},
        {"EN", "Slotted plate", 103, 250, cross},
        {"EN", "Slotted plate", 104, 110, cross},
        {"CN", "腰形孔板", 101, 90, cross},
        {"EN", "Plate with hole", 103, 119, {}},
        {"EN", "Slotted plate", 104, 99, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QString("%1/%2 %3=%4").arg(c.Lang, QString::fromUtf8(c.File)).arg(c.Id).arg(c.Value).toStdString());
        // A new shape for each case, so that an accepted value does not carry over into the next.
        TGcsDefinedShape shape(Bundled(c.Lang, QString::fromUtf8(c.File)));
        TOwnedList before;
        shape.CalcGksShapes(before);
        const std::vector<double> values = Values(shape);
        // Through the preview, as the dialog changes values, and through the
        // document, as the task service does.
        const bool byPreview = shape.Preview()->ParamChange(c.Id, QString::number(c.Value));
        // The empty reason doubles as the mark for an accepted value; for those there is no
        // unchanged state to compare, and the loop moves on.
        EXPECT_EQ(byPreview, c.Reason.isEmpty());
        if (byPreview)
            continue;
        EXPECT_EQ(shape.Preview()->LastError(), c.Reason);
        // The same change by the second route, with ids and values as parallel lists. The checks
        // below come after both attempts, so they cover what either might have left behind.
        EXPECT_FALSE(host::TGCSDocumentTool::TryUpdate(*shape.Document(), {c.Id}, {c.Value}));
        EXPECT_EQ(Values(shape), values);
        TOwnedList after;
        shape.CalcGksShapes(after);
        EXPECT_EQ(host::DumpShapesText(after), host::DumpShapesText(before));
    }
}

TEST_F(GcsShapes, OutlineShapesAreNewCopiesWithoutConstructionGeometry)
{
    TGcsDefinedShape shape(Bundled("EN", "Slotted plate"));
    // The document has two construction lines (the plate's diagonal and the
    // slot's axis); none of them comes out.
    int construction = 0;
    // Construction is a flag that adds 1 when set. Counting first makes sure that the template
    // really has such lines; otherwise their absence from the outline would prove nothing.
    for (const host::TGcsLine& l : shape.Document()->Sketch().Lines)
        construction += l.Construction;
    EXPECT_EQ(construction, 2);
    TOwnedList first, second;
    shape.CalcGksShapes(first);
    shape.CalcGksShapes(second);
    ASSERT_EQ(first.Count(), 2);   // the plate and the slot
    for (int i = 0; i < first.Count(); ++i) {
        // The pointers have to differ: both lists free their shapes, and a shape handed out twice
        // would be freed twice.
        EXPECT_NE(first[i], second[i]);
        EXPECT_EQ(first[i]->TypeName(), "polyline");
    }
    // Filling a list appends to what it holds.
    shape.CalcGksShapes(first);
    EXPECT_EQ(first.Count(), 4);
}

TEST_F(GcsShapes, SavedTemplateLoadsWithTheSameParametersAndOutline)
{
    TGcsDefinedShape shape(Bundled("CN", "L形支架"));
    // Two values move away from their defaults, so that a file saved with the old ones would be
    // noticed.
    ASSERT_TRUE(shape.Preview()->ParamChange(101, "180.25"));
    ASSERT_TRUE(shape.Preview()->ParamChange(105, "12.5"));
    // The name has characters outside ASCII, so saving and loading are both tried with such a
    // path.
    const QString path = testsupport::TempDir() + "保存的支架.qzv";
    host::TQzvFile(shape.Document()).SaveToFile(path);

    TGcsDefinedShape loaded(path);
    EXPECT_EQ(loaded.Document()->GetName(), shape.Document()->GetName());
    // Has to hold before the loop, which uses one index for both parameter lists.
    ASSERT_EQ(loaded.Document()->SizeParams().size(), shape.Document()->SizeParams().size());
    for (size_t i = 0; i < loaded.Document()->SizeParams().size(); ++i) {
        const host::TSizeParam& a = *shape.Document()->SizeParams()[i];
        const host::TSizeParam& b = *loaded.Document()->SizeParams()[i];
        EXPECT_EQ(a.GetId(), b.GetId());
        EXPECT_EQ(a.GetRefName(), b.GetRefName());
        EXPECT_EQ(a.GetKind(), b.GetKind());
        EXPECT_EQ(a.GetHidden(), b.GetHidden());
        // No tolerance here: the number written to the file must read back as the same double.
        // Only the outline, which is solved again, may differ slightly.
        EXPECT_EQ(a.GetValue(), b.GetValue());
    }
    TOwnedList a, b;
    shape.CalcGksShapes(a);
    loaded.CalcGksShapes(b);
    ExpectSameShapes(a, b, 1e-9);
}

TEST_F(GcsShapes, PreviewAndAnnotations)
{
    TGcsDefinedShape shape(Bundled("EN", "Rectangle"));
    host::TImage image(200, 150);
    shape.DrawPreview(&image);
    ASSERT_EQ(image.Bitmap().Width(), 200);
    ASSERT_EQ(image.Bitmap().Height(), 150);
    // The drawing is fitted: black pixels, none on the image's edge.
    const QImage& img = image.Bitmap().Image();
    // `edge` counts the black pixels on the border of the image; one there would mean that the
    // drawing touches the edge or is cut off.
    int black = 0, edge = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == Qt::black) {
                ++black;
                edge += x == 0 || y == 0 || x == img.width() - 1 || y == img.height() - 1;
            }
    EXPECT_GT(black, 300);
    EXPECT_EQ(edge, 0);
    QStringList texts;
    for (const host::TCanvasCall& call : image.Canvas().CallsOf("TextOut"))
        texts << call.Text;
    // One label per dimension, caption and value joined by "=", in the order of the parameters.
    EXPECT_EQ(texts, (QStringList{"Width=200", "Height=100"}));

    // The tip of the second dimension: its annotation in the highlight colour.
    QImage target(300, 200, QImage::Format_RGB32);
    host::TCanvas canvas(&target);
    // The index counts from zero, so 1 is the height. Both annotations are drawn in either case;
    // the index only selects which one is highlighted.
    shape.DrawTips(1, &canvas);
    std::vector<host::TCanvasCall> calls = canvas.CallsOf("TextOut");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].Text, "Height=100");
    EXPECT_EQ(calls[1].Font.Color, host::TGcsPreview::HighlightColor);
    EXPECT_EQ(calls[0].Font.Color, host::TGcsPreview::DimensionColor);
    // A changed value shows in the next drawing.
    ASSERT_TRUE(shape.Preview()->ParamChange(102, "75.5"));
    // The canvas goes on collecting calls; without this the two labels of the first drawing would
    // be counted again and the size would be 4.
    canvas.ClearCalls();
    shape.DrawTips(7, &canvas);   // out of range: nothing highlighted
    calls = canvas.CallsOf("TextOut");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].Text, "Height=75.5");
    EXPECT_EQ(calls[1].Font.Color, host::TGcsPreview::DimensionColor);
}

TEST_F(GcsShapes, PreviewKeepsItsDocumentAfterTheShapeIsFreed)
{
    auto shape = std::make_unique<TGcsDefinedShape>(Bundled("EN", "Plate with hole"));
    // The second preview shares ownership of the document, which therefore outlives the shape and
    // the shape's own preview.
    host::TGcsPreview preview(shape->Preview()->SharedDocument());
    shape.reset();
    // Changing a value solves the drawing again, so this needs the whole document alive, not just
    // what was drawn last.
    EXPECT_TRUE(preview.ParamChange(103, "30"));
    host::TImage image(120, 90);
    preview.DrawPreview(&image);
    EXPECT_FALSE(image.Canvas().CallsOf("TextOut").empty());
}

} // namespace
} // namespace pds
