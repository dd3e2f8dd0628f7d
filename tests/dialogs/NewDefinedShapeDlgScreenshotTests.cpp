// Renders each dialog variant offscreen into a PNG file of the build folder
// (a person can look at them there) and checks that something was drawn.
#include "DialogTestSupport.h"

#include "commands/NewDefinedShapeDlgCmd.h"
#include "host/app/Kqlib.h"
#include "host/cad/CaddrawView.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include <functional>

namespace {

using namespace pds;
using namespace dialogtest;

class DialogScreenshotTest : public DialogTest {
protected:
    // Shows the dialog, lays the editor over `row`, grabs it into <name>.png
    // and checks the picture.
    void Shoot(TDlgNewDefinedShape& dlg, const QString& name, int row)
    {
        ShowDialog(dlg);
        ClickRow(dlg, row);
        const QPixmap shot = dlg.grab();
        const QString dir = QStringLiteral(SHAPEHOST_DIALOG_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString file = dir + name + ".png";
        ASSERT_TRUE(shot.save(file)) << file.toStdString();
        const QImage image(file);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(549, 375) * shot.devicePixelRatio());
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

} // namespace
