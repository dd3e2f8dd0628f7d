#pragma once
// Flat pattern of a cone over an elliptical base with its apex above the
// base centre, on the sheet's mid-surface: a fan of triangles between
// neighbouring generators, the base ellipse divided into steps of equal arc
// length.
#include "unfold/UnfoldCommon.h"

namespace pds {

class TEllipticalCone : public TUnfoldShape {
public:
    // InnerLongLen, InnerShortLen: inner full lengths of the long and short
    // axes of the base ellipse; Height: apex above the base centre; t: sheet
    // thickness (the mid-surface axes are the inner ones plus t).
    TEllipticalCone(double InnerLongLen, double InnerShortLen, double Height, double t);

    QString ClassName() const override { return QStringLiteral("TEllipticalCone"); }

    // (PtBaseX, PtBaseY) is the apex; AN steps divide a quarter of the
    // ellipse. Appends the closed fan outline and a tick at the base end of
    // every inner generator, pointing to the apex.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) override;

    // Step length and generator lengths of a quarter ellipse (FN + 1 values,
    // from the end of the long axis to the end of the short axis) for the
    // current division count.
    void CalcParamsLn();
    // Base points of the pattern from the generator lengths, apex at
    // (PtBaseX, PtBaseY): 2·FN + 1 per half, from the centre line to the seam.
    void CalcUnfoldPts(double PtBaseX, double PtBaseY);

    int DivisionCount() const { return FN; }
    void SetDivisionCount(int AN) { FN = AN; }
    double StepS() const { return FStepS; }
    const TLengthList& LnList() const { return FLnList; }
    const TPointList& PtsBaseL() const { return FPtsBaseL; }
    const TPointList& PtsBaseR() const { return FPtsBaseR; }

private:
    void CheckDimensions(int AN) const;

    double FInnerLongLen;
    double FInnerShortLen;
    double FHeight;
    double Ft;
    int FN = 0;
    double FStepS = 0.0;
    TLengthList FLnList;
    TPointList FPtsBaseL;
    TPointList FPtsBaseR;
};

} // namespace pds
