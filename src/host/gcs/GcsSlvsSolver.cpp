// The document's solver on libslvs. The sketch goes into one workplane (the
// xy plane): every point becomes a 2D point with two parameters, every
// circle a distance entity for its radius, and the constraints map onto
// libslvs constraints. Each solve builds the system afresh from the sketch's
// current positions, so Newton's method starts from the current geometry.
// libslvs keeps global state while it solves: one solve at a time, from the
// user-interface thread like everything else of the documents.
#include "host/gcs/Ugcsdocument.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <slvs.h>

namespace pds::host {

namespace {

// Slvs_Solve is asked for SolvedGroup only, so parameters of this group count as known and the
// workplane cannot move.
constexpr Slvs_hGroup FixedGroup = 1;
constexpr Slvs_hGroup SolvedGroup = 2;

// Keeps no state between calls: each Solve works on a local TBuilder, and a failed one returns
// before anything is written to the sketch.
class TSlvsSolver final : public TGcsSolver {
public:
    TGcsSolveResult Solve(TGcsSketch& sketch, const std::vector<double>& values) override;
};

// Collects the arrays that libslvs reads. A handle is the element's index plus one, since libslvs
// uses 0 for "none"; elements may therefore only be appended, never removed or reordered. The maps
// store indexes rather than pointers because the vectors can move while they grow.
struct TBuilder {
    std::vector<Slvs_Param> Params;
    std::vector<Slvs_Entity> Entities;
    std::vector<Slvs_Constraint> Constraints;
    Slvs_hEntity Workplane = 0;
    Slvs_hEntity Normal = 0;
    QHash<int, Slvs_hEntity> Handles;          // node id -> entity
    QHash<int, size_t> PointParams;            // point id -> index of its u parameter
    QHash<int, size_t> RadiusParams;           // circle id -> index of its radius parameter

