// Template requests as JSON text ({"Template": name, "Params": {...}})
// through the template-shapes service, as `shapehost template` passes them:
// shapes made, or a refusal said.
#include "FuzzSupport.h"

#include "host/app/Kqlib.h"
#include "host/gks/Cadgks.h"
#include "script/uScriptShapes.h"

using namespace pds;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    SetProgramScriptTimeLimit(fuzzsupport::ProgramScriptLimitMs);
    const std::optional<nlohmann::ordered_json> json = host::Json(QString::fromUtf8(fuzzsupport::Bytes(data, size)));
    if (!json || !json->is_object())
        return 0;
    host::TGksShapes shapes;
    const int messages = fuzzsupport::MessageCount();
    bool refused = false;
    try {
        TGksPredefinedShapes().CreateShapesFromJson(*json, shapes);
    } catch (const std::exception&) {
        refused = true;
    }
    fuzzsupport::CheckAnswered(shapes, refused, messages);
    fuzzsupport::CheckFinite(shapes, "the request");
    return 0;
}
