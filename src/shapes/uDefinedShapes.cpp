/*
 * Keeps the records for a shape's dimensions, supplies default behaviour for shapes, and turns a
 * file name into a shape object. A file's extension selects a registered class reference, whose
 * function builds the shape; that shape then fills a dimension list, whose records can check and
 * describe their own ranges. The factory is one global object that exists only between the
 * initialisation and finalisation below, so classes must be registered between those two calls.
 * The same pair sets and clears the shared localized texts.
 */
#include "shapes/uDefinedShapes.h"

#include <QLocale>

#include <algorithm>

namespace pds {

// ---------------------------------------------------------------------------
// TShapeDimension, TShapeDimensionList

void TShapeDimension::SetFields(const QString& AName, const QString& ACaption, uint16_t ADataType,
                                double ADefault, double AMax, double AMin, const TDrawEvent& ATips,
                                const QString& AFormat)
{
    Name = AName;
    Caption = ACaption;
    DataType = ADataType;
    Default = ADefault;
    Data = ADefault;
    Max = AMax;
    Min = AMin;
    FTips = ATips;
    Format = AFormat;
}

void TShapeDimension::Tips(host::TCanvas* Canvas) const
{
    // Calling an empty std::function throws, and records made by AddFloat and AddInt carry no
    // painter.
    if (FTips)
        FTips(Canvas);
}

namespace {
constexpr double RangeTolerance = 1e-6;
} // namespace

bool TShapeDimension::InRange(double V) const
{
    // Both bounds zero is how AddFloat and AddInt mark a dimension without limits, so this test
    // must precede the lower-bound check, which would otherwise refuse negative values.
    if (Min == 0 && Max == 0)
        return true;
    if (V < Min - RangeTolerance)
        return false;
    // With Min 1 and Max 5000, 5000.0000005 passes and 5000.00001 fails. With Min 5 and Max 3 the
    // upper bound is ignored.
    if (Max != 0 && Max >= Min && V > Max + RangeTolerance)
        return false;
    return true;
}

// The branches mirror those of InRange and must change together with them, or the text would
// describe another range than the one enforced. The tolerance is not mentioned in the text.
QString TShapeDimension::RangeText() const
{
    const auto number = [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); };
    if (Min == 0 && Max == 0)
        return QStringLiteral("any value");
    if (Max != 0 && Max >= Min)
        return number(Min) + " to " + number(Max);
    return "at least " + number(Min);
}

void TShapeDimensionList::AddFloat(const QString& AName, const QString& ACaption, double Def)
{
    TShapeDimension d;
    d.SetFields(AName, ACaption, varEmpty, Def, 0, 0, TDrawEvent(), DefaultDimensionFormat);
    push_back(std::move(d));
}

void TShapeDimensionList::AddInt(const QString& AName, const QString& ACaption, int Def)
{
    TShapeDimension d;
    d.SetFields(AName, ACaption, varInteger, static_cast<double>(Def), 0, 0, TDrawEvent(),
                DefaultDimensionFormat);
    push_back(std::move(d));
}

// ---------------------------------------------------------------------------
// TDefinedShape

TDefinedShape::~TDefinedShape() = default;

TDefinedShape::TDefinedShape(const QString& AFileName)
    : FFileName(AFileName)
{
}

// FFileName stays empty here, so FileName() and the base shape name are empty until the derived
// class sets it.
TDefinedShape::TDefinedShape(const host::TStringList&, const QString&)
{
}

QString TDefinedShape::GetShapeName()
{
    const qsizetype sep = std::max(FFileName.lastIndexOf(u'/'), FFileName.lastIndexOf(u'\\'));
    // Without a separator sep is -1, so the whole string is kept. "parts/plate.v2.qzv" gives
    // "plate.v2.qzv" here and "plate.v2" below, as only the last extension is cut.
    const QString name = FFileName.mid(sep + 1);
    return name.left(name.size() - TDefinedShapeFactory::ExtensionOf(name).size());
}

int TDefinedShape::GetShapeType()
{
    return 0;
}

