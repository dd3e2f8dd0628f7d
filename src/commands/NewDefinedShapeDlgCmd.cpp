/*
 * Carries a predefined shape from its parameter dialog into the nest document as parts.
 * BeginCommand runs the dialog, and its answer decides between a commit and taking the added parts
 * out again. A script shape passes through FShapes, the unit scaling and AddBlockPart, while a
 * template dialog works on the command and its shape list directly. DefineParts is the second way
 * to a part, by outline recognition. Both ways record what they added in FParts, which Undo, Redo,
 * the commit notice and the cleanup all work from.
 */
#include "commands/NewDefinedShapeDlgCmd.h"

#include "dialogs/NewDefinedShapeDlg.h"
#include "host/app/Cadstrs.h"
#include "host/app/Kqapplc.h"
#include "host/app/Neststrs.h"
#include "host/nest/Nestintf.h"
#include "host/script/Mscripts.h"
#include "script/uScriptShapes.h"
#include "shapes/UGcsShapes.h"

namespace pds {

QString SPartNotRecognized = QStringLiteral("未识别到零件");
// DefineParts fills the %d with the result count, so three parts read 识别到零件：3个. A translation has
// to keep the placeholder.
QString SPartsRecognized = QStringLiteral("识别到零件：%d个");

namespace {

// The layer the computed outline shapes are put on before parts are made.
constexpr int PartLayer = 1;
// The quantity every part of these commands gets.
constexpr int PartQuantity = 10;

// Lends shapes to a document's shapes for the time of one operation: the
// container holds them (and the part definer sees them in the document)
// until the lender goes, on every path; then they are the lender's owner's
// again.
class TLentShapes {
public:
    explicit TLentShapes(host::TGksShapes& target) : FTarget(target) {}
    ~TLentShapes()
    {
        // Remove hands back an owning pointer, and release lets go of it without deleting. Letting
        // that pointer run out instead would destroy shapes the command still lists in FShapes.
        for (host::TGksShape* shape : FShapes)
            (void)FTarget.Remove(shape).release();
    }
    // A copy would take the same shapes out of the container a second time.
    TLentShapes(const TLentShapes&) = delete;
    TLentShapes& operator=(const TLentShapes&) = delete;

