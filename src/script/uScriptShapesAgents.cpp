#include "script/uScriptShapesAgents.h"

#include "host/script/Mscripts.h"
#include "host/script/ScriptAuto.h"
#include "script/uScriptShapesPoints.h"

#include <QJSEngine>

#include <cmath>

namespace pds {

namespace {

constexpr double DegToRad = 0.017453292519943295;
constexpr double DegenerateTol = 0.01;

// Agents and references handed to a script stay ours: the garbage collector
// must never free them.
template <class T>
T* KeptByUs(T* object)
{
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

// Round's arc from the polyline's end to (X, Y) turning through Angle
// degrees. A whole turn ends where it starts, so it cannot end at (X, Y):
// it is the full circle on the diameter from the end point to (X, Y), there
// and back, in the turn's direction (two halves; the polyline ends at its
// start again). More than a whole turn draws no outline.
void AppendRound(host::TGksLwPolyline& poly, double X, double Y, double Angle)
{
    const double turn = std::fabs(Angle);
    if (turn > 360.0 + 1e-9)
        RaiseScriptError(QStringLiteral("Round: an Angle of %1 degrees is more than a full turn (360)").arg(Angle));
    const host::TPoint2D P0 = poly.GetEndPoint();
    const host::TPoint2D P(X, Y);
    if (turn >= 360.0 - 1e-9) {
        if (P0.IsEqual(P))
            RaiseScriptError(QStringLiteral("Round: a full turn needs an end point apart from the start point "
                                            "(%1, %2): the circle has them on its diameter")
                                 .arg(X)
                                 .arg(Y));
        const host::TPoint2D centre = (P0 + P) * 0.5;
        poly.AddArc(host::TArc2D(centre, P0.DistanceTo(centre), (P0 - centre).Angle(),
                                 Angle > 0 ? host::TwoPi : -host::TwoPi));
        return;
    }
    poly.AddArc(host::TArc2D::CreateAngle(P0, P, Angle * DegToRad));
}

} // namespace

// ---- TPolylineAgent -------------------------------------------------------------

TPolylineAgent::TPolylineAgent(double X0, double Y0, QObject* parent)
    : QObject(parent), FPolyline(std::make_unique<host::TGksLwPolyline>())
{
    FPolyline->AddPoint(X0, Y0, 0.0);
}

TPolylineAgent::~TPolylineAgent() = default;

TPolylineAgent* TPolylineAgent::Line(double X, double Y)
{
    host::ScriptCall(this, [&] {
        RequireFinite("Line", {{"X", X}, {"Y", Y}});
        if (FPolyline)
            FPolyline->AddPoint(X, Y, 0.0);
    });
    return this;
}

TPolylineAgent* TPolylineAgent::Round(double X, double Y, double Angle)
{
    host::ScriptCall(this, [&] {
        RequireFinite("Round", {{"X", X}, {"Y", Y}, {"Angle", Angle}});
        if (FPolyline)
            AppendRound(*FPolyline, X, Y, Angle);
    });
    return this;
}

void TPolylineAgent::Close()
{
    host::ScriptCall(this, [&] {
        if (!FPolyline)
            return;
        FPolyline->CheckClosed();
        FPolyline->SetFlagBit(0, true);
    });
}

// ---- TShapeListAgent ------------------------------------------------------------

TShapeListAgent::TShapeListAgent(host::TGksShapeList* AShapes, QObject* parent)
    : QObject(parent), FShapeList(AShapes)
{
}

TShapeListAgent::~TShapeListAgent()
{
    FreeSubAgents();
    EndPoly();
    // The shapes taken over are the list owner's now: references a script
    // kept must not reach them once the run is over.
    for (const QPointer<QObject>& ref : FTaken)
        if (auto* wrapper = qobject_cast<host::TAutoObject*>(ref.data()))
            wrapper->Release();
}

void TShapeListAgent::FreeSubAgents()
{
    // Each group frees its own shapes and list.
    FSubList.clear();
}

void TShapeListAgent::EndPoly()
{
    if (!FCurPoly)
        return;
    std::unique_ptr<host::TGksLwPolyline> poly = FCurPoly->TakePolyline();
    if (poly && FShapeList && poly->GetPointCount() > 1 && !poly->IsDegenerate(DegenerateTol))
        FShapeList->Add(poly.release());
    // else: dropped without a message (poly frees it)
    delete FCurPoly;
    FCurPoly = nullptr;
}

TPolylineAgent* TShapeListAgent::GetCurPoly()
{
    if (!FCurPoly)
        FCurPoly = KeptByUs(new TPolylineAgent(FCurPos.X, FCurPos.Y, this));
    return FCurPoly;
}

TPolylineAgent* TShapeListAgent::Go(double X, double Y)
{
    return host::ScriptCall(this, [&] {
        RequireFinite("Go", {{"X", X}, {"Y", Y}});
        EndPoly();
        FCurPos = host::TPoint2D(X, Y);
        return GetCurPoly();
    });
}

TPolylineAgent* TShapeListAgent::Line(double X, double Y)
{
    return host::ScriptCall(this, [&] {
        RequireFinite("Line", {{"X", X}, {"Y", Y}});
        return GetCurPoly()->Line(X, Y);
    });
}

TPolylineAgent* TShapeListAgent::Round(double X, double Y, double Angle)
{
    return host::ScriptCall(this, [&] {
        RequireFinite("Round", {{"X", X}, {"Y", Y}, {"Angle", Angle}});
        return GetCurPoly()->Round(X, Y, Angle);
    });
}

void TShapeListAgent::ClosePoly()
{
    host::ScriptCall(this, [&] {
        if (!FCurPoly)
            return;
        FCurPoly->Close();
        EndPoly();
    });
}

void TShapeListAgent::Circle(double X, double Y, double R)
{
    host::ScriptCall(this, [&] {
        RequireFinite("Circle", {{"X", X}, {"Y", Y}, {"R", R}});
        if (R <= 0.0)
            RaiseScriptError(QStringLiteral("Circle: the radius R is %1; a circle needs a radius above 0").arg(R));
        EndPoly();
        if (FShapeList)
            FShapeList->Add(new host::TGksCircle(host::TPoint2D(X, Y), R));
    });
}

void TShapeListAgent::Add(QObject* AShape)
{
    host::ScriptCall(this, [&] {
        host::TGksShape* shape = host::Unwrap<host::TGksShape>(AShape);
        if (!shape)
            RaiseScriptError(QStringLiteral("Add: the argument is not a shape"));
        // CAD.NewCircle() starts with radius 0: one added before SetRadius
        // would be a point in the part.
        if (const auto* circle = dynamic_cast<const host::TGksCircle*>(shape); circle && circle->GetRadius() <= 0.0)
            RaiseScriptError(QStringLiteral("Add: the circle's radius is %1; a circle needs a radius above 0 "
                                            "(SetRadius)")
                                 .arg(circle->GetRadius()));
        auto* ref = qobject_cast<host::TAutoObject*>(AShape);
        // A shape in one list already would be freed twice by the owners.
        if (ref->Hold() == host::TAutoObject::THold::HandedOver || !FShapeList)
            return;
        if (ref->Hold() == host::TAutoObject::THold::Script)
            FShapeList->Add(shape);   // the script's own: in no list yet
        else
            Add(shape);
        ref->HandOver();
        FTaken.emplace_back(ref);
    });
}

void TShapeListAgent::AddNew(std::unique_ptr<host::TGksShape> AShape)
{
    if (AShape && FShapeList)
        FShapeList->Add(AShape.release());
}

bool TShapeListAgent::Add(host::TGksShape* AShape)
{
    if (!AShape || !FShapeList)
        return false;
    // A shape listed twice would be freed twice by the list's owner.
    if (FShapeList->IndexOf(AShape) < 0)
        FShapeList->Add(AShape);
    return true;
}

TOwnerShapesListAgent* TShapeListAgent::NewShapes()
{
    return host::ScriptCall(this, [&] {
        FSubList.push_back(std::make_unique<TOwnerShapesListAgent>(this));
        return KeptByUs(FSubList.back().get());
    });
}

QObject* TShapeListAgent::ShapeListRef()
{
    if (!FShapeListRef && FShapeList) {
        FShapeListRef = KeptByUs(host::SR(FShapeList));
        FShapeListRef->setParent(this);   // freed with the agent, never by the engine
    }
    return FShapeListRef;
}

// ---- TOwnerShapesListAgent ------------------------------------------------------

TOwnerShapesListAgent::TOwnerShapesListAgent(QObject* parent)
    : TShapeListAgent(nullptr, parent), FOwnList(std::make_unique<host::TGksShapeList>())
{
    SetShapeList(FOwnList.get());
}

TOwnerShapesListAgent::~TOwnerShapesListAgent()
{
    // Groups made inside this group go first (their shapes with them).
    FreeSubAgents();
    EndPoly();
    FOwnList->FreeShapes();
    SetShapeList(nullptr);
    FOwnList.reset();
}

void TOwnerShapesListAgent::AddTo(QObject* AShapes, double X, double Y, double Rotation, double Scale)
{
    host::ScriptCall(this, [&] {
        auto* target = qobject_cast<TShapeListAgent*>(AShapes);
        if (!target)
            RaiseScriptError(QStringLiteral("AddTo: the first argument is not a shape list agent"));
        RequireFinite("AddTo", {{"X", X}, {"Y", Y}, {"Rotation", Rotation}, {"Scale", Scale}});
        if (Scale == 0.0)
            RaiseScriptError(QStringLiteral("AddTo: a Scale of 0 shrinks the group to a point"));
        AddTo(*target, X, Y, Rotation, Scale);
    });
}

void TOwnerShapesListAgent::AddTo(TShapeListAgent& AShapes, double X, double Y, double Rotation, double Scale)
{
    EndPoly();
    host::TMatrix2D m = host::TMatrix2D::Create();
    m.Rotate(Rotation * DegToRad);
    m.Scale(Scale);
    m.Translate(X, Y);
    // Only the shapes the group holds now: placing a group into itself adds
    // one copy of each instead of running on forever.
    const int count = FOwnList->Count();
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<host::TGksShape> copy = FOwnList->Items(i)->Clone();
        copy->Transform(m);
        AShapes.AddNew(std::move(copy));
    }
}

} // namespace pds
