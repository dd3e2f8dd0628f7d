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

#include <exception>
#include <memory>
#include <vector>

namespace pds {

// Texts of the unit (built-in Chinese; a locale resource gives them in its
// language, section NewDefinedShapeDlg, keys as the names).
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

// The text of an error for the user: a script error with its place, any
// other error's own message.
QString ErrorText(const std::exception& Error);

// The unit's load and unload: the locale routine of the dialog texts and the
// three dialog commands are registered; at unload the unit's texts are
// cleared.
void NewDefinedShapeDlg_Initialization();
void NewDefinedShapeDlg_Finalization();

class TCADDefinedPartDlgCmd : public host::TCADNestCommand {
public:
    // `Param` is not read here; descendants read it to make FDefinedShape.
    TCADDefinedPartDlgCmd(host::TCADView* AOwner, const host::TCommandParam& Param);
    ~TCADDefinedPartDlgCmd() override;

    // Cadstrs::SImportDefinedPart.
    QString GetCommandCaption() const override;
    // The inherited operation, then ShowParamDialog: true commits, false
    // cancels. An error raised while the dialog runs (a failing script) is
    // shown to the user and cancels the command instead of reaching the host;
    // parts added before the command was cancelled are taken out again, since
    // no undo can reach them.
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
    // Runs the parameter dialog of the command's shape; true when the command
    // is to be committed. A script shape gets the script dialog and, when
    // confirmed, becomes one block part (a full nest document is reported);
    // a constraint template gets the template dialog, which defines the part
    // itself on OK. Without a shape, or for another kind: false, silently.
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

    // Adds the part of an accepted result with `Quantity` and `Name` to the
    // nest document and appends the document's part to FParts; false when
    // the document refuses it.
    bool AddResultPart(const host::TDefinePartResult& Result, int Quantity, const QString& Name);
    // Takes every part of FParts out of the nest document again (and frees
    // it) and empties FParts: for an attempt that did not go through.
    void RemoveAddedParts();
    // The nest document refused a part: SImportOverflow with MaxNestPartCount
    // in a message box.
    void ShowImportOverflow() const;

    std::unique_ptr<TDefinedShape> FDefinedShape;
    host::TGksShapeList FShapes;
    host::TGksNestPartList FParts;
};

// "DefStandardPartCmd": a shape file chosen in the part chooser. Param: the
// file name (a QString, or a pointer to one). The shape is made through the
// shape factory; a file with an unregistered extension gives no shape and no
// message. A file that cannot be loaded is reported with its reason ("No such
// File Exist" when the file is not there) and gives no shape.
class TCADDefineStandardPartCmd : public TCADDefinedPartDlgCmd {
public:
    TCADDefineStandardPartCmd(host::TCADView* AOwner, const host::TCommandParam& Param);
};

// One piece of a duct shape's pattern: what it is (its role, empty for a
// shape of one piece) and how many of it are cut.
struct TDuctPiece {
    QString Role;
    int Quantity = 0;
    bool operator==(const TDuctPiece&) const = default;
};

// The duct shapes' rule of pieces and quantities, in one place: the pieces of
// a duct shape of standard type `StdType` whose pattern gave `Count` parts,
// in the pattern's own order (the order the script draws its outlines in,
// which the part definer keeps). Every part gets 10, with these exceptions:
// - the equal-diameter pipe elbow (type 15, `ElbowNumbers` pieces in all):
//   its pattern is one end piece, then one middle piece; two ends are cut
//   (20) and ElbowNumbers - 2 middles ((N - 2) x 10). A pattern of one part
//   is the end piece alone (20); any other number of parts gets 20 each;
// - the out-of-plane Y tee (type 25): its pattern is the main pipe, then one
//   branch strip for the two mirrored branches of each Y, so the branch is
//   cut twice as often as the main pipe (20), the second one turned over.
// A quantity below 1 (an elbow pattern with a middle piece but fewer than
// three pieces) is left as it is, for the caller to refuse. Roles are in the
// host's language; pieces without a known role are numbered when there are
// several.
std::vector<TDuctPiece> DuctPieces(int StdType, int ElbowNumbers, int Count);

// The name of a duct part: the shape's name and the piece's role.
QString DuctPartName(const QString& ShapeName, const QString& Role);

// "DefinedPartFormExpand": a duct shape chosen in the expand-shape picker.
// Param as for the standard command. Its dialog computes the outline and
// defines the parts on OK; every recognised part is added, with the duct
// quantities and names (see DuctPieces).
class TCADDefinedPartFormExpandCmd : public TCADDefineStandardPartCmd {
public:
    using TCADDefineStandardPartCmd::TCADDefineStandardPartCmd;

    // Every part recognised in FShapes is added, named after the shape and
    // its piece, with the quantity of DuctPieces. The shape goes in whole or
    // not at all: a rejected result (Msg: SEditPartError), a quantity the
    // nest document cannot take, or a document without room for every piece
    // fails the attempt with a message that names the pieces and the reason,
    // and nothing stays added. Msg on success: the number of parts added.
    bool DefineParts(QString& Msg) override;
    // The duct-shape dialog for a script shape; false for anything else.
    bool ShowParamDialog() override;
};

// "DefOnlinePartCmd": an online part given as script text. Param: a pointer
// to a TDefinedPartParam record (read only here: the record lives only for
// the call that starts the command). The record's stream is read as UTF-8
// text (another encoding when it is no valid UTF-8) and made into a script
// shape with the part's name and id. A script that cannot be compiled or run
// is reported and gives no shape, so the command cancels.
class TCADDefinedPartFormStringCmd : public TCADDefinedPartDlgCmd {
public:
    TCADDefinedPartFormStringCmd(host::TCADView* AOwner, const host::TCommandParam& Param);
};

} // namespace pds