void TDefinedShape::DrawTips(int, host::TCanvas*)
{
}

// ---------------------------------------------------------------------------
// TDefinedShapeList

namespace {
// Ordinal comparison by UTF-16 code unit.
int CompareOrdinal(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = pa[i].unicode();
        const char16_t cb = pb[i].unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // One string is a prefix of the other here; the shorter sorts first.
    return a.size() < b.size() ? -1 : 1;
}
} // namespace

int TDefinedShapeList::CompareByType(TDefinedShape& A, TDefinedShape& B)
{
    if (const int c = CompareOrdinal(A.ClassName(), B.ClassName()); c != 0)
        return c;
    const int ta = A.ShapeType();
    const int tb = B.ShapeType();
    if (ta < tb)
        return -1;
    if (ta > tb)
        return 1;
    return 0;
}

void TDefinedShapeList::SortByType()
{
    // Stable: shapes that compare equal keep the order they were added in (the
    // chooser's listing order), so the first entry is the same everywhere.
    std::stable_sort(begin(), end(), [](const std::unique_ptr<TDefinedShape>& a,
                                 const std::unique_ptr<TDefinedShape>& b) {
        // True only when b alone is null. Two nulls compare as equivalent, which keeps the strict
        // ordering that stable_sort requires.
        if (!a || !b)
            return a && !b;
        return CompareByType(*a, *b) < 0;
    });
}

// ---------------------------------------------------------------------------
// TDefinedShapeFactory

TDefinedShapeFactory* DefinedShapeFactory = nullptr;

QString TDefinedShapeFactory::ExtensionOf(const QString& FileName)
{
    const qsizetype dot = FileName.lastIndexOf(u'.');
    const qsizetype sep = std::max(FileName.lastIndexOf(u'/'), FileName.lastIndexOf(u'\\'));
    // A dot before the last separator belongs to a folder: "lib.v2/plate" has its dot at 3 and its
    // separator at 6, so the result is empty.
    if (dot < 0 || dot < sep)
        return QString();
    return FileName.mid(dot);
}

void TDefinedShapeFactory::RegisterShape(const QString& FileExt, TDefinedShapeClass ShapeClass)
{
    // Only the pointer is stored; the class info must outlive its entry, as the static one from
    // DefinedShapeClassOf does.
    if (ShapeClass)
        FShapes.insert(FileExt, ShapeClass);
    else
        FShapes.remove(FileExt);
}

TDefinedShapeClass TDefinedShapeFactory::ShapeClass(const QString& FileExt) const
{
    return FShapes.value(FileExt, nullptr);
}

std::unique_ptr<TDefinedShape> TDefinedShapeFactory::ShapeFromFile(const QString& FileName) const
{
    const TDefinedShapeClass cls = ShapeClass(ExtensionOf(FileName));
    if (!cls || !cls->CreateFromFile)
        return nullptr;
    return cls->CreateFromFile(FileName);
}

QStringList TDefinedShapeFactory::RegisteredExtensions() const
{
    QStringList keys = FShapes.keys();
    // QHash yields its keys in no defined order, so sorting makes the result repeatable.
    keys.sort(Qt::CaseSensitive);
    return keys;
}

// ---------------------------------------------------------------------------
// Load and unload

void uDefinedShapes_Initialization()
{
    if (!DefinedShapeFactory)
        DefinedShapeFactory = new TDefinedShapeFactory();
    // This runs on every call, so a repeated call overwrites translations already loaded.
    for (const TDefinedShapesText& t : DefinedShapesTexts())
        *t.Value = QString::fromUtf16(t.BuiltIn);
}

void uDefinedShapes_Finalization()
{
    delete DefinedShapeFactory;
    // The null pointer lets a later initialisation create a new factory, and makes
    // UGcsShapes_Initialization skip its registration meanwhile.
    DefinedShapeFactory = nullptr;
    for (const TDefinedShapesText& t : DefinedShapesTexts())
        *t.Value = QString();
}

} // namespace pds
