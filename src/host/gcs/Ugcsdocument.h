#pragma once
// Constraint-template documents: a 2D sketch of points, lines, arcs and
// circles with constraints between them, and the size parameters whose
// values drive the dimensional constraints. The document's geometry is always
// a solution of its constraints at the parameters' current values: a change
// is solved from the current geometry, and a change the solver cannot satisfy
// is rejected and leaves the document exactly as it was.
#include "host/gcs/Ugcsnode.h"
#include "host/gcs/Ugcssizeparam.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace pds::host {

// Raised for malformed documents and unreadable or malformed part files. The
// message names the file when there is one.
class EGcsError : public std::runtime_error {
public:
    explicit EGcsError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

// The geometry and constraints of a document, as plain values (copied whole
// to roll a failed change back).
struct TGcsSketch {
    std::vector<TGcsPoint> Points;
    std::vector<TGcsLine> Lines;
    std::vector<TGcsArc> Arcs;
    std::vector<TGcsCircle> Circles;
    std::vector<TGcsConstraint> Constraints;
};

struct TGcsSolveResult {
    bool Ok = false;
    int Dof = 0;          // degrees of freedom left (the sketch may float)
    QString Message;      // why it failed
};

// The solver behind a document. It solves the sketch from its current
// positions, with `values[i]` as the value of `sketch.Constraints[i]`
// (ignored for geometric constraints), and writes the solved positions and
// radii into the sketch. On failure the sketch may hold anything; the
// document restores it.
class TGcsSolver {
public:
    virtual ~TGcsSolver() = default;
    virtual TGcsSolveResult Solve(TGcsSketch& sketch, const std::vector<double>& values) = 0;
};

// The solver on libslvs.
std::unique_ptr<TGcsSolver> CreateSlvsSolver();

// Sweep of an arc about `c`, counter-clockwise from `s` to the direction of
// `e`, in (0, 2*pi]: an arc whose end lies in the direction of its start is a
// full turn.
double GcsArcSweep(const TPoint2D& c, const TPoint2D& s, const TPoint2D& e);

// Where the two curves (lines or arcs) of a tangent meet: 0 start and
// start, 1 start and end, 2 end and start, 3 end and end (the first curve's
// end named first), at a point both use or at two points a coincident
// constraint joins; -1 when no end of one meets an end of the other.
int GcsTangentJoint(const TGcsSketch& sketch, int first, int second);

// Document units: 0 millimetres, 1 inches.
inline constexpr int GcsUnitMillimetre = 0;
inline constexpr int GcsUnitInch = 1;
inline constexpr double GcsMillimetresPerInch = 25.4;

class TGCSDocument;

// Judges a solved document: empty when its geometry is acceptable, else why
// not.
using TGcsSolutionCheck = std::function<QString(const TGCSDocument& doc)>;

class TGCSDocument {
public:
    // An empty document in millimetres, solved by libslvs.
    TGCSDocument();
    explicit TGCSDocument(std::unique_ptr<TGcsSolver> solver);
    ~TGCSDocument();
    TGCSDocument(const TGCSDocument&) = delete;
    TGCSDocument& operator=(const TGCSDocument&) = delete;

    // ---- content -----------------------------------------------------------
    // Back to an empty document (unit and solver are kept).
    void Clear();
    // Each Add checks that the id is positive and not used yet (EGcsError
    // otherwise); references are checked by Validate.
    void AddPoint(int id, const TPoint2D& p);
    void AddLine(int id, int startPoint, int endPoint, bool construction = false);
    void AddArc(int id, int centerPoint, int startPoint, int endPoint, bool construction = false);
    void AddCircle(int id, int centerPoint, double radius, bool construction = false);
    void AddConstraint(const TGcsConstraint& constraint);
    void AddSizeParam(const TSizeParam& param);
    // Checks every reference (kinds and counts per constraint type), the
    // kinds of the parameters driving dimensional constraints and that every
    // number is finite. EGcsError naming the first offending node.
    void Validate() const;

    // Exchanges content (sketch, parameters, name and unit) with `other`;
    // the solvers stay where they are.
    void SwapContent(TGCSDocument& other);

    QString GetName() const { return FName; }
    void SetName(const QString& name) { FName = name; }

