#pragma once
// Flat patterns of a Z-shaped offset in a pipe of obround cross-section (two
// semicircles joined by two flat sides): a first straight segment, an
// inclined middle segment and a third segment parallel to the first, joined
// by two parallel mitres. The offset lies in the plane of the section's long
// dimension. Each segment is unrolled along its girth and its element lines
// are cut to the lengths the mitre planes give.
#include "unfold/UnfoldCommon.h"

namespace pds {

class TLongPipeZigzagElbow : public TUnfoldShape {
public:
    // LongPipeLen: inside length of the section (along the offset);
    // LongPipeWidth: inside width (diameter of the semicircles); FirstLen:
    // axis length of the first segment up to the first mitre; SecLen, SecHeight:
    // run and rise of the middle segment's axis; ThirdLen: axis length of the
    // third segment from the second mitre; Maint: sheet thickness.
    TLongPipeZigzagElbow(double LongPipeLen, double LongPipeWidth, double FirstLen, double SecLen, double SecHeight,
                         double ThirdLen, double Maint);

    QString ClassName() const override { return QStringLiteral("TLongPipeZigzagElbow"); }

    // AN divides a quarter circle (FNHalf = AN, FN = 2·AN). Appends the
    // first, middle and third patterns side by side from (PtBaseX, PtBaseY),
    // each a closed outline followed by a tick at both ends of every inner
    // element line.
    void ExplodeTo(host::TGksShapeList& AShapes, double PtBaseX, double PtBaseY, int AN) override;

    // Fills the six element-length tables for the current FN and FNHalf.
    // Raises EUnfoldError before any ExplodeTo has set them.
    void CalcMainLnPnMn();

    int DivisionCount() const { return FN; }
    const TLengthList& LnList() const { return FLnList; }
    const TLengthList& Ln2List() const { return FLn2List; }
    const TLengthList& PnList() const { return FPnList; }
    const TLengthList& Pn2List() const { return FPn2List; }
    const TLengthList& MnList() const { return FMnList; }
    const TLengthList& Mn2List() const { return FMn2List; }

private:
    void CheckDimensions(int AN) const;
    void CheckLengths() const;
    // The offset of a station's element length from its segment's axis
    // length, tan(φ/2) times the distance of the surface point from the
    // section's middle.
    double Q(int i) const;
    double Kappa() const;
    double HalfMiddleLen() const;
    double HalfFlat() const;

    double FLongPipeLen;
    double FLongPipeWidth;
    double FFirstLen;
    double FSecLen;
    double FSecHeight;
    double FThirdLen;
    double FMaint;
    int FN = 0;
    int FNHalf = 0;
    double FMainOutR;
    double FMainInnerR;
    TLengthList FLnList;
    TLengthList FLn2List;
    TLengthList FPnList;
    TLengthList FPn2List;
    TLengthList FMnList;
    TLengthList FMn2List;
};

} // namespace pds
