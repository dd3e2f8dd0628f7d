/*
 * Holds a sketch and its size parameters, and moves the geometry to new parameter values through a
 * solver, all or nothing. Content comes in through the Add methods, which check only ids, so nodes
 * may arrive in any order; references are checked by Validate, which SolveWith runs before the
 * solver sees the sketch. Update and TrySetParams both build one target value per parameter and
 * pass it to SolveWith, which goes there directly or in steps and puts everything back on failure.
 * SolveStep performs one solve and refuses results that flip or collapse a curve. FSolved and
 * FSolvedValues remember which values the geometry was solved for, so that a repeated request
 * costs no solve.
 */
#include "host/gcs/Ugcsdocument.h"

#include <algorithm>
#include <cmath>

namespace pds::host {

// ---------------------------------------------------------------------------
// Constraint types

namespace {

struct TConstraintTypeInfo {
    TGcsConstraintType Type;
    const char* Name;
    TGcsValueKind Value;
};

// Each constraint type needs a row here: names, parsing and the value rules in Validate all read
// this table. The names are matched as written, so changing one changes what
// ConstraintTypeFromName accepts.
const TConstraintTypeInfo ConstraintTypes[] = {
    {TGcsConstraintType::Coincident, "coincident", TGcsValueKind::None},
    {TGcsConstraintType::Horizontal, "horizontal", TGcsValueKind::None},
    {TGcsConstraintType::Vertical, "vertical", TGcsValueKind::None},
    {TGcsConstraintType::Fixed, "fixed", TGcsValueKind::None},
    {TGcsConstraintType::Distance, "distance", TGcsValueKind::Length},
    {TGcsConstraintType::Length, "length", TGcsValueKind::Length},
    {TGcsConstraintType::PointLineDistance, "point_line_distance", TGcsValueKind::Length},
    {TGcsConstraintType::Radius, "radius", TGcsValueKind::Length},
    {TGcsConstraintType::Diameter, "diameter", TGcsValueKind::Length},
    {TGcsConstraintType::Angle, "angle", TGcsValueKind::Angle},
    {TGcsConstraintType::Ratio, "ratio", TGcsValueKind::Number},
    {TGcsConstraintType::Parallel, "parallel", TGcsValueKind::None},
    {TGcsConstraintType::Perpendicular, "perpendicular", TGcsValueKind::None},
    {TGcsConstraintType::Tangent, "tangent", TGcsValueKind::None},
    {TGcsConstraintType::Equal, "equal", TGcsValueKind::None},
    {TGcsConstraintType::PointOnLine, "point_on_line", TGcsValueKind::None},
    {TGcsConstraintType::PointOnCircle, "point_on_circle", TGcsValueKind::None},
    {TGcsConstraintType::Midpoint, "midpoint", TGcsValueKind::None},
    {TGcsConstraintType::Symmetric, "symmetric", TGcsValueKind::None},
};

const TConstraintTypeInfo& InfoOf(TGcsConstraintType type)
{
    for (const TConstraintTypeInfo& info : ConstraintTypes)
        if (info.Type == type)
            return info;
    // A type without a row is treated as the first one, coincident, and so as taking no value.
    return ConstraintTypes[0];
}

// The reference patterns a constraint type accepts: one string per pattern,
// one letter per reference ('p' point, 'l' line, 'a' arc, 'c' circle, 'r'
// arc or circle).
std::vector<const char*> RefPatterns(TGcsConstraintType type)
{
    switch (type) {
    case TGcsConstraintType::Coincident:
    case TGcsConstraintType::Distance:
        return {"pp"};
    case TGcsConstraintType::Horizontal:
    case TGcsConstraintType::Vertical:
    case TGcsConstraintType::Length:
        return {"l"};
    case TGcsConstraintType::Fixed:
        return {"p"};
    case TGcsConstraintType::PointLineDistance:
    case TGcsConstraintType::PointOnLine:
    case TGcsConstraintType::Midpoint:
        return {"pl"};
    case TGcsConstraintType::Radius:
    case TGcsConstraintType::Diameter:
        return {"r"};
    case TGcsConstraintType::Angle:
    case TGcsConstraintType::Ratio:
    case TGcsConstraintType::Parallel:
    case TGcsConstraintType::Perpendicular:
        return {"ll"};
    case TGcsConstraintType::Tangent:
        return {"al", "la", "aa"};
    case TGcsConstraintType::Equal:
        return {"ll", "rr"};
    case TGcsConstraintType::PointOnCircle:
        return {"pr"};
    case TGcsConstraintType::Symmetric:
        return {"ppl"};
    }
    // With no pattern to match, Validate rejects a constraint of a type the switch does not list.
    return {};
}

// The letter 'r' occurs only in patterns, never as a node's kind, so the arguments cannot be
// swapped: pattern 'r' takes an arc or a circle, while pattern 'a' takes only an arc.
bool KindMatches(char pattern, char kind)
{
    return pattern == kind || (pattern == 'r' && (kind == 'a' || kind == 'c'));
}

bool Finite(double v)
{
    return std::isfinite(v);
}

// The end points of a line or an arc; false for other nodes.
bool EndIdsOf(const TGcsSketch& sketch, int id, int& start, int& end)
{
    for (const TGcsLine& l : sketch.Lines)
        if (l.GetId() == id) {
            start = l.Start;
            end = l.End;
            return true;
        }
    for (const TGcsArc& a : sketch.Arcs)
        if (a.GetId() == id) {
            start = a.Start;
            end = a.End;
            return true;
        }
    return false;
}

// Only a coincident constraint naming both points joins them; chains are not followed. With 1
// joined to 2 and 2 joined to 3, points 1 and 3 do not count as joined. The count of references is
// tested because Validate gets here while later constraints are still unchecked.
bool PointsJoined(const TGcsSketch& sketch, int p, int q)
{
    if (p == q)
        return true;
    return std::any_of(sketch.Constraints.begin(), sketch.Constraints.end(), [&](const TGcsConstraint& k) {
        return k.Type == TGcsConstraintType::Coincident && k.Refs.size() == 2 &&
               ((k.Refs[0] == p && k.Refs[1] == q) || (k.Refs[0] == q && k.Refs[1] == p));
    });
}

} // namespace

// Tries the four pairs of ends in the order of the returned codes, so the index of the pair is the
// answer. If the first curve ends at the point where the second starts, pair 2 (e1, s2) matches
// and 2 is returned. Curves that meet at both ends give the lowest code. The result depends on ids
// and constraints, not on positions, so it stays the same while the geometry moves.
int GcsTangentJoint(const TGcsSketch& sketch, int first, int second)
{
    int s1 = 0, e1 = 0, s2 = 0, e2 = 0;
    if (!EndIdsOf(sketch, first, s1, e1) || !EndIdsOf(sketch, second, s2, e2))
        return -1;
    const int a[4] = {s1, s1, e1, e1};
    const int b[4] = {s2, e2, s2, e2};
    for (int i = 0; i < 4; ++i)
        if (PointsJoined(sketch, a[i], b[i]))
            return i;
    return -1;
}

double GcsArcSweep(const TPoint2D& c, const TPoint2D& s, const TPoint2D& e)
{
    const double sweep = NormalizeAngle((e - c).Angle() - (s - c).Angle());
    // Equal directions give a difference of 0, which has to mean a full turn here, not an empty
    // arc.
    return sweep <= 0.0 ? TwoPi : sweep;
}

QString ConstraintTypeName(TGcsConstraintType type)
{
    return QString::fromLatin1(InfoOf(type).Name);
}

// The comparison is exact, including case, and `type` is left untouched when no name matches.
bool ConstraintTypeFromName(const QString& name, TGcsConstraintType& type)
{
    for (const TConstraintTypeInfo& info : ConstraintTypes)
        if (name == QLatin1String(info.Name)) {
            type = info.Type;
            return true;
        }
    return false;
}

TGcsValueKind ConstraintValueKind(TGcsConstraintType type)
{
    return InfoOf(type).Value;
}

// ---------------------------------------------------------------------------
// Document

TGCSDocument::TGCSDocument() : TGCSDocument(CreateSlvsSolver()) {}

TGCSDocument::TGCSDocument(std::unique_ptr<TGcsSolver> solver) : FSolver(std::move(solver)) {}

TGCSDocument::~TGCSDocument() = default;

// The active list holds bare pointers into FParams, so the two must be emptied together.
// FSolvedValues may keep its old numbers, since they are read only while FSolved is true. The
// solution check stays in force, like the unit and the solver.
void TGCSDocument::Clear()
{
    FSketch = {};
    FParams.clear();
    FActiveParams.clear();
    FName.clear();
    FDof = 0;
    FLastError.clear();
    FSolved = false;
}

// The active lists can be swapped as they are: they point at the parameter objects on the heap,
// which keep their addresses when the owning vectors change places. The solution checks stay with
// their documents and are not run on the content that comes in.
void TGCSDocument::SwapContent(TGCSDocument& other)
{
    std::swap(FSketch, other.FSketch);
    std::swap(FParams, other.FParams);
    std::swap(FActiveParams, other.FActiveParams);
    std::swap(FName, other.FName);
    std::swap(FUnit, other.FUnit);
    std::swap(FDof, other.FDof);
    std::swap(FLastError, other.FLastError);
    std::swap(FSolved, other.FSolved);
    std::swap(FSolvedValues, other.FSolvedValues);
}

// All kinds of nodes share one range of ids, parameters included, so a parameter cannot have the
// id of a point. The search is linear through every list.
char TGCSDocument::NodeKind(int id) const
{
    for (const TGcsPoint& p : FSketch.Points)
        if (p.GetId() == id)
            return 'p';
    for (const TGcsLine& l : FSketch.Lines)
        if (l.GetId() == id)
            return 'l';
    for (const TGcsArc& a : FSketch.Arcs)
        if (a.GetId() == id)
            return 'a';
    for (const TGcsCircle& c : FSketch.Circles)
        if (c.GetId() == id)
            return 'c';
    for (const TGcsConstraint& k : FSketch.Constraints)
        if (k.GetId() == id)
            return 'k';
    for (const auto& s : FParams)
        if (s->GetId() == id)
            return 's';
    return 0;
}

void TGCSDocument::CheckNewId(int id) const
{
    // Zero has to stay free, because a constraint's Param of 0 means that no parameter drives it.
    if (id <= 0)
        throw EGcsError(QString("node id %1 is not a positive integer").arg(id));
    if (NodeKind(id) != 0)
        throw EGcsError(QString("node id %1 is used twice").arg(id));
}

template <class TNodeType>
void TGCSDocument::AddGeometry(std::vector<TNodeType>& nodes, int id, TNodeType node)
{
    // The check comes before any change, so a refused id leaves the document and its solved state
    // as they were.
    CheckNewId(id);
    FSolved = false;
    node.SetId(id);
    nodes.push_back(std::move(node));
}

void TGCSDocument::AddPoint(int id, const TPoint2D& p)
{
    TGcsPoint point;
    point.P = p;
    AddGeometry(FSketch.Points, id, point);
}

void TGCSDocument::AddLine(int id, int startPoint, int endPoint, bool construction)
{
    TGcsLine line;
    line.Start = startPoint;
    line.End = endPoint;
    line.Construction = construction;
    AddGeometry(FSketch.Lines, id, line);
}

void TGCSDocument::AddArc(int id, int centerPoint, int startPoint, int endPoint, bool construction)
{
    TGcsArc arc;
    arc.Center = centerPoint;
    arc.Start = startPoint;
    arc.End = endPoint;
    arc.Construction = construction;
    AddGeometry(FSketch.Arcs, id, arc);
}

void TGCSDocument::AddCircle(int id, int centerPoint, double radius, bool construction)
{
    TGcsCircle circle;
    circle.Center = centerPoint;
    circle.Radius = radius;
    circle.Construction = construction;
    AddGeometry(FSketch.Circles, id, circle);
}

// The active list is rebuilt here and in AddSizeParam, so a constraint may be added before or
// after the parameter that drives it.
void TGCSDocument::AddConstraint(const TGcsConstraint& constraint)
{
    CheckNewId(constraint.GetId());
    FSketch.Constraints.push_back(constraint);
    RebuildActiveParams();
}

void TGCSDocument::AddSizeParam(const TSizeParam& param)
{
    CheckNewId(param.GetId());
    FParams.push_back(std::make_unique<TSizeParam>(param));
    RebuildActiveParams();
}

// Walking the parameters, not the constraints, keeps document order and lists a parameter once
// even when several constraints share it. The stored pointers survive later growth of FParams, as
// only the owning pointers move then.
void TGCSDocument::RebuildActiveParams()
{
    FSolved = false;
    FActiveParams.clear();
    for (const auto& param : FParams) {
        const bool drives = std::any_of(FSketch.Constraints.begin(), FSketch.Constraints.end(),
                                        [&](const TGcsConstraint& k) { return k.Param == param->GetId(); });
        if (drives)
            FActiveParams.push_back(param.get());
    }
}

// Checks run from points to curves to constraints to parameters, and the first failure throws.
// Nothing is changed, so a caller can correct the content and try again.
void TGCSDocument::Validate() const
{
    auto pointRef = [&](int nodeId, int ref, const char* role) {
        if (NodeKind(ref) != 'p')
            throw EGcsError(QString("node %1: its %2 (%3) is not a point").arg(nodeId).arg(role).arg(ref));
    };
    for (const TGcsPoint& p : FSketch.Points)
        if (!Finite(p.P.X) || !Finite(p.P.Y))
            throw EGcsError(QString("point %1 has a coordinate that is not a number").arg(p.GetId()));
    for (const TGcsLine& l : FSketch.Lines) {
        pointRef(l.GetId(), l.Start, "start");
        pointRef(l.GetId(), l.End, "end");
        if (l.Start == l.End)
            throw EGcsError(QString("line %1 starts and ends at the same point").arg(l.GetId()));
    }
    for (const TGcsArc& a : FSketch.Arcs) {
        pointRef(a.GetId(), a.Center, "center");
        pointRef(a.GetId(), a.Start, "start");
        pointRef(a.GetId(), a.End, "end");
        if (a.Start == a.End || a.Center == a.Start || a.Center == a.End)
            throw EGcsError(QString("arc %1 needs three different points").arg(a.GetId()));
    }
    for (const TGcsCircle& c : FSketch.Circles) {
        pointRef(c.GetId(), c.Center, "center");
        if (!Finite(c.Radius) || c.Radius <= 0.0)
            throw EGcsError(QString("circle %1 has no positive radius").arg(c.GetId()));
    }
    for (const TGcsConstraint& k : FSketch.Constraints) {
        const QString typeName = ConstraintTypeName(k.Type);
        QString kinds;
        // Spells the references as a string of kinds to compare with the patterns. An unknown id
        // becomes '?', which no pattern accepts.
        for (int ref : k.Refs)
            kinds += QChar(NodeKind(ref) ? NodeKind(ref) : '?');
        // One fitting pattern is enough. An equal constraint on an arc and a circle gives "ac",
        // which fails "ll" but fits "rr"; on a line and an arc it gives "la" and fits neither.
        bool matched = false;
        for (const char* pattern : RefPatterns(k.Type)) {
            const QString pat = QString::fromLatin1(pattern);
            if (pat.size() != kinds.size())
                continue;
            bool ok = true;
            for (qsizetype i = 0; i < pat.size(); ++i)
                ok = ok && KindMatches(pat[i].toLatin1(), kinds[i].toLatin1());
            matched = matched || ok;
        }
        // Past this point the number of references is right for the type, which the tangent test
        // below relies on when it reads Refs[0] and Refs[1].
        if (!matched)
            throw EGcsError(QString("constraint %1 (%2) refers to the wrong kind or number of nodes")
                                .arg(k.GetId())
                                .arg(typeName));
        // A tangent holds at an end the two curves share; which end that is
        // must not depend on where the points happen to lie.
        if (k.Type == TGcsConstraintType::Tangent && GcsTangentJoint(FSketch, k.Refs[0], k.Refs[1]) < 0)
            throw EGcsError(QString("constraint %1 (%2): its curves do not meet at an end").arg(k.GetId()).arg(typeName));
        const TGcsValueKind valueKind = ConstraintValueKind(k.Type);
        if (valueKind == TGcsValueKind::None) {
            if (k.Param != 0)
                throw EGcsError(QString("constraint %1 (%2) takes no value, yet a parameter drives it")
                                    .arg(k.GetId())
                                    .arg(typeName));
            continue;
        }
        // A fixed angle may be zero or negative; a fixed length or ratio must be above zero.
        if (k.Param == 0) {
            if (!Finite(k.Value) || (valueKind != TGcsValueKind::Angle && k.Value <= 0.0))
                throw EGcsError(QString("constraint %1 (%2) has no valid value").arg(k.GetId()).arg(typeName));
            continue;
        }
        const TSizeParam* param = FindSizeParam(k.Param);
        if (!param)
            throw EGcsError(QString("constraint %1 (%2): parameter %3 does not exist")
                                .arg(k.GetId())
                                .arg(typeName)
                                .arg(k.Param));
        // The kind of the parameter must suit the constraint: a plain number cannot drive a
        // length, nor a length a ratio.
        const bool kindOk = (valueKind == TGcsValueKind::Length && param->IsLength()) ||
                            (valueKind == TGcsValueKind::Angle && param->GetKind() == spkAngle) ||
                            (valueKind == TGcsValueKind::Number && param->GetKind() == spkNumber);
        if (!kindOk)
            throw EGcsError(QString("constraint %1 (%2): parameter %3 is of kind %4, which cannot drive it")
                                .arg(k.GetId())
                                .arg(typeName)
                                .arg(k.Param)
                                .arg(param->GetKind()));
    }
    // Parameters that drive nothing are checked too, since SolveWith carries the values of all of
    // them.
    for (const auto& s : FParams) {
        if (!Finite(s->GetValue()))
            throw EGcsError(QString("parameter %1 has a value that is not a number").arg(s->GetId()));
        if (s->GetKind() < spkNumber || s->GetKind() > spkAngle)
            throw EGcsError(QString("parameter %1 has the unknown kind %2").arg(s->GetId()).arg(s->GetKind()));
    }
}

// The pointer leads into the vector of points, so adding a point or replacing the content can make
// it invalid.
const TGcsPoint* TGCSDocument::FindPoint(int id) const
{
    for (const TGcsPoint& p : FSketch.Points)
        if (p.GetId() == id)
            return &p;
    return nullptr;
}

TPoint2D TGCSDocument::PointPos(int id) const
{
    const TGcsPoint* p = FindPoint(id);
    return p ? p->P : TPoint2D();
}

// Finds inactive parameters as well. Setting a value through the pointer solves nothing; the
// geometry follows at the next solve.
TSizeParam* TGCSDocument::FindSizeParam(int id) const
{
    for (const auto& s : FParams)
        if (s->GetId() == id)
            return s.get();
    return nullptr;
}

// Names are not checked for being unique when parameters are added; the first match in document
// order wins.
TSizeParam* TGCSDocument::FindSizeParamByName(const QString& refName) const
{
    for (const auto& s : FParams)
        if (s->GetRefName() == refName)
            return s.get();
    return nullptr;
}

std::vector<TSizeParam*> TGCSDocument::GetVisibleSizeParams() const
{
    std::vector<TSizeParam*> visible;
    for (TSizeParam* s : FActiveParams)
        if (!s->GetHidden())
            visible.push_back(s);
    return visible;
}

void TGCSDocument::SwitchUnit(int unit)
{
    if (unit != GcsUnitMillimetre && unit != GcsUnitInch)
        throw EGcsError(QString("unknown document unit %1").arg(unit));
    if (unit == FUnit)
        return;
    // With two units and the equal case gone, the target alone decides the factor: 50.8 mm times
    // 1/25.4 gives 2 inches, and back again times 25.4.
    const double f = unit == GcsUnitInch ? 1.0 / GcsMillimetresPerInch : GcsMillimetresPerInch;
    for (TGcsPoint& p : FSketch.Points)
        p.P = p.P * f;
    for (TGcsCircle& c : FSketch.Circles)
        c.Radius *= f;
    // Values driven by a parameter are skipped, because the parameter itself is scaled below and
    // ConstraintValue reads it from there.
    for (TGcsConstraint& k : FSketch.Constraints)
        if (k.Param == 0 && ConstraintValueKind(k.Type) == TGcsValueKind::Length)
            k.Value *= f;
    for (const auto& s : FParams)
        if (s->IsLength())
            s->SetValue(s->GetValue() * f);
    FUnit = unit;
    // A scaled solution is still one.
    FSolvedValues.clear();
    // The remembered values must be in the new unit too, or TrySetParams would compare inches with
    // millimetres and solve again for nothing.
    for (const auto& s : FParams)
        FSolvedValues.push_back(s->GetValue());
}

// A parameter takes precedence over the constraint's own value, which serves when Param is 0 or
// names no parameter. An index out of range throws std::out_of_range.
double TGCSDocument::ConstraintValue(size_t index) const
{
    const TGcsConstraint& k = FSketch.Constraints.at(index);
    if (k.Param != 0)
        if (const TSizeParam* s = FindSizeParam(k.Param))
            return s->GetValue();
    return k.Value;
}

TRect2D TGCSDocument::GetBoundBox(bool withConstruction) const
{
    TRect2D box;
    for (const TGcsLine& l : FSketch.Lines)
        if (withConstruction || !l.Construction) {
            box.Extend(PointPos(l.Start));
            box.Extend(PointPos(l.End));
        }
    for (const TGcsArc& a : FSketch.Arcs)
        if (withConstruction || !a.Construction) {
            const TPoint2D c = PointPos(a.Center);
            const TPoint2D s = PointPos(a.Start);
            const double r = c.DistanceTo(s);
            // The box is that of the curve, not of its end points, so an arc's bulge counts. An
            // arc of zero radius adds nothing.
            if (r > 0.0)
                box.Extend(TArc2D(c, r, (s - c).Angle(), GcsArcSweep(c, s, PointPos(a.End))).GetBoundBox());
        }
    for (const TGcsCircle& c : FSketch.Circles)
        if (withConstruction || !c.Construction) {
            const TPoint2D p = PointPos(c.Center);
            box.Extend(TRect2D(p - TPoint2D(c.Radius, c.Radius), p + TPoint2D(c.Radius, c.Radius)));
        }
    return box;
}

// ---------------------------------------------------------------------------
// Solving

bool TGCSDocument::Update()
{
    std::vector<double> values;
    for (const auto& s : FParams)
        values.push_back(s->GetValue());
    return SolveWith(values);
}

// Every pair is checked before anything is solved, and until then only FLastError changes. An
// earlier duplicate must be valid as well, even though a later one replaces its value.
bool TGCSDocument::TrySetParams(const std::vector<int>& ids, const std::vector<double>& values)
{
    if (ids.size() != values.size()) {
        FLastError = "the parameter ids and values differ in number";
        return false;
    }
    // Starts from the current values of all parameters, so those not listed, inactive ones
    // included, keep theirs.
    std::vector<double> target;
    for (const auto& s : FParams)
        target.push_back(s->GetValue());
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto active = std::find_if(FActiveParams.begin(), FActiveParams.end(),
                                         [&](const TSizeParam* s) { return s->GetId() == ids[i]; });
        if (active == FActiveParams.end()) {
            FLastError = QString("%1 is not the id of an active size parameter").arg(ids[i]);
            return false;
        }
        const TSizeParam* param = *active;
        const double v = values[i];
        // Angles only have to be finite; they may be zero or negative.
        if (!Finite(v) || ((param->IsLength() || param->GetKind() == spkNumber) && v <= 0.0)) {
            FLastError = QString("%1 is no valid value for %2").arg(v).arg(param->GetRefName());
            return false;
        }
        // The target is indexed like FParams, while the search above ran over the active list,
        // where the same parameter can have another index.
        for (size_t j = 0; j < FParams.size(); ++j)
            if (FParams[j].get() == param)
                target[j] = v;
    }
    // The flag alone would not do: a value set directly on a parameter does not clear FSolved, but
    // it makes the stored values differ from the target. The comparison is exact.
    if (FSolved && FSolvedValues == target) {
        FLastError.clear();
        return true;
    }
    return SolveWith(target);
}

