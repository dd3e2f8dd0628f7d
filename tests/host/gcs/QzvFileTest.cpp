/*
 * These tests send constraint-template documents through TQzvFile as JSON text or files, and
 * compare what comes back or which error is raised. TQzvFile works on a document passed by
 * pointer, so the same document can be filled, solved and saved by short-lived file objects.
 * Loading reads the members, checks the references and solves the sketch at its stored values. A
 * failure in any of these steps throws EGcsError with the file name in front, and the document has
 * to keep its earlier content.
 */
#include "GcsFixtures.h"
#include "host/app/Kqlib.h"
#include "host/gcs/Ucqzvfile.h"
#include "support/TestSupport.h"

#include <QFile>

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

namespace pds::host {
namespace {

using namespace gcsfixtures;
using T = TGcsConstraintType;

// A rectangle with a bit of everything the format holds: an arc, a circle,
// construction geometry, a hidden parameter, a fixed value and a Chinese name.
void MakeRich(TGCSDocument& doc)
{
    // The sizes agree with the constraints added below, so the extra geometry already fits the
    // final 100 by 50 shape before the first solve.
    MakeRectangle(doc, 100, 50);
    doc.SetName("样板");
    doc.AddPoint(5, {50, 25});
    doc.AddPoint(6, {60, 25});
    doc.AddPoint(7, {50, 35});
    // A construction diagonal from corner 1 to corner 3. Its midpoint (50, 25) holds point 5, the
    // common centre of the arc and the circle.
    doc.AddLine(15, 1, 3, true);
    // Centre 5, start 6 and end 7: both ends lie 10 from the centre, which matches the fixed
    // radius in constraint 210.
    doc.AddArc(16, 5, 6, 7);
    doc.AddCircle(17, 5, 3, false);
    doc.AddSizeParam(TSizeParam(103, "孔径", spkRadial, true, 6));
    doc.AddConstraint(Constraint(208, T::Midpoint, {5, 15}));
    // Diameter 6 from the hidden parameter, in keeping with the radius 3 given to the circle.
    doc.AddConstraint(Constraint(209, T::Diameter, {17}, 103));
    doc.AddConstraint(Constraint(210, T::Radius, {16}, 0, 10));
}

// Nodes are compared by position in their lists, so their order has to survive the round trip as
// well as their content.
void ExpectSameDocument(const TGCSDocument& a, const TGCSDocument& b)
{
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetUnit(), b.GetUnit());
    const TGcsSketch& x = a.Sketch();
    const TGcsSketch& y = b.Sketch();
    ASSERT_EQ(x.Points.size(), y.Points.size());
    for (size_t i = 0; i < x.Points.size(); ++i) {
        EXPECT_EQ(x.Points[i].GetId(), y.Points[i].GetId());
        // Coordinates get a small tolerance because loading solves the sketch again and may shift
        // them slightly. Ids, references and stored values are not results of a solve and must
        // match exactly.
        EXPECT_NEAR(x.Points[i].P.X, y.Points[i].P.X, 1e-9);
        EXPECT_NEAR(x.Points[i].P.Y, y.Points[i].P.Y, 1e-9);
    }
    ASSERT_EQ(x.Lines.size(), y.Lines.size());
    for (size_t i = 0; i < x.Lines.size(); ++i) {
        EXPECT_EQ(x.Lines[i].GetId(), y.Lines[i].GetId());
        EXPECT_EQ(x.Lines[i].Start, y.Lines[i].Start);
        EXPECT_EQ(x.Lines[i].End, y.Lines[i].End);
        EXPECT_EQ(x.Lines[i].Construction, y.Lines[i].Construction);
    }
    ASSERT_EQ(x.Arcs.size(), y.Arcs.size());
    for (size_t i = 0; i < x.Arcs.size(); ++i) {
        EXPECT_EQ(x.Arcs[i].GetId(), y.Arcs[i].GetId());
        EXPECT_EQ(x.Arcs[i].Center, y.Arcs[i].Center);
        EXPECT_EQ(x.Arcs[i].Start, y.Arcs[i].Start);
        EXPECT_EQ(x.Arcs[i].End, y.Arcs[i].End);
    }
    ASSERT_EQ(x.Circles.size(), y.Circles.size());
    for (size_t i = 0; i < x.Circles.size(); ++i) {
        EXPECT_EQ(x.Circles[i].GetId(), y.Circles[i].GetId());
        EXPECT_NEAR(x.Circles[i].Radius, y.Circles[i].Radius, 1e-9);
    }
    ASSERT_EQ(x.Constraints.size(), y.Constraints.size());
    for (size_t i = 0; i < x.Constraints.size(); ++i) {
        EXPECT_EQ(x.Constraints[i].GetId(), y.Constraints[i].GetId());
        EXPECT_EQ(x.Constraints[i].Type, y.Constraints[i].Type);
        EXPECT_EQ(x.Constraints[i].Refs, y.Constraints[i].Refs);
        EXPECT_EQ(x.Constraints[i].Param, y.Constraints[i].Param);
        EXPECT_EQ(x.Constraints[i].Value, y.Constraints[i].Value);
    }
    ASSERT_EQ(a.SizeParams().size(), b.SizeParams().size());
    for (size_t i = 0; i < a.SizeParams().size(); ++i) {
        const TSizeParam& p = *a.SizeParams()[i];
        const TSizeParam& q = *b.SizeParams()[i];
        EXPECT_EQ(p.GetId(), q.GetId());
        EXPECT_EQ(p.GetRefName(), q.GetRefName());
        EXPECT_EQ(p.GetKind(), q.GetKind());
        EXPECT_EQ(p.GetHidden(), q.GetHidden());
        // Exact equality asks the writer for enough digits to restore the same double, also for
        // values such as 123.456789 / 25.4 in the inch pass.
        EXPECT_EQ(p.GetValue(), q.GetValue());
    }
}

TEST(QzvFile, SaveThenLoadGivesTheSameDocument)
{
    // The second pass saves after a change of unit, so the unit has to be stored with the
    // converted numbers. Read as millimetres, the same file would fail the comparison of units.
    for (bool inch : {false, true}) {
        TGCSDocument doc;
        MakeRich(doc);
        ASSERT_TRUE(doc.Update()) << doc.LastError().toStdString();
        ASSERT_TRUE(doc.TrySetParams({101}, {123.456789}));
        if (inch)
            doc.SwitchUnit(GcsUnitInch);
        // The file name holds Chinese characters too, so the path as well as the content is tried
        // with text outside ASCII.
        const QString path = testsupport::TempDir() + (inch ? "样板-inch.qzv" : "样板.qzv");
        TQzvFile(&doc).SaveToFile(path);

        TGCSDocument loaded;
        TQzvFile(&loaded).LoadFromFile(path);
        ExpectSameDocument(doc, loaded);
    }
}

TEST(QzvFile, WritesTheLayoutOfTheBundledTemplates)
{
    // An exact template comes back as the very text it was read from.
    QString text;
    // Read from the resource folder under the program's directory, so the test needs those
    // templates in place.
    ASSERT_TRUE(ReadTextFile(ProgramDir() + "ShapeResources/PollexShapes/CN/矩形.qzv", text));
    TGCSDocument doc;
    TQzvFile(&doc).LoadFromText(text, "矩形.qzv");
    // Comparing the whole text pins down member order, spacing and number format. It also means
    // that the solve during loading must not move the coordinates of a template that is already
    // exact.
    EXPECT_EQ(TQzvFile(&doc).SaveToText(), text);
}

// What is left out gets a default: millimetres, an empty name, no construction flag, a visible
// parameter and new constraint ids.
TEST(QzvFile, ReadsWhatAHandWrittenFileLeavesOut)
{
    // No optional members, constraints without ids, a byte-order mark, and
    // a sketch that is only roughly right.
    const QString text = QString(QChar(0xFEFF)) + R"({"format": "qzv", "version": 1,
      "points": [{"id": 1, "x": 0, "y": 0}, {"id": 2, "x": 9, "y": 1}],
      "lines": [{"id": 5, "start": 1, "end": 2}],
      "params": [{"id": 7, "name": "L", "kind": 1, "value": 12}],
      "constraints": [{"type": "fixed", "refs": [1]}, {"type": "horizontal", "refs": [5]},
                      {"type": "length", "refs": [5], "param": 7}]})";
    TGCSDocument doc;
    TQzvFile(&doc).LoadFromText(text, "hand.qzv");
    EXPECT_EQ(doc.GetUnit(), GcsUnitMillimetre);
    EXPECT_TRUE(doc.GetName().isEmpty());
    EXPECT_FALSE(doc.Sketch().Lines[0].Construction);
    EXPECT_FALSE(doc.FindSizeParam(7)->GetHidden());
    std::vector<int> ids;
    for (const TGcsConstraint& k : doc.Sketch().Constraints)
        ids.push_back(k.GetId());
    // The highest id in the file is 7, so the three constraints are numbered upwards from 8.
    EXPECT_EQ(ids, (std::vector<int>{8, 9, 10}));
    // The stored point was (9, 1). Without a solve during loading it would still be there instead
    // of at (12, 0).
    EXPECT_NEAR(doc.PointPos(2).X, 12, 1e-9);   // solved at load
    EXPECT_NEAR(doc.PointPos(2).Y, 0, 1e-9);
}

