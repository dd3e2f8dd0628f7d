// The standard shape types and the unit's localized texts: their locale keys,
// built-in Chinese texts and the lookups by type and dimension name.
#include <QStringView>
#include <iterator>

#include "host/app/Kqmui.h"
#include "shapes/uDefinedShapes.h"

namespace pds {

// Every text with its built-in value, in the order of the locale key list
// (which is also the order LoadLocaleStrings reads them in). The variable's
// name is its key.
#define PDS_DEFINED_SHAPES_TEXTS(X)                                                    \
    X(SErrorMessage, u"参数无效，请正确输入参数！")                                    \
    X(SDefinedRing, u"圆环")                                                           \
    X(SDefinedRingRadiusOuter, u"外圆半径")                                            \
    X(SDefinedRingRadiusInner, u"内圆半径")                                            \
    X(SDefinedFlange, u"法兰")                                                         \
    X(SDefinedFlangeRadiusOuter, u"外圆半径")                                          \
    X(SDefinedFlangeRadiusInner, u"内圆半径")                                          \
    X(SDefinedFlangeRadiusCenter, u"螺孔圆周半径")                                     \
    X(SDefinedFlangeHoleRadius, u"螺孔半径")                                           \
    X(SDefinedFlangeHoleCount, u"螺孔个数")                                            \
    X(SDefinedHoleCircle, u"带螺孔的圆")                                               \
    X(SDefinedHoleCircleRadiusOuter, u"外圆半径")                                      \
    X(SDefinedHoleCircleRadiusCenter, u"螺孔圆周半径")                                 \
    X(SDefinedHoleCircleHoleRadius, u"螺孔半径")                                       \
    X(SDefinedHoleCircleHoleCount, u"螺孔个数")                                        \
    X(SDefinedTriangle, u"普通三角形")                                                 \
    X(SDefinedTriangleHeight, u"高度")                                                 \
    X(SDefinedTriangleWidth, u"宽度")                                                  \
    X(SdefinedTrianglePeak, u"峰值点")                                                 \
    X(SDefinedHoleRectangle, u"带螺孔的矩形")                                          \
    X(SDefinedHoleRectangleHeight, u"高度")                                            \
    X(SDefinedHoleRectangleWidth, u"宽度")                                             \
    X(SDefinedHoleRectangleCornerHoleRadius, u"螺孔半径")                              \
    X(SDefinedHoleRectangleHoletoBorder, u"圆心到边缘的距离")                          \
    X(SDefinedHoleRecFlange, u"带圆孔的矩形法兰")                                      \
    X(SDefinedHoleRecFlangeHeight, u"高度")                                            \
    X(SDefinedHoleRecFlangeWidth, u"宽度")                                             \
    X(SDefinedHoleRecFlangeRadiusInner, u"中心孔半径")                                 \
    X(SDefinedHoleRecFlangeRadiusMiddle, u"螺孔圆周半径")                              \
    X(SDefinedHoleRecFlangeCornerHoleRadius, u"边角孔半径")                            \
    X(SDefinedHoleRecFlangeMiddleHoleRadius, u"螺孔半径")                              \
    X(SDefinedHoleRecFlangeMiddleHoleCount, u"螺孔个数")                               \
    X(SDefinedHoleRecFlangeHoletoBorder, u"边角孔到边缘距离")                          \
    X(SDefinedHoleRecFlangeMiddleHoleStartAng, u"螺孔起始角度")                        \
    X(SDefinedRectHoleRecFlange, u"带矩形孔的矩形法兰")                                \
    X(SDefinedRectHoleRecFlangeHeight, u"高度")                                        \
    X(SDefinedRectHoleRecFlangeWidth, u"宽度")                                         \
    X(SDefinedRectHoleRecFlangeHeightInner, u"矩形孔高度")                             \
    X(SDefinedRectHoleRecFlangeWidthInner, u"矩形孔宽度")                              \
    X(SDefinedRectHoleRecFlangeCornerHoleRadius, u"边角孔半径")                        \
    X(SDefinedRectHoleRecFlangeHoletoBorder, u"边角孔到边缘距离")                      \
    X(SDefinedCornerRectangle, u"边角开口的矩形")                                      \
    X(SDefinedCornerRectangleHeight, u"高度")                                          \
    X(SDefinedCornerRectangleWidth, u"宽度")                                           \
    X(SDefinedCornerRectangleCornerX, u"边角开口宽度")                                 \
    X(SDefinedCornerRectangleCornerY, u"边角开口高度")                                 \
    X(SDefinedDiffCornerRectangle, u"不同边角开口的矩形")                              \
    X(SDefinedDiffCornerRectangleHeight, u"高度")                                      \
    X(SDefinedDiffCornerRectangleWidth, u"宽度")                                       \
    X(SDefinedDiffCornerRectangleX1, u"X轴裁剪1")                                      \
    X(SDefinedDiffCornerRectangleY1, u"Y轴裁剪1")                                      \
    X(SDefinedDiffCornerRectangleX2, u"X轴裁剪2")                                      \
    X(SDefinedDiffCornerRectangleY2, u"Y轴裁剪2")                                      \
    X(SDefinedDiffCornerRectangleX3, u"X轴裁剪3")                                      \
    X(SDefinedDiffCornerRectangleY3, u"Y轴裁剪3")                                      \
    X(SDefinedDiffCornerRectangleX4, u"X轴裁剪4")                                      \
    X(SDefinedDiffCornerRectangleY4, u"Y轴裁剪4")                                      \
    X(SDefinedLTypeSupport, u"L型支架")                                                \
    X(SDefinedLTypeSupportHeight, u"高度")                                             \
    X(SDefinedLTypeSupportWidth, u"宽度")                                              \
    X(SDefinedLTypeSupportTopWidth, u"顶部宽度")                                       \
    X(SDefinedLTypeSupportRightHeight, u"右侧高度")                                    \
    X(SDefinedRoundLTypeSupport, u"圆角L型支架")                                       \
    X(SDefinedRoundLTypeSupportHeight, u"高度")                                        \
    X(SDefinedRoundLTypeSupportWidth, u"宽度")                                         \
    X(SDefinedRoundLTypeSupportTopWidth, u"顶部宽度")                                  \
    X(SDefinedRoundLTypeSupportRightHeight, u"右侧高度")                               \
    X(SDefinedRoundLTypeSupportRoundRadius, u"圆角半径")                               \
    X(SDefinedOrdinaryLTypeSupport, u"带不同边角半径的L型支架")                        \
    X(SDefinedOrdinaryLTypeSupportHeight, u"高度")                                     \
    X(SDefinedOrdinaryLTypeSupportWidth, u"宽度")                                      \
    X(SDefinedOrdinaryLTypeSupportTopWidth, u"顶部宽度")                               \
    X(SDefinedOrdinaryLTypeSupportRightHeight, u"右侧高度")                            \
    X(SDefinedOrdinaryLTypeSupportR1, u"边角半径1")                                    \
    X(SDefinedOrdinaryLTypeSupportR2, u"边角半径2")                                    \
    X(SDefinedOrdinaryLTypeSupportR3, u"边角半径3")                                    \
    X(SDefinedOrdinaryLTypeSupportR4, u"边角半径4")                                    \
    X(SDefinedOrdinaryLTypeSupportR5, u"边角半径5")                                    \
    X(SDefinedOrdinaryLTypeSupportR6, u"边角半径6")                                    \
    X(SDefinedFlatEccentricCone, u"平口偏心圆锥台")                                    \
    X(SDefinedBaseSlopeEccentricCone, u"底口倾斜偏心圆锥台")                           \
    X(SDefinedTopSlopeEccentricCone, u"异径圆口上斜下平连接管")                        \
    X(SDefinedVarDiameterPipeElbow, u"渐缩变径圆管虾米弯头")                           \
    X(SDefinedEccentricConeVerticalVarD, u"偏心直角斜圆锥渐缩变径虾米弯头")            \
    X(SDefinedFlatEccentricCirSquareCone, u"平口双偏心圆方锥台")                       \
    X(SDefinedFlatEccentricSquareCirCone, u"平口双偏心方圆锥台")                       \
    X(SDefinedEqualDiameterPipeElbow, u"等径圆管弯头")                                 \
    X(SDefineConicalTueb, u"正圆锥管")                                                 \
    X(SDefineEllipticalCone, u"椭圆锥管")                                              \
    X(SDefineEqualDiaCirPipeTee, u"等径圆管任意角度三通")                              \
    X(SDefineVarDiaCirPipeTee, u"异径圆管任意角度三通")                                \
    X(SDefineVarDiaEccentricCirPipeTee, u"异径圆管偏心任意角度三通")                   \
    X(SEqualDiaDifPlaneYTypeTee, u"等径不同平面任意角度Y型三通")                       \
    X(SEqualDiaSamePlaneYTypeTee, u"等径同平面任意角度Y型三通")                        \
    X(SLongPipeZigzagElbow, u"长圆管长向之字形弯头")                                   \
    X(SFlatEccentricRectConicalTube, u"平口任意偏心矩形锥管")                          \
    X(DefineParallelogram, u"平行四边形")                                              \
    X(SParallelogramWidth, u"宽度")                                                    \
    X(SParallelogramlength, u"长度")                                                   \
    X(SParallelogramAngle, u"夹角")

// Each text becomes a mutable QString with external linkage in pds, initialized in list order.
// Building a QString from UTF-16 runs at start-up, so another unit's static initializer must not
// read these texts: they may not be constructed yet.
#define PDS_DEFINE_TEXT(name, text) QString name = QString::fromUtf16(text);
// No semicolon follows the list because each expansion ends with its own. A new shape text needs
// only a new X line: this expansion defines the variable and the one below adds its table row, so
// the two can't drift apart.
PDS_DEFINED_SHAPES_TEXTS(PDS_DEFINE_TEXT)
#undef PDS_DEFINE_TEXT

namespace {

// The # operator turns the variable's exact spelling into the key, so SdefinedTrianglePeak keeps
// its lower-case d and SDefineConicalTueb its odd ending. Renaming such a variable also renames
// the locale key, and a locale file written with the old key no longer matches.
#define PDS_TEXT_ENTRY(name, text) {#name, text, &name},
// constinit holds here because literals and addresses of static objects are constants, even though
// the QStrings they point to are built at run time. The table is therefore complete before any
// start-up code runs, while the strings behind it are not. The rows are const, but the texts they
// point to stay writable.
constinit const TDefinedShapesText Texts[] = {PDS_DEFINED_SHAPES_TEXTS(PDS_TEXT_ENTRY)};
#undef PDS_TEXT_ENTRY

// A row carries no type field: its position in StdTypes is the type. Inserting, removing or
// swapping a row shifts the meaning of those after it. The order is also not that of the text
// list, which has SDefinedVarDiameterPipeElbow well before SDefinedEqualDiameterPipeElbow, while
// here the equal-diameter elbow comes first.
struct TStdTypeEntry {
    // The enumerator's spelling, in plain ASCII. LoadLocaleStrings never touches it, so it stays
    // the same in every language. It is typed by hand and need not resemble the text variable
    // beside it: ssConicalTube goes with SDefineConicalTueb.
    const char* ValueName;
    // Points at the text variable instead of holding a copy, so a name replaced after start-up
    // shows up in the next lookup. It must not be null, since StdShapeName dereferences it
    // unchecked. A row left out of the fixed-size array would be zero-filled and leave a null
    // here.
    QString* Name;
};

// By ordinal of TStdShapeType.
constinit const TStdTypeEntry StdTypes[StdShapeTypeCount] = {
    {"ssRing", &SDefinedRing},
    {"ssFlange", &SDefinedFlange},
    {"ssHoleCircle", &SDefinedHoleCircle},
    {"ssTriangle", &SDefinedTriangle},
    {"ssHoleRectangle", &SDefinedHoleRectangle},
    {"ssHoleRecFlange", &SDefinedHoleRecFlange},
    {"ssRecHoleRecFlange", &SDefinedRectHoleRecFlange},
    {"ssCornerRectangle", &SDefinedCornerRectangle},
    {"ssDiffCornerRectangle", &SDefinedDiffCornerRectangle},
    {"ssLTypeSupport", &SDefinedLTypeSupport},
    {"ssRoundLTypeSupport", &SDefinedRoundLTypeSupport},
    {"ssOrdinaryLTypeSupport", &SDefinedOrdinaryLTypeSupport},
    {"ssFlatEccentricCone", &SDefinedFlatEccentricCone},
    {"ssBaseSlopeEccentricCone", &SDefinedBaseSlopeEccentricCone},
    {"ssTopSlopeEccentricCone", &SDefinedTopSlopeEccentricCone},
    {"ssEqualDiameterPipeElbow", &SDefinedEqualDiameterPipeElbow},
    {"ssVarDiameterPipeElbow", &SDefinedVarDiameterPipeElbow},
    {"ssEccentricConeVerticalVarD", &SDefinedEccentricConeVerticalVarD},
    {"ssFlatEccentricCirSquareCone", &SDefinedFlatEccentricCirSquareCone},
    {"ssFlatEccentricSquareCirCone", &SDefinedFlatEccentricSquareCirCone},
    {"ssConicalTube", &SDefineConicalTueb},
    {"ssEllipticalCone", &SDefineEllipticalCone},
    {"ssEqualDiaCirPipeTee", &SDefineEqualDiaCirPipeTee},
    {"ssVarDiaCirPipeTee", &SDefineVarDiaCirPipeTee},
    {"ssVarDiaEccentricCirPipeTee", &SDefineVarDiaEccentricCirPipeTee},
    {"ssEqualDiaDifPlaneYTypeTee", &SEqualDiaDifPlaneYTypeTee},
    {"ssEqualDiaSamePlaneYTypeTee", &SEqualDiaSamePlaneYTypeTee},
    {"ssLongPipeZigzagElbow", &SLongPipeZigzagElbow},
    {"ssFlatEccentricRectConicalTube", &SFlatEccentricRectConicalTube},
    {"ssParallelogram", &DefineParallelogram},
};

// One flat table serves all types, and a row is found by type and dimension name together. Neither
// is unique alone: Height occurs under nine types, and ssFlange has five rows. A pair must occur
// only once, as the search stops at the first match.
struct TCaptionEntry {
    // Kept as int so that it compares directly with the caller's type number in StdShapeCaption,
    // with no cast or range check.
    int Type;
    // Matched exactly, including case, so HoletoBorder needs its small t. These names are separate
    // from the locale keys: the parallelogram's Length row leads to SParallelogramlength, and its
    // CornerAng row to SParallelogramAngle.
    const char16_t* Dimension;
    // Each type has its own variable even where the built-in words agree. The Height of a triangle
    // and of a rectangle with holes both start as 高度, yet a locale can word them differently.
    QString* Caption;
};

// The standard captions: per type, its dimension names in order.
constinit const TCaptionEntry Captions[] = {
    {ssRing, u"RadiusOuter", &SDefinedRingRadiusOuter},
    {ssRing, u"RadiusInner", &SDefinedRingRadiusInner},

    {ssFlange, u"RadiusOuter", &SDefinedFlangeRadiusOuter},
    {ssFlange, u"RadiusInner", &SDefinedFlangeRadiusInner},
    {ssFlange, u"RadiusCenter", &SDefinedFlangeRadiusCenter},
    {ssFlange, u"HoleRadius", &SDefinedFlangeHoleRadius},
    {ssFlange, u"HoleCount", &SDefinedFlangeHoleCount},

    {ssHoleCircle, u"RadiusOuter", &SDefinedHoleCircleRadiusOuter},
    {ssHoleCircle, u"RadiusCenter", &SDefinedHoleCircleRadiusCenter},
    {ssHoleCircle, u"HoleRadius", &SDefinedHoleCircleHoleRadius},
    {ssHoleCircle, u"HoleCount", &SDefinedHoleCircleHoleCount},

    {ssTriangle, u"Height", &SDefinedTriangleHeight},
    {ssTriangle, u"Width", &SDefinedTriangleWidth},
    {ssTriangle, u"Peak", &SdefinedTrianglePeak},

    {ssHoleRectangle, u"Height", &SDefinedHoleRectangleHeight},
    {ssHoleRectangle, u"Width", &SDefinedHoleRectangleWidth},
    {ssHoleRectangle, u"CornerHoleRadius", &SDefinedHoleRectangleCornerHoleRadius},
    {ssHoleRectangle, u"HoletoBorder", &SDefinedHoleRectangleHoletoBorder},

    {ssHoleRecFlange, u"Height", &SDefinedHoleRecFlangeHeight},
    {ssHoleRecFlange, u"Width", &SDefinedHoleRecFlangeWidth},
    {ssHoleRecFlange, u"CornerHoleRadius", &SDefinedHoleRecFlangeCornerHoleRadius},
    {ssHoleRecFlange, u"HoletoBorder", &SDefinedHoleRecFlangeHoletoBorder},
    {ssHoleRecFlange, u"RadiusInner", &SDefinedHoleRecFlangeRadiusInner},
    {ssHoleRecFlange, u"RadiusMiddle", &SDefinedHoleRecFlangeRadiusMiddle},
    {ssHoleRecFlange, u"MiddleHoleRadius", &SDefinedHoleRecFlangeMiddleHoleRadius},
    {ssHoleRecFlange, u"MiddleHoleCount", &SDefinedHoleRecFlangeMiddleHoleCount},
    {ssHoleRecFlange, u"MiddleHoleStartAng", &SDefinedHoleRecFlangeMiddleHoleStartAng},

    {ssRecHoleRecFlange, u"Height", &SDefinedRectHoleRecFlangeHeight},
    {ssRecHoleRecFlange, u"Width", &SDefinedRectHoleRecFlangeWidth},
    {ssRecHoleRecFlange, u"CornerHoleRadius", &SDefinedRectHoleRecFlangeCornerHoleRadius},
    {ssRecHoleRecFlange, u"HoletoBorder", &SDefinedRectHoleRecFlangeHoletoBorder},
    {ssRecHoleRecFlange, u"HeightInner", &SDefinedRectHoleRecFlangeHeightInner},
    {ssRecHoleRecFlange, u"WidthInner", &SDefinedRectHoleRecFlangeWidthInner},

    {ssCornerRectangle, u"Height", &SDefinedCornerRectangleHeight},
    {ssCornerRectangle, u"Width", &SDefinedCornerRectangleWidth},
    {ssCornerRectangle, u"CornerX", &SDefinedCornerRectangleCornerX},
    {ssCornerRectangle, u"CornerY", &SDefinedCornerRectangleCornerY},

    {ssDiffCornerRectangle, u"Height", &SDefinedDiffCornerRectangleHeight},
    {ssDiffCornerRectangle, u"Width", &SDefinedDiffCornerRectangleWidth},
    {ssDiffCornerRectangle, u"X1", &SDefinedDiffCornerRectangleX1},
    {ssDiffCornerRectangle, u"Y1", &SDefinedDiffCornerRectangleY1},
    {ssDiffCornerRectangle, u"X2", &SDefinedDiffCornerRectangleX2},
    {ssDiffCornerRectangle, u"Y2", &SDefinedDiffCornerRectangleY2},
    {ssDiffCornerRectangle, u"X3", &SDefinedDiffCornerRectangleX3},
    {ssDiffCornerRectangle, u"Y3", &SDefinedDiffCornerRectangleY3},
    {ssDiffCornerRectangle, u"X4", &SDefinedDiffCornerRectangleX4},
    {ssDiffCornerRectangle, u"Y4", &SDefinedDiffCornerRectangleY4},

    {ssLTypeSupport, u"Height", &SDefinedLTypeSupportHeight},
    {ssLTypeSupport, u"Width", &SDefinedLTypeSupportWidth},
    {ssLTypeSupport, u"TopWidth", &SDefinedLTypeSupportTopWidth},
    {ssLTypeSupport, u"RightHeight", &SDefinedLTypeSupportRightHeight},

    {ssRoundLTypeSupport, u"Height", &SDefinedRoundLTypeSupportHeight},
    {ssRoundLTypeSupport, u"Width", &SDefinedRoundLTypeSupportWidth},
    {ssRoundLTypeSupport, u"TopWidth", &SDefinedRoundLTypeSupportTopWidth},
    {ssRoundLTypeSupport, u"RightHeight", &SDefinedRoundLTypeSupportRightHeight},
    {ssRoundLTypeSupport, u"RoundRadius", &SDefinedRoundLTypeSupportRoundRadius},

    {ssOrdinaryLTypeSupport, u"Height", &SDefinedOrdinaryLTypeSupportHeight},
    {ssOrdinaryLTypeSupport, u"Width", &SDefinedOrdinaryLTypeSupportWidth},
    {ssOrdinaryLTypeSupport, u"TopWidth", &SDefinedOrdinaryLTypeSupportTopWidth},
    {ssOrdinaryLTypeSupport, u"RightHeight", &SDefinedOrdinaryLTypeSupportRightHeight},
    {ssOrdinaryLTypeSupport, u"R1", &SDefinedOrdinaryLTypeSupportR1},
    {ssOrdinaryLTypeSupport, u"R2", &SDefinedOrdinaryLTypeSupportR2},
    {ssOrdinaryLTypeSupport, u"R3", &SDefinedOrdinaryLTypeSupportR3},
    {ssOrdinaryLTypeSupport, u"R4", &SDefinedOrdinaryLTypeSupportR4},
    {ssOrdinaryLTypeSupport, u"R5", &SDefinedOrdinaryLTypeSupportR5},
    {ssOrdinaryLTypeSupport, u"R6", &SDefinedOrdinaryLTypeSupportR6},

    {ssParallelogram, u"Width", &SParallelogramWidth},
    {ssParallelogram, u"Length", &SParallelogramlength},
    {ssParallelogram, u"CornerAng", &SParallelogramAngle},
};

} // namespace

// Gives a view of the static table, so the caller owns and frees nothing and may keep the span for
// the life of the program. The rows can't be changed through it, but each row's Value pointer
// still leads to the live text.
std::span<const TDefinedShapesText> DefinedShapesTexts()
{
    // The array converts to a span that takes its length from the array type, so no count has to
    // be kept in step with the list.
    return Texts;
}

// Returns the address of the live variable, not a copy. Writing through it changes what
// StdShapeName and StdShapeCaption return from then on, and the caller must not delete it. For
// example, the key SDefinedRing gives the variable that starts as 圆环.
QString* FindDefinedShapesText(const QString& Key)
{
    // A plain linear search is exact and case-sensitive. At most one row can match, because the
    // keys are names of variables in one namespace and a repeated name would not compile. The
    // Latin-1 view compares in place without building a QString for each row.
    for (const TDefinedShapesText& t : Texts)
        if (Key == QLatin1StringView(t.Key))
            return t.Value;
    // Null means that the key is unknown. A known key whose text happens to be empty still gives a
    // valid pointer, so callers must test the pointer, not the text.
    return nullptr;
}

// Passes every text variable to the locale reader, so it must run before the texts are first shown
// in another language. Nothing here puts the built-in texts back first: on a second call, the
// variables still hold whatever the earlier call left in them.
void LoadLocaleStrings()
{
    // Fetched anew on each call rather than cached, so a later call works with the locale that is
    // current then.
    const host::TKqLocaleResource* locale = host::Locale();
    // With no locale, or one that is switched off, the function leaves the variables as they are.
    // On a first call that means the built-in Chinese texts remain.
    if (!locale || !locale->Enabled)
        return;
    // All keys share one section, so the shape has to be part of the key: SDefinedRingRadiusOuter
    // and SDefinedFlangeRadiusOuter would otherwise collide. Latin-1 is enough for the conversion
    // because the keys are ASCII identifiers.
    for (const TDefinedShapesText& t : Texts)
        locale->ReadStr(DefinedShapesLocaleSection, QString::fromLatin1(t.Key), *t.Value);
}

// Gives the enumerator's own spelling and not the localized name, which comes from StdShapeName.
// The result doesn't depend on the loaded locale.
QString StdShapeTypeName(TStdShapeType Value)
{
    // Converted to int first, so that a value cast from an arbitrary number can be checked against
    // both ends of the table.
    const int i = static_cast<int>(Value);
    // The check must come before the table access. A value of -1 or one equal to StdShapeTypeCount
    // gives an empty string instead of reading outside the array.
    if (i < 0 || i >= StdShapeTypeCount)
        return QString();
    // Value 0 gives ssRing and value 11 gives ssOrdinaryLTypeSupport, counted by row from the top
    // of StdTypes.
    return QString::fromLatin1(StdTypes[i].ValueName);
}

// Only the low byte of the number counts. 257 is 0x101, its low byte is 1, and the result is the
// flange name. StdShapeCaption compares the whole number, so the same 257 finds no caption there.
QString StdShapeName(int StdType)
{
    // The type is examined as a one-byte enumeration value.
    const int b = static_cast<int>(static_cast<uint8_t>(StdType & 0xFF));
    // One bound is enough, as a value taken from an unsigned byte can't be negative. An argument
    // of -1 arrives here as 255 and is turned away as long as the table has no such row.
    if (b >= StdShapeTypeCount)
        return QString();
    // The caller gets its own QString with the text as it stands now. Loading another locale later
    // doesn't change a string already returned, so names on display have to be fetched again.
    return *StdTypes[b].Name;
}

// Looks up the text shown beside one dimension of a shape. With ssParallelogram and CornerAng it
// returns the current SParallelogramAngle, at first 夹角. With ssRing and Height no row fits, and
// the result is empty.
QString StdShapeCaption(int AType, const QString& AName)
{
    // The type is compared first, so names are compared only within the rows of that type. Row
    // order has no effect on the result while each pair is unique.
    for (const TCaptionEntry& c : Captions)
        if (c.Type == AType && AName == QStringView(c.Dimension))
            return *c.Caption;
    // The types from ssFlatEccentricCone to ssFlatEccentricRectConicalTube in StdTypes have names
    // but no rows in Captions, so they end here for any dimension name. A caller that needs a
    // label must be ready for an empty one.
    return QString();
}

} // namespace pds
