// Renders each dialog variant offscreen into a PNG file of the build folder
// (a person can look at them there) and checks that something was drawn.
#include "DialogTestSupport.h"

#include "commands/NewDefinedShapeDlgCmd.h"
#include "host/app/Kqlib.h"
#include "host/cad/CaddrawView.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <functional>

namespace {

using namespace pds;
using namespace dialogtest;

class DialogScreenshotTest : public DialogTest {
protected:
    // Shows the dialog, lays the editor over `row`, grabs it into <name>.png
    // and checks the picture.
    void Shoot(TDlgNewDefinedShape& dlg, const QString& name, int row,
               const std::function<void()>& act = {})
    {
        ShowDialog(dlg);
        ClickRow(dlg, row);
        if (act)
            act();
        const QPixmap shot = dlg.grab();
        const QString dir = QStringLiteral(SHAPEHOST_DIALOG_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString file = dir + name + ".png";
        ASSERT_TRUE(shot.save(file)) << file.toStdString();
        const QImage image(file);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), dlg.size() * shot.devicePixelRatio());
        // The preview holds a drawing: pixels other than white.
        const QImage& preview = dlg.ImagePreview->Image().Bitmap().Image();
        int drawn = 0;
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x)
                drawn += preview.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_GT(drawn, 100) << name.toStdString();
        dlg.hide();
    }
};

TEST_F(DialogScreenshotTest, EveryVariantRenders)
{
    auto flange = ScriptShape(BundledScript("法兰.js"));
    TDlgScriptDefinedShape script;
    script.FShape = flange.get();
    script.FScriptShape = flange.get();
    Shoot(script, "script-flange", 0);

    host::TCADView view;
    TCADDefinedPartDlgCmd cmd(&view, {});
    // A duct shape when the program folder has the elbow, else any script.
    const QString elbow = pds::host::ProgramDir() + "ShapeResources/ExpandShapes/等径圆管弯头.js";
    auto ring = ScriptShape(QFileInfo::exists(elbow) ? elbow : BundledScript("圆环.js"));
    TDlgExpandShape duct;
    duct.FShape = ring.get();
    duct.FScriptShape = ring.get();
    duct.FCmdExecute = &cmd;
    Shoot(duct, "duct", 1);

    auto plate = ScriptShape(BundledScript("带螺孔的矩形.js"));
    TRemnantTemplate remnant;
    remnant.FShape = plate.get();
    remnant.FScriptShape = plate.get();
    remnant.FTempDesc = "带螺孔的矩形余料";
    remnant.FTemplateName = "Remnant with holes";
    Shoot(remnant, "remnant-holes", 2);

    auto bracket = TemplateShape(BundledTemplate("L形支架.qzv"));
    TDlgGcsTemplate gcs;
    gcs.FShape = bracket.get();
    gcs.FTemplate = bracket.get();
    gcs.FCmdExecute = &cmd;
    gcs.FCmdShapes = &cmd.Shapes();
    Shoot(gcs, "template-bracket", 0);
}

// The refused out-of-range value and a long warning wrapped over lines.
TEST_F(DialogScreenshotTest, RefusedValueAndWrappedWarning)
{
    const QString elbowFile = pds::host::ProgramDir() + "ShapeResources/ExpandShapes/等径圆管弯头.js";
    auto elbow = ScriptShape(elbowFile);
    TDlgScriptDefinedShape refused;
    refused.FShape = elbow.get();
    refused.FScriptShape = elbow.get();
    Shoot(refused, "refused-out-of-range", 2, [&] { TypeValue(refused, "900"); });
    EXPECT_FALSE(refused.Refusal().isEmpty());

    // A tee whose branch would stand out of the main pipe: one of the
    // bundled scripts' long messages.
    auto tee = ScriptShape(pds::host::ProgramDir() + "ShapeResources/ExpandShapes/异径圆管偏心任意角度三通.js");
    TDlgScriptDefinedShape wrapped;
    wrapped.FShape = tee.get();
    wrapped.FScriptShape = tee.get();
    Shoot(wrapped, "wrapped-warning", 8, [&] { TypeValue(wrapped, "190"); });
    EXPECT_TRUE(wrapped.lblWarning->text().contains("支管会伸出主管之外")) << wrapped.lblWarning->text().toStdString();
    EXPECT_GT(wrapped.height(), 375);
}

} // namespace
