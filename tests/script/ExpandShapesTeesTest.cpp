// The pipe-tee scripts (等径圆管任意角度三通, 异径圆管任意角度三通,
// 异径圆管偏心任意角度三通): their pattern is the unfolding class's own for the
// script's values (angles entered in degrees), values that make no tee are
// refused with a reason before the class could raise, and every value the
// script accepts unfolds.
#include "ExpandShapesSupport.h"

#include "ScriptTestSupport.h"
#include "host/script/Mscripts.h"
#include "unfold/TEqualDiaCirPipeTee.h"
#include "unfold/TVarDiaCirPipeTee.h"
#include "unfold/TVarDiaEccentricCirPipeTee.h"

#include <QJSEngine>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace pds::testing {
namespace {


// One tee script and its class, built directly from the script's values.
struct TTee {
    QString File;
    std::function<std::unique_ptr<TUnfoldShape>(TValues&)> Make;
};

const TTee& Tee(int type)
{
    static const std::map<int, TTee> tees{
        {22,
         {"等径圆管任意角度三通.js",
          [](TValues& v) {
              return std::make_unique<TEqualDiaCirPipeTee>(v["PipeD"], v["MainLen"], v["BranchLen"],
                                                           Rad(v["BranchAngle"]), v["CrossLen"], v["Thickness"]);
          }}},
        {23,
         {"异径圆管任意角度三通.js",
          [](TValues& v) {
              return std::make_unique<TVarDiaCirPipeTee>(v["MainInnerD"], v["BranchInnerD"], v["MainLen"],
                                                         v["BranchLen"], v["CrossLen"], Rad(v["BranchAngle"]),
                                                         v["MainThickness"], v["BranchThickness"]);
          }}},
        {24,
         {"异径圆管偏心任意角度三通.js",
          [](TValues& v) {
              return std::make_unique<TVarDiaEccentricCirPipeTee>(
                  v["MainInnerD"], v["BranchInnerD"], v["MainLen"], v["BranchLen"], v["CrossLen"],
                  Rad(v["BranchAngle"]), v["MainThickness"], v["BranchThickness"], v["Eccentric"]);
          }}},
    };
    return tees.at(type);
}

// The class's pattern at the origin, or null when the class refuses.
std::unique_ptr<TOwnedShapes> ClassPattern(const TTee& tee, TValues values)
{
    auto shapes = std::make_unique<TOwnedShapes>();
    try {
        tee.Make(values)->ExplodeTo(*shapes, 0, 0, int(values["Divisions"]));
    } catch (const EUnfoldError&) {
        return nullptr;
    }
    return shapes;
}

class ExpandTees : public ScriptUnitTest {};

// The defaults (every length different, so that a swapped argument shows),
// an obtuse branch, and the limits the classes accept: a hole that just
// fits, a branch as wide as the main pipe's bore, no offset, a branch
// touching the main pipe's bore from the side, a right end left of the
// crossing point.
TEST_F(ExpandTees, PatternIsTheClassesOwnForTheScriptsValues)
{
    const struct {
        int Type;
        TValues Changes;
    } cases[] = {
        {22, {}},
        {22, {{"BranchAngle", 120}, {"CrossLen", 300}, {"Divisions", 3}}},
        {22, {{"PipeD", 100}, {"Thickness", 2}, {"BranchAngle", 90}, {"MainLen", 300}, {"BranchLen", 200},
              {"CrossLen", 52}, {"Divisions", 1}}},
        {23, {}},
        {23, {{"BranchAngle", 135}, {"CrossLen", -50}, {"Divisions", 5}}},
        {23, {{"BranchInnerD", 396}, {"BranchThickness", 2}}},
        {24, {}},
        {24, {{"Eccentric", 0}, {"BranchAngle", 90}, {"Divisions", 4}}},
        {24, {{"Eccentric", 123}, {"BranchAngle", 110}}},
        {24, {{"Eccentric", 20}, {"BranchAngle", 150}, {"CrossLen", -150}, {"BranchLen", 700}}},
    };
    for (const auto& c : cases) {
        const TTee& tee = Tee(c.Type);
        TDuctScript s(tee.File);
        ASSERT_TRUE(s.Loaded());
        const TValues values = ValuesOf(s, c.Changes);
        SCOPED_TRACE(tee.File.toStdString() + " case " + std::to_string(&c - cases));
        s.Set(values);
        QString message;
        ASSERT_TRUE(s.Valid(&message)) << message.toStdString();
        auto expected = ClassPattern(tee, values);
        ASSERT_NE(expected, nullptr) << "the class refuses the values";
        auto actual = s.Pattern();
        CheckSoundPattern(*actual);
        ExpectSamePattern(*actual, *expected);
    }
}

TEST_F(ExpandTees, ValuesThatMakeNoTeeAreRefusedWithTheirReason)
{
    const struct {
        int Type;
        TValues Changes;
        QString Reason; // a part of the expected message
    } cases[] = {
        {22, {{"Divisions", 0}}, "1/4圆周等分数"},
        {22, {{"Divisions", 361}}, "1/4圆周等分数"},
        {22, {{"PipeD", 0}}, "圆管内径"},
        {22, {{"MainLen", 0}}, "主管长度必须大于0"},
        {22, {{"BranchLen", -1}}, "支管长度必须大于0"},
        {22, {{"BranchAngle", 0}}, "支管角度"},
        {22, {{"BranchAngle", 180}}, "支管角度"},
        {22, {{"Thickness", -1}}, "板厚"},
        {22, {{"BranchLen", 260}}, "支管长度太短"},  // the acute side's element line ends before the main pipe
        {22, {{"BranchAngle", 150}}, "支管长度太短"}, // now the obtuse side's one does
        {22, {{"CrossLen", 262}}, "交点至主管右端距离太小"},
        {22, {{"MainLen", 630}}, "主管长度太短"},
        {23, {{"MainInnerD", 0}}, "主管内径"},
        {23, {{"BranchInnerD", -5}}, "支管内径"},
        {23, {{"Divisions", 0}}, "1/4圆周等分数"},
        {23, {{"BranchAngle", -30}}, "支管角度"},
        {23, {{"MainThickness", -1}}, "主管板厚"},
        {23, {{"BranchThickness", -0.5}}, "支管板厚"},
        {23, {{"BranchInnerD", 397}}, "支管外径"},
        {23, {{"BranchLen", 280}}, "支管长度太短"},
        {23, {{"BranchAngle", 179.9}}, "支管长度太短"},
        {23, {{"CrossLen", 230}}, "交点至主管右端距离太小"},
        {23, {{"MainLen", 550}}, "主管长度太短"},
        {24, {{"Eccentric", -1}}, "偏心距不能小于0"},
        {24, {{"Eccentric", 124}}, "偏心距加支管外半径"},
        {24, {{"BranchInnerD", 400}, {"Eccentric", 0}}, "偏心距加支管外半径"},
        {24, {{"BranchAngle", 180}}, "支管角度"},
        {24, {{"BranchLen", 250}}, "支管长度太短"},
        // Between the divisions: the element line over the main axis is cut
        // off although every divided one reaches past the main pipe.
        {24, {{"Eccentric", 20}, {"Divisions", 1}, {"BranchLen", 274.5}}, "支管长度太短"},
        {24, {{"CrossLen", 150}}, "交点至主管右端距离太小"},
        {24, {{"MainLen", 350}}, "主管长度太短"},
    };
    for (const auto& c : cases)
        ExpectRefused(Tee(c.Type).File, c.Changes, c.Reason);
}

// The side view puts the main pipe's right end where the pattern does,
// CrossLen from the crossing point along the main axis, and its CrossLen
// dimension runs from the crossing point to that end.
TEST_F(ExpandTees, PreviewPutsTheRightEndCrossLenFromTheCrossingPoint)
{
    const struct {
        int Type;
        TValues Changes;
    } cases[] = {
        {23, {}},
        {23, {{"MainThickness", 10}, {"BranchAngle", 30}, {"MainLen", 1500}, {"CrossLen", 800}, {"BranchLen", 600}}},
        {24, {}},
        {24, {{"MainThickness", 10}, {"BranchAngle", 120}, {"CrossLen", 0}, {"BranchLen", 700}}},
    };
    for (const auto& c : cases) {
        const TTee& tee = Tee(c.Type);
        TDuctScript s(tee.File);
        ASSERT_TRUE(s.Loaded());
        s.Set(c.Changes);
        TValues values = ValuesOf(s, c.Changes);
        SCOPED_TRACE(Trace(tee.File, values));
        QString message;
        ASSERT_TRUE(s.Valid(&message)) << message.toStdString();
        QJSEngine& engine = s.Script().ScriptHost().Engine();
        const QJSValue view = engine.evaluate(QStringLiteral("teeView(gDims)"));
        EXPECT_NEAR(view.property("xR").toNumber(), values["CrossLen"], 1e-9);
        EXPECT_NEAR(view.property("xR").toNumber() - view.property("xL").toNumber(), values["MainLen"], 1e-9);
    }
}

// Swept across the limits one dimension at a time: whatever the script
// accepts the class unfolds; for the two tees whose shortest element line is
// always a divided one, whatever the class unfolds the script accepts too
// (the eccentric tee is stricter between the divisions, see above).
TEST_F(ExpandTees, TheVerdictIsTheClassesOwnAcrossTheLimits)
{
    const struct {
        int Type;
        QString Name;
        double From, To, Step;
        TValues Changes;
    } sweeps[] = {
        {22, "BranchLen", 150, 400, 2, {}},
        {22, "BranchLen", 150, 400, 2, {{"Divisions", 1}, {"BranchAngle", 100}}},
        {22, "CrossLen", -50, 400, 3, {}},
        {22, "MainLen", 400, 1000, 5, {}},
        {22, "BranchAngle", -1, 181, 2, {}},
        {23, "BranchLen", 200, 400, 2, {}},
        {23, "BranchLen", 200, 600, 3, {{"Divisions", 1}, {"BranchAngle", 125}}},
        {23, "CrossLen", -400, 400, 4, {{"BranchAngle", 140}, {"BranchLen", 900}}},
        {23, "MainLen", 300, 1000, 5, {}},
        {23, "BranchInnerD", 300, 404, 1, {}},
        {23, "BranchAngle", -1, 181, 2, {}},
        {24, "BranchLen", 200, 400, 2, {}},
        {24, "BranchLen", 200, 400, 2, {{"Eccentric", 20}, {"Divisions", 1}}},
        {24, "CrossLen", -100, 400, 4, {}},
        {24, "MainLen", 200, 800, 5, {}},
        {24, "Eccentric", -2, 130, 1, {}},
        {24, "BranchAngle", -1, 181, 2, {}},
    };
    for (const auto& w : sweeps) {
        const TTee& tee = Tee(w.Type);
        TDuctScript s(tee.File);
        ASSERT_TRUE(s.Loaded());
        s.Set(w.Changes);
        TValues values = ValuesOf(s, w.Changes);
        int accepted = 0, refused = 0;
        for (double v = w.From; v <= w.To; v += w.Step) {
            SCOPED_TRACE(tee.File.toStdString() + " " + w.Name.toStdString() + " = " + std::to_string(v));
            s.Set({{w.Name, v}});
            values[w.Name] = v;
            const bool valid = s.Valid();
            const bool unfolds = ClassPattern(tee, values) != nullptr;
            if (valid) {
                EXPECT_TRUE(unfolds) << "accepted, but the class refuses";
            } else if (w.Type != 24) {
                EXPECT_FALSE(unfolds) << "refused, but the class unfolds";
            }
            (valid ? accepted : refused)++;
        }
        // Each sweep crosses a limit.
        EXPECT_GT(accepted, 0) << w.Name.toStdString();
        EXPECT_GT(refused, 0) << w.Name.toStdString();
    }
}

} // namespace
} // namespace pds::testing
