// The four variants of the parameter dialog (script shapes, duct shapes,
// remnant plates, constraint templates) and the remnant-plate routine.
#include "dialogs/NewDefinedShapeDlg.h"

#include "commands/NewDefinedShapeDlgCmd.h"
#include "host/app/Kqapplc.h"
#include "host/app/Neststrs.h"
#include "host/nest/Nestintf.h"
#include "host/vcl/CpNumericEdit.h"
#include "host/vcl/SysUtilsFmt.h"
#include "script/uScriptShapes.h"
#include "shapes/UGcsShapes.h"

#include <QLabel>

#include <cmath>

namespace pds {

namespace {

// The message of a failed part definition: the definer's, or the overflow
// text when it gave none.
QString PartDefinitionFailure(const QString& Msg)
{
    return Msg.isEmpty() ? host::Neststrs::SImportOverflow.arg(host::MaxNestPartCount) : Msg;
}

} // namespace

// ---------------------------------------------------------------------------
// Script shapes

TDlgScriptDefinedShape::TDlgScriptDefinedShape(QWidget* parent) : TDlgNewDefinedShape(parent)
{
}

// Both pointers name the same shape: the base class works through FShape, the overrides below
// through FScriptShape. They are set before the preview and the modal loop, which already use
// them. A null shape returns false without showing the dialog.
bool TDlgScriptDefinedShape::GetShapeParams(TScriptDefinedShape* AShape)
{
    FShape = AShape;
    FScriptShape = AShape;
    if (!AShape)
        return false;
    DrawShapePreview();
    if (ShowModal() != 1)
        return false;
    // OK alone is not enough for true: the script is asked once more about the values it holds
    // now. The message is dropped here because ApplyParams has already put it in the warning line.
    QString msg;
    return FScriptShape->DimensionsValid(msg);
}

QString TDlgScriptDefinedShape::SettingsKeyOf(TScriptDefinedShape* AShape)
{
    if (!AShape)
        return QString();
    TScriptShapes* script = AShape->ScriptShapes();
    // A type outside 0 to StdShapeTypeCount - 1 counts as no standard type, so the online id makes
    // the key: type -1 with id 42 gives "PartID_42".
    const int type = script->StdType();
    if (type >= 0 && type < StdShapeTypeCount)
        return StdShapeTypeName(static_cast<TStdShapeType>(type));
    return QStringLiteral("PartID_%1").arg(script->OnlineID());
}

std::unique_ptr<host::TDialogSettings> TDlgScriptDefinedShape::GetShapeSettings()
{
    const QString key = SettingsKeyOf(FScriptShape);
    if (key.isEmpty())
        return nullptr;
    return host::DialogSettings().GetDialogSettings(key);
}

bool TDlgScriptDefinedShape::CheckDimensions()
{
    // The message goes to the warning line whatever the verdict, so an empty one wipes the warning
    // left by an earlier value.
    QString msg;
    const bool valid = FScriptShape->DimensionsValid(msg);
    SetWarning(msg);
    return valid;
}

void TDlgScriptDefinedShape::LoadParams()
{
    // The base class has to run first, since it fills FDimensions. The values then go to the
    // script before anything is drawn or checked, so that preview and verdict rest on the complete
    // set and not on a mix of old and new values.
    TDlgNewDefinedShape::LoadParams();
    if (!FScriptShape)
        return;
    // The grid holds numbers only: a text dimension keeps the script's own
    // text rather than being handed the number its row shows.
    for (const TShapeDimension& d : FDimensions)
        if (d.DataType != varString)
            FScriptShape->SetDimension(d.Name, d.Data);
    DrawShapePreview();
    // SelTag is 0 even when the shape has no dimensions, so the test keeps DrawTips from being
    // called for a row that does not exist. The tips go on after the preview because both share
    // one canvas.
    if (SelTag < FDimensions.Count())
        FScriptShape->DrawTips(SelTag, &PreviewCanvas());
    CheckDimensions();
}

void TDlgScriptDefinedShape::ParamValueChanged(double Value)
{
    const TShapeDimension* d = DimensionOfRow(SelTag);
    if (!FScriptShape || !d || d->DataType == varString)
        return;
    // The script gets the value even before the editor has been laid over a row; IsRepaint holds
    // back the drawing alone, and the verdict is renewed in both cases.
    FScriptShape->SetDimension(d->Name, Value);
    if (IsRepaint) {
        DrawShapePreview();
        FScriptShape->DrawTips(SelTag, &PreviewCanvas());
    }
    CheckDimensions();
}

bool TDlgScriptDefinedShape::ApplyParams()
{
    if (!FScriptShape)
        return false;
    return CheckDimensions();
}

bool TDlgScriptDefinedShape::SaveParams()
{
    if (!FDialogSettings || !FScriptShape)
        return false;
    // The values come from the script's own dimensions, not from FDimensions, so what is stored is
    // what ParamValueChanged and LoadParams handed over or the script set itself.
    for (const auto& e : FScriptShape->ScriptShapes()->Dimensions()) {
        const TShapeDimension& d = e->Dimension;
        bool ok = false;
        const double v = e->Value.toDouble(&ok);
        // A value that is no number is skipped, which leaves an entry stored earlier as it was.
        if (!ok)
            continue;
        // Integers are rounded with halves to even, so 2.5 is stored as 2 and 3.5 as 4. A text
        // dimension matches neither branch, even if its text reads as a number.
        if (d.DataType == varInteger)
            FDialogSettings->SetInteger(d.Name, StoredInteger(v));
        else if (d.DataType == varDouble)
            FDialogSettings->SetDouble(d.Name, v);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Duct shapes

TDlgExpandShape::TDlgExpandShape(QWidget* parent) : TDlgScriptDefinedShape(parent)
{
}

bool TDlgExpandShape::ApplyParams()
{
    if (!FScriptShape || !CheckDimensions())
        return false;
    if (!FCmdExecute)
        return false;
    // The dialog stays open after a failed definition, so OK can run this again; without the
    // clearing, the outline of the earlier attempt would still be in the list.
    FCmdExecute->ClearShapes();
    FScriptShape->CalcGksShapes(FCmdExecute->Shapes());
    // Scaling comes before DefineParts, which has to see the outline in its final size.
    ScaleShapesForUnits(FCmdExecute->Shapes());
    QString msg;
    if (!FCmdExecute->DefineParts(msg)) {
        ShowMessage(PartDefinitionFailure(msg));
        return false;
    }
    // A message that comes with success is only a notice and does not stop the dialog from
    // closing. It goes straight to the host, so ShownMessageBoxes does not record it.
    if (!msg.isEmpty())
        host::AppSys().ShowMsg(msg, 0);
    return true;
}

// ---------------------------------------------------------------------------
// Remnant plates

TRemnantTemplate::TRemnantTemplate(QWidget* parent) : TDlgScriptDefinedShape(parent)
{
}

std::unique_ptr<host::TDialogSettings> TRemnantTemplate::GetShapeSettings()
{
    // A remnant script without an English title has no key: its values are
    // neither loaded nor saved rather than shared with every such script.
    if (FTemplateName.isEmpty())
        return nullptr;
    return host::DialogSettings().GetDialogSettings(FTemplateName);
}

void TRemnantTemplate::InitCaptions()
{
    if (FTempDesc.isEmpty()) {
        TDlgScriptDefinedShape::InitCaptions();
        return;
    }
    setWindowTitle(FTempDesc);
    lblTitle->setText(FTempDesc);
    lblHint->setText(FormatNewDefinedShapeHint(FTempDesc));
}

bool RunRemnantTemplate(const QString& FileName, host::TGksShapeList& AList)
{
    bool result = false;
    // Cleared before anything can fail, so the caller finds an empty list whenever the result is
    // false.
    AList.Clear();
    TRemnantTemplate dlg;
    // Without a factory the shape is null, and the cast of a null pointer is null too, so a
    // missing factory, an unreadable shape and a shape of another kind all end in the same return.
    std::unique_ptr<TDefinedShape> shape = DefinedShapeFactory ? DefinedShapeFactory->ShapeFromFile(FileName) : nullptr;
    auto* script = dynamic_cast<TScriptDefinedShape*>(shape.get());
    if (!script)
        return false;
    // Both titles must be in place before GetShapeParams, because GetShapeSettings and
    // InitCaptions read them for the dialog it shows.
    dlg.FTempDesc = script->ScriptShapes()->GetTitle(host::AppSys().LanguageId());
    dlg.FTemplateName = script->ScriptShapes()->GetTitle(host::LANG_ENGLISH_US);
    result = dlg.GetShapeParams(script);
    if (result) {
        script->CalcGksShapes(AList);
        ScaleShapesForUnits(AList);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Constraint templates

TDlgGcsTemplate::TDlgGcsTemplate(QWidget* parent) : TDlgNewDefinedShape(parent)
{
}

bool TDlgGcsTemplate::GetShapeParams(TGcsDefinedShape* AShape)
{
    FShape = AShape;
    FTemplate = AShape;
    if (!AShape)
        return false;
    DrawShapePreview();
    return ShowModal() == 1;
}

// The names of a constraint template's dimensions are its parameter ids in decimal, so a row named
// "7" gives 7 wherever it stands in the grid. A row outside the list or a name that is no whole
// number gives -1.
int TDlgGcsTemplate::GetParamIndex(int Row)
{
    const TShapeDimension* d = DimensionOfRow(Row);
    if (!d)
        return -1;
    bool ok = false;
    const int id = d->Name.toInt(&ok);
    return ok ? id : -1;
}

void TDlgGcsTemplate::LoadParams()
{
    TDlgNewDefinedShape::LoadParams();
    // Values wait until the editor is left, and NeedUpdate starts out false so that filling the
    // grid does not count as an edit to be solved.
    FChangeOnExit = true;
    NeedUpdate = false;
    if (!FTemplate)
        return;
    for (int i = 0; i < FDimensions.Count(); ++i) {
        // A reference, because a refused value is replaced in the list itself: with 250 stored and
        // a default of 100, a refusal puts 100 into both Data and the cell, and SaveParams later
        // writes 100.
        TShapeDimension& d = FDimensions[i];
        if (FTemplate->Preview()->ParamChange(GetParamIndex(i), host::FloatToStr(d.Data, host::TFormatSettings{})))
            continue;
        // A stored value the template cannot be solved with: the row shows
        // the template's own value, which the drawing keeps.
        d.Data = d.Default;
        gdParams->SetCell(1, i, host::FloatToStr(d.Default));
    }
    FTemplate->Preview()->DrawPreview(&ImagePreview->Image());
    ImagePreview->update();
}

void TDlgGcsTemplate::ParamValueChanged(double Value)
{
    // The old warning goes before the checks below, so it disappears even when no value is
    // waiting.
    SetWarning(QString());
    const int row = gdParams->Row();
    if (!FTemplate || row < 0 || row >= gdParams->RowCount() || gdParams->Col() != 1 || !NeedUpdate)
        return;
    // Reset before the solver is called, so one edit is tried once whether it is accepted or
    // refused.
    NeedUpdate = false;
    // The solver reads numbers with a decimal point, the grid shows them in
    // the user's format.
    QString text = gdParams->Cell(1, SelTag);
    double cellValue = 0;
    // With a decimal comma in the user's format, "12,5" becomes 12.5 and goes on as "12.5". Text
    // that does not convert reaches the solver unchanged.
    if (host::TryStrToFloat(text, cellValue))
        text = host::FloatToStr(cellValue, host::TFormatSettings{});
    if (FTemplate->Preview()->ParamChange(GetParamIndex(row), text)) {
        FTemplate->Preview()->DrawPreview(&ImagePreview->Image());
        ImagePreview->update();
        // Data changes only after the solver has accepted the value, which keeps refused values
        // out of what SaveParams stores.
        FDimensions[row].Data = Value;
    } else {
        // The cell goes back to the value in use; the editor keeps the
        // refused value, marked, and OK is refused while it stands.
        gdParams->SetCell(1, SelTag, host::FloatToStr(FLastValue));
        SetRefusal(SErrorMessage);
    }
}

bool TDlgGcsTemplate::SaveParams()
{
    if (!FDialogSettings)
        return false;
    for (const TShapeDimension& d : FDimensions)
        FDialogSettings->SetDouble(d.Name, d.Data);
    FDialogSettings->Save();
    return true;
}

bool TDlgGcsTemplate::ApplyParams()
{
    if (!FTemplate || !FCmdExecute || !FCmdShapes)
        return false;
    FCmdExecute->ClearShapes();
    // FCmdShapes may be the command's own list, which the call above deals with; a separate list
    // needs its own clearing, or shapes of an earlier OK would stay beside the new outline.
    if (FCmdShapes != &FCmdExecute->Shapes())
        FCmdShapes->Clear();
    FTemplate->CalcGksShapes(*FCmdShapes);
    ScaleShapesForUnits(*FCmdShapes);
    QString msg;
    if (!FCmdExecute->DefineParts(msg)) {
        ShowMessage(PartDefinitionFailure(msg));
        return false;
    }
    return true;
}

} // namespace pds
