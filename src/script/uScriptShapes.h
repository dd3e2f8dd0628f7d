#pragma once
// Shape scripts: the engine that runs one shape script (TScriptShapes), the
// objects it hands the script (the engine itself as "this", the validation
// result), the predefined shape made from a script (TScriptDefinedShape), the
// resolver of template scripts and the template-shapes service.
//
// The script contract: a shape script defines "DimensionsInitial" (declares
// the dimensions through AddDimFloat/AddDimInt/AddDimString on "this"),
// "DimensionsChange"(name, value), "DimensionsValid"(result) and
// "CalcGksShapes"(agent); optionally "StdType", "VariableChange",
// "DrawPreview"(canvas, width, height), "DrawTips_<dimension name>"(canvas),
// "ElbowNumbers" and "GetTitle"(language id).
//
// Failures of the script reach the caller as host::EScriptError with the
// script's message, file and line; only GetTitle swallows them. The engine
// stays usable after an error.
#include "host/app/Kqapplc.h"
#include "host/gks/Cadgks.h"
#include "host/script/Mscripts.h"
#include "script/uScriptEngineCache.h"
#include "shapes/uDefinedShapes.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <climits>
#include <memory>
#include <optional>
#include <vector>

namespace pds {

namespace host {
class TAppSettingSection;
class TCanvas;
class TImage;
} // namespace host

class TScriptShapes;

// One declared dimension of a script with its current value.
class TShapeDimensionWithValue {
public:
    explicit TShapeDimensionWithValue(TScriptShapes* AOwner) : FOwner(AOwner) {}

    // Runs the owner's annotation function of this dimension.
    void TipEvent(host::TCanvas* ACanvas);

    TScriptShapes* Owner() const { return FOwner; }

    TShapeDimension Dimension;   // as declared; never changes afterwards
    QVariant Value;              // the current value: double, int or QString

private:
    TScriptShapes* FOwner;
};

// What a script's "DimensionsValid" fills.
class TScriptErrorMsg : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool IsValid READ IsValid WRITE SetIsValid)
    Q_PROPERTY(QString ErrMsg READ ErrMsg WRITE SetErrMsg)
public:
    TScriptErrorMsg() = default;

    bool IsValid() const { return FIsValid; }
    void SetIsValid(bool v) { FIsValid = v; }
    QString ErrMsg() const { return FErrMsg; }
    void SetErrMsg(const QString& v) { FErrMsg = v; }

private:
    bool FIsValid = true;
    QString FErrMsg;
};

// The value `Value` gives dimension `Dim`, in the one type of the
// dimension's kind: an int for an integer dimension, a double for a
// floating-point one, a text for a string dimension. Numbers, and texts that
// hold one ("12.5", " 7 "; "50,5" and "abc" hold none), suit the numeric
// kinds; an integer dimension takes whole numbers in 32 bits only. Nothing,
// with the reason naming the dimension and the value, for a value that does
// not suit (also one that is not finite).
std::optional<QVariant> DimensionValueOfKind(const TShapeDimension& Dim, const QVariant& Value, QString& Reason);

// The time limit of scripts that do not come from the program folder
// (online parts, user and template scripts), per outermost run.
inline constexpr int ForeignScriptTimeLimitMs = 10000;

// The time limit of the scripts in the program folder (the shipped shapes),
// per outermost run: longer, since their duct shapes compute patterns of many
// pieces, but a limit all the same, so that a looping script saved there
// cannot hang every open. Engines made afterwards take a new value; 0 or
// less restores the default.
inline constexpr int DefaultProgramScriptTimeLimitMs = 60000;
void SetProgramScriptTimeLimit(int milliseconds);
int ProgramScriptTimeLimit();

// One loaded shape script with its declared dimensions and current values.
// The script sees this object as "this" (and its five script methods as
// global functions).
class TScriptShapes : public QObject {
    Q_OBJECT
public:
    // Loads the script file (UTF-8, else the default decoding), runs its
    // top-level code and "DimensionsInitial". Every error, a compile error
    // included, leaves the constructor. The compiled engine comes
    // from the engine cache when it holds one for the file as it is now, and
    // goes back to it with the object (TScriptEngineCache).
    explicit TScriptShapes(const QString& AScriptFile);
    // The same from script lines. The standard type is -1 whatever
    // ShapeType says, and "StdType" is never asked; a compile error raises at
    // once. AFileName names the code in error messages.
    TScriptShapes(const host::TStringList& ScriptLines, int ShapeType, const QString& AFileName = QString());
    ~TScriptShapes() override;

