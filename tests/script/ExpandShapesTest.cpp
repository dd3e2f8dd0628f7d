// What every duct-shape script of the program folder does: it loads as the
// duct-shape picker loads it, names a standard type of its own among the
// unfolding shapes with titles in both languages, accepts its defaults and
// unfolds them into a sound pattern, rejects values that are not numbers
// with a reason, gives the number of pieces where it is an elbow, and draws
// its preview and an annotation for every dimension.
#include "ExpandShapesSupport.h"

#include "ScriptTestSupport.h"
#include "host/app/Kqapplc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>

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

} // namespace
} // namespace pds::testing