// Solves once and compares the result with `before`, the sketch this step started from. On failure
// the parameters, sketch and FDof are left changed; SolveWith restores them. `paramValues` must
// hold one value for each entry of FParams, in the same order.
bool TGCSDocument::SolveStep(const std::vector<double>& paramValues, const TGcsSketch& before)
{
    // The parameters must be set first, because ConstraintValue reads them when the solver's
    // values are collected below.
    for (size_t i = 0; i < FParams.size(); ++i)
        FParams[i]->SetValue(paramValues[i]);
    std::vector<double> values;
    values.reserve(FSketch.Constraints.size());
    for (size_t i = 0; i < FSketch.Constraints.size(); ++i)
        values.push_back(ConstraintValue(i));
    const TGcsSolveResult result = FSolver->Solve(FSketch, values);
    if (!result.Ok) {
        FLastError = result.Message.isEmpty() ? QString("the constraints cannot be satisfied") : result.Message;
        return false;
    }
    FDof = result.Dof;

    // The solver may meet the constraints by turning geometry inside out: a
    // line running backwards, a fillet becoming the rest of its circle. Such a
    // solution is no solution for the template, so it is refused. Large
    // legitimate moves are taken in small steps by SolveWith.
    const TRect2D box = GetBoundBox(true);
    // The tolerance grows with the drawing but not below 1e-9: a box of 200 by 50 gives 2e-7, one
    // of 0.5 by 0.2 gives 1e-9.
    const double tiny = 1e-9 * std::max(1.0, std::max(box.Width(), box.Height()));
    for (const TGcsPoint& p : FSketch.Points)
        if (!Finite(p.P.X) || !Finite(p.P.Y)) {
            FLastError = "the solver gave no finite position";
            return false;
        }
    // PointPos reads only the current sketch, so the comparison needs a lookup that works on
    // either one.
    auto posIn = [](const TGcsSketch& sketch, int id) {
        for (const TGcsPoint& p : sketch.Points)
            if (p.GetId() == id)
                return p.P;
        return TPoint2D();
    };
    for (size_t i = 0; i < FSketch.Lines.size(); ++i) {
        const TGcsLine& l = FSketch.Lines[i];
        const TPoint2D d = posIn(FSketch, l.End) - posIn(FSketch, l.Start);
        const TPoint2D d0 = posIn(before, l.End) - posIn(before, l.Start);
        // A dot product of zero or less means a turn of 90 degrees or more within this step. From
        // (10, 0) to (2, 10) gives 20 and passes; to (-3, 1) gives -30 and is refused. A line that
        // had no length before has no direction to compare.
        if (d.Mag() <= tiny || (d0.Mag() > tiny && d.DotMul(d0) <= 0.0)) {
            FLastError = QString("line %1 would collapse or turn around").arg(l.GetId());
            return false;
        }
    }
    for (const TGcsArc& a : FSketch.Arcs) {
        const TPoint2D c = posIn(FSketch, a.Center);
        const TPoint2D s = posIn(FSketch, a.Start);
        const TPoint2D e = posIn(FSketch, a.End);
        // Start and end at the same place count as a collapse, although GcsArcSweep would read
        // them as a full turn.
        if (c.DistanceTo(s) <= tiny || s.DistanceTo(e) <= tiny) {
            FLastError = QString("arc %1 would collapse").arg(a.GetId());
            return false;
        }
        const double sweep = GcsArcSweep(c, s, e);
        const double sweep0 = GcsArcSweep(posIn(before, a.Center), posIn(before, a.Start), posIn(before, a.End));
        // A 90 degree fillet that flips to the remaining 270 degrees changes by 180 and is
        // refused; a change from 90 to 170 passes. The limit holds for each step, so several steps
        // together may change an arc by more.
        if (std::abs(sweep - sweep0) > Pi / 2) {
            FLastError = QString("arc %1 would turn inside out").arg(a.GetId());
            return false;
        }
    }
    for (const TGcsCircle& c : FSketch.Circles)
        if (!Finite(c.Radius) || c.Radius <= tiny) {
            FLastError = QString("circle %1 would collapse").arg(c.GetId());
            return false;
        }
    return true;
}

