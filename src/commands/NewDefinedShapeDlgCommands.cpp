// The three dialog commands the host starts by name, and the unit's
// registration at load.
#include "commands/NewDefinedShapeDlgCmd.h"

#include "dialogs/NewDefinedShapeDlg.h"
#include "host/app/Cadstrs.h"
#include "host/app/Kqapplc.h"
#include "host/cad/CaddrawView.h"
#include "script/uScriptShapes.h"

#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace pds {

namespace {

const QString SNoSuchFile = QStringLiteral("No such File Exist");

// The file name a standard command is started with: a QString, or a pointer
// to one; empty for anything else.
QString FileNameParam(const host::TCommandParam& Param)
{
    if (const auto* name = std::any_cast<QString>(&Param))
        return *name;
    if (const auto* name = std::any_cast<const QString*>(&Param))
        return *name ? **name : QString();
    if (const auto* name = std::any_cast<QString*>(&Param))
        return *name ? **name : QString();
    return QString();
}

// The record an online command is started with, or null.
const TDefinedPartParam* PartParam(const host::TCommandParam& Param)
{
    if (const auto* p = std::any_cast<const TDefinedPartParam*>(&Param))
        return *p;
    if (const auto* p = std::any_cast<TDefinedPartParam*>(&Param))
        return *p;
    return nullptr;
}

// The message for a shape file that could not be loaded: "No such File
// Exist" with the name when the file is not there; otherwise the error's
// own text, with the file's name in front when the text does not say which
// file it is about.
QString LoadFailureText(const QString& FileName, const QString& Reason)
{
    const QFileInfo info(FileName);
    if (!info.exists() || !info.isFile())
        return SNoSuchFile + QStringLiteral(": ") + FileName;
    if (Reason.contains(FileName) || Reason.contains(info.fileName()))
        return Reason;
    return FileName + QStringLiteral(": ") + Reason;
}

// The lines of a text as a string list reads them: line breaks \n, \r\n
// or \r; a break at the very end adds no empty line.
host::TStringList TextLines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    host::TStringList lines = t.split(QChar('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Reads the stream from where it stands as UTF-8 text; when it is no valid
// UTF-8, reads it again from the same place in the system's encoding.
host::TStringList ReadStreamLines(QIODevice& stream)
{
    if (!stream.isOpen() && !stream.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read the part's script: %1")
                                     .arg(stream.errorString())
                                     .toStdString());
    const qint64 start = stream.pos();
    QByteArray bytes = stream.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        if (!stream.isSequential() && stream.seek(start))
            bytes = stream.readAll();
        QStringDecoder system(QStringDecoder::System);
        text = system.decode(bytes);
    }
    return TextLines(text);
}

constexpr int DuctPartQuantity = 10;
constexpr int ElbowPartQuantity = 20;
// The layer outline shapes on layer 0 are moved to before parts are made.
constexpr int DuctPartLayer = 1;

} // namespace

// ---- TCADDefineStandardPartCmd ----

TCADDefineStandardPartCmd::TCADDefineStandardPartCmd(host::TCADView* AOwner, const host::TCommandParam& Param)
    : TCADDefinedPartDlgCmd(AOwner, Param)
{
    if (!Param.has_value() || !DefinedShapeFactory)
        return;
    const QString fileName = FileNameParam(Param);
    QString reason;
    try {
        FDefinedShape = DefinedShapeFactory->ShapeFromFile(fileName);
        return;
    } catch (const std::exception& e) {
        reason = ErrorText(e);
    } catch (...) {
        reason = QStringLiteral("unknown error");
    }
    FDefinedShape.reset();
    host::AppSys().ShowMsg(LoadFailureText(fileName, reason), 0);
}

// ---- TCADDefinedPartFormExpandCmd ----

int TCADDefinedPartFormExpandCmd::ElbowPieceQuantity(int N)
{
    // Fewer than three pieces would give no or a negative quantity.
    const long long quantity = (static_cast<long long>(N) - 2) * 10;
    return static_cast<int>(std::clamp<long long>(quantity, 1, INT_MAX));
}

bool TCADDefinedPartFormExpandCmd::ShowParamDialog()
{
    auto* script = dynamic_cast<TScriptDefinedShape*>(FDefinedShape.get());
    if (!script)
        return false;
    TDlgExpandShape dialog;
    dialog.FCmdExecute = this;
    return dialog.GetShapeParams(script);
}

bool TCADDefinedPartFormExpandCmd::DefineParts(QString& Msg)
{
    FParts.Clear();
    if (!FView || !FNestDocument)
        return false;

    // The elbow's piece count comes from its script; a script failing here
    // fails this attempt with its message (the dialog shows it and stays
    // open) instead of leaving the dialog's modal loop with an exception.
    bool elbow = false;
    int pieces = 0;
    try {
        auto* script = dynamic_cast<TScriptDefinedShape*>(FDefinedShape.get());
        if (script && FDefinedShape->ShapeType() == ssEqualDiameterPipeElbow) {
            elbow = true;
            pieces = script->ScriptShapes()->GetElbowNumbers();
        }
    } catch (const std::exception& e) {
        Msg = ErrorText(e);
        return false;
    }

    host::TPartDefiner definer;
    host::TGksShapeList shapes;
    for (host::TGksShape* shape : FShapes) {
        if (shape->GetLayer() == 0)
            shape->SetLayer(DuctPartLayer);
        shapes.Add(shape);
    }
    definer.DefinePart(shapes, FView->Document(), true);

    const int count = definer.ResultCount();
    if (count == 0) {
        Msg = SPartNotRecognized;
        return false;
    }
    Msg = host::FormatText(SPartsRecognized, {count});

    const int elbowQuantity = ElbowPieceQuantity(pieces);
    const host::TDefinePartResult* heldBack = nullptr;
    for (int i = 0; i < count; ++i) {
        host::TDefinePartResult& result = *definer.Result(i);
        ApplyConvexOutlineScan(result);
        if (IsRejectedDefinition(result)) {
            Msg = host::Cadstrs::SEditPartError;
            // Nothing of a failed attempt stays in the nest document: the next
            // press of OK starts from scratch, and no undo would reach them.
            RemoveAddedParts();
            return false;
        }
        if (!elbow) {
            AddResultPart(result, DuctPartQuantity);
        } else if (count != 2) {
            AddResultPart(result, ElbowPartQuantity);
        } else if (!heldBack) {
            heldBack = &result;   // added together with the second one
        } else {
            const host::TGksNestOutline* first = heldBack->Part() ? heldBack->Part()->GetOutline() : nullptr;
            const host::TGksNestOutline* second = result.Part() ? result.Part()->GetOutline() : nullptr;
            if (first && second && first->GetArea() > second->GetArea()) {
                AddResultPart(*heldBack, elbowQuantity);
                AddResultPart(result, ElbowPartQuantity);
            } else {
                AddResultPart(*heldBack, ElbowPartQuantity);
                AddResultPart(result, elbowQuantity);
            }
        }
    }
    if (FParts.IsEmpty())
        return false;
    Msg = host::FormatText(SPartsRecognized, {FParts.Count()});
    return true;
}

// ---- TCADDefinedPartFormStringCmd ----

TCADDefinedPartFormStringCmd::TCADDefinedPartFormStringCmd(host::TCADView* AOwner, const host::TCommandParam& Param)
    : TCADDefinedPartDlgCmd(AOwner, Param)
{
    const TDefinedPartParam* given = PartParam(Param);
    if (!given)
        return;
    const TDefinedPartParam part = *given;
    try {
        if (!part.Stream)
            throw std::runtime_error(QStringLiteral("The online part \"%1\" has no script").arg(part.FileName).toStdString());
        const host::TStringList lines = ReadStreamLines(*part.Stream);
        FDefinedShape = TScriptDefinedShape::CreatePartFromString(lines, part.FileName, part.PartID);
    } catch (const std::exception& e) {
        // Reported here, so that the host never sees the script's error; the
        // command then has no shape and cancels.
        FDefinedShape.reset();
        host::AppSys().ShowMsg(ErrorText(e), 0);
    }
}

// ---- registration ----

namespace {

const QString SPartNotRecognizedDefault = QStringLiteral("未识别到零件");
const QString SPartsRecognizedDefault = QStringLiteral("识别到零件：%d个");

} // namespace

void NewDefinedShapeDlg_Initialization()
{
    SPartNotRecognized = SPartNotRecognizedDefault;
    SPartsRecognized = SPartsRecognizedDefault;
    InitializeNewDefinedShapeStrings();
    host::AppSys().RegisterLocaleProc(&LoadNewDefinedShapeStrings);
    host::TCommandRegistry& registry = host::CommandRegistry();
    registry.RegisterCommand<TCADDefineStandardPartCmd>(QStringLiteral("DefStandardPartCmd"));
    registry.RegisterCommand<TCADDefinedPartFormStringCmd>(QStringLiteral("DefOnlinePartCmd"));
    registry.RegisterCommand<TCADDefinedPartFormExpandCmd>(QStringLiteral("DefinedPartFormExpand"));
}

void NewDefinedShapeDlg_Finalization()
{
    FinalizeNewDefinedShapeStrings();
    SPartNotRecognized.clear();
    SPartsRecognized.clear();
}

} // namespace pds
