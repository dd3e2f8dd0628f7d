#include "ExpandShapesSupport.h"

#include "host/app/Kqlib.h"
#include "host/nest/UnestentityPartDefiner.h"
#include "shapes/uDefinedShapes.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cmath>

namespace pds::testing {

QString ExpandShapesFolder()
{
    return host::ProgramDir() + "ShapeResources/ExpandShapes/";
}

QStringList ExpandShapeScripts()
{
    return QDir(ExpandShapesFolder()).entryList({"*.js"}, QDir::Files, QDir::Name);
}

TDuctScript::TDuctScript(const QString& fileName)
{
    try {
        FShape = std::make_unique<TScriptDefinedShape>(ExpandShapesFolder() + fileName);
    } catch (const std::exception& e) {
        ADD_FAILURE() << fileName.toStdString() << " does not load: " << e.what();
    }
}

TDuctScript::~TDuctScript() = default;

void TDuctScript::Set(const std::map<QString, double>& values)
{
    for (const auto& [name, value] : values)
        Shape().SetDimension(name, value);
}

bool TDuctScript::Valid(QString* message)
{
    QString msg;
    const bool ok = Script().DimensionsValid(msg);
    if (message)
        *message = msg;
    return ok;
}

std::unique_ptr<TOwnedShapes> TDuctScript::Pattern()
{
    auto shapes = std::make_unique<TOwnedShapes>();
    Shape().CalcGksShapes(*shapes);
    return shapes;
}

std::unique_ptr<host::TBitmap> TDuctScript::Preview()
{
    auto bmp = std::make_unique<host::TBitmap>(190, 185);
    bmp->Canvas().SetRecording(true);
    Script().DrawPreview(&bmp->Canvas(), 190, 185);
    return bmp;
}

int CheckSoundPattern(const host::TGksShapeList& shapes)
{
    for (int i = 0; i < shapes.Count(); ++i) {
        const host::TRect2D box = shapes.Items(i)->GetBoundBox();
        EXPECT_TRUE(std::isfinite(box.P1.X) && std::isfinite(box.P1.Y) && std::isfinite(box.P2.X) &&
                    std::isfinite(box.P2.Y))
            << "shape " << i << " has a coordinate that is not finite";
    }
    // The pattern is what the duct command hands to the part definer: every
    // part it recognises must be one the nest takes.
    host::TPartDefiner definer;
    definer.DefinePart(shapes, nullptr, true);
    EXPECT_GE(definer.ResultCount(), 1) << "no part recognised";
    for (int i = 0; i < definer.ResultCount(); ++i)
        EXPECT_FALSE(definer.Result(i)->IsRejected())
            << "part " << i << " rejected, flags 0x" << std::hex << definer.Result(i)->Flags();
    return definer.ResultCount();
}

} // namespace pds::testing
