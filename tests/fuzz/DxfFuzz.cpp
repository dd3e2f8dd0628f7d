// DXF drawings: loaded as `shapehost parts` loads them, the parts recognised
// with end-joining, the drawing written and read again. A drawing written
// must read back.
#include "FuzzSupport.h"

#include "host/gks/Cadgks.h"
#include "host/nest/UnestentityPartDefiner.h"

using namespace pds;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    host::TCADDocument doc;
    if (!doc.LoadFromFile(fuzzsupport::WriteInput(data, size, "drawing.dxf")))
        return 0;
    {
        host::TGksShapeList shapes;
        doc.GetActiveShapes().CopyToList(shapes);
        host::TPartDefiner definer;
        definer.DefinePart(shapes, &doc, true);
    }
    const QString saved = fuzzsupport::TempPath("saved.dxf");
    if (!doc.SaveToFile(saved))
        return 0;
    host::TCADDocument reread;
    if (!reread.LoadFromFile(saved))
        fuzzsupport::Fail("a drawing read does not read back once written: " + reread.LastError());
    return 0;
}
