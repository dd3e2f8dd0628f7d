// The Y tees, the obround zigzag offset and the rectangular transition as
// duct-shape scripts: each rejects the values its unfolding class cannot
// unfold with a reason of its own, accepts every value the class unfolds, and
// its pattern is the class's, called directly with the angles in radians and
// the arguments in the class's order.
#include "ExpandShapesSupport.h"

#include "ScriptTestSupport.h"
#include "host/gks/Cadtypes.h"
#include "unfold/TEqualDiaDifPlaneYTypeTee.h"
#include "unfold/TEqualDiaSamePlaneYTypeTee.h"
#include "unfold/TFlatEccentricRectConicalTube.h"
#include "unfold/TLongPipeZigzagElbow.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace pds::testing {
namespace {

using TAxis = std::pair<QString, std::vector<double>>;

// The scripts take their angles in degrees and the unfolding classes in radians, so each angle is
// multiplied by this factor on its way to a class: 90 becomes Pi / 2.
constexpr double Deg = host::Pi / 180.0;

// These names serve twice: as the file that TDuctScript loads and as the key in Direct(), so a
// renamed script must be renamed here too.
const QString DifPlaneTee = QStringLiteral("等径不同平面任意角度Y型三通.js");
const QString SamePlaneTee = QStringLiteral("等径同平面任意角度Y型三通.js");
const QString Zigzag = QStringLiteral("长圆管长向之字形弯头.js");
const QString RectTube = QStringLiteral("平口任意偏心矩形锥管.js");

// The class called directly with the script's values: the pattern at (0, 0)
// appended to `shapes`, or EUnfoldError.
using TDirect = std::function<void(const TValues&, host::TGksShapeList&)>;

// at() throws std::out_of_range when a script has no such dimension, which keeps a misspelt name
// from passing as zero.
int Divisions(const TValues& v)
{
    return static_cast<int>(v.at("Divisions"));
}

// The table is built on the first call and shared by the tests afterwards. The default test loops
// over it, so an entry added here is compared at its defaults without further code.
const std::map<QString, TDirect>& Direct()
{
    static const std::map<QString, TDirect> direct = {
        {DifPlaneTee,
         [](const TValues& v, host::TGksShapeList& shapes) {
             // The projected angle comes before the rise angle, and both are converted. The
             // temporary object lives until the end of the statement, long enough for ExplodeTo.
             TEqualDiaDifPlaneYTypeTee(v.at("PipeD"), v.at("MainLen"), v.at("BranchLen"), v.at("CrossAngle") * Deg,
                                       v.at("RiseAngle") * Deg, v.at("Thickness"))
                 .ExplodeTo(shapes, 0, 0, Divisions(v));
         }},
        {SamePlaneTee,
         [](const TValues& v, host::TGksShapeList& shapes) {
             // Right comes before left for the lengths as well as the angles. Swapping one pair
             // alone would join a branch's length to the other branch's angle.
             TEqualDiaSamePlaneYTypeTee(v.at("PipeD"), v.at("MainLen"), v.at("RightLen"), v.at("LeftLen"),
                                        v.at("RightAngle") * Deg, v.at("LeftAngle") * Deg, v.at("Thickness"))
                 .ExplodeTo(shapes, 0, 0, Divisions(v));
         }},
        {Zigzag,
         [](const TValues& v, host::TGksShapeList& shapes) {
             // This piece is described by lengths alone, so nothing is converted to radians.
             TLongPipeZigzagElbow(v.at("SectionLen"), v.at("SectionWidth"), v.at("FirstLen"), v.at("MiddleLen"),
                                  v.at("MiddleHeight"), v.at("ThirdLen"), v.at("Thickness"))
                 .ExplodeTo(shapes, 0, 0, Divisions(v));
         }},
        {RectTube,
         [](const TValues& v, host::TGksShapeList& shapes) {
             // Inside sides plus the thickness: the mid-surface rectangles.
             const double t = v.at("Thickness");
             // The base is passed as length then width, but the top as width then length. Only the
             // four sides grow by the thickness; height and offsets go in as entered. With a
             // thickness of 2, an inside length of 600 is passed as 602.
             TFlatEccentricRectConicalTube(v.at("BaseLen") + t, v.at("BaseWidth") + t, v.at("TopWidth") + t,
                                           v.at("TopLen") + t, v.at("Height"), v.at("OffsetX"), v.at("OffsetY"), t)
                 .ExplodeTo(shapes, 0, 0);
         }},
    };
    // The reference stays valid because the map is static.
    return direct;
}

// Whether the class unfolds the values; its pattern in `shapes`.
bool ClassUnfolds(const QString& file, const TValues& values, host::TGksShapeList& shapes)
{
    // Only EUnfoldError counts as a refusal. Another exception, such as out_of_range from a
    // missing dimension, passes through and fails the test instead of looking like a rejected
    // value.
    try {
        Direct().at(file)(values, shapes);
        return true;
    } catch (const EUnfoldError&) {
        return false;
    }
}

class ExpandScriptsYTees : public ScriptUnitTest {};

TEST_F(ExpandScriptsYTees, PatternAtTheDefaultsIsTheClassCalledDirectly)
{
    for (const auto& [file, direct] : Direct()) {
        SCOPED_TRACE(file.toStdString());
        TDuctScript s(file);
        ASSERT_TRUE(s.Loaded());
        // A new list for each file, since the class appends to what it is given.
        TOwnedShapes expected;
        ASSERT_TRUE(ClassUnfolds(file, ValuesOf(s), expected));
        auto actual = s.Pattern();
        ExpectSamePattern(*actual, expected);
    }
}

TEST_F(ExpandScriptsYTees, ImpossibleValuesAreRejectedWithTheirReason)
{
    // Each case names only the dimensions that it sets, with a fragment of the message that tells
    // this refusal from the others.
    struct TCase {
        QString file;
        TValues values;
        QString reason; // a part of the message
    };
    // Several cases sit exactly on a limit, which shows that the limit itself is refused: 0 and
    // 180 for the projected angle, 0 and 90 for the rise angle, and 100 + 80 = 180 for the sum of
    // the two branch angles. Needed lengths depend on the angles: at a projected angle of 5 even a
    // branch of 400 is too short.
    const TCase cases[] = {
        {DifPlaneTee, {{"PipeD", 0}}, "圆管内径必须大于0"},
        {DifPlaneTee, {{"Thickness", 200}}, "板厚必须小于圆管内径"},
        {DifPlaneTee, {{"CrossAngle", 0}}, "支管投影夹角"},
        {DifPlaneTee, {{"CrossAngle", 180}}, "支管投影夹角"},
        {DifPlaneTee, {{"RiseAngle", 0}}, "支管仰角"},
        {DifPlaneTee, {{"RiseAngle", 90}}, "支管仰角"},
        {DifPlaneTee, {{"MainLen", 10}}, "主管长度太短"},
        {DifPlaneTee, {{"BranchLen", 60}}, "支管长度太短"},
        {DifPlaneTee, {{"CrossAngle", 5}, {"BranchLen", 400}}, "支管长度太短"},
        {DifPlaneTee, {{"Divisions", 0}}, "1/4圆周等分数必须在1到360之间"},
        {SamePlaneTee, {{"RightAngle", -1}}, "右支管夹角不能小于0"},
        {SamePlaneTee, {{"LeftAngle", -1}}, "左支管夹角不能小于0"},
        {SamePlaneTee, {{"RightAngle", 0}, {"LeftAngle", 0}}, "夹角之和必须大于0"},
        {SamePlaneTee, {{"RightAngle", 100}, {"LeftAngle", 80}}, "夹角之和必须小于180度"},
        {SamePlaneTee, {{"RightAngle", 60}, {"LeftAngle", 60}, {"MainLen", 50}}, "主管长度太短"},
        {SamePlaneTee, {{"RightLen", 100}}, "右支管长度太短"},
        {SamePlaneTee, {{"LeftLen", 100}}, "左支管长度太短"},
        {SamePlaneTee, {{"RightAngle", 0}, {"LeftAngle", 150}, {"MainLen", 500}, {"LeftLen", 300}}, "左支管长度太短"},
        {SamePlaneTee, {{"LeftLen", 0}}, "左支管长度必须大于0"},
        {SamePlaneTee, {{"Divisions", 0}}, "1/4圆周等分数必须在1到360之间"},
        {Zigzag, {{"SectionWidth", 0}}, "内宽必须大于0"},
        {Zigzag, {{"SectionLen", 100}}, "内长不能小于内宽"},
        {Zigzag, {{"Thickness", 150}}, "板厚必须小于"},
        {Zigzag, {{"FirstLen", 40}}, "第一段长度太短"},
        {Zigzag, {{"ThirdLen", 40}}, "第三段长度太短"},
        {Zigzag, {{"MiddleLen", 50}, {"MiddleHeight", 30}}, "中间段太短"},
        {Zigzag, {{"MiddleLen", 0}}, "中间段水平长度必须大于0"},
        {Zigzag, {{"Divisions", 0}}, "1/4圆周等分数必须在1到360之间"},
        {RectTube, {{"BaseLen", 0}}, "底口内长必须大于0"},
        {RectTube, {{"BaseWidth", -5}}, "底口内宽必须大于0"},
        {RectTube, {{"TopWidth", 0}}, "顶口内宽必须大于0"},
        {RectTube, {{"TopLen", 0}}, "顶口内长必须大于0"},
        {RectTube, {{"Height", 0}}, "高度必须大于0"},
        {RectTube, {{"Thickness", -1}}, "板厚不能小于0"},
    };
    for (const TCase& c : cases)
        ExpectRefused(c.file, c.values, c.reason);
}

// Every combination of the values on the axes, the other dimensions at their
// defaults: the script accepts exactly the values its class unfolds (near
// the limits where an element line shrinks to nothing too), and then its
// pattern is the class's.
TEST_F(ExpandScriptsYTees, ScriptAcceptsExactlyWhatTheClassUnfolds)
{
    // The axes mix possible and impossible values on purpose, so that combinations fall on both
    // sides of the limits. RightAngle 175 with LeftAngle 5, for example, reaches the forbidden sum
    // of 180. The first grid alone has 6 * 4 * 3 * 3 * 2 = 432 combinations, so one more value on
    // an axis multiplies the work.
    const std::map<QString, std::vector<TAxis>> grids = {
        {DifPlaneTee,
         {{"CrossAngle", {5, 30, 60, 90, 135, 170}},
          {"RiseAngle", {5, 30, 60, 85}},
          {"MainLen", {15, 60, 300}},
          {"BranchLen", {40, 150, 400}},
          {"Divisions", {1, 3}}}},
        {SamePlaneTee,
         {{"RightAngle", {0, 20, 60, 100, 175}},
          {"LeftAngle", {0, 5, 45, 90}},
          {"MainLen", {10, 60, 300}},
          {"RightLen", {20, 100, 400}},
          {"LeftLen", {20, 100, 400}},
          {"Divisions", {1, 2}}}},
        {Zigzag,
         {{"MiddleHeight", {-400, 0, 100, 400, 2000}},
          {"MiddleLen", {50, 200, 600}},
          {"FirstLen", {20, 80, 300}},
          {"ThirdLen", {20, 300}},
          {"SectionLen", {150, 300}},
          {"Divisions", {1, 3}}}},
        {RectTube,
         {{"BaseLen", {100, 600}},
          {"TopLen", {50, 900}},
          {"TopWidth", {10, 500}},
          {"OffsetX", {-500, 0, 80}},
          {"OffsetY", {-300, 50}},
          {"Height", {1, 400}}}},
    };
    for (const auto& [file, axes] : grids) {
        SCOPED_TRACE(file.toStdString());
        // One script object serves the whole grid. This works because every combination sets all
        // the axes again, leaving nothing over from the one before.
        TDuctScript s(file);
        ASSERT_TRUE(s.Loaded());
        int accepted = 0;
        int rejected = 0;
        // Holds one index per axis, together naming the current combination; all zeros is the
        // first one.
        std::vector<size_t> at(axes.size(), 0);
        for (bool more = true; more;) {
            TValues changes;
            QString where;
            for (size_t a = 0; a < axes.size(); ++a) {
                changes[axes[a].first] = axes[a].second[at[a]];
                where += QStringLiteral("%1=%2 ").arg(axes[a].first).arg(axes[a].second[at[a]]);
            }
            SCOPED_TRACE(where.toStdString());
            s.Set(changes);
            TOwnedShapes expected;
            // The class needs the complete set of values, so the changes are merged with the
            // script's other dimensions before the call.
            const bool unfolds = ClassUnfolds(file, ValuesOf(s, changes), expected);
            QString message;
            const bool valid = s.Valid(&message);
            EXPECT_EQ(valid, unfolds) << message.toStdString();
            // Patterns can be compared only when both sides accept; a disagreement has already
            // been reported by the check above.
            if (valid && unfolds) {
                ExpectSamePattern(*s.Pattern(), expected);
            }
            if (!valid) {
                EXPECT_FALSE(message.isEmpty());
            }
            (valid ? accepted : rejected) += 1;
            // the next combination, the last axis fastest
            more = false;
            // Works like an odometer. With the last axis {1, 3} its index goes from 0 to 1 and the
            // search stops; next time it would reach 2, so it returns to 0 and the axis before it
            // advances. When the first axis wraps too, more stays false and the outer loop ends.
            // Testing a-- > 0 lets the unsigned index count down through 0.
            for (size_t a = axes.size(); a-- > 0;) {
                if (++at[a] < axes[a].second.size()) {
                    more = true;
                    break;
                }
                at[a] = 0;
            }
        }
        // Without these counts a grid lying wholly on one side of the limits would pass while
        // proving little.
        EXPECT_GT(accepted, 0);
        if (file != RectTube)
            EXPECT_GT(rejected, 0);
        else
            EXPECT_EQ(rejected, 0); // every positive size and height makes the piece
    }
}

} // namespace
} // namespace pds::testing
