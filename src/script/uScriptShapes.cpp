// The shape-script engine: loading a script, its dimensions and values, and
// the calls of the script contract.
#include "script/uScriptShapes.h"

#include "host/app/Kqlib.h"
#include "host/app/Kqsettings.h"
#include "host/app/Neststrs.h"
#include "host/preview/CaddrawPreview.h"
#include "host/vcl/Graphics.h"

#if __has_include("script/uScriptShapesAgents.h")
#include "script/uScriptShapesAgents.h"
#define PDS_HAVE_SHAPE_AGENTS 1
#endif
#if __has_include("script/uScriptShapesCAD.h")
#include "script/uScriptShapesCAD.h"
#define PDS_HAVE_CAD_UTILS 1
#endif
#if __has_include("script/uScriptShapesGraphics.h")
#include "script/uScriptShapesGraphics.h"
#define PDS_HAVE_GRAPHIC_UTILS 1
#endif

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QSet>

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace pds {

namespace {

std::atomic<int> ProgramScriptTimeLimitMs{DefaultProgramScriptTimeLimitMs};

// A script result as an Integer, the way an automation value converts:
// numbers round to the nearest integer (halves to even), numeric texts
// likewise, an undefined result is 0; anything else cannot be converted.
// Only plain data is read: an object's toString would be script code run
// outside the time limit, so an object is named as such.
int ScriptResultToInt(const QJSValue& v, const QString& function)
{
    if (v.isUndefined())
        return 0;
    if (v.isBool())
        return v.toBool() ? -1 : 0;
    double d = 0;
    bool ok = false;
    if (v.isNumber()) {
        d = v.toNumber();
        ok = true;
    } else if (v.isString()) {
        d = v.toString().trimmed().toDouble(&ok);
    }
    if (!ok || !std::isfinite(d) || d > double(INT_MAX) || d < double(INT_MIN))
        throw host::EScriptError(QString("The result of \"%1\" (%2) cannot be converted into an integer")
                                     .arg(function, v.isObject() ? QStringLiteral("an object") : v.toString()));
    return static_cast<int>(std::nearbyint(d));
}

// A number a script passed where an Integer is expected.
int ScriptNumberToInt(double d, const char* function)
{
    if (!std::isfinite(d) || d > double(INT_MAX) || d < double(INT_MIN))
        throw host::EScriptError(QString("%1: %2 is no integer").arg(QLatin1String(function)).arg(d));
    return static_cast<int>(std::nearbyint(d));
}

// The answer of a script's "StdType": a number that is an integer 0 to 29
// names a standard type; anything else (undefined, null, a text, an object,
// a fraction, a number out of range) means none.
int StdTypeOfResult(const QJSValue& v)
{
    if (!v.isNumber())
        return NoStdShapeType;
    const double d = v.toNumber();
    if (!(d >= 0.0 && d < double(StdShapeTypeCount)) || d != std::floor(d))
        return NoStdShapeType;
    return static_cast<int>(d);
}

// The file lies in the program folder (the shipped scripts).
bool IsInProgramFolder(const QString& fileName)
{
    const QString program = QFileInfo(host::ProgramDir()).canonicalFilePath();
    const QString file = QFileInfo(fileName).canonicalFilePath();
    return !program.isEmpty() && !file.isEmpty() && file.startsWith(program + '/');
}

// The canvas reference a script gets for the length of one run (with Pen,
// Brush and Font and the drawing calls): freed when the run ends, so that a
// script which keeps it finds a null object rather than a canvas its owner
// has freed meanwhile.
class TRunCanvas {
public:
    explicit TRunCanvas(host::TCanvas* canvas) : FRef(host::CanvasRef(canvas))
    {
        // Freed here, never by the garbage collector.
        if (FRef)
            QJSEngine::setObjectOwnership(FRef.data(), QJSEngine::CppOwnership);
    }
    ~TRunCanvas() { delete FRef.data(); }
    TRunCanvas(const TRunCanvas&) = delete;
    TRunCanvas& operator=(const TRunCanvas&) = delete;

    QObject* Get() const { return FRef.data(); }

private:
    QPointer<QObject> FRef;
};

// A value as it reads in a message: texts quoted, numbers shortest.
QString ValueText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return '"' + v.toString() + '"';
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (!v.isValid() || v.isNull())
        return QStringLiteral("nothing");
    return v.toString();
}

bool IsNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<QVariant> DimensionValueOfKind(const TShapeDimension& Dim, const QVariant& Value, QString& Reason)
{
    if (Dim.DataType == varString) {
        if (Value.typeId() == QMetaType::QString)
            return Value;
        Reason = QString("%1 takes a text, not %2").arg(Dim.Name, ValueText(Value));
        return std::nullopt;
    }
    const bool integer = Dim.DataType == varInteger;
    double d = 0;
    bool ok = false;
    if (IsNumber(Value)) {
        d = Value.toDouble();
        ok = true;
    } else if (Value.typeId() == QMetaType::QString) {
        d = Value.toString().trimmed().toDouble(&ok);   // C locale: "50,5" is no number
    }
    if (!ok) {
        Reason = QString("%1 takes %2, not %3").arg(Dim.Name, integer ? "a whole number" : "a number", ValueText(Value));
        return std::nullopt;
    }
    if (!std::isfinite(d)) {
        Reason = QString("%1 takes a finite number, not %2").arg(Dim.Name, ValueText(Value));
        return std::nullopt;
    }
    if (!integer)
        return QVariant(d);
    if (d != std::floor(d) || d < double(INT_MIN) || d > double(INT_MAX)) {
        Reason = QString("%1 takes a whole number, not %2").arg(Dim.Name, ValueText(Value));
        return std::nullopt;
    }
    return QVariant(static_cast<int>(d));
}

// ---------------------------------------------------------------------------
// TShapeDimensionWithValue

void TShapeDimensionWithValue::TipEvent(host::TCanvas* ACanvas)
{
    FOwner->RunTips(*this, ACanvas);
}

// ---------------------------------------------------------------------------
// Construction

TScriptShapes::TScriptShapes(const QString& AScriptFile)
{
    QString text;
    QString error;
    if (!host::ReadTextFile(AScriptFile, text, &error))
        throw std::runtime_error(error.isEmpty() ? QString("Cannot open file \"%1\"").arg(AScriptFile).toStdString()
                                                 : error.toStdString());
    const TScriptFileKey key = TScriptFileKey::Of(AScriptFile, host::AppSys().LanguageId());
    FScriptHost = TScriptEngineCache::Instance().Take(key, text);
    if (FScriptHost) {
        FScriptHost->AddObject(QStringLiteral("this"), this, false);
    } else {
        StartHost();
        // A compile error raises as it is: going on would only add a second,
        // misleading error about the missing "DimensionsInitial". Whoever made
        // the shape shows the one error.
        FScriptHost->AddProgram(text, AScriptFile);
    }
    // Set on every use: a kept engine takes the limit in force now.
    FScriptHost->SetTimeLimit(IsInProgramFolder(AScriptFile) ? ProgramScriptTimeLimit() : ForeignScriptTimeLimitMs);
    FScriptHost->StartProgram();
    FScriptHost->Run(QStringLiteral("DimensionsInitial"));
    FOnlineID = -1;
    FCacheKey = key;
    FCacheText = text;
}

TScriptShapes::TScriptShapes(const host::TStringList& ScriptLines, int /*ShapeType*/, const QString& AFileName)
{
    FStdType = NoStdShapeType;
    FOnlineID = -1;
    StartHost();
    FScriptHost->SetTimeLimit(ForeignScriptTimeLimitMs);
    FScriptHost->AddCode(ScriptLines.join('\n'), AFileName);
    FScriptHost->Run(QStringLiteral("DimensionsInitial"));
}

TScriptShapes::~TScriptShapes()
{
    // A file's engine goes back to the cache once its global object is as
    // the program found it; one that cannot be put back is freed.
    try {
        if (FCacheKey.IsValid() && FScriptHost && FScriptHost->ResetGlobals())
            TScriptEngineCache::Instance().Give(FCacheKey, FCacheText, std::move(FScriptHost));
    } catch (const std::exception&) {
    }
    FScriptHost.reset();   // frees "CAD" and "Graphics" with the engine
    FDimensions.clear();
}

void TScriptShapes::StartHost()
{
    FScriptHost = std::make_unique<host::TMScriptHost>();
    FScriptHost->SetLanguage(QStringLiteral("JScript"));
    FScriptHost->AddObject(QStringLiteral("this"), this, false);
#ifdef PDS_HAVE_CAD_UTILS
    FScriptHost->AddObject(QStringLiteral("CAD"), new TCADUtils, true);
#endif
#ifdef PDS_HAVE_GRAPHIC_UTILS
    FScriptHost->AddObject(QStringLiteral("Graphics"), new TGraphicUtils, true);
#endif
}

QJSValue TScriptShapes::ScriptValue(const QVariant& v)
{
    return FScriptHost->Value(v);
}

// ---------------------------------------------------------------------------
// Dimensions

void TScriptShapes::AddDimension(const QString& AName, const QString& ACaption, uint16_t ADataType, double ADef,
                                 double AMax, double AMin, const QVariant& AValue)
{
    auto element = std::make_unique<TShapeDimensionWithValue>(this);
    element->Dimension.SetFields(AName, ACaption, ADataType, ADef, AMax, AMin, TDrawEvent(), DefaultDimensionFormat);
    element->Value = AValue;
    FDimensions.push_back(std::move(element));
}

void TScriptShapes::AddDimFloat(const QString& AName, const QString& ACaption, double ADef, double AMax, double AMin)
{
    host::ScriptCall(this, [&] {
        QString caption = GetStdCaption(GetStdType(), AName);
        if (caption.isEmpty())
            caption = ACaption;
        AddDimension(AName, caption, varDouble, ADef, AMax, AMin, QVariant(ADef));
    });
}

void TScriptShapes::AddDimInt(const QString& AName, const QString& ACaption, double ADef, double AMax, double AMin)
{
    host::ScriptCall(this, [&] {
        const int def = ScriptNumberToInt(ADef, "AddDimInt");
        const int max = ScriptNumberToInt(AMax, "AddDimInt");
        const int min = ScriptNumberToInt(AMin, "AddDimInt");
        QString caption = GetStdCaption(GetStdType(), AName);
        if (caption.isEmpty())
            caption = ACaption;
        AddDimension(AName, caption, varInteger, def, max, min, QVariant(def));
    });
}

void TScriptShapes::AddDimString(const QString& AName, const QString& ACaption, const QString& ADef)
{
    AddDimension(AName, ACaption, varString, -1.0, 100.0, 0.0, QVariant(ADef));
}

double TScriptShapes::Param(const QString& AName, double Def) const
{
    for (const auto& e : FDimensions)
        if (e->Dimension.Name.compare(AName, Qt::CaseInsensitive) == 0 && IsNumber(e->Value))
            return e->Value.toDouble();
    return Def;
}

void TScriptShapes::ShowMsg(const QString& Msg)
{
    host::ScriptCall(this, [&] {
        host::TMScriptHost::CountMessage(this, "ShowMsg", Msg);
        host::AppSys().ShowMsg(Msg, 0);
    });
}

void TScriptShapes::GetDimensions(TShapeDimensionList& AList) const
{
    for (const auto& e : FDimensions)
        AList.Add(e->Dimension);
}

void TScriptShapes::SetDimension(const QString& Name, const QVariant& Value)
{
    QVariant value = Value;
    for (const auto& e : FDimensions)
        if (e->Dimension.Name.compare(Name, Qt::CaseInsensitive) == 0) {
            // Numbers reach the script in the one type of the dimension's
            // kind, whoever passes them: the same script then makes the same
            // part from the dialog, the command line and a template request.
            if (e->Dimension.DataType == varInteger || e->Dimension.DataType == varDouble) {
                QString reason;
                const std::optional<QVariant> typed = DimensionValueOfKind(e->Dimension, Value, reason);
                if (!typed)
                    throw std::invalid_argument(reason.toStdString());
                value = *typed;
            }
            e->Value = value;
            break;
        }
    FScriptHost->Run(QStringLiteral("DimensionsChange"), {ScriptValue(Name), ScriptValue(value)});
}

void TScriptShapes::SetVariable(const QString& Name, const QVariant& Value)
{
    FScriptHost->Run(QStringLiteral("VariableChange"), {ScriptValue(Name), ScriptValue(Value)});
}

bool TScriptShapes::DimensionsValid(QString& ErrMsg)
{
    TScriptErrorMsg result;
    QJSEngine::setObjectOwnership(&result, QJSEngine::CppOwnership);
    FScriptHost->Run(QStringLiteral("DimensionsValid"), {FScriptHost->Object(&result)});
    ErrMsg = result.ErrMsg();
    return result.IsValid();
}

bool TScriptShapes::CheckParamsValid(const host::TStringList& ParamList)
{
    if (ParamList.size() < qsizetype(FDimensions.size()))
        host::AppSys().ShowMsg(host::Neststrs::SParamNoEnough, 0);
    QSet<QString> seen;
    for (const auto& e : FDimensions) {
        const QString& name = e->Dimension.Name;
        if (!ParamList.contains(name, Qt::CaseInsensitive)) {
            host::AppSys().ShowMsg(host::Neststrs::SParamNoExist.arg(name), 0);
            return false;
        }
        const QString key = name.toUpper();
        if (seen.contains(key)) {
            host::AppSys().ShowMsg(host::Neststrs::SParamNoDuplicate.arg(name), 0);
            return false;
        }
        seen.insert(key);
    }
    return seen.size() == qsizetype(FDimensions.size());
}

void TScriptShapes::DimensionSettings(host::TAppSettingSection* LastSettings)
{
    if (!LastSettings)
        return;
    // Names first: SetDimension runs the script, which may declare more.
    QStringList names;
    for (const auto& e : FDimensions)
        names << e->Dimension.Name;
    for (const QString& name : names) {
        const QVariant v = LastSettings->GetValue(name);
        if (!v.isNull())
            SetDimension(name, v);
    }
}

// ---------------------------------------------------------------------------
// Outline, preview and annotations

void TScriptShapes::CalcShapes(host::TGksShapeList& AShapes)
{
#ifdef PDS_HAVE_SHAPE_AGENTS
    // The agent hands a polyline still being built to AShapes when it goes,
    // also when the script fails.
    TShapeListAgent agent(&AShapes);
    QJSEngine::setObjectOwnership(&agent, QJSEngine::CppOwnership);
    FScriptHost->Run(QStringLiteral("CalcGksShapes"), {FScriptHost->Object(&agent)});
#else
    (void)AShapes;
    throw host::EScriptError(QStringLiteral("The shape-list agent is not available in this build"));
#endif
}

void TScriptShapes::DrawPreview(host::TCanvas* ACanvas, int Width, int Height)
{
    if (FScriptHost->HasMethod(QStringLiteral("DrawPreview"))) {
        TRunCanvas canvas(ACanvas);
        FScriptHost->Run(QStringLiteral("DrawPreview"),
                         {FScriptHost->Object(canvas.Get()), ScriptValue(Width), ScriptValue(Height)});
        return;
    }
    // No preview of its own: a thumbnail of the outline at the current values.
    host::TGksShapeList shapes;
    struct TFreeShapes {
        host::TGksShapeList& List;
        ~TFreeShapes() { List.FreeShapes(); }
    } freeShapes{shapes};
    CalcShapes(shapes);
    std::unique_ptr<host::TBitmap> thumbnail =
        host::TCADPreviewCanvas::GetThumbnail(shapes, Width, Height, host::clBlack);
    shapes.FreeShapes();
    if (thumbnail && ACanvas)
        ACanvas->Draw(0, 0, *thumbnail);
}

void TScriptShapes::RunTips(const TShapeDimensionWithValue& E, host::TCanvas* ACanvas)
{
    const QString function = QStringLiteral("DrawTips_") + E.Dimension.Name;
    if (FScriptHost->HasMethod(function)) {
        TRunCanvas canvas(ACanvas);
        FScriptHost->Run(function, {FScriptHost->Object(canvas.Get())});
    }
}

void TScriptShapes::DrawTips(int Tag, host::TCanvas* ACanvas)
{
    if (Tag < 0 || Tag >= int(FDimensions.size()))
        throw std::out_of_range(QString("List index out of bounds (%1)").arg(Tag).toStdString());
    RunTips(*FDimensions[size_t(Tag)], ACanvas);
}

// ---------------------------------------------------------------------------
// Standard type, title, pieces

int TScriptShapes::GetStdType()
{
    if (FStdType == INT_MAX) {
        if (FScriptHost->HasMethod(QStringLiteral("StdType")))
            FStdType = StdTypeOfResult(FScriptHost->Run(QStringLiteral("StdType")));
        else
            FStdType = NoStdShapeType;
    }
    return FStdType;
}

QString TScriptShapes::GetStdName()
{
    return StdShapeName(GetStdType());
}

QString TScriptShapes::GetStdCaption(int AType, const QString& AName) const
{
    return StdShapeCaption(AType, AName);
}

int TScriptShapes::GetElbowNumbers()
{
    if (!FScriptHost->HasMethod(QStringLiteral("ElbowNumbers")))
        return 0;
    return ScriptResultToInt(FScriptHost->Run(QStringLiteral("ElbowNumbers")), QStringLiteral("ElbowNumbers"));
}

QString TScriptShapes::GetTitle(int LcID)
{
    try {
        if (!FScriptHost->HasMethod(QStringLiteral("GetTitle")))
            return QString();
        const QJSValue title = FScriptHost->Run(QStringLiteral("GetTitle"), {ScriptValue(LcID)});
        return title.isUndefined() || title.isNull() ? QString() : FScriptHost->ToText(title);
    } catch (const std::exception&) {
        return QString();
    }
}

void SetProgramScriptTimeLimit(int milliseconds)
{
    ProgramScriptTimeLimitMs = milliseconds > 0 ? milliseconds : DefaultProgramScriptTimeLimitMs;
}

int ProgramScriptTimeLimit()
{
    return ProgramScriptTimeLimitMs;
}

} // namespace pds
