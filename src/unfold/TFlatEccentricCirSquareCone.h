#pragma once
// Flat pattern of a transition piece between a rectangle and a circle in a
// parallel plane, the circle's centre offset in both directions; one class
// for both orientations (circle on top, or rectangle on top). The surface is
// triangulated into four plane triangles, one on each side of the rectangle
// with its apex at the circle's nearest point, and four conical fans from
// the corners to the quarters of the circle; the seam runs along the height
// of the triangle on the far side.
#include "unfold/UnfoldCommon.h"

namespace pds {

class TFlatEccentricCirSquareCone : public TUnfoldShape {
public:
    // ASquareA, ASquareB: half the rectangle's sides along x and y; ACircleR:
    // circle radius; AEccentricD, AEccentricG: offsets of the circle's centre
    // from the rectangle's centre along x and y; Ah: distance between the two
    // planes; At: sheet thickness (the girth is taken at diameter
    // 2·ACircleR + At); IsCirSquare: the circle is on top (else the rectangle).
    TFlatEccentricCirSquareCone(double ASquareA, double ASquareB, double ACircleR, double AEccentricD,
                                double AEccentricG, double Ah, double At, bool IsCirSquare);

    QString ClassName() const override { return QStringLiteral("TFlatEccentricCirSquareCone"); }

    // (PtBaseX, PtBaseY) becomes the apex of the base triangle (the circle's
    // point nearest the base side y = −ASquareB); AN divides a quarter of the
    // circle. Appends the closed outline and a tick at the circle end of every
    // fan line and triangle side.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) override;

    bool HasPreview() const override { return true; }
    // Sketches the rectangle, the circle as an ellipse and six connecting
    // lines, and sets the preview properties.
    void DrawPreview(TGraphicUtils* Graphics, host::TCanvas* ACanvas, int Width, int Height) override;

    // Preview properties (canvas pixels; 0 until the first preview).
    double PrewSquareA() const { return FPrewSquareA; }
    double PrewSquareB() const { return FPrewSquareB; }
    double PrewCircleR() const { return FPrewCircleR; }
    double PrewEccentricD() const { return FPrewEccentricD; }
    double PrewEccentricG() const { return FPrewEccentricG; }
    host::TPoint2D PrewCircleCenter() const { return FPrewCircleCenter; }
    host::TPoint2D PrewSquareCenter() const { return FPrewSquareCenter; }
    double PrewScale() const { return FPrewScale; }

    QStringList PropertyNames() const override;
    std::optional<TUnfoldValue> Property(const QString& name) const override;

    bool IsCirSquare() const { return FIsCirSquare; }
    int DivisionCount() const { return FN; }
    // Heights of the plane triangles on the seam side and on the base side.
    double E1() const { return Fe1; }
    double E2() const { return Fe2; }
    double RightLen() const { return FRightLen; }

private:
    void CheckDimensions() const;
    void CalcParams(bool IsCirSquare);

    double FSquareA;
    double FSquareB;
    double FCircleR;
    double FEccentricD;
    double FEccentricG;
    double Fh;
    double Ft;
    int FN = 0;
    bool FIsCirSquare;
    double Fe1 = 0.0;
    double Fe2 = 0.0;
    TLengthList FLnList;
    TLengthList FKnList;
    TLengthList FMnList;
    TLengthList FJnList;
    double FRightLen = 0.0;
    double FPrewScale = 0.0;
    double FPrewSquareA = 0.0;
    double FPrewSquareB = 0.0;
    double FPrewCircleR = 0.0;
    double FPrewEccentricD = 0.0;
    double FPrewEccentricG = 0.0;
    host::TPoint2D FPrewCircleCenter;
    host::TPoint2D FPrewSquareCenter;
};

} // namespace pds
