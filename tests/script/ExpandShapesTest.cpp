// What every duct-shape script of the program folder does: it loads as the
// duct-shape picker loads it, names a standard type of its own among the
// unfolding shapes with titles in both languages, accepts its defaults and
// unfolds them into a sound pattern, rejects values that are not numbers
// with a reason, gives the number of pieces where it is an elbow, and draws
// its preview and an annotation for every dimension.
#include "ExpandShapesSupport.h"

#include "ScriptTestSupport.h"
#include "host/app/Kqapplc.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <vector>

namespace pds::testing {
namespace {

class ExpandScripts : public ScriptUnitTest {};

TEST_F(ExpandScripts, EachScriptIsADuctShapeOfItsOwnType)
{
    const QStringList files = ExpandShapeScripts();
    ASSERT_FALSE(files.isEmpty());
    std::set<int> types;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        TDuctScript s(file);
        ASSERT_TRUE(s.Loaded());
        const int type = s.Script().StdType();
        EXPECT_GE(type, 12);
        EXPECT_LE(type, 28);
        EXPECT_TRUE(types.insert(type).second) << "type " << type << " twice";
        // The file carries the standard name, as the picker shows it.
        EXPECT_EQ(s.Shape().ShapeName() + ".js", file);
        EXPECT_FALSE(s.Script().GetTitle(host::LANG_SIMPLIFIED_CHINESE).isEmpty());
        EXPECT_FALSE(s.Script().GetTitle(host::LANG_ENGLISH_US).isEmpty());
        const bool elbow = type == 15 || type == 16 || type == 17;
        if (elbow) {
            EXPECT_GE(s.Script().GetElbowNumbers(), 2);
        }
    }
}

TEST_F(ExpandScripts, DefaultsUnfoldIntoASoundPatternTwiceAlike)
{
    for (const QString& file : ExpandShapeScripts()) {
        SCOPED_TRACE(file.toStdString());
        TDuctScript s(file);
        ASSERT_TRUE(s.Loaded());
        QString message;
        EXPECT_TRUE(s.Valid(&message)) << message.toStdString();
        EXPECT_TRUE(message.isEmpty());
        auto first = s.Pattern();
        CheckSoundPattern(*first);
        auto second = s.Pattern();
        ASSERT_EQ(first->Count(), second->Count());
        for (int i = 0; i < first->Count(); ++i) {
            EXPECT_EQ(first->Items(i)->GetBoundBox().P1, second->Items(i)->GetBoundBox().P1);
            EXPECT_EQ(first->Items(i)->GetBoundBox().P2, second->Items(i)->GetBoundBox().P2);
        }
    }
}

TEST_F(ExpandScripts, ValuesThatAreNoNumbersNeverReachTheScript)
{
    for (const QString& file : ExpandShapeScripts()) {
        SCOPED_TRACE(file.toStdString());
        TDuctScript s(file);
        ASSERT_TRUE(s.Loaded());
        TShapeDimensionList dims;
        s.Shape().GetDimensions(dims);
        ASSERT_GT(dims.Count(), 0);
        for (int i = 0; i < dims.Count(); ++i) {
            const QString name = dims[size_t(i)].Name;
            SCOPED_TRACE(name.toStdString());
            TDuctScript fresh(file);
            EXPECT_THROW(fresh.Set({{name, std::numeric_limits<double>::quiet_NaN()}}), std::invalid_argument);
            // The shape keeps its values and still makes its pattern.
            EXPECT_TRUE(fresh.Valid());
            EXPECT_GT(fresh.Pattern()->Count(), 0);
        }
    }
}

TEST_F(ExpandScripts, PreviewAndEveryAnnotationDrawInsideTheCanvas)
{
    for (const QString& file : ExpandShapeScripts()) {
        SCOPED_TRACE(file.toStdString());
        TDuctScript s(file);
        ASSERT_TRUE(s.Loaded());
        auto bmp = s.Preview();
        EXPECT_FALSE(bmp->Canvas().Calls().empty()) << "the preview draws nothing";
        TShapeDimensionList dims;
        s.Shape().GetDimensions(dims);
        for (int i = 0; i < dims.Count(); ++i) {
            SCOPED_TRACE(dims[size_t(i)].Name.toStdString());
            bmp->Canvas().ClearCalls();
            s.Script().DrawTips(i, &bmp->Canvas());
            const auto texts = bmp->Canvas().CallsOf("TextOut");
            ASSERT_FALSE(texts.empty()) << "the annotation has no label";
            for (const auto& call : texts) {
                ASSERT_GE(call.Args.size(), 2u);
                EXPECT_GE(call.Args[0], 0);
                EXPECT_GE(call.Args[1], 0);
                EXPECT_LT(call.Args[0], 190);
                EXPECT_LT(call.Args[1], 185);
            }
        }
    }
}

// Counts are capped by the script itself, not only by the dialog, so a
// template request or `shapehost shape` cannot run a pattern of a billion
// pieces: divisions up to 360, elbow pieces up to 100; the elliptical cone
// needs two divisions a quarter for its pattern to meet the cone.
TEST_F(ExpandScripts, CountsBeyondTheirRangeAreRefusedByTheScript)
{
    for (const QString& file : ExpandShapeScripts()) {
        TDuctScript s(file);
        ASSERT_TRUE(s.Loaded());
        const TValues defaults = ValuesOf(s);
        if (defaults.count("Divisions")) {
            for (const double n : {361.0, 1e9})
                ExpectRefused(file, {{"Divisions", n}}, "360");
            TDuctScript most(file);
            most.Set({{"Divisions", 360}});
            QString message;
            EXPECT_TRUE(most.Valid(&message)) << file.toStdString() << ": " << message.toStdString();
        }
        if (defaults.count("Pieces"))
            for (const double n : {101.0, 1e9})
                ExpectRefused(file, {{"Pieces", n}}, "100");
    }
    ExpectRefused("椭圆锥管.js", {{"Divisions", 1}}, "2到360");
}

// Marks are 10 mm long, in a millimetre host and in an inch host (whose
// pattern the duct command scales by 25.4 afterwards), and never longer than
// a third of the element line they mark: every mark lies inside its part,
// short element lines (tight elbows, short branches, flat cones) included.
TEST_F(ExpandScripts, MarksAreTenMillimetresAndLieInsideTheirParts)
{
    struct Case {
        QString file;
        TValues changes;
    };
    std::vector<Case> cases;
    for (const QString& file : ExpandShapeScripts())
        cases.push_back({file, {}});
    const std::vector<Case> shortElements = {
        {"等径圆管弯头.js", {{"BendR", 152}}},
        {"等径圆管弯头.js", {{"BendR", 160}, {"Pieces", 12}}},
        {"渐缩变径圆管虾米弯头.js", {{"BendR", 202}, {"Pieces", 8}}},
        {"偏心直角斜圆锥渐缩变径虾米弯头.js", {{"BendR", 252}, {"Pieces", 8}}},
        {"正圆锥管.js", {{"Height", 3}}},
        {"平口偏心圆锥台.js", {{"Height", 3}, {"Offset", 0}}},
        {"平口偏心圆锥台.js", {{"TopD", 590}, {"Height", 3}, {"Offset", 1}}},
        {"底口倾斜偏心圆锥台.js", {{"Height", 12}, {"Angle", 1}}},
        {"平口双偏心圆方锥台.js", {{"Height", 3}}},
        {"平口双偏心方圆锥台.js", {{"Height", 3}}},
        {"平口任意偏心矩形锥管.js", {{"Height", 3}}},
        {"等径圆管任意角度三通.js", {{"BranchLen", 170}, {"BranchAngle", 90}}},
        {"异径圆管任意角度三通.js", {{"BranchLen", 215}, {"BranchAngle", 90}}},
        {"长圆管长向之字形弯头.js", {{"MiddleHeight", 3}}},
    };
    cases.insert(cases.end(), shortElements.begin(), shortElements.end());
    for (const bool inch : {false, true}) {
        testsupport::THostUnit unit(inch);
        for (const Case& c : cases) {
            TDuctScript s(c.file);
            ASSERT_TRUE(s.Loaded());
            TValues values = ValuesOf(s, c.changes);
            if (inch) // the same piece measured in inches
                for (auto& [name, value] : values)
                    if (!name.contains("Angle") && name != "Pieces" && name != "Divisions")
                        value /= 25.4;
            SCOPED_TRACE(Trace(c.file, values) + (inch ? " in inches" : ""));
            s.Set(values);
            QString message;
            EXPECT_TRUE(s.Valid(&message)) << message.toStdString();
            auto shapes = s.Pattern();
            ExpectMarksInsideTheirParts(*shapes, inch ? 20 / 25.4 : 20);
        }
    }
}

} // namespace
} // namespace pds::testing
