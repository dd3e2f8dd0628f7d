#pragma once
// The host program's "shape" verb for constraint templates.
#include "ShapeHostArgs.h"

#include <cstdio>

namespace pds {
class TGcsDefinedShape;
}

namespace pds::shapehost {

// "shape FILE.qzv ID=VALUE...": each value goes to the template's preview
// as the dimension dialog sends it (ParamChange; a parameter may be named by
// its id or by its reference name); a rejected value names the parameter and
// fails. Then --dims lists the dimensions, or the outline is written (--json,
// --dxf; the geometry dump on standard output when neither is given) and the
// preview (--png [--size WxH] [--tips N]). --inch treats the host as working
// in inches: values are inches and the outline is scaled by 25.4 into
// millimetres, as the part commands do. The module must be loaded.
int RunGcsShape(TGcsDefinedShape& shape, const TParsedArgs& args, FILE* out, FILE* err);

} // namespace pds::shapehost