    const TGcsSketch& Sketch() const { return FSketch; }
    const TGcsPoint* FindPoint(int id) const;
    // The position of a point; (0, 0) for an unknown id.
    TPoint2D PointPos(int id) const;
    // Which kind of node an id names: 'p' point, 'l' line, 'a' arc, 'c'
    // circle, 'k' constraint, 's' size parameter, 0 unknown.
    char NodeKind(int id) const;

    // Every size parameter in document order (owned here).
    const std::vector<std::unique_ptr<TSizeParam>>& SizeParams() const { return FParams; }
    TSizeParam* FindSizeParam(int id) const;
    TSizeParam* FindSizeParamByName(const QString& refName) const;
    // The parameters that drive at least one constraint, in document order.
    // The list belongs to the document and stays valid until its content
    // changes (Add..., Clear, loading).
    const std::vector<TSizeParam*>& GetActiveSizeParams() const { return FActiveParams; }
    // The active parameters that are not hidden: what a user is offered,
    // in the same order.
    std::vector<TSizeParam*> GetVisibleSizeParams() const;

    // ---- units -------------------------------------------------------------
    int GetUnit() const { return FUnit; }
    // Marks the content as being in `unit` without converting anything (for
    // readers that add content in a file's unit).
    void SetUnit(int unit) { FUnit = unit; }
    // Converts geometry, length parameters and fixed length values to the
    // unit (GcsUnitMillimetre or GcsUnitInch); angles and plain numbers stay.
    // Another unit number raises EGcsError.
    void SwitchUnit(int unit);

    // ---- solving -----------------------------------------------------------
    // Solves at the current values from the current geometry. False, with
    // the document as it was, when the solver fails.
    bool Update();
    // Gives each listed parameter the value at the same index (a later
    // duplicate wins) and re-solves. False, with the document exactly as it
    // was, when an id is not an active parameter, a value does not suit its
    // parameter (not finite; a length or number not above 0) or the solver
    // cannot satisfy the values. Values equal to the current ones of a solved
    // document change nothing and need no solve.
    bool TrySetParams(const std::vector<int>& ids, const std::vector<double>& values);
    // A check every later solution must pass: a solution it refuses is
    // rejected like one the solver cannot reach (the document stays as it
    // was; LastError holds the check's reason). An empty check checks nothing.
    void SetSolutionCheck(TGcsSolutionCheck check) { FSolutionCheck = std::move(check); }
    // Why the last Update or TrySetParams failed (empty after success).
    QString LastError() const { return FLastError; }
    // Degrees of freedom after the last successful solve.
    int Dof() const { return FDof; }

    // The value constraint `index` of the sketch has now (its parameter's or
    // its own).
    double ConstraintValue(size_t index) const;

    // Box of the drawing geometry (and construction geometry when asked);
    // empty for a document without curves.
    TRect2D GetBoundBox(bool withConstruction = false) const;

private:
    void CheckNewId(int id) const;
    // Checks the new id, gives it to `node` and appends the node.
    template <class TNodeType>
    void AddGeometry(std::vector<TNodeType>& nodes, int id, TNodeType node);
    void RebuildActiveParams();
    bool SolveWith(const std::vector<double>& paramValues);
    bool SolveStep(const std::vector<double>& paramValues, const TGcsSketch& before);

    std::unique_ptr<TGcsSolver> FSolver;
    TGcsSketch FSketch;
    std::vector<std::unique_ptr<TSizeParam>> FParams;
    std::vector<TSizeParam*> FActiveParams;
    QString FName;
    int FUnit = GcsUnitMillimetre;
    int FDof = 0;
    QString FLastError;
    // The geometry is a solution at the current values (set by a successful
    // solve, cleared when the content changes).
    bool FSolved = false;
    std::vector<double> FSolvedValues;   // the parameters' values of that solution
    TGcsSolutionCheck FSolutionCheck;
};

// Batch operations on documents.
class TGCSDocumentTool {
public:
    // Sets every listed parameter (ids[i] to values[i]) and re-solves, all or
    // nothing: True when the document now holds the geometry solved with
    // every value; False, with the document as it was, otherwise (also when
    // the lists differ in length).
    static bool TryUpdate(TGCSDocument& doc, const std::vector<int>& ids, const std::vector<double>& values);
};

} // namespace pds::host
