// The cone scripts: the flat eccentric frustum, the two frustums with a
// sloped end and the elliptical cone. Each script hands its unfolding class
// the sizes it shows (angles turned into radians, the arguments in the
// class's order, the sloped end chosen by the script's type), so its pattern
// is the class's own; it refuses exactly the sizes the class cannot unfold
// and keeps those it can; and it names the reason for every impossible input.
#include "ExpandShapesSupport.h"

#include "ScriptTestSupport.h"
#include "host/nest/UnestentityPartDefiner.h"
#include "unfold/TEllipticalCone.h"
#include "unfold/TFlatEccentricCone.h"
#include "unfold/TSlopeEccentricCone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

namespace pds::testing {
namespace {

using TMakeUnfold = std::function<std::unique_ptr<TUnfoldShape>(const TValues&)>;

struct TConeScript {
    const char* File;
    TMakeUnfold Make; // the class made directly from the script's values
};

// The mid-surface radius of an end: its inside diameter plus the thickness,
// halved.
double MidR(const TValues& v, const char* diameter)
{
    return (v.at(diameter) + v.at("Thickness")) / 2;
}

const TConeScript Flat{"平口偏心圆锥台.js", [](const TValues& v) {
                           return std::make_unique<TFlatEccentricCone>(MidR(v, "TopD"), MidR(v, "BaseD"),
                                                                       v.at("Height"), v.at("Offset"));
                       }};
const TConeScript SlopedBase{"底口倾斜偏心圆锥台.js", [](const TValues& v) {
                                 return std::make_unique<TSlopeEccentricCone>(MidR(v, "BaseD"), MidR(v, "TopD"),
                                                                              Rad(v.at("Angle")), v.at("Offset"),
                                                                              v.at("Height"), false);
                             }};
const TConeScript SlopedTop{"异径圆口上斜下平连接管.js", [](const TValues& v) {
                                return std::make_unique<TSlopeEccentricCone>(MidR(v, "BaseD"), MidR(v, "TopD"),
                                                                             Rad(v.at("Angle")), v.at("Offset"),
                                                                             v.at("Height"), true);
                            }};
const TConeScript Elliptical{"椭圆锥管.js", [](const TValues& v) {
                                 return std::make_unique<TEllipticalCone>(v.at("LongLen"), v.at("ShortLen"),
                                                                          v.at("Height"), v.at("Thickness"));
                             }};

class ExpandScriptsCones : public ScriptUnitTest {};

// Defaults and sizes near the limits: where the class unfolds, the script
// accepts and gives the class's pattern at the origin; where the class
// raises, the script refuses with a reason and gives no pattern.
TEST_F(ExpandScriptsCones, PatternAndVerdictAreTheClasss)
{
    struct Case {
        const TConeScript& Script;
        TValues Overrides;
    };
    const std::vector<Case> cases = {
        {Flat, {}},
        {Flat, {{"Offset", 0}}},                     // right frustum: exact annular sector
        {Flat, {{"Offset", 0.0005}}},                // still counts as no offset
        {Flat, {{"Thickness", 0}, {"BaseD", 600}, {"TopD", 0}}},                       // oblique cone
        {Flat, {{"TopD", 838}, {"Offset", -80}}},    // wider top, offset to the other side
        {Flat, {{"TopD", 598}, {"Offset", 0.0005}}}, // right cylinder: no apex
        {Flat, {{"TopD", 598}, {"Offset", 0.001}}},  // oblique cylinder: no apex
        {Flat, {{"Thickness", 0}, {"BaseD", 600}, {"TopD", 0}, {"Height", 5}, {"Divisions", 1}}}, // the fan does not close
        {Flat, {{"Thickness", 0}, {"BaseD", 600}, {"TopD", 0}, {"Height", 150}, {"Divisions", 2}}},
        {SlopedBase, {}},
        {SlopedBase, {{"Angle", -25}, {"Offset", -60}}},
        {SlopedBase, {{"Angle", 0}, {"Offset", 0}}},
        {SlopedBase, {{"Height", 150.0001}}},        // the raised base edge just below the top
        {SlopedBase, {{"Height", 149.9999}}},
        {SlopedBase, {{"Thickness", 0}, {"TopD", 2}, {"BaseD", 2000}, {"Height", 5}, {"Angle", 0}, {"Offset", 0}, {"Divisions", 1}}},
        {SlopedBase, {{"Thickness", 0}, {"TopD", 2}, {"BaseD", 2000}, {"Height", 800}, {"Angle", 0}, {"Offset", 0}, {"Divisions", 2}}},
        {SlopedTop, {}},
        {SlopedTop, {{"Angle", -89}, {"Height", 250}}},
        {SlopedTop, {{"Height", 100.0001}}},         // the lowered top edge just above the base
        {SlopedTop, {{"Height", 99.9999}}},
        {SlopedTop, {{"Angle", 90}}},
        {SlopedTop, {{"Thickness", 0}, {"TopD", 2000}, {"BaseD", 2}, {"Height", 5}, {"Angle", 0}, {"Offset", 0}, {"Divisions", 1}}},
        {Elliptical, {}},
        {Elliptical, {{"ShortLen", 700}}},           // the axes named the other way round
        {Elliptical, {{"LongLen", 500}, {"ShortLen", 500}, {"Thickness", 0}}},
        {Elliptical, {{"Divisions", 1}}},
    };
    for (const Case& c : cases) {
        TDuctScript s(c.Script.File);
        ASSERT_TRUE(s.Loaded());
        const TValues values = ValuesOf(s, c.Overrides);
        SCOPED_TRACE(Trace(QString::fromUtf8(c.Script.File), c.Overrides));
        s.Set(c.Overrides);

        TOwnedShapes expected;
        bool classUnfolds = true;
        try {
            c.Script.Make(values)->ExplodeTo(expected, 0, 0, int(values.at("Divisions")));
        } catch (const EUnfoldError&) {
            classUnfolds = false;
        }
        QString message;
        const bool valid = s.Valid(&message);
        EXPECT_EQ(valid, classUnfolds) << message.toStdString();
        EXPECT_EQ(message.isEmpty(), valid);
        auto pattern = s.Pattern();
        if (classUnfolds)
            ExpectSamePattern(*pattern, expected);
        else
            EXPECT_EQ(pattern->Count(), 0);
    }
}

// Sizes that make no such piece: refused with a reason that names what is
// wrong, and no pattern.
TEST_F(ExpandScriptsCones, ImpossibleSizesAreRefusedWithTheirReason)
{
    struct Case {
        const char* File;
        TValues Values;
        const char* Reason; // part of the expected message
    };
    const std::vector<Case> cases = {
        {Flat.File, {{"Thickness", 0}, {"BaseD", 600}, {"TopD", -2}}, "顶圆内径不能小于0"},
        {Flat.File, {{"Thickness", 0}, {"TopD", 300}, {"BaseD", 0}}, "底圆内径必须大于0"},
        {Flat.File, {{"Height", 0}}, "高度必须大于0"},
        {Flat.File, {{"Offset", 0}, {"TopD", 598}}, "无偏心时底圆内径必须大于顶圆内径"},
        {Flat.File, {{"Offset", 0}, {"TopD", 698}}, "无偏心时底圆内径必须大于顶圆内径"},
        {Flat.File, {{"TopD", 598}}, "顶圆内径与底圆内径必须不同"},
        {Flat.File, {{"Divisions", 0}}, "半圆周等分数必须在1到360之间"},
        {Flat.File, {{"Thickness", 0}, {"BaseD", 600}, {"TopD", 0}, {"Height", 5}, {"Divisions", 1}}, "请增加等分数"},
        // The triangles close, but the pattern goes round more than once.
        {Flat.File, {{"Thickness", 0}, {"BaseD", 600}, {"TopD", 0}, {"Height", 5}, {"Divisions", 2}}, "展开图超过一整圈而自身重叠"},
        {SlopedBase.File, {{"Thickness", 0}, {"TopD", 400}, {"BaseD", 0}}, "底圆内径必须大于0"},
        {SlopedBase.File, {{"Thickness", 0}, {"BaseD", 600}, {"TopD", -10}}, "顶圆内径必须大于0"},
        {SlopedBase.File, {{"Angle", 90}}, "倾斜角度必须大于-90°且小于90°"},
        {SlopedBase.File, {{"Angle", -90}}, "倾斜角度必须大于-90°且小于90°"},
        {SlopedBase.File, {{"Height", 0}}, "高度必须大于0"},
        {SlopedBase.File, {{"Height", 140}}, "倾斜的底口碰到了顶面：高度必须大于150"},
        {SlopedBase.File, {{"Divisions", 0}}, "半圆周等分数必须在1到360之间"},
        {SlopedBase.File, {{"Thickness", 0}, {"TopD", 2}, {"BaseD", 2000}, {"Height", 5}, {"Angle", 0}, {"Divisions", 1}}, "请增加等分数"},
        {SlopedBase.File, {{"Thickness", 0}, {"TopD", 2}, {"BaseD", 2000}, {"Height", 5}, {"Angle", 0}, {"Divisions", 2}},
         "展开图超过一整圈而自身重叠"},
        {SlopedTop.File, {{"Thickness", 0}, {"TopD", 400}, {"BaseD", -2}}, "底圆内径必须大于0"},
        {SlopedTop.File, {{"Thickness", 0}, {"BaseD", 600}, {"TopD", 0}}, "顶圆内径必须大于0"},
        {SlopedTop.File, {{"Angle", 120}}, "倾斜角度必须大于-90°且小于90°"},
        {SlopedTop.File, {{"Height", -3}}, "高度必须大于0"},
        {SlopedTop.File, {{"Height", 90}}, "倾斜的顶口碰到了底面：高度必须大于100"},
        {SlopedTop.File, {{"Angle", -30}, {"Height", 90}}, "倾斜的顶口碰到了底面：高度必须大于100"},
        {SlopedTop.File, {{"Divisions", -2}}, "半圆周等分数必须在1到360之间"},
        {Elliptical.File, {{"LongLen", 0}}, "长轴内长必须大于0"},
        {Elliptical.File, {{"ShortLen", -1}}, "短轴内长必须大于0"},
        {Elliptical.File, {{"Height", 0}}, "锥高必须大于0"},
        {Elliptical.File, {{"Thickness", -1}}, "板厚不能小于0"},
        {Elliptical.File, {{"Thickness", 400}}, "板厚必须小于短轴内长和长轴内长"},
        {Elliptical.File, {{"Divisions", 1}}, "1/4椭圆周等分数必须在2到360之间"},
        {Elliptical.File, {{"Height", 1}}, "展开图超过一整圈而自身重叠"},
    };
    for (const Case& c : cases)
        ExpectRefused(QString::fromUtf8(c.File), c.Values, QString::fromUtf8(c.Reason));
}

// Flat or far-leaning pieces whose one-piece pattern would go round more
// than once: the class lays out such a pattern all the same, overlapping
// itself, and the part definer rejects it. Across each sweep the script
// accepts exactly the values whose class pattern the part definer takes.
TEST_F(ExpandScriptsCones, PatternsThatOverlapThemselvesAreRefused)
{
    struct Sweep {
        const TConeScript& Script;
        TValues Values;
        QString Name;
        std::vector<double> Steps;
    };
    const std::vector<Sweep> sweeps = {
        {Flat, {{"Thickness", 0}, {"TopD", 0}, {"BaseD", 2000}, {"Offset", 900}}, "Height", {4, 8, 12, 16, 20, 30, 60}},
        {Flat, {{"Thickness", 0}, {"BaseD", 600}, {"TopD", 0}, {"Height", 5}}, "Divisions", {2, 3, 6, 24, 120}},
        {SlopedBase, {{"Thickness", 0}, {"TopD", 2}, {"BaseD", 2000}, {"Angle", 0}, {"Offset", 0}}, "Height", {5, 200, 400, 600, 800}},
        {SlopedTop, {{"BaseD", 1530.608}, {"TopD", 101.912}, {"Angle", -89}}, "Height", {100, 170, 180, 250, 400, 1000}},
        {Elliptical, {}, "Height", {2, 5, 8, 10, 15}},
        {Elliptical, {{"Divisions", 2}}, "Height", {10, 20, 40, 80, 120, 160}},
    };
    for (const Sweep& w : sweeps) {
        int accepted = 0, refused = 0;
        for (double step : w.Steps) {
            TValues overrides = w.Values;
            overrides[w.Name] = step;
            SCOPED_TRACE(std::string(w.Script.File) + " " + w.Name.toStdString() + "=" + std::to_string(step));
            TDuctScript s(w.Script.File);
            ASSERT_TRUE(s.Loaded());
            s.Set(overrides);
            const TValues values = ValuesOf(s, overrides);
            TOwnedShapes pattern;
            ASSERT_NO_THROW(w.Script.Make(values)->ExplodeTo(pattern, 0, 0, int(values.at("Divisions"))));
            const bool taken = NestTakes(pattern);
            QString message;
            EXPECT_EQ(s.Valid(&message), taken) << message.toStdString();
            (taken ? accepted : refused)++;
        }
        EXPECT_GT(accepted, 0);
        EXPECT_GT(refused, 0);
    }
}

// The patterns roll onto the solid the fabricator asked for: inside
// diameters plus the thickness give the mid-surface girths, so the outline's
// perimeter is both girths, pi·(D + t), and the two seam edges, each the
// seam's true length in 3D (element line 0, on the side the offset points
// to). Thick plate, steep tilts and a wide offset among the cases.
TEST_F(ExpandScriptsCones, PatternsRollOntoTheMidSurfaceGirths)
{
    enum TTilt { None, Base, Top };
    struct Case {
        const char* File;
        TTilt Tilt;
        TValues Overrides;
    };
    const std::vector<Case> cases = {
        {Flat.File, None, {}},
        {Flat.File, None, {{"Thickness", 20}}},
        {Flat.File, None, {{"Offset", 250}, {"Thickness", 8}, {"TopD", 100}}},
        {SlopedBase.File, Base, {}},
        {SlopedBase.File, Base, {{"Thickness", 20}, {"Angle", 45}}},
        {SlopedBase.File, Base, {{"Angle", -60}, {"Height", 800}}},
        {SlopedTop.File, Top, {}},
        {SlopedTop.File, Top, {{"Thickness", 20}, {"Offset", -150}}},
        {SlopedTop.File, Top, {{"Angle", 60}, {"Height", 700}}},
    };
    for (const Case& c : cases) {
        TValues overrides = c.Overrides;
        overrides["Divisions"] = 120;
        TDuctScript s(c.File);
        ASSERT_TRUE(s.Loaded());
        const TValues v = ValuesOf(s, overrides);
        SCOPED_TRACE(Trace(QString::fromUtf8(c.File), v));
        s.Set(overrides);
        QString message;
        ASSERT_TRUE(s.Valid(&message)) << message.toStdString();
        const double t = v.at("Thickness"), R = (v.at("BaseD") + t) / 2, r = (v.at("TopD") + t) / 2;
        const double e = v.at("Offset"), H = v.at("Height");
        const double q = c.Tilt == None ? 0 : Rad(v.at("Angle"));
        // The seam's ends in 3D: the base and top points at the offset side.
        const double bx = c.Tilt == Base ? R * std::cos(q) : R, bz = c.Tilt == Base ? R * std::sin(q) : 0;
        const double tx = e + (c.Tilt == Top ? r * std::cos(q) : r), tz = c.Tilt == Top ? H - r * std::sin(q) : H;
        const double seam = std::hypot(tx - bx, tz - bz);
        const double expected = M_PI * (v.at("BaseD") + t) + M_PI * (v.at("TopD") + t) + 2 * seam;
        auto pattern = s.Pattern();
        const host::TGksLwPolyline* outline = FirstOutline(*pattern);
        ASSERT_NE(outline, nullptr);
        double perimeter = 0;
        for (int i = 0; i < outline->GetPointCount(); ++i)
            perimeter += outline->GetPoint(i).DistanceTo(outline->GetPoint((i + 1) % outline->GetPointCount()));
        // Within the chord error of 120 divisions of a half circle.
        EXPECT_NEAR(perimeter, expected, 1e-4 * expected);
    }
}

} // namespace
} // namespace pds::testing
