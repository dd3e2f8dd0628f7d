#pragma once
// Running a duct-shape script of the program folder from a test: load it,
// set values, ask for its verdict, compute its pattern, draw its preview.
#include "host/gks/Cadgks.h"
#include "host/vcl/Graphics.h"
#include "script/uScriptShapes.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <ostream>
#include <string>

// Test parameters and traces print as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}

namespace pds::testing {

// Dimension values by name.
using TValues = std::map<QString, double>;

// Degrees to radians, the way the scripts turn them.
double Rad(double deg);

// The program folder's duct-shape scripts folder (ends with '/').
QString ExpandShapesFolder();
// The file names of the duct-shape scripts there, sorted.
QStringList ExpandShapeScripts();

// A shape list that frees its shapes with itself.
class TOwnedShapes : public host::TGksShapeList {
public:
    TOwnedShapes() = default;
    TOwnedShapes(const TOwnedShapes&) = delete;
    TOwnedShapes& operator=(const TOwnedShapes&) = delete;
    ~TOwnedShapes() { FreeShapes(); }
};

class TDuctScript {
public:
    // Loads <folder>/<fileName>; the test fails when it does not load.
    explicit TDuctScript(const QString& fileName);
    ~TDuctScript();

    TScriptDefinedShape& Shape() { return *FShape; }
    TScriptShapes& Script() { return *FShape->ScriptShapes(); }
    bool Loaded() const { return FShape != nullptr; }

    // Sets each value through SetDimension, in the order given.
    void Set(const std::map<QString, double>& values);
    // The script's verdict on the current values; its message in `message`.
    bool Valid(QString* message = nullptr);
    // The pattern at the current values (owned by the returned list).
    std::unique_ptr<TOwnedShapes> Pattern();
    // The preview drawn at 190 x 185 with recording on.
    std::unique_ptr<host::TBitmap> Preview();

private:
    std::unique_ptr<TScriptDefinedShape> FShape;
};

// The script's dimension values (each dimension's Data, the default until
// set) with `changes` applied; a change that names no dimension fails.
TValues ValuesOf(TDuctScript& s, const TValues& changes = {});

// "<file> NAME=VALUE ...": what a test traces for a script and its values.
std::string Trace(const QString& file, const TValues& values);

// The script refuses `values` (set on a freshly loaded script) with a
// message that contains `reason`, and computes no pattern for them.
void ExpectRefused(const QString& file, const TValues& values, const QString& reason);

// The two lists hold the same shapes in the same order: kind, layer, closed
// flag, and every vertex and bulge of an outline or both ends of a line
// alike to 1e-9.
void ExpectSamePattern(const host::TGksShapeList& actual, const host::TGksShapeList& expected);

// Whether the part definer recognises at least one part in the shapes and
// rejects none: the nest takes the pattern.
bool NestTakes(const host::TGksShapeList& shapes);

// Every coordinate is finite, and the part definer recognises at least one
// part in the shapes and rejects none. Returns the number of parts.
int CheckSoundPattern(const host::TGksShapeList& shapes);

// The first closed outline of the pattern (a kernel polyline), or null.
const host::TGksLwPolyline* FirstOutline(const host::TGksShapeList& shapes);

// Every marker line (layer 15) is at most `longest` long, and both its ends
// lie inside one closed outline of the pattern (on its edge counts): a mark
// outside its part would mark the neighbouring part in the nest.
void ExpectMarksInsideTheirParts(const host::TGksShapeList& shapes, double longest);

} // namespace pds::testing