// Ids anywhere in the range of int are valid; constraints without ids get
// fresh ones that no node has, also when the file uses the largest id.
TEST(QzvFile, IdsAtTheEndsOfTheRange)
{
    // Both texts are filled in by a single arg call, which replaces every %1 and %2. The ids are
    // passed as text so that they reach the JSON just as written.
    const auto file = [](const char* id2, const char* lineId) {
        return QString(R"({"format": "qzv", "version": 1,
          "points": [{"id": 1, "x": 0, "y": 0}, {"id": %1, "x": 9, "y": 1}],
          "lines": [{"id": %2, "start": 1, "end": %1}],
          "params": [{"id": 7, "name": "L", "kind": 1, "value": 12}],
          "constraints": [{"type": "fixed", "refs": [1]}, {"type": "horizontal", "refs": [%2]},
                          {"type": "length", "refs": [%2], "param": 7}]})")
            .arg(QLatin1String(id2), QLatin1String(lineId));
    };
    struct TCase {
        const char* Id2;
        const char* LineId;
        std::vector<int> ConstraintIds;
    };
    // The three constraints need three free ids. Above 2147483645 only two remain in the range of
    // int, so numbering starts from the low end: 1 is taken, and 2, 3 and 4 are free. In the
    // second case 1 and 2 are both taken, which gives 3, 4 and 5.
    const TCase cases[] = {
        {"2147483647", "5", {2, 3, 4}},
        {"2", "2147483647", {3, 4, 5}},
        {"2147483645", "5", {2, 3, 4}},
    };
    for (const TCase& c : cases) {
        TGCSDocument doc;
        try {
            TQzvFile(&doc).LoadFromText(file(c.Id2, c.LineId), "ids.qzv");
        } catch (const EGcsError& e) {
            ADD_FAILURE() << c.Id2 << " " << c.LineId << ": " << e.what();
            // After a failed load there are no constraints or points to look at, so the case ends
            // here.
            continue;
        }
        std::vector<int> ids;
        for (const TGcsConstraint& k : doc.Sketch().Constraints)
            ids.push_back(k.GetId());
        EXPECT_EQ(ids, c.ConstraintIds) << c.Id2 << " " << c.LineId;
        // The second point is looked up by its own id, which shows that the largest int also works
        // as a key and in the references of the line.
        EXPECT_NEAR(doc.PointPos(std::atoi(c.Id2)).X, 12, 1e-9) << c.Id2;
    }
    // A reference past the range of int is no node id (it once wrapped
    // round to node 5).
    TGCSDocument doc;
    // 4294967301 is 2 to the power of 32 plus 5, so cutting it down to 32 bits would give 5, the
    // valid id of the line. The trailing "param" in the search text limits the replacement to the
    // length constraint.
    const QString wrapped = file("2", "5").replace("\"refs\": [5], \"param\"", "\"refs\": [4294967301], \"param\"");
    EXPECT_THROW(TQzvFile(&doc).LoadFromText(wrapped, "ids.qzv"), EGcsError);
}

