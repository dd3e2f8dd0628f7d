#pragma once
// The vocabulary every predefined shape shares: the dimension records a shape
// lists, the abstract shape made from a file or from script text, the owning
// shape list, the factory that maps a file extension to the class reading such
// files, the standard shape types and the unit's localized texts.
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "host/vcl/VclTypes.h"

class QIODevice;

namespace pds {

// ---------------------------------------------------------------------------
// Dimensions

// Kinds of a dimension's value (Variant type codes).
inline constexpr uint16_t varEmpty = 0x0000;    // a floating-point parameter of a constraint-template part
inline constexpr uint16_t varInteger = 0x0003;
inline constexpr uint16_t varDouble = 0x0005;
inline constexpr uint16_t varString = 0x0100;

// The display format every producer of dimensions uses.
inline const QString DefaultDimensionFormat = QStringLiteral(",0.###");

// Draws one parameter's annotation on a canvas.
using TDrawEvent = std::function<void(host::TCanvas* Canvas)>;

// One editable parameter of a shape. Copied by value.
struct TShapeDimension {
    QString Name;          // key of the parameter; scripts and settings address it by this name
    QString Caption;       // text shown to the user
    uint16_t DataType = 0; // varInteger, varDouble, varString or varEmpty
    double Default = 0;
    double Data = 0;       // value to show; equals Default when the record is filled
    double Max = 0;        // 0 where the producer gives no bound
    double Min = 0;
    TDrawEvent FTips;      // optional annotation painter
    QString Format;

    // Fills every field; Default and Data both receive ADefault.
    void SetFields(const QString& AName, const QString& ACaption, uint16_t ADataType,
                   double ADefault, double AMax, double AMin, const TDrawEvent& ATips,
                   const QString& AFormat);

    // Calls FTips with the canvas when it is assigned, else does nothing.
    void Tips(host::TCanvas* Canvas) const;

    // Whether V lies in the dimension's range: at least Min - 1e-6 and, where
    // Max is set (not 0 and not below Min), at most Max + 1e-6; Min and Max
    // both 0 mean no range.
    bool InRange(double V) const;
    // That range in words: "1 to 5000", "at least 0" or "any value".
    QString RangeText() const;
};

// Ordered, growable list of dimension records; a shape appends to it.
class TShapeDimensionList : public std::vector<TShapeDimension> {
public:
    int Count() const { return static_cast<int>(size()); }
    void Add(const TShapeDimension& Dimension) { push_back(Dimension); }

    // Appends a constraint-template parameter: DataType varEmpty, Default =
    // Data = Def, no bounds, no tips, the default format.
    void AddFloat(const QString& AName, const QString& ACaption, double Def);
    // The same with DataType varInteger.
    void AddInt(const QString& AName, const QString& ACaption, int Def);
};

// ---------------------------------------------------------------------------
// Shapes

// Abstract predefined shape made from a file or from script text.
//
// A concrete class
//   - overrides ClassName() with its own run-time class name (the shape list
//     sorts by it), conventionally through a static StaticClassName();
//   - offers construction from a file name, either as a constructor taking
//     `const QString&` or as a static `CreateFromFile(const QString&)`
//     returning a std::unique_ptr to the new shape (see DefinedShapeClassOf);
//   - may call the protected text constructor first when it is made from
//     script text, and then sets its fields itself.
// The name and type getters are not const: a concrete shape may have to ask
// its script the first time.
class TDefinedShape {
public:
    virtual ~TDefinedShape();

    TDefinedShape(const TDefinedShape&) = delete;
    TDefinedShape& operator=(const TDefinedShape&) = delete;

    QString FileName() const { return FFileName; }
    QString ShapeName() { return GetShapeName(); }
    int ShapeType() { return GetShapeType(); }

    // The run-time class name, such as "TScriptDefinedShape".
    virtual QString ClassName() const = 0;

    // Draws the shape's preview into the image.
    virtual void DrawPreview(host::TImage* AImage) = 0;
    // Draws the annotation of the parameter at index Tag of the list that
    // GetDimensions filled. The base draws nothing.
    virtual void DrawTips(int Tag, host::TCanvas* ACanvas);
    // Appends one record per editable parameter, in the shape's own order.
    virtual void GetDimensions(TShapeDimensionList& AList) = 0;

protected:
    TDefinedShape() = default;
    // Made from a file: remembers the file name.
    explicit TDefinedShape(const QString& AFileName);
    // Made from script text: sets nothing at all, not even the file name.
    TDefinedShape(const host::TStringList& StrList, const QString& AFileName);

