// The predefined shape of a shape script, the template-script resolver, the
// template-shapes service and the unit's load and unload.
#include "script/uScriptShapes.h"

#include "host/app/Kqlib.h"
#include "host/vcl/Graphics.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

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

// A JSON parameter value as a number: numbers as they are, booleans as 1 and
// 0, texts that hold a number; anything else cannot be read.
double JsonNumber(const nlohmann::ordered_json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    throw std::invalid_argument("not a number: " + value.dump());
}

// An XML attribute text as a floating-point number; 0.0 when it is none.
double XmlNumber(const char* text)
{
    bool ok = false;
    const double d = QString::fromUtf8(text).trimmed().toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

QString JoinPath(const QString& dir, const QString& name)
{
    if (dir.endsWith('/') || dir.endsWith('\\'))
        return dir + name;
    return dir + '/' + name;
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

void TScriptDefinedShape::LoadParamsFromJson(const nlohmann::ordered_json& Params)
{
    if (!Params.is_object())
        return;
    for (auto it = Params.begin(); it != Params.end(); ++it) {
        if (it.value().is_null())
            continue;
        const QString name = QString::fromStdString(it.key());
        try {
            SetDimension(name, JsonNumber(it.value()));
        } catch (const std::exception&) {
            host::AppSys().ShowMsgFmt(QStringLiteral("Set Dimension %s failed"), {name}, 0);
        }
    }
}

void TScriptDefinedShape::LoadParamsFromXmlNode(const pugi::xml_node& ANode)
{
    for (pugi::xml_node child = ANode.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const pugi::xml_attribute value = child.attribute("Value");
        if (!value)
            continue;
        SetDimension(QString::fromUtf8(child.name()), XmlNumber(value.value()));
    }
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
        const QString publicDir = host::TKqEnvironment().PublicDocumentsPath() + "/Pelnor/ScriptShapes/";
        if (QDir().mkpath(publicDir))
            dir = publicDir;
    }
    if (!dir.isEmpty()) {
        if (IsFile(JoinPath(dir, Name)))
            return JoinPath(dir, Name);
        if (IsFile(JoinPath(dir, Name + ".js")))
            return JoinPath(dir, Name + ".js");
    }

    const QString programDir = host::ProgramDir() + "ScriptShapes/";
    if (IsFile(programDir + Name))
        return programDir + Name;
    if (IsFile(programDir + Name + ".js"))
        return programDir + Name + ".js";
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

} // namespace

void TGksPredefinedShapes::CreateShapesFromJson(const nlohmann::ordered_json& Data, host::TGksShapes& AShapes)
{
    QString templateName;
    if (Data.is_object()) {
        const auto it = Data.find("Template");
        if (it != Data.end() && it->is_string())
            templateName = QString::fromStdString(it->get<std::string>());
        else if (it != Data.end() && it->is_number())
            templateName = QString::fromStdString(it->dump());
    }
    const QString path = FindTemplateScript(templateName);
    if (path.isEmpty())
        return;

    [[maybe_unused]] TComScope com;
    TScriptDefinedShape shape(path);
    if (Data.is_object()) {
        const auto params = Data.find("Params");
        if (params != Data.end())
            shape.LoadParamsFromJson(*params);
    }
    shape.CalcGksShapes(AShapes);
}

void TGksPredefinedShapes::CreateShapesFromXml(const pugi::xml_node& ANode, host::TGksShapes& AShapes)
{
    const QString path = FindTemplateScript(QString::fromUtf8(ANode.attribute("Template").value()));
    if (path.isEmpty())
        return;

    [[maybe_unused]] TComScope com;
    TScriptDefinedShape shape(path);
    if (const pugi::xml_node params = ANode.child("Params"))
        shape.LoadParamsFromXmlNode(params);
    shape.CalcGksShapes(AShapes);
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
    // Nothing to take back: the service stays with the host's registry, which
    // holds the only reference to it, and ".js" goes with the factory.
}

} // namespace pds
