#pragma once
// Flat pattern of a right circular cone (apex above the base centre) on the
// sheet's mid-surface: one exact circular sector.
#include "unfold/UnfoldCommon.h"

namespace pds {

class TConicalTube : public TUnfoldShape {
public:
    // CircleD: inner diameter of the base circle; h: height of the apex above
    // the base; t: sheet thickness (the girth is taken at diameter CircleD + t).
    TConicalTube(double CircleD, double h, double t);

    QString ClassName() const override { return QStringLiteral("TConicalTube"); }
    bool TakesDivisionCount() const override { return false; }

    // (PtBaseX, PtBaseY) is the apex. Appends one closed sector outline: from
    // the apex along +x to the arc, counter-clockwise along the arc, back to
    // the apex. No marker lines.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY);
    // The same; AN is not used.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) override;

private:
    double FCircleD;
    double Fh;
    double Ft;
};

} // namespace pds
