#pragma once
// What every verb of the host program writes: lines and one-line errors,
// dimension lists, the geometry dump and DXF drawing of computed shapes
// (--json, --dxf), and the preview picture (--png with --size and --tips).
#include "ShapeHostArgs.h"
#include "host/app/Kqapplc.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstdio>
#include <functional>
#include <optional>

namespace pds {
class TShapeDimensionList;
}

namespace pds::host {
class TGksShapes;
class TImage;
} // namespace pds::host

namespace pds::shapehost {

// The host works in inches for the time of one verb (when the host
// configuration does not say so already): shapes are computed in inches and
// scaled to millimetres, and their marks are 10 mm either way.
class TInchScope {
public:
    explicit TInchScope(bool inch) : FSaved(host::AppSys().GetUnitConfig())
    {
        host::TUnitConfig config = FSaved;
        config.Inch = FSaved.Inch || inch;
        host::AppSys().SetUnitConfig(config);
    }
    ~TInchScope() { host::AppSys().SetUnitConfig(FSaved); }
    TInchScope(const TInchScope&) = delete;
    TInchScope& operator=(const TInchScope&) = delete;

private:
    host::TUnitConfig FSaved;
};

// Writes `line` and a line break, UTF-8.
void PrintLine(FILE* f, const QString& line);

// Writes "shapehost: " and `text` as one line: line breaks inside the text
// (a script's message may hold some) become spaces.
void PrintError(FILE* err, const QString& text);

// Shortest text that reads back as the same double.
QString FormatNumber(double v);

// --dims: one line per dimension, name, caption, data type, default, minimum,
// maximum and value separated by tabs. The value is the record's Data, or
// the text at the same index of `values` when given.
void PrintDimensions(const TShapeDimensionList& dims, FILE* out, const QStringList* values = nullptr);

// Writes `data` to the file `target`, or to `out` when target is "-".
bool WriteOutput(const QString& target, const QByteArray& data, FILE* out, QString& error);

// Writes the DXF drawing of the shapes (which move into the drawing) to a
// file or, for "-", to `out`.
bool WriteDxf(host::TGksShapes& shapes, const QString& target, FILE* out, QString& error);

// --json and --dxf of the shapes; the dump on standard output when neither
// is given and `defaultToJson`. Returns the exit code.
int WriteShapes(host::TGksShapes& shapes, const TParsedArgs& args, bool defaultToJson, FILE* out, FILE* err);

// Draws the preview into the image, with the annotation of the dimension
// `tips` when one is given.
using TDrawPreview = std::function<void(host::TImage& image, const std::optional<int>& tips)>;

// --png [--size WxH] [--tips N]: checks the options (a usage error for a bad
// size or a tips index outside 0..dimensionCount-1), draws the preview and
// writes it as PNG. Returns the exit code.
int WritePreview(const TParsedArgs& args, int dimensionCount, const TDrawPreview& draw, FILE* out, FILE* err);

// Computes the shape's outline into the list.
using TCalcShapes = std::function<void(host::TGksShapes& shapes)>;

// The outputs of "shape": the outline (computed only when --json or --dxf is
// given or --png is not; scaled by 25.4 with --inch, as for a document in
// inches) through WriteShapes, then the preview through WritePreview.
// Returns the exit code.
int WriteShapeOutputs(const TParsedArgs& args, int dimensionCount, const TCalcShapes& calc, const TDrawPreview& draw,
                      FILE* out, FILE* err);

// While it lives, messages the module shows go to the error stream as
// one-line errors, never to standard output (which may hold a dump); it also
// counts what was shown.
class TMessagesToStream {
public:
    explicit TMessagesToStream(FILE* err);
    ~TMessagesToStream();
    TMessagesToStream(const TMessagesToStream&) = delete;
    TMessagesToStream& operator=(const TMessagesToStream&) = delete;

    int Count() const { return FCount; }

private:
    FILE* FErr;
    host::TMessageSink FPrevious;
    int FCount = 0;
};

} // namespace pds::shapehost