TEST(QzvFile, MalformedContentIsReportedWithTheFileAndThePlace)
{
    // A complete and solvable file. Each case below departs from it in one respect, so the error
    // can only come from that change.
    const std::string good = R"({"format": "qzv", "version": 1, "unit": 0,
      "points": [{"id": 1, "x": 0, "y": 0}, {"id": 2, "x": 10, "y": 0}],
      "lines": [{"id": 5, "start": 1, "end": 2}],
      "params": [{"id": 7, "name": "L", "kind": 1, "value": 10}],
      "constraints": [{"id": 20, "type": "fixed", "refs": [1]}, {"id": 21, "type": "horizontal", "refs": [5]},
                      {"id": 22, "type": "length", "refs": [5], "param": 7}]})";
    // Works on a copy and changes the first match only, so the search text has to be long enough
    // to hit the intended place. A text that is not found is reported, and replace then throws
    // std::out_of_range.
    auto spoil = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct TCase {
        std::string Text;
        const char* Reason;
    };
    // The cases run from broken syntax through header, members and references to a failing solve.
    // End 7 does exist but is a parameter, hence "not a point" and not a missing node. The search
    // text "refs": [5]} with its closing brace matches the horizontal constraint, because the
    // length constraint goes on with "param". A value of -10 is a proper number and passes the
    // reader; it fails only when the sketch is solved.
    const TCase cases[] = {
        {good.substr(0, good.size() - 5), "not a JSON document"},
        {"", "not a JSON document"},
        {"null", "no JSON object"},
        {spoil("\"version\": 1", "\"version\": 0"), "unsupported version 0"},
        {spoil("\"version\": 1", "\"version\": \"1\""), "\"version\""},
        {spoil("\"format\": \"qzv\", ", ""), "not a constraint-template file"},
        {spoil("\"unit\": 0", "\"unit\": 3"), "unknown unit 3"},
        {spoil("{\"id\": 2, \"x\": 10,", "{\"id\": 2,"), "points[1]: member \"x\" is missing"},
        {spoil("\"x\": 10", "\"x\": \"10\""), "points[1]: member \"x\" is not a number"},
        {spoil("\"id\": 2, \"x\"", "\"id\": 1.5, \"x\""), "points[1]: member \"id\" is not an integer"},
        {spoil("\"id\": 2, \"x\"", "\"id\": 1, \"x\""), "node id 1 is used twice"},
        {spoil("\"end\": 2", "\"end\": 7"), "node 5: its end (7) is not a point"},
        {spoil("\"lines\": [", "\"lines\": 3, \"x\": ["), "member \"lines\" is not an array"},
        {spoil("\"type\": \"fixed\"", "\"type\": \"glue\""), "constraints[0]: unknown constraint type \"glue\""},
        {spoil(", \"param\": 7", ""), "constraints[2]: a length constraint needs a \"param\" or a \"value\""},
        {spoil("\"refs\": [5]}", "\"refs\": [5], \"value\": 3}"), "constraints[1]: a horizontal constraint takes no value"},
        {spoil("\"kind\": 1", "\"kind\": 3"), "parameter 7 is of kind 3"},
        {spoil("\"kind\": 1", "\"kind\": 9"), "parameter 7"},
        {spoil("\"refs\": [1]", "\"refs\": [5]"), "constraint 20 (fixed)"},
        {spoil("\"value\": 10}", "\"value\": -10}"), "cannot be solved at its stored values"},
    };
    for (const TCase& c : cases) {
        TGCSDocument doc;
        // The document starts with 4 points and 2 parameters while the bad texts hold 2 points and
        // 1 parameter, so content taken over from a failed load shows in the counts.
        MakeRectangle(doc);
        ASSERT_TRUE(doc.Update());
        try {
            // The text is handed over directly, so this path is not opened; it only has to appear
            // at the front of the message.
            TQzvFile(&doc).LoadFromText(QString::fromStdString(c.Text), "/parts/bad.qzv");
            ADD_FAILURE() << c.Reason << ": no error";
        } catch (const EGcsError& e) {
            EXPECT_TRUE(e.Message().startsWith("/parts/bad.qzv: ")) << e.what();
            EXPECT_TRUE(e.Message().contains(c.Reason)) << "expected " << c.Reason << ", got " << e.what();
        }
        // The document keeps what it had.
        EXPECT_EQ(doc.Sketch().Points.size(), 4u) << c.Reason;
        EXPECT_EQ(doc.SizeParams().size(), 2u) << c.Reason;
    }
}