    Slvs_hParam AddParam(Slvs_hGroup group, double value)
    {
        const Slvs_hParam h = Slvs_hParam(Params.size() + 1);
        Params.push_back(Slvs_MakeParam(h, group, value));
        return h;
    }
    // Overwrites the handle in `e`, which is why the callers pass 0 to the Slvs_Make functions.
    Slvs_hEntity AddEntity(Slvs_Entity e)
    {
        e.h = Slvs_hEntity(Entities.size() + 1);
        Entities.push_back(e);
        return e.h;
    }
    // Puts the constraint into the solved group and the workplane, so Workplane must be set before
    // the first call. `other` and `other2` are flags that only the angle and tangent constraints
    // below use.
    void AddConstraint(int type, double valA, Slvs_hEntity ptA, Slvs_hEntity ptB, Slvs_hEntity entA,
                       Slvs_hEntity entB, int other = 0, int other2 = 0)
    {
        Slvs_Constraint c = Slvs_MakeConstraint(Slvs_hConstraint(Constraints.size() + 1), SolvedGroup, type,
                                                Workplane, valA, ptA, ptB, entA, entB);
        c.other = other;
        c.other2 = other2;
        Constraints.push_back(c);
    }
};

// Gives a default point for an unknown id, so a wrong id is not reported here.
TPoint2D PosOf(const TGcsSketch& sketch, int id)
{
    for (const TGcsPoint& p : sketch.Points)
        if (p.GetId() == id)
            return p.P;
    return {};
}

// Null when the id is not a line's, which Solve also uses to tell lines from other curves. The
// pointer goes into sketch.Lines and lasts only while that vector is unchanged.
const TGcsLine* LineOf(const TGcsSketch& sketch, int id)
{
    for (const TGcsLine& l : sketch.Lines)
        if (l.GetId() == id)
            return &l;
    return nullptr;
}

const TGcsArc* ArcOf(const TGcsSketch& sketch, int id)
{
    for (const TGcsArc& a : sketch.Arcs)
        if (a.GetId() == id)
            return &a;
    return nullptr;
}

// The end points of a line, or the start and end points of an arc.
void EndsOf(const TGcsSketch& sketch, int id, TPoint2D& a, TPoint2D& b)
{
    // For an id that is neither a line nor an arc, `a` and `b` keep the values the caller gave
    // them.
    if (const TGcsLine* l = LineOf(sketch, id)) {
        a = PosOf(sketch, l->Start);
        b = PosOf(sketch, l->End);
    } else if (const TGcsArc* arc = ArcOf(sketch, id)) {
        a = PosOf(sketch, arc->Start);
        b = PosOf(sketch, arc->End);
    }
}

// libslvs measures a point's distance from a line in a workplane with a sign:
// positive on the right of the line's direction. The template keeps the
// point on the side it is on now.
double SignedLineDistance(const TPoint2D& p, const TPoint2D& a, const TPoint2D& b)
{
    // For a line from (0,0) to (10,0) and the point (3,-2), d is (10,0), a - p is (-3,2), the
    // cross product 20 and the distance 20 / 10 = 2. A line without length gives 0 instead of a
    // division by zero.
    const TPoint2D d = b - a;
    const double m = d.Mag();
    return m > 0.0 ? d.CrossMul(a - p) / m : 0.0;
}

// Entry i of `values` replaces the stored value of constraint i. Several constraint types index
// Refs directly, so the sketch must come with complete references to existing nodes. Positions and
// radii are changed only when the solve succeeds.
TGcsSolveResult TSlvsSolver::Solve(TGcsSketch& sketch, const std::vector<double>& values)
{
    TBuilder b;
    // Two parameters per point and one per circle; the workplane takes seven (three for the
    // origin, four for the normal), which the 8 covers.
    b.Params.reserve(sketch.Points.size() * 2 + sketch.Circles.size() + 8);

    // The xy workplane: origin and normal in the fixed group.
    const Slvs_hParam ox = b.AddParam(FixedGroup, 0.0);
    const Slvs_hParam oy = b.AddParam(FixedGroup, 0.0);
    const Slvs_hParam oz = b.AddParam(FixedGroup, 0.0);
    const Slvs_hEntity origin = b.AddEntity(Slvs_MakePoint3d(0, FixedGroup, ox, oy, oz));
    double qw, qx, qy, qz;
    // The axes (1,0,0) and (0,1,0) make the workplane's u and v equal to the sketch's X and Y, so
    // results can be copied back without a transformation.
    Slvs_MakeQuaternion(1, 0, 0, 0, 1, 0, &qw, &qx, &qy, &qz);
    const Slvs_hParam nw = b.AddParam(FixedGroup, qw);
    const Slvs_hParam nx = b.AddParam(FixedGroup, qx);
    const Slvs_hParam ny = b.AddParam(FixedGroup, qy);
    const Slvs_hParam nz = b.AddParam(FixedGroup, qz);
    b.Normal = b.AddEntity(Slvs_MakeNormal3d(0, FixedGroup, nw, nx, ny, nz));
    b.Workplane = b.AddEntity(Slvs_MakeWorkplane(0, FixedGroup, origin, b.Normal));

    for (const TGcsPoint& p : sketch.Points) {
        // The index is taken before the parameters are added, so it is that of u, with v right
        // behind it. The first point gets index 7 and so the handles 8 and 9. Reading the result
        // back depends on this pairing.
        b.PointParams.insert(p.GetId(), b.Params.size());
        const Slvs_hParam u = b.AddParam(SolvedGroup, p.P.X);
        const Slvs_hParam v = b.AddParam(SolvedGroup, p.P.Y);
        b.Handles.insert(p.GetId(), b.AddEntity(Slvs_MakePoint2d(0, SolvedGroup, b.Workplane, u, v)));
    }
    // Looks up handles made so far, hence points before the curves that use them and curves before
    // the constraints. An unknown id gives 0, the "none" handle.
    auto h = [&](int id) { return b.Handles.value(id, 0); };
    for (const TGcsLine& l : sketch.Lines)
        b.Handles.insert(l.GetId(),
                         b.AddEntity(Slvs_MakeLineSegment(0, SolvedGroup, b.Workplane, h(l.Start), h(l.End))));
    for (const TGcsArc& a : sketch.Arcs)
        b.Handles.insert(a.GetId(), b.AddEntity(Slvs_MakeArcOfCircle(0, SolvedGroup, b.Workplane, b.Normal,
                                                                     h(a.Center), h(a.Start), h(a.End))));
    for (const TGcsCircle& c : sketch.Circles) {
        b.RadiusParams.insert(c.GetId(), b.Params.size());
        const Slvs_hParam r = b.AddParam(SolvedGroup, c.Radius);
        const Slvs_hEntity dist = b.AddEntity(Slvs_MakeDistance(0, SolvedGroup, b.Workplane, r));
        // The circle's id maps to the circle entity and not to its distance entity, because
        // constraints refer to the circle.
        b.Handles.insert(c.GetId(),
                         b.AddEntity(Slvs_MakeCircle(0, SolvedGroup, b.Workplane, h(c.Center), b.Normal, dist)));
    }

    for (size_t i = 0; i < sketch.Constraints.size(); ++i) {
        const TGcsConstraint& k = sketch.Constraints[i];
        // A `values` list shorter than the constraints is allowed: the rest use their stored
        // values.
        const double value = i < values.size() ? values[i] : k.Value;
        const std::vector<int>& r = k.Refs;
        auto ref = [&](size_t n) { return n < r.size() ? h(r[n]) : Slvs_hEntity(0); };
        switch (k.Type) {
        case TGcsConstraintType::Coincident:
            b.AddConstraint(SLVS_C_POINTS_COINCIDENT, 0, ref(0), ref(1), 0, 0);
            break;
        case TGcsConstraintType::Horizontal:
            b.AddConstraint(SLVS_C_HORIZONTAL, 0, 0, 0, ref(0), 0);
            break;
        case TGcsConstraintType::Vertical:
            b.AddConstraint(SLVS_C_VERTICAL, 0, 0, 0, ref(0), 0);
            break;
        case TGcsConstraintType::Fixed:
            // Holds the point at the parameters it enters the solve with, that is, at its present
            // position in the sketch.
            b.AddConstraint(SLVS_C_WHERE_DRAGGED, 0, ref(0), 0, 0, 0);
            break;
        case TGcsConstraintType::Distance:
            b.AddConstraint(SLVS_C_PT_PT_DISTANCE, value, ref(0), ref(1), 0, 0);
            break;
        case TGcsConstraintType::Length: {
            const TGcsLine* l = LineOf(sketch, r[0]);
            // A line's length is expressed as the distance between its two end points.
            b.AddConstraint(SLVS_C_PT_PT_DISTANCE, value, h(l->Start), h(l->End), 0, 0);
            break;
        }
        case TGcsConstraintType::PointLineDistance: {
            const TGcsLine* l = LineOf(sketch, r[1]);
            // A point at (3,2) beside the line from (0,0) to (10,0) has the signed distance -2, so
            // a value of 5 is passed as -5 and the point does not flip across. A point exactly on
            // the line counts as the positive side.
            const double side =
                SignedLineDistance(PosOf(sketch, r[0]), PosOf(sketch, l->Start), PosOf(sketch, l->End)) < 0.0
                    ? -1.0
                    : 1.0;
            b.AddConstraint(SLVS_C_PT_LINE_DISTANCE, side * value, ref(0), 0, ref(1), 0);
            break;
        }
        case TGcsConstraintType::Radius:
            // libslvs constrains the diameter, so a radius of 5 is passed as 10.
            b.AddConstraint(SLVS_C_DIAMETER, 2.0 * value, 0, 0, ref(0), 0);
            break;
        case TGcsConstraintType::Diameter:
            b.AddConstraint(SLVS_C_DIAMETER, value, 0, 0, ref(0), 0);
            break;
        case TGcsConstraintType::Angle: {
            // libslvs measures the angle between the lines' directions; the
            // supplement flag keeps the pair the way it is drawn now.
            TPoint2D a1, a2, b1, b2;
            EndsOf(sketch, r[0], a1, a2);
            EndsOf(sketch, r[1], b1, b2);
            const TPoint2D da = (a2 - a1).Normalized();
            const TPoint2D db = (b2 - b1).Normalized();
            // Rounding can push the product of two unit vectors just past 1 or -1, where acos
            // gives NaN; the clamp prevents that.
            const double now = std::acos(std::clamp(da.DotMul(db), -1.0, 1.0)) * 180.0 / Pi;
            // Lines drawn at 120 degrees with a value of 60 are 60 away from the value but 0 away
            // from 180 - 60, so the flag is set and they stay near 120. On a tie, as at 90
            // degrees, it stays 0.
            const int supplement = std::abs(now - (180.0 - value)) < std::abs(now - value) ? 1 : 0;
            b.AddConstraint(SLVS_C_ANGLE, value, 0, 0, ref(0), ref(1), supplement);
            break;
        }
        case TGcsConstraintType::Ratio:
            // The value is the first line's length divided by the second's, so the order of the
            // references matters.
            b.AddConstraint(SLVS_C_LENGTH_RATIO, value, 0, 0, ref(0), ref(1));
            break;
        case TGcsConstraintType::Parallel:
            b.AddConstraint(SLVS_C_PARALLEL, 0, 0, 0, ref(0), ref(1));
            break;
        case TGcsConstraintType::Perpendicular:
            b.AddConstraint(SLVS_C_PERPENDICULAR, 0, 0, 0, ref(0), ref(1));
            break;
        case TGcsConstraintType::Tangent: {
            // At the ends where the curves meet (the document refuses a
            // tangent whose curves do not).
            int arcRef = r[0], other = r[1];
            // The libslvs tangent constraints used here want the arc first, while the references
            // may name the line first. The swap has to precede the joint lookup, which depends on
            // the argument order.
            if (!ArcOf(sketch, arcRef))
                std::swap(arcRef, other);
            // Values of 2 and above mean the arc's end, odd values the other curve's end: 2 joins
            // the arc's end to the other's start, 3 joins both ends. A negative result is treated
            // as 0, start to start.
            const int joint = std::max(GcsTangentJoint(sketch, arcRef, other), 0);
            const int atEndOfArc = joint >= 2 ? 1 : 0;
            const int atEndOfOther = joint % 2;
            if (LineOf(sketch, other))
                b.AddConstraint(SLVS_C_ARC_LINE_TANGENT, 0, 0, 0, h(arcRef), h(other), atEndOfArc);
            else
                b.AddConstraint(SLVS_C_CURVE_CURVE_TANGENT, 0, 0, 0, h(arcRef), h(other), atEndOfArc,
                                atEndOfOther);
            break;
        }
        case TGcsConstraintType::Equal: {
            // The first reference alone picks the constraint, so both must be of the same kind:
            // two lines, or two curves with a radius.
            const bool lines = LineOf(sketch, r[0]) != nullptr;
            b.AddConstraint(lines ? SLVS_C_EQUAL_LENGTH_LINES : SLVS_C_EQUAL_RADIUS, 0, 0, 0, ref(0), ref(1));
            break;
        }
        case TGcsConstraintType::PointOnLine:
            b.AddConstraint(SLVS_C_PT_ON_LINE, 0, ref(0), 0, ref(1), 0);
            break;
        case TGcsConstraintType::PointOnCircle:
            b.AddConstraint(SLVS_C_PT_ON_CIRCLE, 0, ref(0), 0, ref(1), 0);
            break;
        case TGcsConstraintType::Midpoint:
            b.AddConstraint(SLVS_C_AT_MIDPOINT, 0, ref(0), 0, ref(1), 0);
            break;
        case TGcsConstraintType::Symmetric:
            b.AddConstraint(SLVS_C_SYMMETRIC_LINE, 0, ref(0), ref(1), ref(2), 0);
            break;
        }
    }

    // The extra element keeps the array from being empty when the sketch has no constraints.
    std::vector<Slvs_hConstraint> failed(b.Constraints.size() + 1);
    Slvs_System sys;
    // Zeroes the fields not set below too, among them the dragged parameters, so no point is
    // favoured over another.
    std::memset(&sys, 0, sizeof sys);
    // From here on the builder's vectors must not grow, as the system points into them. The solver
    // writes its results into this same parameter array.
    sys.param = b.Params.data();
    sys.params = int(b.Params.size());
    sys.entity = b.Entities.data();
    sys.entities = int(b.Entities.size());
    sys.constraint = b.Constraints.data();
    sys.constraints = int(b.Constraints.size());
    sys.failed = failed.data();
    sys.faileds = int(failed.size());
    sys.calculateFaileds = 0;
    Slvs_Solve(&sys, SolvedGroup);

    TGcsSolveResult result;
    result.Dof = sys.dof;
    switch (sys.result) {
    case SLVS_RESULT_OKAY:
        result.Ok = true;
        break;
    case SLVS_RESULT_INCONSISTENT:
        result.Message = "the constraints contradict each other or are redundant";
        break;
    case SLVS_RESULT_DIDNT_CONVERGE:
        result.Message = "the constraints cannot be satisfied";
        break;
    case SLVS_RESULT_TOO_MANY_UNKNOWNS:
        result.Message = "the sketch has too many unknowns";
        break;
    default:
        result.Message = QString("the solver failed (%1)").arg(sys.result);
        break;
    }
    if (!result.Ok)
        return result;

    // Lines and arcs store only point ids, so moving the points moves them as well; circles also
    // need their radius copied.
    for (TGcsPoint& p : sketch.Points) {
        const size_t u = b.PointParams.value(p.GetId());
        p.P = TPoint2D(b.Params[u].val, b.Params[u + 1].val);
    }
    // Nothing in the system keeps a radius parameter positive, so its sign is dropped.
    for (TGcsCircle& c : sketch.Circles)
        c.Radius = std::abs(b.Params[b.RadiusParams.value(c.GetId())].val);
    return result;
}

} // namespace

// The only way to the solver class, which is local to this file. Each call makes a new one that
// the caller owns.
std::unique_ptr<TGcsSolver> CreateSlvsSolver()
{
    return std::make_unique<TSlvsSolver>();
}

} // namespace pds::host
