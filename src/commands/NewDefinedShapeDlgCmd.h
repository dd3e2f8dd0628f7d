#pragma once
// The command half of the unit NewDefinedShapeDlg: the base of every command
// that turns a predefined shape into nest parts of the view's nest document,
// and the inch scaling every shape computation of the unit applies.
//
// Ownership of the computed shapes: the command owns the shapes listed in
// FShapes until they are handed over. AddBlockPart hands them to the block it
// registers in the view's document (and empties FShapes); DefineParts lends
// them to the view document's active portion only while the part definer
// runs and takes them back on every path (the nest parts hold copies). The
// destructor frees whatever FShapes still lists. A dialog that computes new
// shapes into FShapes calls ClearShapes first.
#include "host/cad/Unestview.h"
#include "host/nest/UnestentityPartDefiner.h"
#include "shapes/uDefinedShapes.h"

#include <QString>

#include <memory>

namespace pds {

// Texts of the unit (built-in, not translated).
extern QString SPartNotRecognized;   // "未识别到零件"
extern QString SPartsRecognized;     // "识别到零件：%d个" (the number of parts)

// Scales every shape of the list by 25.4 about the origin when the host works
// in inches (GetUnitConfig().Inch); otherwise leaves the list alone.
void ScaleShapesForUnits(host::TGksShapeList& Shapes);

// Whether a definition result is rejected by its flags (any of 0x4, 0x10,
// 0x40, 0x100, 0x200).
bool IsRejectedDefinition(const host::TDefinePartResult& Result);
// The convex-outline scan: the first error record of kind 6 on any of the
// result's shapes makes the result's part use its convex outline.
void ApplyConvexOutlineScan(host::TDefinePartResult& Result);

class TCADDefinedPartDlgCmd : public host::TCADNestCommand {
public:
    // `Param` is not read here; descendants read it to make FDefinedShape.
    TCADDefinedPartDlgCmd(host::TCADView* AOwner, const host::TCommandParam& Param);
    ~TCADDefinedPartDlgCmd() override;

    // Cadstrs::SImportDefinedPart.
    QString GetCommandCaption() const override;
    // The inherited operation, then ShowParamDialog: true commits, false cancels.
    void BeginCommand() override;
    // The inherited operation, then Redo / Undo of every part of FParts in
    // list order inside one update bracket of the nest document.
    void Redo() override;
    void Undo() override;

    // The whole of FShapes as one block part (a block named after the shape,
    // registered in the view's document) with quantity 10. False when the
    // nest document gives back no part; the block is then taken out of the
    // document again and its shapes return to FShapes.
    virtual bool AddBlockPart();
    // FShapes through the part definer; exactly one part is accepted and
    // added with quantity 10. Msg (passed in empty) tells why not: no part,
    // several parts, or a rejected part; it stays empty when the nest
    // document refused the part.
    virtual bool DefineParts(QString& Msg);
    // Runs the command's parameter dialog; true when the command is to be
    // committed. The base has no dialog and returns false.
    virtual bool ShowParamDialog();

    host::TCADView* GetView() const { return FView; }
    TDefinedShape* DefinedShape() const { return FDefinedShape.get(); }
    void SetDefinedShape(std::unique_ptr<TDefinedShape> shape) { FDefinedShape = std::move(shape); }
    // The computed shapes (owned by the command while listed here).
    host::TGksShapeList& Shapes() { return FShapes; }
    // Frees the shapes FShapes lists and empties it.
    void ClearShapes() { FShapes.FreeShapes(); }
    // The parts this command added to the nest document.
    const host::TGksNestPartList& Parts() const { return FParts; }

protected:
    // The inherited operation; then, when the nest document holds fewer than
    // MaxNestPartCount active parts, the new-parts service (when the host
    // offers it) is told of every part of FParts at once.
    void InternalCommit() override;

    // Adds the part of an accepted result with `Quantity` to the nest
    // document and appends the document's part to FParts; false when the
    // document refuses it.
    bool AddResultPart(const host::TDefinePartResult& Result, int Quantity);

    std::unique_ptr<TDefinedShape> FDefinedShape;
    host::TGksShapeList FShapes;
    host::TGksNestPartList FParts;
};

} // namespace pds
