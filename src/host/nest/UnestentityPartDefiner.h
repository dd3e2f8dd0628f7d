#pragma once
// The part definer of the nesting model: recognises nest parts in a set of
// kernel shapes. It joins ends that nearly meet, finds the closed contours,
// nests them by containment (an outer contour with the holes inside it is
// one part; an island inside a hole is a part of its own) and reports, per
// part, its shapes, flags and error records. The flag bits and error kinds
// are described in docs/part-definer.md.
//
// The definer never changes or takes the shapes it is given: every part
// holds copies.
#include "host/nest/Unestentity.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pds::host {

// Flag bits of a definition result.
namespace PartFlags {
inline constexpr uint16_t HasHoles = 0x0001;        // the part has holes
inline constexpr uint16_t HasMarks = 0x0002;        // texts or marking shapes belong to the part
inline constexpr uint16_t OpenContour = 0x0004;     // a cutting curve does not close (rejects the part)
inline constexpr uint16_t Joined = 0x0008;          // a contour was joined from pieces
inline constexpr uint16_t SelfCrossing = 0x0010;    // a contour crosses itself (rejects the part)
inline constexpr uint16_t OutsideOutline = 0x0020;  // a shape lies outside the outer contour
inline constexpr uint16_t CrossingContours = 0x0040;// two contours cross each other (rejects the part)
inline constexpr uint16_t NoOuterContour = 0x0100;  // the part has no closed outer contour (rejects the part)
inline constexpr uint16_t DuplicateContour = 0x0200;// a contour lies on top of another (rejects the part)
// The bits that make a part unusable.
inline constexpr uint16_t Rejecting = OpenContour | SelfCrossing | CrossingContours | NoOuterContour | DuplicateContour;
} // namespace PartFlags

// Error kinds of an error record.
namespace PartErrorKind {
inline constexpr double OpenContour = 1;       // the curve's ends do not meet
inline constexpr double SelfCrossing = 2;      // the contour crosses itself
inline constexpr double CrossingContour = 3;   // the contour crosses another contour of the part
inline constexpr double DuplicateContour = 5;  // the contour lies on top of an earlier one
inline constexpr double OutsideOutline = 6;    // the shape lies outside every outer contour: nest by the convex outline
} // namespace PartErrorKind

// One error found on a shape. The kind is a whole number held as a double.
struct TDefinePartErrorRec {
    double Kind = 0;
    TPoint2D Position;   // where: an open end, a crossing point, a point of the shape
};
using TDefinePartErrorRecs = std::vector<TDefinePartErrorRec>;

// One recognised part.
class TDefinePartResult {
public:
    // The part; owned by the result until TakePart (the definer frees it
    // with itself otherwise).
    TGksNestPart* Part() const { return FPart.get(); }
    std::unique_ptr<TGksNestPart> TakePart() { return std::move(FPart); }
    // The part's shapes, in the part's order: contours first (outer contour
    // and holes in drawing order), then open curves and marks. They belong to
    // the part.
    const TGksShapeList& Shapes() const { return FShapes; }
    uint16_t Flags() const { return FFlags; }
    bool IsRejected() const { return (FFlags & PartFlags::Rejecting) != 0; }
    // The error records of one shape of the part; null when it has none.
    const TDefinePartErrorRecs* GetErrorRecs(const TGksShape* shape) const;
    // The distinct error kinds of the part, ascending.
    std::vector<int> ErrorKinds() const;
    // The outer contour; null for a result without one.
    const TGksShape* OuterContour() const { return FOuter; }
    // Number of closed contours (outer contour and holes).
    int ContourCount() const { return FContourCount; }
    // Nest the part by its convex outline (TGksNestPart::SetConvexOutline).
    void SetConvexOutlineB(bool value);

private:
    friend class TPartDefiner;
    std::unique_ptr<TGksNestPart> FPart;
    TGksShapeList FShapes;
    uint16_t FFlags = 0;
    std::unordered_map<const TGksShape*, TDefinePartErrorRecs> FErrors;
    const TGksShape* FOuter = nullptr;
    int FContourCount = 0;
};

class TPartDefiner {
public:
    TPartDefiner() = default;
    TPartDefiner(const TPartDefiner&) = delete;
    TPartDefiner& operator=(const TPartDefiner&) = delete;

    // Recognises the parts in the active shapes of `Shapes` (inserts are
    // resolved into their block's shapes) and fills Results, replacing
    // earlier results. Shapes on the marking layer 15, texts and bending
    // lines are marks: they never form contours and go with the part they
    // lie in. With `JoinNear`, open curves on the same layer whose ends lie
    // within JoinTolerance are joined first. Every part gets `Doc` as its
    // document. Returns whether at least one part was recognised.
    bool DefinePart(const TGksShapeList& Shapes, TCADDocument* Doc, bool JoinNear = true);

    const std::vector<std::unique_ptr<TDefinePartResult>>& Results() const { return FResults; }
    int ResultCount() const { return static_cast<int>(FResults.size()); }
    TDefinePartResult* Result(int index) const { return FResults.at(static_cast<size_t>(index)).get(); }

    // Gap up to which curve ends are joined.
    double JoinTolerance = 0.01;
    // The layer of marks.
    static constexpr int MarkLayer = 15;

private:
    std::vector<std::unique_ptr<TDefinePartResult>> FResults;
};

} // namespace pds::host