    // Base: the file name without folder and without its last extension.
    virtual QString GetShapeName();
    // Base: 0.
    virtual int GetShapeType();

    QString FFileName;
};

// What a class reference gives the factory: the class's name and its
// construction from a file name.
struct TDefinedShapeClassInfo {
    QString ClassName;
    std::unique_ptr<TDefinedShape> (*CreateFromFile)(const QString& FileName);
};

// Class reference to TDefinedShape or a descendant; the factory's value type.
using TDefinedShapeClass = const TDefinedShapeClassInfo*;

namespace detail {
template <class T>
std::unique_ptr<TDefinedShape> CreateShapeFromFile(const QString& FileName)
{
    if constexpr (requires { T::CreateFromFile(FileName); })
        return T::CreateFromFile(FileName);
    else
        return std::make_unique<T>(FileName);
}
} // namespace detail

// The class reference of T, one per class for the program's lifetime:
//   DefinedShapeFactory->RegisterShape(".js", DefinedShapeClassOf<TScriptDefinedShape>());
// T needs a static StaticClassName() and construction from a file name (a
// static CreateFromFile(const QString&) when it has one, else a constructor
// taking the file name).
template <class T>
TDefinedShapeClass DefinedShapeClassOf()
{
    static_assert(std::is_base_of_v<TDefinedShape, T>, "a shape class derives from TDefinedShape");
    static const TDefinedShapeClassInfo info{T::StaticClassName(), &detail::CreateShapeFromFile<T>};
    return &info;
}

// Owning list of shapes. Entries are expected to be non-null.
class TDefinedShapeList : public std::vector<std::unique_ptr<TDefinedShape>> {
public:
    int Count() const { return static_cast<int>(size()); }
    void Add(std::unique_ptr<TDefinedShape> Shape) { push_back(std::move(Shape)); }

    // Sorts in place, stable: by class name (ordinal, by UTF-16 code unit),
    // then by ShapeType ascending; shapes alike in both keep their order.
    // Null entries, should any be there, go last.
    void SortByType();

    // The order of SortByType: negative when A comes first, positive when B
    // does, 0 when they are equivalent.
    static int CompareByType(TDefinedShape& A, TDefinedShape& B);
};

// Maps a file extension, with its dot and exactly as registered (".js",
// ".qzv"), to the class that reads such files.
class TDefinedShapeFactory {
public:
    // Adds the pair or replaces the class registered under exactly that key;
    // a null class removes the key.
    void RegisterShape(const QString& FileExt, TDefinedShapeClass ShapeClass);

    // A new shape owned by the caller, made by the class registered for the
    // file's extension (exact, case-sensitive match); null for an
    // unregistered extension. Whatever the shape's construction throws
    // passes through.
    std::unique_ptr<TDefinedShape> ShapeFromFile(const QString& FileName) const;

    // The class registered for exactly this extension, or null.
    TDefinedShapeClass ShapeClass(const QString& FileExt) const;

    // The registered extensions, sorted.
    QStringList RegisteredExtensions() const;

