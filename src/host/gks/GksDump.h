#pragma once
// The geometry dump: shape lists as JSON, geometry only, numbers in full
// double precision. The format is described in docs/geometry-dump.md.
#include "host/gks/Cadgks.h"

#include <nlohmann/json.hpp>

#include <string>

namespace pds::host {

// One shape as a dump object ({"type": ..., "layer": ..., ...}).
nlohmann::ordered_json DumpShape(const TGksShape& shape);

// {"shapes": [...]}: every shape of the list or container in order, inactive
// ones included (they carry "inactive": true).
nlohmann::ordered_json DumpShapes(const TGksShapeList& shapes);
nlohmann::ordered_json DumpShapes(const TGksShapes& shapes);

// The dump as text: one shape per line,
//   {"shapes": [
//     {"type": "circle", "layer": 0, ...},
//     ...
//   ]}
// with a final newline. Strings are UTF-8.
std::string DumpShapesText(const TGksShapeList& shapes);
std::string DumpShapesText(const TGksShapes& shapes);
// The same layout for a document made by DumpShapes.
std::string DumpText(const nlohmann::ordered_json& dump);

// Where a dump (or any JSON value) holds a number that is not finite (JSON
// has none: it would be written as null), as a path like
// "shapes[2].vertices[1][0]"; empty when every number is finite. Writers
// refuse such a value.
QString NonFiniteInDump(const nlohmann::ordered_json& dump);

} // namespace pds::host