// Either reaches `target` with a geometry that passes all checks, or restores the sketch,
// parameters and degrees of freedom taken at the start.
bool TGCSDocument::SolveWith(const std::vector<double>& target)
{
    // A document built in code may not have been checked: the solver must
    // never see a reference to a missing node.
    try {
        Validate();
    } catch (const EGcsError& e) {
        FLastError = e.Message();
        return false;
    }
    const TGcsSketch saved = FSketch;
    const int savedDof = FDof;
    std::vector<double> old;
    for (const auto& s : FParams)
        old.push_back(s->GetValue());
    const bool changes = old != target;

    // First straight to the target; when that fails, in growing numbers of
    // steps, each solved from the one before.
    for (int steps : {1, 8, 32}) {
        // Each attempt starts again from the saved geometry, since a failed one may have left the
        // sketch in any state.
        FSketch = saved;
        bool ok = true;
        for (int k = 1; k <= steps && ok; ++k) {
            std::vector<double> values = target;
            // Steps before the last lie evenly between old and target: from 10 to 50 in 8 steps,
            // the first is 15 and the second 20. The last step uses the target itself, so no
            // rounding gets into the final values.
            if (k < steps)
                for (size_t i = 0; i < values.size(); ++i)
                    values[i] = old[i] + (target[i] - old[i]) * double(k) / double(steps);
            const TGcsSketch before = FSketch;
            ok = SolveStep(values, before);
        }
        // Only the geometry at the target is judged, not the steps on the way. The check sees the
        // document with the new values already set.
        if (ok && FSolutionCheck) {
            // The geometry the solver reached is the part's, however it got
            // there: a refused solution is not tried again in steps.
            const QString refused = FSolutionCheck(*this);
            if (!refused.isEmpty()) {
                FLastError = refused;
                break;
            }
        }
        if (ok) {
            FLastError.clear();
            FSolved = true;
            FSolvedValues = target;
            return true;
        }
        // With the values unchanged, every step would repeat the same solve.
        if (!changes)
            break;
    }
    const QString reason = FLastError;
    // FSolved and FSolvedValues were not touched by the failed attempts, so a document that was
    // solved before still counts as solved after this.
    FSketch = saved;
    FDof = savedDof;
    for (size_t i = 0; i < FParams.size(); ++i)
        FParams[i]->SetValue(old[i]);
    FLastError = reason;
    return false;
}

// When this returns False, the reason is in the document's LastError.
bool TGCSDocumentTool::TryUpdate(TGCSDocument& doc, const std::vector<int>& ids, const std::vector<double>& values)
{
    return doc.TrySetParams(ids, values);
}

} // namespace pds::host