// A value that is not finite would be written as null and the file could
// never be read again: the save is refused, naming the value.
TEST(QzvFile, NonFiniteValuesAreNotSaved)
{
    TGCSDocument doc;
    MakeRich(doc);
    // AddPoint accepts the value, so the check has to come at saving. The document is not solved
    // in between.
    doc.AddPoint(40, {std::nan(""), 1});
    const QString file = testsupport::TempDir() + "non-finite.qzv";
    try {
        TQzvFile(&doc).SaveToFile(file);
        ADD_FAILURE() << "saved";
    } catch (const EGcsError& e) {
        // Only the start and the end of the message are compared, so the test does not depend on
        // the index of the point, which is the eighth in the list.
        EXPECT_TRUE(e.Message().startsWith(file + ": the template cannot be saved: points[")) << e.what();
        EXPECT_TRUE(e.Message().endsWith("].x is not a finite number")) << e.what();
    }
    // A refused save must not leave an empty or half-written file behind.
    EXPECT_FALSE(QFile::exists(file));
}

// A missing file, a folder in place of a file and a path that cannot be created all have to end in
// EGcsError.
TEST(QzvFile, FileErrorsNameTheFile)
{
    TGCSDocument doc;
    // The folder "nowhere" is never created here, so the path fails before the file name matters.
    const QString missing = testsupport::TempDir() + "nowhere/none.qzv";
    try {
        TQzvFile(&doc).LoadFromFile(missing);
        ADD_FAILURE();
    } catch (const EGcsError& e) {
        EXPECT_EQ(e.Message(), missing + ": no such file");
    }
    // A folder is no file that can be read.
    EXPECT_THROW(TQzvFile(&doc).LoadFromFile(testsupport::TempDir()), EGcsError);
    // Nor can a file be written below a plain file.
    const QString blocker = testsupport::TempDir() + "plain";
    QFile f(blocker);
    // Opening for writing creates the empty file. The test depends on it being there, since
    // otherwise the path below it might be creatable.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    try {
        TQzvFile(&doc).SaveToFile(blocker + "/x.qzv");
        ADD_FAILURE();
    } catch (const EGcsError& e) {
        // Only the beginning is fixed, which leaves room for a reason after it.
        EXPECT_TRUE(e.Message().startsWith(blocker + "/x.qzv: cannot write")) << e.what();
    }
}

} // namespace
} // namespace pds::host