    const std::vector<std::unique_ptr<TShapeDimensionWithValue>>& Dimensions() const { return FDimensions; }
    host::TMScriptHost& ScriptHost() { return *FScriptHost; }

    int StdType() { return GetStdType(); }
    void SetStdType(int AType) { FStdType = AType; }
    int OnlineID() const { return FOnlineID; }
    void SetOnlineID(int AID) { FOnlineID = AID; }

    // Appends a copy of each declared record (Data = the declared default).
    void GetDimensions(TShapeDimensionList& AList) const;
    // The first dimension named Name (ignoring case) takes Value, as the one
    // type of its kind when it is an integer or floating-point dimension
    // (DimensionValueOfKind; std::invalid_argument with the reason for a
    // value that does not suit, and nothing changes); then the script's
    // "DimensionsChange" runs with Name and that value, found or not.
    void SetDimension(const QString& Name, const QVariant& Value);
    // Runs the script's "VariableChange" with Name and Value.
    void SetVariable(const QString& Name, const QVariant& Value);
    // Runs the script's "DimensionsValid"; the script's verdict and message.
    bool DimensionsValid(QString& ErrMsg);
    // Compares column names with the declared dimensions, telling the user
    // what is missing or duplicated.
    bool CheckParamsValid(const host::TStringList& ParamList);
    // Runs "CalcGksShapes" into AShapes; the shapes belong to the caller.
    void CalcShapes(host::TGksShapeList& AShapes);
    // The script's "DrawPreview", or else a thumbnail of the outline.
    void DrawPreview(host::TCanvas* ACanvas, int Width, int Height);
    // The script's "DrawTips_<name>" of the dimension at index Tag;
    // std::out_of_range for an index outside the list.
    void DrawTips(int Tag, host::TCanvas* ACanvas);
    int GetStdType();
    QString GetStdName();
    QString GetStdCaption(int AType, const QString& AName) const;
    // The script's "ElbowNumbers" as an integer (a number, or a text that
    // reads as one); 0 without that function.
    int GetElbowNumbers();
    // The script's title in language LcID; empty when it has none or fails.
    QString GetTitle(int LcID);
    // Applies the values stored under the dimensions' names.
    void DimensionSettings(host::TAppSettingSection* LastSettings);

    // Runs the annotation function of one element (algorithm of DrawTips).
    void RunTips(const TShapeDimensionWithValue& E, host::TCanvas* ACanvas);

    // ---- what the script calls on "this" ----
    Q_INVOKABLE void AddDimFloat(const QString& AName, const QString& ACaption, double ADef, double AMax,
                                 double AMin);
    // The three numbers are integers; a script's fractional number rounds to
    // the nearest one (halves to even), as automation converts it.
    Q_INVOKABLE void AddDimInt(const QString& AName, const QString& ACaption, double ADef, double AMax, double AMin);
    Q_INVOKABLE void AddDimString(const QString& AName, const QString& ACaption, const QString& ADef);
    // The current value of the first dimension named AName (ignoring case)
    // that holds a number, integer or floating-point; Def when none does.
    Q_INVOKABLE double Param(const QString& AName, double Def) const;
    Q_INVOKABLE void ShowMsg(const QString& Msg);

private:
    void StartHost();
    void AddDimension(const QString& AName, const QString& ACaption, uint16_t ADataType, double ADef,
                      double AMax, double AMin, const QVariant& AValue);
    QJSValue ScriptValue(const QVariant& v);

    std::vector<std::unique_ptr<TShapeDimensionWithValue>> FDimensions;
    std::unique_ptr<host::TMScriptHost> FScriptHost;
    TScriptFileKey FCacheKey;   // valid once a file's engine may go back to the cache
    QString FCacheText;         // the text it compiled
    int FStdType = INT_MAX;
    int FOnlineID = -1;
};

