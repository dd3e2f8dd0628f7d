// The part-definition command on constraint templates, as the template
// dialog drives it on OK: the outline computed, scaled for the host's unit
// and defined as one part.
#include "commands/NewDefinedShapeDlgCmd.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqlib.h"
#include "shapes/UGcsShapes.h"

#include <gtest/gtest.h>

namespace {

using namespace pds;
using namespace pds::host;

class DefinedPartGcsTest : public ::testing::Test {
protected:
    void SetUp() override { FSavedUnit = AppSys().GetUnitConfig(); }
    void TearDown() override { AppSys().SetUnitConfig(FSavedUnit); }
    TUnitConfig FSavedUnit;
};

TEST_F(DefinedPartGcsTest, TemplateOutlineBecomesOnePartOfTheSameSizeInEitherUnit)
{
    for (bool inch : {false, true}) {
        SCOPED_TRACE(inch ? "inches" : "millimetres");
        AppSys().SetUnitConfig({inch});
        TCADView view;
        TCADDefinedPartDlgCmd cmd(&view, {});
        cmd.SetDefinedShape(std::make_unique<TGcsDefinedShape>(
            ProgramDir() + "ShapeResources/PollexShapes/EN/Plate with hole.qzv"));
        auto* shape = static_cast<TGcsDefinedShape*>(cmd.DefinedShape());
        // The template works in the host's unit; the parts are made in millimetres.
        EXPECT_EQ(shape->Document()->GetUnit(), inch ? GcsUnitInch : GcsUnitMillimetre);

        for (int press = 0; press < 2; ++press) {   // OK pressed twice: the part list is refilled
            cmd.ClearShapes();
            shape->CalcGksShapes(cmd.Shapes());
            ScaleShapesForUnits(cmd.Shapes());
            QString msg;
            ASSERT_TRUE(cmd.DefineParts(msg)) << msg.toStdString();
            EXPECT_TRUE(msg.isEmpty());
            ASSERT_EQ(cmd.Parts().Count(), 1);
            const TGksNestPart* part = cmd.Parts()[0];
            EXPECT_EQ(part->GetAmount(), 10);
            EXPECT_EQ(part->GetContourCount(), 2);
            const TRect2D box = part->GetBoundBox();
            EXPECT_NEAR(box.Width(), 200.0, 1e-6);
            EXPECT_NEAR(box.Height(), 120.0, 1e-6);
            EXPECT_EQ(view.Document()->GetActiveShapes().GetCount(), 0);
        }
        EXPECT_EQ(view.NestDocument()->NestParts().GetCountActive(), 2);
    }
}

} // namespace
