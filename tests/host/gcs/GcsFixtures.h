#pragma once
// Small constraint-template documents built in code for the solver tests.
#include "host/gcs/Ugcsdocument.h"

namespace gcsfixtures {

using namespace pds::host;

inline TGcsConstraint Constraint(int id, TGcsConstraintType type, std::vector<int> refs, int param = 0,
                                 double value = 0.0)
{
    TGcsConstraint k;
    k.SetId(id);
    k.Type = type;
    k.Refs = std::move(refs);
    k.Param = param;
    k.Value = value;
    return k;
}

// Rectangle with its lower left corner fixed at the origin: points 1-4,
// lines 11 (bottom), 12 (right), 13 (top), 14 (left); parameters 101 width
// "W" and 102 height "H", both of kind 1.
inline void MakeRectangle(TGCSDocument& doc, double w = 100.0, double h = 50.0)
{
    using T = TGcsConstraintType;
    // A sketch that is only roughly right: the solver puts it in shape.
    doc.AddPoint(1, {0, 0});
    doc.AddPoint(2, {w * 0.9, 1});
    doc.AddPoint(3, {w * 0.9, h * 1.1});
    doc.AddPoint(4, {-1, h * 1.1});
    doc.AddLine(11, 1, 2);
    doc.AddLine(12, 2, 3);
    doc.AddLine(13, 3, 4);
    doc.AddLine(14, 4, 1);
    doc.AddSizeParam(TSizeParam(101, "W", spkLength, false, w));
    doc.AddSizeParam(TSizeParam(102, "H", spkLength, false, h));
    doc.AddConstraint(Constraint(201, T::Fixed, {1}));
    doc.AddConstraint(Constraint(202, T::Horizontal, {11}));
    doc.AddConstraint(Constraint(203, T::Vertical, {12}));
    doc.AddConstraint(Constraint(204, T::Horizontal, {13}));
    doc.AddConstraint(Constraint(205, T::Vertical, {14}));
    doc.AddConstraint(Constraint(206, T::Length, {11}, 101));
    doc.AddConstraint(Constraint(207, T::Length, {12}, 102));
}

// Triangle with sides 11 (1-2), 12 (2-3), 13 (3-1) of lengths given by
// parameters 101 "A", 102 "B", 103 "C"; point 1 fixed, side 11 horizontal.
inline void MakeTriangle(TGCSDocument& doc, double a = 30, double b = 40, double c = 50)
{
    using T = TGcsConstraintType;
    doc.AddPoint(1, {0, 0});
    doc.AddPoint(2, {a, 0});
    doc.AddPoint(3, {a, b});
    doc.AddLine(11, 1, 2);
    doc.AddLine(12, 2, 3);
    doc.AddLine(13, 3, 1);
    doc.AddSizeParam(TSizeParam(101, "A", spkLength, false, a));
    doc.AddSizeParam(TSizeParam(102, "B", spkLength, false, b));
    doc.AddSizeParam(TSizeParam(103, "C", spkLength, false, c));
    doc.AddConstraint(Constraint(201, T::Fixed, {1}));
    doc.AddConstraint(Constraint(202, T::Horizontal, {11}));
    doc.AddConstraint(Constraint(203, T::Length, {11}, 101));
    doc.AddConstraint(Constraint(204, T::Length, {12}, 102));
    doc.AddConstraint(Constraint(205, T::Length, {13}, 103));
}

} // namespace gcsfixtures
