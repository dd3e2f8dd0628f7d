#pragma once
// Flat patterns of a segmented (mitred) pipe elbow of Am pieces whose radius
// changes linearly from the base end to the top end. Equal end radii: the
// cylindrical end piece and middle piece by parallel lines. Different radii:
// all pieces nested on one developed cone frustum (every other piece turned
// by half a turn), with the cut curves between them.
//
// The preview is a side view of the assembled elbow: the joint ellipses and
// the two outer side lines, scaled into the canvas.
#include "unfold/UnfoldCommon.h"

namespace pds {

class TVarDiameterPipeElbow : public TUnfoldShape {
public:
    // ABaseR, ATopR: pipe radii at the base and top ends; AR: bend radius
    // (bend centre to pipe axis); Alpha: bend angle in radians; At: sheet
    // thickness (the girth is taken at diameter 2·ABaseR + At); Am: number
    // of pieces.
    TVarDiameterPipeElbow(double ABaseR, double ATopR, double AR, double Alpha, double At, int Am);

    QString ClassName() const override { return QStringLiteral("TVarDiameterPipeElbow"); }

    // Equal radii: (PtBaseX, PtBaseY) is the lower left corner of the end
    // piece, the middle piece lies below it; AN (made even) divides half the
    // circumference. Different radii: (PtBaseX, PtBaseY) is the middle of the
    // base arc, the apex above it; AN divides half the circumference.
    // Appends nothing when Am < 2.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) override;

    bool HasPreview() const override { return true; }
    // Draws the side view (joint ellipses through Graphics.DrawEllipse2, the
    // two side lines at fractional coordinates) and sets the preview
    // properties. Draws nothing when Am < 2.
    void DrawPreview(TGraphicUtils* Graphics, host::TCanvas* ACanvas, int Width, int Height) override;

    // Preview properties, in canvas pixels (last DrawPreview).
    host::TPoint2D PrewBaseCenterPt() const;
    host::TPoint2D PrewTopCenterPt() const;
    double PreviewR() const;
    double PreviewBaseR() const;
    double PreviewTopR() const;
    // The bend centre of the sketch: where the base and top end lines cross.
    // Raises EUnfoldError before the first preview and when they are parallel.
    host::TPoint2D CrossCenterPt() const;

    QStringList PropertyNames() const override;
    std::optional<TUnfoldValue> Property(const QString& name) const override;

    // The side points of the elbow (base end, joints, top end: Am + 1 each)
    // with the base end's middle at (X, Y) and S drawing units per pixel.
    void CalcPreviewPts(double X, double Y, double Scale);
    const TPointList& PreviewLeftPts() const { return FPreviewLeftPtList; }
    const TPointList& PreviewRightPts() const { return FPreviewRightPtList; }
    double PrewScale() const { return FPrewScale; }
    int DivisionCount() const { return FN; }
    bool EqualDia() const { return FEqualDia; }

    // End radii closer than this make the elbow of equal diameter.
    static constexpr double EqualDiaTolerance = 0.001;

private:
    void CheckDimensions() const;
    // Whether the preview lists hold both ends (Am + 1 points each).
    bool HasPreviewEnds() const;
    // β, h, d, s and r_i of the current dimensions.
    struct TPieceGeometry {
        double beta = 0, h = 0, d = 0, s = 0;
    };
    TPieceGeometry Geometry() const;
    double Radius(int i, const TPieceGeometry& g) const { return FBaseR - i * g.d; }
    // Distance along the generator at pipe angle a from circle p to the joint
    // plane between circles p and q.
    double JointDistance(int p, int q, double a, const TPieceGeometry& g) const;

    void CalcConeLengths(const TPieceGeometry& g);
    void CalcEqualLengths(const TPieceGeometry& g);
    // Left points (k = 0 ... N) and right points (k = 0 ... N − 1) of a curve
    // at the radii rho about the apex.
    void CalcArcPoints(const host::TPoint2D& apex, double theta, const TLengthList& rho, TPointList& left,
                       TPointList& right) const;
    // The cut curve c's radii about the apex.
    TLengthList CalcCurvePoints(int c) const;
    // Left points in order, then right points reversed.
    static TPointList AddCurvePoints(const TPointList& left, const TPointList& right);
    void ExplodeCone(TUnfoldPattern& pattern, double X, double Y, const TPieceGeometry& g);
    void ExplodeEqualDia(TUnfoldPattern& pattern, double X, double Y, const TPieceGeometry& g);

    double FBaseR;
    double FTopR;
    double FR;
    double FAlpha;
    double Ft;
    int Fm;
    int FN = 0;
    TLengthList FKnList;
    std::vector<TLengthList> FLnLList;
    TLengthList FArcList;
    TPointList FPreviewLeftPtList;
    TPointList FPreviewRightPtList;
    double FPrewScale = 0.0;
    bool FEqualDia;
    TLengthList FLnList;
};

} // namespace pds
