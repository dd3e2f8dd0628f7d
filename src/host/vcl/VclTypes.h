#pragma once
// Platform types that the module's interfaces name: the drawing surfaces
// (defined by the canvas layer, host/vcl/Graphics.h) and the string list of
// script lines, which is a QStringList.
#include <QStringList>

namespace pds::host {

class TCanvas;
class TBitmap;
class TImage;
using TStringList = QStringList;

} // namespace pds::host
