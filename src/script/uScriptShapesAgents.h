#pragma once
// The shape-building agents a shape script draws with. "CalcGksShapes"
// receives one TShapeListAgent bound to the caller's shape list; the script
// goes to a point, draws lines and arcs, closes, adds circles and shapes made
// through "CAD", and may build a group once (NewShapes) and place transformed
// copies of it (AddTo). The agents make kernel polylines and circles, drop
// degenerate polylines, and hand every kept shape to the target list, whose
// owner owns it from then on.
//
// Script-visible members are Q_INVOKABLE under the names scripts call. A
// number that is NaN or infinite is a script error naming the member and the
// argument; so is a circle (also one made through "CAD") of radius 0 or less.
// Every agent handed to a script is a child of the agent that made it, so the
// script engine never takes it over: it lives until its maker is freed.
#include "host/gks/Cadgks.h"
#include "host/gks/Cadtypes.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace pds {

class TShapeListAgent;

// One polyline under construction. Owned by the list agent that opened it.
class TPolylineAgent : public QObject {
    Q_OBJECT
public:
    // A new polyline with the one vertex (X0, Y0), bulge 0.
    TPolylineAgent(double X0, double Y0, QObject* parent = nullptr);
    ~TPolylineAgent() override;

    // Appends the vertex (X, Y) with bulge 0.
    Q_INVOKABLE pds::TPolylineAgent* Line(double X, double Y);
    // Appends the arc from the current end point to (X, Y) whose included
    // angle is Angle degrees (positive: counter-clockwise). A whole turn
    // (+-360) is the full circle on the diameter from the end point to
    // (X, Y), there and back, so the polyline ends at its start again; more
    // than a whole turn is a script error.
    Q_INVOKABLE pds::TPolylineAgent* Round(double X, double Y, double Angle);
    // Normalises the closing (a last vertex on the first is dropped) and
    // marks the polyline closed.
    Q_INVOKABLE void Close();

    host::TGksLwPolyline* Polyline() const { return FPolyline.get(); }
    // Hands the polyline over; the agent holds none afterwards.
    std::unique_ptr<host::TGksLwPolyline> TakePolyline() { return std::move(FPolyline); }

private:
    std::unique_ptr<host::TGksLwPolyline> FPolyline;
};

class TOwnerShapesListAgent;

class TShapeListAgent : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* ShapeList READ ShapeListRef CONSTANT)
    Q_PROPERTY(QObject* CurPoly READ CurPolyRef)
public:
    // Bound to AShapes, which is filled and never owned.
    explicit TShapeListAgent(host::TGksShapeList* AShapes, QObject* parent = nullptr);
    // Frees the groups made with NewShapes (with their shapes), then hands a
    // polyline still open to the target list.
    ~TShapeListAgent() override;

    // Ends the open polyline, sets the current position to (X, Y) and opens
    // a new polyline there.
    Q_INVOKABLE pds::TPolylineAgent* Go(double X, double Y);
    // Line / Round on the open polyline (opened at the last Go point when
    // none is open).
    Q_INVOKABLE pds::TPolylineAgent* Line(double X, double Y);
    Q_INVOKABLE pds::TPolylineAgent* Round(double X, double Y, double Angle);
    // Closes and ends the open polyline; nothing when none is open.
    Q_INVOKABLE void ClosePoly();
    // Ends the open polyline, then appends a circle to the target list. A
    // radius of 0 or less is a script error.
    Q_INVOKABLE void Circle(double X, double Y, double R);
    // Appends a kernel shape (an automation reference from "CAD") to the
    // target list, which owns it from then on; the open polyline stays open.
    // A shape already handed to a list is not added again. The reference
    // names the shape until this agent goes, and nothing afterwards (the
    // list's owner may free it then).
    Q_INVOKABLE void Add(QObject* AShape);
    // A new group, kept and freed by this agent.
    Q_INVOKABLE pds::TOwnerShapesListAgent* NewShapes();

    // True when the target list holds the shape afterwards (also when it
    // held it already).
    bool Add(host::TGksShape* AShape);
    // Appends a new shape that no list holds yet (a copy, a shape the script
    // made), without looking for it in the list first.
    void AddNew(std::unique_ptr<host::TGksShape> AShape);

    host::TGksShapeList* ShapeList() const { return FShapeList; }
    // The open polyline's agent; opens one at the current position when
    // none is open.
    TPolylineAgent* GetCurPoly();
    // The open polyline's agent or null, without opening one.
    TPolylineAgent* OpenPoly() const { return FCurPoly; }
    host::TPoint2D CurPos() const { return FCurPos; }

    // Ends the open polyline: a polyline of more than one vertex that is not
    // degenerate (tolerance 0.01) goes to the target list, any other is
    // freed. The current position stays.
    void EndPoly();

protected:
    // For groups, which fill a list of their own.
    void SetShapeList(host::TGksShapeList* AShapes) { FShapeList = AShapes; }
    void FreeSubAgents();

private:
    QObject* ShapeListRef();
    QObject* CurPolyRef() { return GetCurPoly(); }

    TPolylineAgent* FCurPoly = nullptr;   // child QObject, freed by EndPoly
    host::TPoint2D FCurPos;
    host::TGksShapeList* FShapeList = nullptr;
    std::vector<std::unique_ptr<TOwnerShapesListAgent>> FSubList;
    QObject* FShapeListRef = nullptr;     // automation reference of FShapeList, a child
    std::vector<QPointer<QObject>> FTaken;   // references of the shapes Add took over
};

// A group of shapes built once and placed several times. It fills a shape
// list of its own, which it frees with every shape in it.
class TOwnerShapesListAgent : public TShapeListAgent {
    Q_OBJECT
public:
    explicit TOwnerShapesListAgent(QObject* parent = nullptr);
    ~TOwnerShapesListAgent() override;

    // Ends the group's open polyline, then adds to AShapes (a shape-list
    // agent) a copy of every shape of the group rotated by Rotation degrees
    // about the origin, scaled by Scale about the origin and moved by (X, Y).
    // The group keeps its shapes.
    Q_INVOKABLE void AddTo(QObject* AShapes, double X, double Y, double Rotation, double Scale);
    void AddTo(TShapeListAgent& AShapes, double X, double Y, double Rotation, double Scale);

private:
    std::unique_ptr<host::TGksShapeList> FOwnList;
};

} // namespace pds
