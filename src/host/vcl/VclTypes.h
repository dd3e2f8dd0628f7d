#pragma once
// Platform types that the module's interfaces name before the canvas layer
// exists: the drawing surfaces are declared here and defined by the canvas
// layer; a string list of script lines is a QStringList.
#include <QStringList>

namespace pds::host {

class TCanvas;
class TImage;
using TStringList = QStringList;

} // namespace pds::host