    // The extension of FileName: from the last dot to the end, dot included,
    // when that dot comes after the last folder separator ('/' or '\\');
    // else empty.
    static QString ExtensionOf(const QString& FileName);

private:
    QHash<QString, TDefinedShapeClass> FShapes;
};

// The factory, from module load to unload.
extern TDefinedShapeFactory* DefinedShapeFactory;

// The start parameter of the online-part command.
struct TDefinedPartParam {
    QString FileName;             // the online part's name, used as the shape's file name
    QIODevice* Stream = nullptr;  // the part's script text in UTF-8; not owned
    int PartID = 0;               // the online part's id
};

// ---------------------------------------------------------------------------
// Standard shape types

enum TStdShapeType : uint8_t {
    ssRing,
    ssFlange,
    ssHoleCircle,
    ssTriangle,
    ssHoleRectangle,
    ssHoleRecFlange,
    ssRecHoleRecFlange,
    ssCornerRectangle,
    ssDiffCornerRectangle,
    ssLTypeSupport,
    ssRoundLTypeSupport,
    ssOrdinaryLTypeSupport,
    ssFlatEccentricCone,
    ssBaseSlopeEccentricCone,
    ssTopSlopeEccentricCone,
    ssEqualDiameterPipeElbow,
    ssVarDiameterPipeElbow,
    ssEccentricConeVerticalVarD,
    ssFlatEccentricCirSquareCone,
    ssFlatEccentricSquareCirCone,
    ssConicalTube,
    ssEllipticalCone,
    ssEqualDiaCirPipeTee,
    ssVarDiaCirPipeTee,
    ssVarDiaEccentricCirPipeTee,
    ssEqualDiaDifPlaneYTypeTee,
    ssEqualDiaSamePlaneYTypeTee,
    ssLongPipeZigzagElbow,
    ssFlatEccentricRectConicalTube,
    ssParallelogram,
};

inline constexpr int StdShapeTypeCount = 30;

// A script's standard type that is no enumeration value.
inline constexpr int NoStdShapeType = -1;
inline constexpr int OnlineStdShapeType = -100;

// The value's name as written in code ("ssRing", ...); also a settings key.
// Empty for a value outside the enumeration.
QString StdShapeTypeName(TStdShapeType Value);

// The current name text of a standard type. Only the low 8 bits of StdType
// are examined: 0 to 29 name that type (so 256 names ssRing), anything else
// gives the empty string (-1 and -100 among them).
QString StdShapeName(int StdType);

// The current caption text of dimension AName for standard type AType (the
// full value; types 0 to 11 and 29 have captions), matched exactly, letter
// case included; empty when there is none.
QString StdShapeCaption(int AType, const QString& AName);

// ---------------------------------------------------------------------------
// Localized texts

// The locale section the texts are read from.
inline const QString DefinedShapesLocaleSection = QStringLiteral("uDefinedShapes");

// One localized text: its locale key, its built-in text and the variable
// holding its current text.
struct TDefinedShapesText {
    const char* Key;
    const char16_t* BuiltIn;
    QString* Value;
};

// The 100 texts, in the order LoadLocaleStrings reads them.
std::span<const TDefinedShapesText> DefinedShapesTexts();

// The variable of a key, or null for an unknown key.
QString* FindDefinedShapesText(const QString& Key);

// Refreshes the texts from the host's locale resource when it exists and is
// enabled; a key without translation keeps its current text.
void LoadLocaleStrings();

// The message shown when a constraint-template parameter value is rejected.
extern QString SErrorMessage;

// Names of the standard types.
extern QString SDefinedRing;
extern QString SDefinedFlange;
extern QString SDefinedHoleCircle;
extern QString SDefinedTriangle;
extern QString SDefinedHoleRectangle;
extern QString SDefinedHoleRecFlange;
extern QString SDefinedRectHoleRecFlange;
extern QString SDefinedCornerRectangle;
extern QString SDefinedDiffCornerRectangle;
extern QString SDefinedLTypeSupport;
extern QString SDefinedRoundLTypeSupport;
extern QString SDefinedOrdinaryLTypeSupport;
extern QString SDefinedFlatEccentricCone;
extern QString SDefinedBaseSlopeEccentricCone;
extern QString SDefinedTopSlopeEccentricCone;
extern QString SDefinedEqualDiameterPipeElbow;
extern QString SDefinedVarDiameterPipeElbow;
extern QString SDefinedEccentricConeVerticalVarD;
extern QString SDefinedFlatEccentricCirSquareCone;
extern QString SDefinedFlatEccentricSquareCirCone;
extern QString SDefineConicalTueb;
extern QString SDefineEllipticalCone;
extern QString SDefineEqualDiaCirPipeTee;
extern QString SDefineVarDiaCirPipeTee;
extern QString SDefineVarDiaEccentricCirPipeTee;
extern QString SEqualDiaDifPlaneYTypeTee;
extern QString SEqualDiaSamePlaneYTypeTee;
extern QString SLongPipeZigzagElbow;
extern QString SFlatEccentricRectConicalTube;
extern QString DefineParallelogram;

// Captions of the standard types' dimensions.
extern QString SDefinedRingRadiusOuter;
extern QString SDefinedRingRadiusInner;
extern QString SDefinedFlangeRadiusOuter;
extern QString SDefinedFlangeRadiusInner;
extern QString SDefinedFlangeRadiusCenter;
extern QString SDefinedFlangeHoleRadius;
extern QString SDefinedFlangeHoleCount;
extern QString SDefinedHoleCircleRadiusOuter;
extern QString SDefinedHoleCircleRadiusCenter;
extern QString SDefinedHoleCircleHoleRadius;
extern QString SDefinedHoleCircleHoleCount;
extern QString SDefinedTriangleHeight;
extern QString SDefinedTriangleWidth;
extern QString SdefinedTrianglePeak;
extern QString SDefinedHoleRectangleHeight;
extern QString SDefinedHoleRectangleWidth;
extern QString SDefinedHoleRectangleCornerHoleRadius;
extern QString SDefinedHoleRectangleHoletoBorder;
extern QString SDefinedHoleRecFlangeHeight;
extern QString SDefinedHoleRecFlangeWidth;
extern QString SDefinedHoleRecFlangeRadiusInner;
extern QString SDefinedHoleRecFlangeRadiusMiddle;
extern QString SDefinedHoleRecFlangeCornerHoleRadius;
extern QString SDefinedHoleRecFlangeMiddleHoleRadius;
extern QString SDefinedHoleRecFlangeMiddleHoleCount;
extern QString SDefinedHoleRecFlangeHoletoBorder;
extern QString SDefinedHoleRecFlangeMiddleHoleStartAng;
extern QString SDefinedRectHoleRecFlangeHeight;
extern QString SDefinedRectHoleRecFlangeWidth;
extern QString SDefinedRectHoleRecFlangeHeightInner;
extern QString SDefinedRectHoleRecFlangeWidthInner;
extern QString SDefinedRectHoleRecFlangeCornerHoleRadius;
extern QString SDefinedRectHoleRecFlangeHoletoBorder;
extern QString SDefinedCornerRectangleHeight;
extern QString SDefinedCornerRectangleWidth;
extern QString SDefinedCornerRectangleCornerX;
extern QString SDefinedCornerRectangleCornerY;
extern QString SDefinedDiffCornerRectangleHeight;
extern QString SDefinedDiffCornerRectangleWidth;
extern QString SDefinedDiffCornerRectangleX1;
extern QString SDefinedDiffCornerRectangleY1;
extern QString SDefinedDiffCornerRectangleX2;
extern QString SDefinedDiffCornerRectangleY2;
extern QString SDefinedDiffCornerRectangleX3;
extern QString SDefinedDiffCornerRectangleY3;
extern QString SDefinedDiffCornerRectangleX4;
extern QString SDefinedDiffCornerRectangleY4;
extern QString SDefinedLTypeSupportHeight;
extern QString SDefinedLTypeSupportWidth;
extern QString SDefinedLTypeSupportTopWidth;
extern QString SDefinedLTypeSupportRightHeight;
extern QString SDefinedRoundLTypeSupportHeight;
extern QString SDefinedRoundLTypeSupportWidth;
extern QString SDefinedRoundLTypeSupportTopWidth;
extern QString SDefinedRoundLTypeSupportRightHeight;
extern QString SDefinedRoundLTypeSupportRoundRadius;
extern QString SDefinedOrdinaryLTypeSupportHeight;
extern QString SDefinedOrdinaryLTypeSupportWidth;
extern QString SDefinedOrdinaryLTypeSupportTopWidth;
extern QString SDefinedOrdinaryLTypeSupportRightHeight;
extern QString SDefinedOrdinaryLTypeSupportR1;
extern QString SDefinedOrdinaryLTypeSupportR2;
extern QString SDefinedOrdinaryLTypeSupportR3;
extern QString SDefinedOrdinaryLTypeSupportR4;
extern QString SDefinedOrdinaryLTypeSupportR5;
extern QString SDefinedOrdinaryLTypeSupportR6;
extern QString SParallelogramWidth;
extern QString SParallelogramlength;
extern QString SParallelogramAngle;

// ---------------------------------------------------------------------------
// Load and unload

// Creates the (empty) factory and sets the texts to their built-in values.
// Runs once when the module is loaded; calling it again keeps the factory.
void uDefinedShapes_Initialization();

// Frees the factory and empties every text. Runs once when the module is
// unloaded.
void uDefinedShapes_Finalization();

} // namespace pds
