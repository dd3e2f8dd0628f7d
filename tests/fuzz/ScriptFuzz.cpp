// Shape-script text through the script engine, as a user's script file is
// loaded and used: declared dimensions set, validated, computed, previewed and
// annotated, title, type and elbow count asked. A script raising an error is
// an answer; a crash, a leak or a run past the time limit is a fault.
#include "FuzzSupport.h"

#include "host/gks/Cadgks.h"
#include "host/vcl/Graphics.h"
#include "script/uScriptShapes.h"

using namespace pds;

namespace {

// The runs after loading get a shorter limit than the loading itself (which
// has the engine's own limit for scripts from outside the program folder), so
// that a script looping in every function does not pass the fuzzer's timeout.
constexpr int LaterRunsLimitMs = 1000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    const QString path = fuzzsupport::WriteInput(data, size, "shape.js");
    fuzzsupport::Refusable([&] {
        TScriptDefinedShape shape(path);
        shape.ScriptShapes()->ScriptHost().SetTimeLimit(LaterRunsLimitMs);
        TShapeDimensionList dims;
        shape.GetDimensions(dims);
        for (const TShapeDimension& d : dims)
            fuzzsupport::Refusable([&] {
                shape.SetDimension(d.Name, d.DataType == varString    ? QVariant(QString("1"))
                                           : d.DataType == varInteger ? QVariant(int(d.Data))
                                                                      : QVariant(d.Data));
            });
        fuzzsupport::Refusable([&] {
            QString message;
            if (shape.DimensionsValid(message)) {
                host::TGksShapes shapes;
                shape.CalcGksShapes(shapes);
                fuzzsupport::CheckFinite(shapes, "the script");
            }
        });
        fuzzsupport::Refusable([&] {
            host::TImage image(120, 90);
            shape.DrawPreview(&image);
            for (int i = 0; i < dims.Count(); ++i)
                fuzzsupport::Refusable([&] { shape.DrawTips(i, &image.Canvas()); });
        });
        fuzzsupport::Refusable([&] { shape.GetShapeName(); });
        fuzzsupport::Refusable([&] { shape.GetShapeType(); });
        fuzzsupport::Refusable([&] { shape.ScriptShapes()->GetTitle(host::LANG_SIMPLIFIED_CHINESE); });
        fuzzsupport::Refusable([&] { shape.ScriptShapes()->GetElbowNumbers(); });
    });
    return 0;
}