    void Lend(host::TGksShape* shape)
    {
        FTarget.Add(std::unique_ptr<host::TGksShape>(shape));
        FShapes.Add(shape);
    }

private:
    // Held by reference, so the container must outlive the lender.
    host::TGksShapes& FTarget;
    host::TGksShapeList FShapes;
};

// Ties BeginUpdate and EndUpdate to a scope, so the update is closed even when a part's Undo or
// Redo throws. With a null document both ends do nothing.
class TUpdateBracket {
public:
    explicit TUpdateBracket(host::TCADNestDocument* doc) : FDoc(doc)
    {
        if (FDoc)
            FDoc->BeginUpdate();
    }
    ~TUpdateBracket()
    {
        if (FDoc)
            FDoc->EndUpdate();
    }
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    host::TCADNestDocument* FDoc;
};

} // namespace

QString ErrorText(const std::exception& Error)
{
    if (const auto* script = dynamic_cast<const host::EScriptError*>(&Error))
        return script->Text();
    // The bytes of what() are read as UTF-8, so a message thrown in another encoding would show
    // garbled.
    return QString::fromUtf8(Error.what());
}

// Call it once per computed list, since nothing marks a list as scaled: a length of 2 becomes
// 50.8, and a second call would make it 1290.32. Null entries are skipped.
void ScaleShapesForUnits(host::TGksShapeList& Shapes)
{
    const host::TUnitConfig unit = host::AppSys().GetUnitConfig();
    if (!unit.Inch)
        return;
    for (host::TGksShape* shape : Shapes)
        if (shape)
            shape->Scale(unit.MillimetresPerUnit());
}

bool IsRejectedDefinition(const host::TDefinePartResult& Result)
{
    // The mask is 0x354. Flags of 0x12 are rejected because they contain 0x10, while 0x0B shares
    // no bit with the mask and passes.
    constexpr uint16_t rejecting = 0x4 | 0x10 | 0x40 | 0x100 | 0x200;
    return (Result.Flags() & rejecting) != 0;
}

void ApplyConvexOutlineScan(host::TDefinePartResult& Result)
{
    // Shapes without error records are skipped, and when no record matches, the result's outline
    // setting stays as it was.
    for (const host::TGksShape* shape : Result.Shapes()) {
        const host::TDefinePartErrorRecs* recs = Result.GetErrorRecs(shape);
        if (!recs)
            continue;
        for (const host::TDefinePartErrorRec& rec : *recs) {
            if (static_cast<int>(rec.Kind) == 6) {
                Result.SetConvexOutlineB(true);
                return;
            }
        }
    }
}

// ---- TCADDefinedPartDlgCmd ----

TCADDefinedPartDlgCmd::TCADDefinedPartDlgCmd(host::TCADView* AOwner, const host::TCommandParam& Param)
    : TCADNestCommand(AOwner, Param)
{
}

TCADDefinedPartDlgCmd::~TCADDefinedPartDlgCmd()
{
    // After a successful AddBlockPart the list is empty and nothing is freed here; after
    // DefineParts or a refused block the shapes are still listed.
    FShapes.FreeShapes();
}

QString TCADDefinedPartDlgCmd::GetCommandCaption() const
{
    return host::Cadstrs::SImportDefinedPart;
}

void TCADDefinedPartDlgCmd::BeginCommand()
{
    TCADNestCommand::BeginCommand();
    bool confirmed = false;
    // Only the dialog is guarded; an exception out of Commit is not caught here.
    try {
        confirmed = ShowParamDialog();
    } catch (const std::exception& e) {
        host::AppSys().ShowMsg(ErrorText(e), 0);
        confirmed = false;
    }
    if (confirmed) {
        Commit();
        return;
    }
    RemoveAddedParts();
    Cancel();
}

bool TCADDefinedPartDlgCmd::ShowParamDialog()
{
    if (auto* script = dynamic_cast<TScriptDefinedShape*>(FDefinedShape.get())) {
        TDlgScriptDefinedShape dialog;
        if (!dialog.GetShapeParams(script))
            return false;
        ClearShapes();
        // The scaling has to sit between these two steps: before it there are no shapes, and after
        // AddBlockPart succeeds the list is empty.
        script->CalcGksShapes(FShapes);
        ScaleShapesForUnits(FShapes);
        const bool added = AddBlockPart();
        if (!added)
            ShowImportOverflow();
        return added;
    }
    if (auto* gcs = dynamic_cast<TGcsDefinedShape*>(FDefinedShape.get())) {
        TDlgGcsTemplate dialog;
        // Both pointers must be set before GetShapeParams, as the dialog reaches the command and
        // its shape list through them.
        dialog.FCmdExecute = this;
        dialog.FCmdShapes = &FShapes;
        return dialog.GetShapeParams(gcs);
    }
    return false;
}

void TCADDefinedPartDlgCmd::ShowImportOverflow() const
{
    ShowMessage(host::Neststrs::SImportOverflow.arg(host::MaxNestPartCount));
}

void TCADDefinedPartDlgCmd::RemoveAddedParts()
{
    // Remove gives up the document's ownership and reset frees the part at once, so the plain
    // pointers in FParts dangle until the list is cleared below.
    if (FNestDocument)
        for (host::TGksNestPart* part : FParts)
            FNestDocument->NestParts().Remove(part).reset();
    FParts.Clear();
}

void TCADDefinedPartDlgCmd::InternalCommit()
{
    TCADNestCommand::InternalCommit();
    // The command's parts were added before this runs. A document that holds exactly
    // MaxNestPartCount active parts is not announced.
    if (!FNestDocument || FNestDocument->NestParts().GetCountActive() >= host::MaxNestPartCount)
        return;
    host::TGksDocPortionList parts;
    for (host::TGksNestPart* part : FParts)
        parts.push_back(part);
    std::shared_ptr<host::INewPartsService> service;
    if (host::Supports(host::AppSys(), host::IID_INewPartsService, service))
        service->NotifyNewParts(FView, parts, nullptr);
}

void TCADDefinedPartDlgCmd::Undo()
{
    TCADNestCommand::Undo();
    const TUpdateBracket bracket(FNestDocument);
    // FParts keeps its entries, so a later Redo reaches the same part objects.
    for (host::TGksNestPart* part : FParts)
        part->Undo();
}

void TCADDefinedPartDlgCmd::Redo()
{
    TCADNestCommand::Redo();
    const TUpdateBracket bracket(FNestDocument);
    for (host::TGksNestPart* part : FParts)
        part->Redo();
}

bool TCADDefinedPartDlgCmd::AddBlockPart()
{
    FParts.Clear();
    if (!FView || !FNestDocument)
        return false;
    host::TCADDocument* doc = FView->Document();

    auto newBlock = std::make_unique<host::TGksBlock>();
    newBlock->SetName(FDefinedShape ? FDefinedShape->ShapeName() : QString());
    for (host::TGksShape* shape : FShapes) {
        shape->SetLayer(PartLayer);
        newBlock->GetShapes().Add(std::unique_ptr<host::TGksShape>(shape));
    }
    FShapes.Clear();   // the block owns them now
    host::TGksBlock* block = doc->AddBlock(std::move(newBlock));

    block->GetShapes().FillInOut();
    block->GetShapes().Sort(block->GetBoundsCorner(), 0, 0, false);
    // The insert only carries the block into AddShape. It is freed before the failure path below,
    // so it no longer refers to the block when that is removed.
    std::unique_ptr<host::TGksInsert> insert = block->CreateInsert(block->GetBasePoint(), 0.0, 1.0, 1.0);
    insert->SetDocument(doc);
    host::TGksNestPart* part = FNestDocument->NestParts().AddShape(insert.get(), PartQuantity, QString());
    insert.reset();
    if (part) {
        FParts.Add(part);
        return true;
    }
    // Nothing refers to the block: take it out of the document again, and
    // the shapes back into the command's keeping.
    std::unique_ptr<host::TGksBlock> removed = doc->RemoveBlock(block);
    // Releasing each shape into FShapes keeps it alive when the removed block is destroyed at the
    // end of this function.
    for (auto& shape : removed->GetShapes().ExtractAll())
        FShapes.Add(shape.release());
    return false;
}

// FNestDocument is used unchecked, so callers must have tested it, as DefineParts does. The names
// go on the part the document returned, not on the definer's result.
bool TCADDefinedPartDlgCmd::AddResultPart(const host::TDefinePartResult& Result, int Quantity, const QString& Name)
{
    host::TGksNestPart* part = FNestDocument->NestParts().AddPart(Result.Part(), Quantity, true);
    if (!part)
        return false;
    part->SetName(Name);
    part->SetPortionName(Name);
    FParts.Add(part);
    return true;
}

bool TCADDefinedPartDlgCmd::DefineParts(QString& Msg)
{
    FParts.Clear();
    if (!FView || !FNestDocument)
        return false;
    host::TCADDocument* doc = FView->Document();
    // Declared outside the lending block because the results belong to the definer and are read
    // after the shapes have been taken back.
    host::TPartDefiner definer;
    host::TGksShapeList shapes;
    {
        // The shapes are in the view document's active portion only while
        // the definer runs; every path takes them out again, so a failed
        // attempt leaves nothing behind for the next press of OK.
        TLentShapes lent(doc->GetActiveShapes());
        for (host::TGksShape* shape : FShapes) {
            shape->SetLayer(PartLayer);
            shapes.Add(shape);
            lent.Lend(shape);
        }
        definer.DefinePart(shapes, doc, true);
    }

    const int count = definer.ResultCount();
    if (count == 0) {
        Msg = SPartNotRecognized;
        return false;
    }
    if (count > 1) {
        Msg = host::FormatText(SPartsRecognized, {count});
        return false;
    }
    // Result(0) is dereferenced without a test because the two checks above leave only a count of
    // one.
    host::TDefinePartResult& result = *definer.Result(0);
    ApplyConvexOutlineScan(result);
    if (IsRejectedDefinition(result)) {
        Msg = host::Cadstrs::SEditPartError;
        return false;
    }
    if (AddResultPart(result, PartQuantity, FDefinedShape ? FDefinedShape->ShapeName() : QString()))
        return true;
    Msg.clear();
    return false;
    // The definer frees its result parts with itself: the nest document
    // holds copies.
}

} // namespace pds
