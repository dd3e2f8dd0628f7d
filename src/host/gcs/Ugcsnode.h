#pragma once
// The nodes of a constraint-template document: points, lines, arcs and
// circles (each of them drawing or construction geometry) and the constraints
// between them. Every node has an id, unique within its document (size
// parameters share the same id space).
#include "host/gks/Cadtypes.h"

#include <QString>

#include <vector>

namespace pds::host {

class TNode {
public:
    TNode() = default;
    explicit TNode(int id) : FId(id) {}

    int GetId() const { return FId; }
    void SetId(int id) { FId = id; }

private:
    int FId = 0;
};

// A sketch point. Points are not drawn; lines, arcs and circles refer to them.
struct TGcsPoint : TNode {
    TPoint2D P;
};

// Geometry that may be drawing geometry (becomes kernel shapes) or
// construction geometry (helps the constraints, comes out inactive).
struct TGcsCurveNode : TNode {
    bool Construction = false;
};

struct TGcsLine : TGcsCurveNode {
    int Start = 0;   // point ids
    int End = 0;
};

// Runs counter-clockwise from Start to End around Center; End keeps the
// distance of Start from Center (the solver holds it there).
struct TGcsArc : TGcsCurveNode {
    int Center = 0;  // point ids
    int Start = 0;
    int End = 0;
};

struct TGcsCircle : TGcsCurveNode {
    int Center = 0;  // point id
    double Radius = 0.0;
};

// What a constraint ties together. The references (Refs) are node ids in the
// order the type lists them.
enum class TGcsConstraintType {
    Coincident,         // point, point
    Horizontal,         // line
    Vertical,           // line
    Fixed,              // point: stays where it is
    Distance,           // point, point; a length
    Length,             // line; a length
    PointLineDistance,  // point, line; a length, on the side the point is on
    Radius,             // circle or arc; a length
    Diameter,           // circle or arc; a length
    Angle,              // line, line; degrees between their directions
    Ratio,              // line, line; length of the first / length of the second
    Parallel,           // line, line
    Perpendicular,      // line, line
    Tangent,            // arc, line  or  arc/circle, arc/circle (at the nearest ends)
    Equal,              // line, line (lengths)  or  circle/arc, circle/arc (radii)
    PointOnLine,        // point, line
    PointOnCircle,      // point, circle or arc
    Midpoint,           // point, line
    Symmetric,          // point, point, line: mirror images about the line
};

// What a constraint's value measures; decides which size-parameter kinds may
// drive it and whether a unit switch scales it.
enum class TGcsValueKind { None, Length, Angle, Number };

struct TGcsConstraint : TNode {
    TGcsConstraintType Type = TGcsConstraintType::Coincident;
    std::vector<int> Refs;
    // A dimensional constraint takes its value from the size parameter Param
    // (a node id) when Param is not 0, else from Value.
    int Param = 0;
    double Value = 0.0;
};

// The name of a constraint type in part files ("coincident", "point_on_line",
// ...) and back; false for an unknown name.
QString ConstraintTypeName(TGcsConstraintType type);
bool ConstraintTypeFromName(const QString& name, TGcsConstraintType& type);

// The value a constraint type measures (None for geometric constraints).
TGcsValueKind ConstraintValueKind(TGcsConstraintType type);

} // namespace pds::host
