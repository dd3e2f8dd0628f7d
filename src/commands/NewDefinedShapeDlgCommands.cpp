// The three dialog commands the host starts by name, and the unit's
// registration at load.
#include "commands/NewDefinedShapeDlgCmd.h"

#include "dialogs/NewDefinedShapeDlg.h"
#include "host/app/Cadstrs.h"
#include "host/app/GuardedRead.h"
#include "host/app/Kqapplc.h"
#include "host/app/Kqmui.h"
#include "host/app/LocalText.h"
#include "host/nest/Nestintf.h"
#include "host/cad/CaddrawView.h"
#include "script/uScriptShapes.h"

#include <QFileInfo>
#include <QIODevice>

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

// Reads the stream from where it stands as text, decoded as every text file
// of the host is (GuardedRead.h: UTF-8, else GB18030 on a Chinese host, else
// the locale's encoding), at most kMaxTextFileBytes of it.
host::TStringList ReadStreamLines(QIODevice& stream)
{
    if (!stream.isOpen() && !stream.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read the part's script: %1")
                                     .arg(stream.errorString())
                                     .toStdString());
    const QByteArray bytes = stream.read(host::kMaxTextFileBytes + 1);
    if (bytes.size() > host::kMaxTextFileBytes)
        throw std::runtime_error(QStringLiteral("Cannot read the part's script: it is larger than %1 bytes")
                                     .arg(host::kMaxTextFileBytes)
                                     .toStdString());
    QString text, error;
    if (!host::DecodeText(bytes, host::AppSys().LanguageId(), text, error))
        throw std::runtime_error(QStringLiteral("Cannot read the part's script: %1").arg(error).toStdString());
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

// ---- the duct pieces ----

namespace {

struct TRoleText {
    const char16_t* Chinese;
    const char* English;
};

QString RoleText(const TRoleText& t)
{
    return host::LocalText(QString::fromUtf16(t.Chinese), QString::fromLatin1(t.English));
}

// The pieces of the duct shapes of several pieces, in the order their
// patterns draw them.
std::vector<TRoleText> PatternRoles(int StdType)
{
    switch (StdType) {
    case ssEqualDiameterPipeElbow: return {{u"端节", "end piece"}, {u"中节", "middle piece"}};
    // The hole lies inside the main pipe's rectangle: one part with it.
    case 22:
    case 23:
    case 24: return {{u"支管", "branch"}, {u"主管", "main pipe"}};
    // One strip serves both branches of a Y, the second one cut turned over.
    case 25:
        return {{u"主管", "main pipe"},
                {u"支管（切两件，第二件翻面）", "branch (cut twice, the second turned over)"}};
    case 26: return {{u"主管", "main pipe"}, {u"右支管", "right branch"}, {u"左支管", "left branch"}};
    case 27: return {{u"第一段", "first segment"}, {u"第二段", "second segment"}, {u"第三段", "third segment"}};
    default: return {};
    }
}

} // namespace

std::vector<TDuctPiece> DuctPieces(int StdType, int ElbowNumbers, int Count)
{
    std::vector<TDuctPiece> pieces(static_cast<size_t>(std::max(Count, 0)));
    const std::vector<TRoleText> roles = PatternRoles(StdType);
    const bool elbow = StdType == ssEqualDiameterPipeElbow;
    for (int i = 0; i < Count; ++i) {
        TDuctPiece& piece = pieces[static_cast<size_t>(i)];
        piece.Quantity = elbow ? ElbowPartQuantity : DuctPartQuantity;
        if (static_cast<size_t>(Count) <= roles.size())
            piece.Role = RoleText(roles[static_cast<size_t>(i)]);
        else if (Count > 1)
            piece.Role = host::LocalText(QStringLiteral("第%1件").arg(i + 1), QStringLiteral("piece %1").arg(i + 1));
    }
    if (elbow && Count == 2) {
        // Two end pieces of half length, and the middle pieces between them.
        const long long middles = (static_cast<long long>(ElbowNumbers) - 2) * DuctPartQuantity;
        pieces[1].Quantity = static_cast<int>(std::clamp<long long>(middles, INT_MIN, INT_MAX));
    }
    if (StdType == ssEqualDiaDifPlaneYTypeTee && Count == 2)
        pieces[1].Quantity = 2 * pieces[0].Quantity;   // two branches to each main pipe
    return pieces;
}

QString DuctPartName(const QString& ShapeName, const QString& Role)
{
    if (Role.isEmpty())
        return ShapeName;
    if (ShapeName.isEmpty())
        return Role;
    return ShapeName + QLatin1Char(' ') + Role;
}

// ---- TCADDefinedPartFormExpandCmd ----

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
    int stdType = -1;
    int elbowNumbers = 0;
    try {
        if (auto* script = dynamic_cast<TScriptDefinedShape*>(FDefinedShape.get())) {
            stdType = FDefinedShape->ShapeType();
            if (stdType == ssEqualDiameterPipeElbow)
                elbowNumbers = script->ScriptShapes()->GetElbowNumbers();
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
    for (int i = 0; i < count; ++i) {
        host::TDefinePartResult& result = *definer.Result(i);
        ApplyConvexOutlineScan(result);
        if (IsRejectedDefinition(result)) {
            Msg = host::Cadstrs::SEditPartError;
            return false;
        }
    }

    // The shape goes in whole or not at all: every piece is checked before
    // the first one is added.
    const QString shapeName = FDefinedShape ? FDefinedShape->ShapeName() : QString();
    const std::vector<TDuctPiece> pieces = DuctPieces(stdType, elbowNumbers, count);
    QStringList refused;
    for (const TDuctPiece& piece : pieces)
        if (piece.Quantity < 1 || piece.Quantity > host::MaxNestPartAmount)
            refused << host::LocalText(QStringLiteral("%1：数量 %2 不在 1 到 %3 之间"),
                                       QStringLiteral("%1: the quantity %2 is not between 1 and %3"))
                           .arg(DuctPartName(shapeName, piece.Role))
                           .arg(piece.Quantity)
                           .arg(host::MaxNestPartAmount);
    if (!refused.isEmpty()) {
        Msg = refused.join(QLatin1Char('\n'));
        return false;
    }
    const int held = FNestDocument->NestParts().GetCountActive();
    const int room = std::max(host::MaxNestPartCount - held, 0);
    if (count > room) {
        QStringList left;
        for (int i = room; i < count; ++i)
            left << DuctPartName(shapeName, pieces[static_cast<size_t>(i)].Role);
        Msg = host::LocalText(QStringLiteral("套料文档最多容纳 %1 个零件，已有 %2 个，放不下这 %3 件：%4"),
                              QStringLiteral("The nest document takes at most %1 parts and holds %2: "
                                             "these %3 pieces do not fit: %4"))
                  .arg(host::MaxNestPartCount)
                  .arg(held)
                  .arg(count - room)
                  .arg(left.join(QStringLiteral("、")));
        return false;
    }

    for (int i = 0; i < count; ++i) {
        const TDuctPiece& piece = pieces[static_cast<size_t>(i)];
        const QString name = DuctPartName(shapeName, piece.Role);
        if (!AddResultPart(*definer.Result(i), piece.Quantity, name)) {
            RemoveAddedParts();
            Msg = host::LocalText(QStringLiteral("套料文档不接受%1"), QStringLiteral("The nest document does not take %1"))
                      .arg(name);
            return false;
        }
    }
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

// The unit's texts in the language of the installed locale resource; the
// built-in Chinese ones stay where it has none.
void LoadNewDefinedShapeDlgStrings()
{
    LoadNewDefinedShapeStrings();
    const host::TKqLocaleResource* locale = host::Locale();
    if (!locale || !locale->Enabled)
        return;
    locale->ReadStr(NewDefinedShapeDlgLocaleSection, QStringLiteral("SPartNotRecognized"), SPartNotRecognized);
    locale->ReadStr(NewDefinedShapeDlgLocaleSection, QStringLiteral("SPartsRecognized"), SPartsRecognized);
}

} // namespace

void NewDefinedShapeDlg_Initialization()
{
    SPartNotRecognized = SPartNotRecognizedDefault;
    SPartsRecognized = SPartsRecognizedDefault;
    InitializeNewDefinedShapeStrings();
    host::AppSys().RegisterLocaleProc(&LoadNewDefinedShapeDlgStrings);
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
