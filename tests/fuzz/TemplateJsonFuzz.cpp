// Template requests as JSON text ({"Template": name, "Params": {...}})
// through the template-shapes service, as `shapehost template` passes them.
#include "FuzzSupport.h"

#include "host/app/Kqlib.h"
#include "host/gks/Cadgks.h"
#include "script/uScriptShapes.h"

using namespace pds;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    const std::optional<nlohmann::ordered_json> json = host::Json(QString::fromUtf8(fuzzsupport::Bytes(data, size)));
    if (!json || !json->is_object())
        return 0;
    fuzzsupport::Refusable([&] {
        host::TGksShapes shapes;
        TGksPredefinedShapes().CreateShapesFromJson(*json, shapes);
        fuzzsupport::CheckFinite(shapes, "the request");
    });
    return 0;
}
