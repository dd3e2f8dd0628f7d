#pragma once
// The host program's verbs for shape scripts and template requests.
#include "ShapeHostArgs.h"

#include <cstdio>

namespace pds {
class TScriptDefinedShape;
}

namespace pds::shapehost {

// "shape FILE.js NAME=VALUE...": sets the values (as the dimension dialog
// does), checks them with the script and writes the outline (--json, --dxf;
// the geometry dump on standard output when neither is given) and the
// preview (--png [--size WxH] [--tips N]). --inch scales the outline by 25.4
// as for a document in inches. The module must be loaded.
int RunScriptShape(TScriptDefinedShape& shape, const TParsedArgs& args, FILE* out, FILE* err);

// "template REQUEST": a template request (a file or the text itself, JSON or
// XML) through the template-shapes service; the shapes as with "shape". The
// module must be loaded.
int RunTemplate(const TParsedArgs& args, FILE* out, FILE* err);

} // namespace pds::shapehost
