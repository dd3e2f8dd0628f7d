// The predefined shape of a shape script, the template-script resolver, the
// template-shapes service and the unit's load and unload.
#include "script/uScriptShapes.h"

#include "host/app/Kqlib.h"
#include "host/vcl/Graphics.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <cmath>
#include <stdexcept>

namespace pds {

namespace {

// Script runs outside a dialog were bracketed with the platform's COM
// initialisation on the calling thread. Nothing here needs it; the scope
// marks where it belongs and is balanced on every path.
class TComScope {
public:
    TComScope() = default;
    ~TComScope() = default;
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;
};

// A JSON parameter value as a variant: numbers, texts and booleans as they
// are (the dimension's kind decides what suits it); arrays and objects as
// their JSON text, which suits no dimension.
QVariant JsonValue(const nlohmann::ordered_json& value)
{
    if (value.is_number_integer())
        return value.is_number_unsigned() ? QVariant(qulonglong(value.get<uint64_t>()))
                                          : QVariant(qlonglong(value.get<int64_t>()));
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QVariant::fromValue(QByteArray::fromStdString(value.dump()));
}

bool IsFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

// ---------------------------------------------------------------------------
// TScriptDefinedShape

TScriptDefinedShape::TScriptDefinedShape(const QString& FileName)
    : FScriptShapes(std::make_unique<TScriptShapes>(FileName))
{
    FFileName = FileName;
}

TScriptDefinedShape::TScriptDefinedShape(const host::TStringList& StrList, const QString& AFileName, int OnlineID)
    : TDefinedShape(StrList, AFileName),
      FScriptShapes(std::make_unique<TScriptShapes>(StrList, NoStdShapeType, AFileName))
{
    FFileName = AFileName;
    FScriptShapes->SetStdType(OnlineStdShapeType);
    FScriptShapes->SetOnlineID(OnlineID);
}

TScriptDefinedShape::~TScriptDefinedShape() = default;

std::unique_ptr<TDefinedShape> TScriptDefinedShape::CreateFromFile(const QString& FileName)
{
    return std::make_unique<TScriptDefinedShape>(FileName);
}

std::unique_ptr<TScriptDefinedShape> TScriptDefinedShape::CreatePartFromString(const host::TStringList& StrList,
                                                                               const QString& AFileName,
                                                                               int OnlineID)
{
    return std::unique_ptr<TScriptDefinedShape>(new TScriptDefinedShape(StrList, AFileName, OnlineID));
}

QString TScriptDefinedShape::GetShapeName()
{
    QString s = FScriptShapes->GetStdName().trimmed();
    if (s.isEmpty())
        s = FScriptShapes->GetTitle(host::AppSys().LanguageId());
    if (s.isEmpty())
        s = TDefinedShape::GetShapeName();
    return s;
}

int TScriptDefinedShape::GetShapeType()
{
    return FScriptShapes->StdType();
}

void TScriptDefinedShape::DrawPreview(host::TImage* Image)
{
    host::TCanvas& canvas = Image->Canvas();
    canvas.Brush().Style = host::bsSolid;
    canvas.Brush().Color = host::clWhite;
    canvas.FillRect(host::Rect(0, 0, Image->Width(), Image->Height()));
    canvas.Brush().Style = host::bsClear;
    canvas.Pen().Color = host::clBlack;
    FScriptShapes->DrawPreview(&canvas, Image->Width(), Image->Height());
}

void TScriptDefinedShape::DrawTips(int Tag, host::TCanvas* ACanvas)
{
    FScriptShapes->DrawTips(Tag, ACanvas);
}

void TScriptDefinedShape::GetDimensions(TShapeDimensionList& AList)
{
    FScriptShapes->GetDimensions(AList);
}

void TScriptDefinedShape::CalcGksShapes(host::TGksShapes& AShapes)
{
    host::TGksShapeList shapes;
    try {
        FScriptShapes->CalcShapes(shapes);
    } catch (...) {
        // What the script built before it failed belongs to nobody else.
        shapes.FreeShapes();
        throw;
    }
    AShapes.AddList(shapes);
}

namespace {

// The declared dimension named Name (ignoring case); null when none is.
const TShapeDimension* FindDimension(const TScriptShapes& script, const QString& Name)
{
    for (const auto& e : script.Dimensions())
        if (e->Dimension.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return &e->Dimension;
    return nullptr;
}

// Sets one parameter of a request; false after telling the user why not.
// `given` holds the dimensions the request has set so far: a second value
// for one of them ("R" and "r", or <R/> twice) would replace the first.
// (A value that failed sets nothing; the request fails then anyway.)
bool SetRequestParam(TScriptDefinedShape& shape, const QString& name, const QVariant& value,
                     QSet<const TShapeDimension*>& given)
{
    const auto fail = [&](const QString& reason) {
        host::AppSys().ShowMsgFmt(QStringLiteral("Set Dimension %s failed: %s"), {name, reason}, 0);
        return false;
    };
    TScriptShapes& script = *shape.ScriptShapes();
    const TShapeDimension* dim = FindDimension(script, name);
    if (!dim) {
        QStringList names;
        for (const auto& e : script.Dimensions())
            names << e->Dimension.Name;
        return fail(names.isEmpty() ? QString("the template has no dimensions")
                                    : QString("the template has no dimension %1 (it has %2)")
                                          .arg(name, names.join(QStringLiteral(", "))));
    }
    if (given.contains(dim))
        return fail(QString("the request gives %1 more than one value").arg(dim->Name));
    QString reason;
    std::optional<QVariant> typed;
    if (value.typeId() == QMetaType::QByteArray)   // an array or object
        reason = QString("%1 takes %2, not %3")
                     .arg(dim->Name, dim->DataType == varString ? "a text" : "a number", value.toString());
    else
        typed = DimensionValueOfKind(*dim, value, reason);
    if (!typed)
        return fail(reason);
    try {
        shape.SetDimension(name, *typed);
    } catch (const host::EScriptError& e) {
        return fail(e.Text());
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
    // The range the script declares is what its outline is made for: a
    // value the dimension dialog and the command line refuse is refused here
    // too (after the script, whose own reason is the more telling one; the
    // request then makes nothing).
    if (dim->DataType != varString && !dim->InRange(typed->toDouble()))
        return fail(QString("%1 takes %2, not %3").arg(dim->Name, dim->RangeText(), value.toString()));
    given.insert(dim);
    return true;
}

} // namespace

bool TScriptDefinedShape::LoadParamsFromJson(const nlohmann::ordered_json& Params)
{
    if (Params.is_null())
        return true;
    if (!Params.is_object()) {
        // Values that are not given by name would all be ignored.
        host::AppSys().ShowMsg(
            QString("The parameters of a request are an object of names and values, not %1")
                .arg(QString::fromStdString(Params.dump()).left(80)),
            0);
        return false;
    }
    bool ok = true;
    QSet<const TShapeDimension*> given;
    for (auto it = Params.begin(); it != Params.end(); ++it) {
        const QString name = QString::fromStdString(it.key());
        if (it.value().is_null() && FindDimension(*FScriptShapes, name))
            continue;   // no value: the dimension keeps its own
        ok = SetRequestParam(*this, name, JsonValue(it.value()), given) && ok;
    }
    return ok;
}

bool TScriptDefinedShape::LoadParamsFromXmlNode(const pugi::xml_node& ANode)
{
    bool ok = true;
    QSet<const TShapeDimension*> given;
    for (pugi::xml_node child = ANode.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const QString name = QString::fromUtf8(child.name());
        const pugi::xml_attribute value = child.attribute("Value");
        if (!value) {
            // <R>50</R> or <R/> would leave R at its default unnoticed.
            host::AppSys().ShowMsgFmt(QStringLiteral("Set Dimension %s failed: %s"),
                                      {name, QString("the element %1 has no \"Value\" attribute").arg(name)}, 0);
            ok = false;
            continue;
        }
        ok = SetRequestParam(*this, name, QString::fromUtf8(value.value()), given) && ok;
    }
    return ok;
}

// ---------------------------------------------------------------------------
// Template scripts

QString GetTemplateScriptFile(const QString& Name)
{
    if (IsFile(Name))
        return Name;
    if (IsFile(Name + ".js"))
        return Name + ".js";

    QString dir = host::AppSys().GetConfig(QStringLiteral("TemplatePath"));
    if (dir.isEmpty()) {
        const QString publicDir = host::JoinFolder(host::TKqEnvironment().PublicDocumentsPath(), "Pelnor/ScriptShapes");
        if (QDir().mkpath(publicDir))
            dir = publicDir;
    }
    const QString programDir = host::JoinFolder(host::ProgramDir(), "ScriptShapes");
    for (const QString& folder : {dir, programDir}) {
        if (folder.isEmpty())
            continue;
        if (const QString path = host::JoinPath(folder, Name); IsFile(path))
            return path;
        if (const QString path = host::JoinPath(folder, Name + ".js"); IsFile(path))
            return path;
    }
    return Name;
}

// ---------------------------------------------------------------------------
// TGksPredefinedShapes

namespace {

// The script of a template name, or empty after telling the user it is missing.
QString FindTemplateScript(const QString& templateName)
{
    const QString path = GetTemplateScriptFile(templateName);
    if (IsFile(path))
        return path;
    host::OutputDebugStr("Cannot find script : " + path);
    host::AppSys().ShowMsg(QString::fromUtf8("加载预定义文件失败: ") + path, 0);
    return QString();
}

// Tells the user that a request names no template, and why.
void ReportNoTemplate(const QString& why)
{
    host::AppSys().ShowMsg(QString::fromUtf8("加载预定义文件失败: ") + "the request names no template: " + why, 0);
}

// The element of an XML request, with the byte offset of its "<" when the
// parser knows where its name lies.
QString XmlElementText(const pugi::xml_node& node)
{
    const QString name = QString("<%1>").arg(QString::fromUtf8(node.name()));
    const std::ptrdiff_t nameOffset = node.offset_debug();
    return nameOffset < 1 ? name : QString("%1 (at offset %2)").arg(name).arg(qlonglong(nameOffset - 1));
}

} // namespace

namespace {

// The shapes of a shape whose parameters applied, when its script accepts
// the values; else the script's reason is shown and nothing is added.
void CalcAcceptedShapes(TScriptDefinedShape& shape, host::TGksShapes& AShapes)
{
    QString reason;
    if (!shape.DimensionsValid(reason)) {
        host::AppSys().ShowMsg(reason.isEmpty()
                                   ? QString("The dimensions of %1 are not valid").arg(shape.FileName())
                                   : reason,
                               0);
        return;
    }
    shape.CalcGksShapes(AShapes);
}

} // namespace

void TGksPredefinedShapes::CreateShapesFromJson(const nlohmann::ordered_json& Data, host::TGksShapes& AShapes)
{
    QString templateName;
    const auto it = Data.is_object() ? Data.find("Template") : Data.end();
    if (it == Data.end()) {
        ReportNoTemplate("it has no \"Template\" member");
        return;
    }
    if (it->is_string())
        templateName = QString::fromStdString(it->get<std::string>());
    else if (it->is_number())
        templateName = QString::fromStdString(it->dump());
    if (templateName.trimmed().isEmpty()) {
        ReportNoTemplate(QString("its \"Template\" member is %1, not a name")
                             .arg(QString::fromStdString(it->dump()).left(80)));
        return;
    }
    const QString path = FindTemplateScript(templateName);
    if (path.isEmpty())
        return;

    [[maybe_unused]] TComScope com;
    TScriptDefinedShape shape(path);
    if (Data.is_object()) {
        const auto params = Data.find("Params");
        if (params != Data.end() && !shape.LoadParamsFromJson(*params))
            return;
    }
    CalcAcceptedShapes(shape, AShapes);
}

void TGksPredefinedShapes::CreateShapesFromXml(const pugi::xml_node& ANode, host::TGksShapes& AShapes)
{
    const pugi::xml_attribute templateAttr = ANode.attribute("Template");
    const QString templateName = QString::fromUtf8(templateAttr.value());
    if (templateName.trimmed().isEmpty()) {
        ReportNoTemplate(QString(templateAttr ? "the \"Template\" attribute of the element %1 is empty"
                                              : "the element %1 has no \"Template\" attribute")
                             .arg(XmlElementText(ANode)));
        return;
    }
    const QString path = FindTemplateScript(templateName);
    if (path.isEmpty())
        return;

    [[maybe_unused]] TComScope com;
    TScriptDefinedShape shape(path);
    if (const pugi::xml_node params = ANode.child("Params"); params && !shape.LoadParamsFromXmlNode(params))
        return;
    CalcAcceptedShapes(shape, AShapes);
}

// ---------------------------------------------------------------------------
// Load and unload

void uScriptShapes_Initialization()
{
    host::AppSys().RegisterService(IID_ITemplateShapes, std::make_shared<TGksPredefinedShapes>());
    if (DefinedShapeFactory)
        DefinedShapeFactory->RegisterShape(QStringLiteral(".js"), DefinedShapeClassOf<TScriptDefinedShape>());
}

void uScriptShapes_Finalization()
{
    // The service stays with the host's registry, which holds the only
    // reference to it, and ".js" goes with the factory; the kept engines go
    // now, while the objects they reach still exist.
    TScriptEngineCache::Instance().Clear();
}

} // namespace pds