// The predefined shape of a ".js" shape script.
class TScriptDefinedShape : public TDefinedShape {
public:
    explicit TScriptDefinedShape(const QString& FileName);
    ~TScriptDefinedShape() override;

    static QString StaticClassName() { return QStringLiteral("TScriptDefinedShape"); }
    QString ClassName() const override { return StaticClassName(); }
    static std::unique_ptr<TDefinedShape> CreateFromFile(const QString& FileName);
    // An online part from its script lines: ShapeType -100, the given id.
    static std::unique_ptr<TScriptDefinedShape> CreatePartFromString(const host::TStringList& StrList,
                                                                     const QString& AFileName, int OnlineID);

    TScriptShapes* ScriptShapes() const { return FScriptShapes.get(); }

    QString GetShapeName() override;
    int GetShapeType() override;
    void DrawPreview(host::TImage* Image) override;
    void DrawTips(int Tag, host::TCanvas* ACanvas) override;
    void GetDimensions(TShapeDimensionList& AList) override;

    bool DimensionsValid(QString& ErrMsg) { return FScriptShapes->DimensionsValid(ErrMsg); }
    void SetDimension(const QString& Name, const QVariant& Value) { FScriptShapes->SetDimension(Name, Value); }
    // Into a list: the shapes belong to the caller.
    void CalcGksShapes(host::TGksShapeList& AShapes) { FScriptShapes->CalcShapes(AShapes); }
    // Into a container, which owns them from then on. When the script fails
    // the container is left as it was and the error goes on.
    void CalcGksShapes(host::TGksShapes& AShapes);
    // Each member of a JSON object whose value is not null sets the dimension
    // of its name (ignoring case) to the value: a number or a text holding
    // one for a numeric dimension, a text for a string dimension. A member
    // that names no dimension, has a value that does not suit it or that the
    // script rejects is reported ("Set Dimension %s failed: " and the
    // reason, the script's own included); the others still apply. False
    // when a member failed or Params is neither null nor an object.
    bool LoadParamsFromJson(const nlohmann::ordered_json& Params);
    // The same for each child element: its "Value" attribute sets the
    // dimension named like the element, read for the dimension's kind; an
    // element without one fails.
    bool LoadParamsFromXmlNode(const pugi::xml_node& ANode);

private:
    TScriptDefinedShape(const host::TStringList& StrList, const QString& AFileName, int OnlineID);

    std::unique_ptr<TScriptShapes> FScriptShapes;
};

// The script file of a template name: the name itself, with ".js", in the
// configured template folder ("TemplatePath", else the public documents
// folder's Pelnor/ScriptShapes/, created when missing), then in the program's
// ScriptShapes/ folder, each joined through QDir into one clean spelling of
// the path. The name unchanged when none exists.
QString GetTemplateScriptFile(const QString& Name);

// ---------------------------------------------------------------------------
// The template-shapes service

inline const QString IID_ITemplateShapes = QStringLiteral("{161EB9DE-B7EA-4D53-A716-427CDF7E0829}");

// Shapes from a template request: {"Template": name, "Params": {...}} or
// <... Template="name"><Params><R Value="50"/></Params></...>. The shapes
// are computed only when every parameter applied and the script's
// "DimensionsValid" accepts the values; otherwise the user is told why (the
// script's message) and the container stays as it was.
class ITemplateShapes : public virtual host::IInterface {
public:
    virtual void CreateShapesFromJson(const nlohmann::ordered_json& Data, host::TGksShapes& AShapes) = 0;
    virtual void CreateShapesFromXml(const pugi::xml_node& ANode, host::TGksShapes& AShapes) = 0;
};

class TGksPredefinedShapes : public ITemplateShapes {
public:
    void CreateShapesFromJson(const nlohmann::ordered_json& Data, host::TGksShapes& AShapes) override;
    void CreateShapesFromXml(const pugi::xml_node& ANode, host::TGksShapes& AShapes) override;
};

// Load and unload of the unit: registers the template-shapes service, then
// ".js" in the shape factory; unloading does nothing (the registry keeps the
// service, the factory goes with its own unit).
void uScriptShapes_Initialization();
void uScriptShapes_Finalization();

} // namespace pds
