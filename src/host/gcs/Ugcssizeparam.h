#pragma once
// A size parameter of a constraint-template document: a named driving value
// that one or more dimensional constraints take as their value.
#include "host/gcs/Ugcsnode.h"

#include <QString>

namespace pds::host {

// Kinds of size parameter. Lengths (1 and 2) are held in the document's unit
// and scaled by a unit switch; numbers and angles are not.
enum TSizeParamKind : int {
    spkNumber = 0,   // a plain number (a ratio of lengths)
    spkLength = 1,   // a distance or length
    spkRadial = 2,   // a radius or diameter
    spkAngle = 3,    // degrees
};

class TSizeParam : public TNode {
public:
    TSizeParam() = default;
    TSizeParam(int id, const QString& refName, int kind, bool hidden, double value)
        : TNode(id), FRefName(refName), FKind(kind), FHidden(hidden), FValue(value) {}

    QString GetRefName() const { return FRefName; }
    void SetRefName(const QString& name) { FRefName = name; }
    int GetKind() const { return FKind; }
    void SetKind(int kind) { FKind = kind; }
    // Hidden parameters drive the template but are not offered to the user.
    bool GetHidden() const { return FHidden; }
    void SetHidden(bool hidden) { FHidden = hidden; }
    double GetValue() const { return FValue; }
    // Sets the value only; the document's TrySetParams also re-solves.
    void SetValue(double value) { FValue = value; }

    bool IsLength() const { return FKind == spkLength || FKind == spkRadial; }

private:
    QString FRefName;
    int FKind = spkLength;
    bool FHidden = false;
    double FValue = 0.0;
};

} // namespace pds::host
