// Template requests as XML (<... Template="name"><Params><R Value="50"/>...)
// through the template-shapes service, as `shapehost template` passes them:
// shapes made, or a refusal said.
#include "FuzzSupport.h"

#include "host/gks/Cadgks.h"
#include "script/uScriptShapes.h"

#include <pugixml.hpp>

using namespace pds;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    SetProgramScriptTimeLimit(fuzzsupport::ProgramScriptLimitMs);
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size) || !doc.document_element())
        return 0;
    host::TGksShapes shapes;
    const int messages = fuzzsupport::MessageCount();
    bool refused = false;
    try {
        TGksPredefinedShapes().CreateShapesFromXml(doc.document_element(), shapes);
    } catch (const std::exception&) {
        refused = true;
    }
    fuzzsupport::CheckAnswered(shapes, refused, messages);
    fuzzsupport::CheckFinite(shapes, "the request");
    return 0;
}
