/*
 * Turns computed shapes and drawn previews into text, JSON, DXF or PNG, and sends the result to a
 * named file or, for the target "-", to the caller's stream. WriteShapeOutputs drives the shape
 * path: it computes the outline once, brings it to millimetres, then hands the same list to the
 * outline picture, the JSON dump and the DXF drawing in that order, because the last one empties
 * the list. Failures are reported where they are noticed as a single line on the error stream and
 * travel upwards as an exit code, which ends the remaining outputs.
 */
#include "ShapeHostOutput.h"

#include "ShapeHost.h"
#include "host/app/Kqapplc.h"
#include "host/gks/Cadgks.h"
#include "host/gks/GksDump.h"
#include "host/preview/CaddrawPreview.h"
#include "host/vcl/Graphics.h"
#include "shapes/uDefinedShapes.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

namespace pds::shapehost {

namespace {

// The size of the dimension dialog's preview.
constexpr int DefaultPreviewWidth = 190;
constexpr int DefaultPreviewHeight = 185;

// The size of the outline's picture.
constexpr int DefaultOutlineWidth = 1200;
constexpr int DefaultOutlineHeight = 800;

std::optional<QSize> ParseSize(const QString& text)
{
    // Five digits at most keep toInt from overflowing, so the range test below sees the real
    // number. "640x480" gives 640 by 480; "0x50" and "20000x10" fit the pattern but fail the
    // range.
    static const QRegularExpression re("^([0-9]{1,5})x([0-9]{1,5})$");
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    if (w < 1 || h < 1 || w > 10000 || h > 10000)
        return std::nullopt;
    return QSize(w, h);
}

} // namespace

void PrintLine(FILE* f, const QString& line)
{
    const QByteArray bytes = (line + '\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
}

void PrintError(FILE* err, const QString& text)
{
    QString line = text;
    // A whole run of breaks becomes one space, so "a\r\nb" is written as "a b" and not with two
    // spaces.
    line.replace(QRegularExpression("[\r\n]+"), " ");
    PrintLine(err, "shapehost: " + line);
}

QString FormatNumber(double v)
{
    // QString::number ignores the user's locale, so the decimal separator is a point everywhere;
    // 0.1 comes out as "0.1".
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

void PrintDimensions(const TShapeDimensionList& dims, FILE* out, const QStringList* values)
{
    for (int i = 0; i < dims.Count(); ++i) {
        const TShapeDimension& d = dims[size_t(i)];
        // A list shorter than the dimensions is allowed: with two values, the third row falls back
        // to its record's Data.
        const QString value = values && i < values->size() ? values->at(i) : FormatNumber(d.Data);
        PrintLine(out, QStringList{d.Name, d.Caption, QString::number(d.DataType), FormatNumber(d.Default),
                                   FormatNumber(d.Min), FormatNumber(d.Max), value}
                           .join('\t'));
    }
}

bool WriteOutput(const QString& target, const QByteArray& data, FILE* out, QString& error)
{
    if (target == "-") {
        if (std::fwrite(data.constData(), 1, size_t(data.size()), out) != size_t(data.size())) {
            error = "cannot write to standard output";
            return false;
        }
        std::fflush(out);
        return true;
    }
    QSaveFile f(target);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failure at
    // any of the three steps leaves an existing target as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        error = QString("cannot write %1: %2").arg(target, f.errorString());
        return false;
    }
    return true;
}

bool WriteDxf(host::TGksShapes& shapes, const QString& target, FILE* out, QString& error)
{
    host::TCADDocument doc;
    // The shapes are moved out of the caller's list, so whatever else needs them has to run before
    // this call.
    for (auto& s : shapes.ExtractAll())
        doc.GetActiveShapes().Add(std::move(s));
    if (target != "-") {
        if (!doc.SaveToFile(target)) {
            error = QString("cannot write %1: %2").arg(target, doc.LastError());
            return false;
        }
        return true;
    }
    // The drawing library writes files only: through a temporary one.
    QTemporaryDir dir;
    const QString file = dir.filePath("shapes.dxf");
    if (!dir.isValid() || !doc.SaveToFile(file)) {
        error = QString("cannot write the drawing: %1").arg(doc.LastError());
        return false;
    }
    // Declared after the temporary folder, so it is destroyed first and the file is closed before
    // the folder is removed.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        error = "cannot read the drawing back";
        return false;
    }
    return WriteOutput("-", f.readAll(), out, error);
}

int WriteShapes(host::TGksShapes& shapes, const TParsedArgs& args, bool defaultToJson, FILE* out, FILE* err)
{
    QString error;
    std::optional<QString> json = args.Option("--json");
    const std::optional<QString> dxf = args.Option("--dxf");
    // Only the absence of both options triggers the default; --dxf alone writes no dump.
    if (!json && !dxf && defaultToJson)
        json = "-";
    if (json) {
        const nlohmann::ordered_json dump = host::DumpShapes(shapes);
        // JSON has no notation for NaN or infinity. The test comes before any writing, so a bad
        // value leaves neither a dump nor a drawing behind.
        if (const QString where = host::NonFiniteInDump(dump); !where.isEmpty()) {
            PrintError(err, QString("cannot write the geometry dump: %1 is not a finite number").arg(where));
            return ExitFailure;
        }
        if (!WriteOutput(*json, QByteArray::fromStdString(host::DumpText(dump)), out, error)) {
            PrintError(err, error);
            return ExitFailure;
        }
    }
    // Has to follow the dump, which reads the shapes that WriteDxf takes away.
    if (dxf && !WriteDxf(shapes, *dxf, out, error)) {
        PrintError(err, error);
        return ExitFailure;
    }
    return ExitOk;
}

namespace {

// The picture size --size asks for, `fallback` without it; none (after a
// usage error) for a size that is no WIDTHxHEIGHT.
std::optional<QSize> PictureSize(const TParsedArgs& args, const QSize& fallback, FILE* err)
{
    const auto text = args.Option("--size");
    if (!text)
        return fallback;
    const std::optional<QSize> parsed = ParseSize(*text);
    if (!parsed)
        PrintError(err, QString("--size wants WIDTHxHEIGHT in pixels (1 to 10000), not '%1'").arg(*text));
    return parsed;
}

bool HasGuiApplication(const char* option, FILE* err)
{
    // The cast also yields null when no application object exists, and a QApplication passes
    // because it derives from QGuiApplication.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    PrintError(err, QString("%1 needs the graphical application object, which this program was not started with")
                        .arg(option));
    return false;
}

// Writes the image as PNG to `target` (or `out` for "-"); `what` names it in
// an error.
int WritePng(const QImage& image, const QString& target, const char* what, FILE* out, FILE* err)
{
    // The picture is encoded in memory first, so an encoding failure never touches the target and
    // WriteOutput can serve both files and the stream.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        PrintError(err, QString("cannot encode the %1 as PNG").arg(what));
        return ExitFailure;
    }
    QString error;
    if (!WriteOutput(target, png, out, error)) {
        PrintError(err, error);
        return ExitFailure;
    }
    return ExitOk;
}

// --outline-png: the outline fitted into the picture, black on white.
int WriteOutlinePicture(const host::TGksShapes& shapes, const TParsedArgs& args, FILE* out, FILE* err)
{
    const std::optional<QSize> size = PictureSize(args, QSize(DefaultOutlineWidth, DefaultOutlineHeight), err);
    if (!size)
        return ExitUsage;
    if (!HasGuiApplication("--outline-png", err))
        return ExitFailure;
    host::TGksShapeList list;
    shapes.CopyToList(list);
    const std::unique_ptr<host::TBitmap> picture =
        host::TCADPreviewCanvas::GetThumbnail(list, size->width(), size->height(), host::clBlack);
    // The option is dereferenced unchecked: call this only when --outline-png was given, as
    // WriteShapeOutputs does.
    return WritePng(picture->Image(), *args.Option("--outline-png"), "outline", out, err);
}

} // namespace

int WritePreview(const TParsedArgs& args, int dimensionCount, const TDrawPreview& draw, FILE* out, FILE* err)
{
    const std::optional<QSize> parsedSize = PictureSize(args, QSize(DefaultPreviewWidth, DefaultPreviewHeight), err);
    if (!parsedSize)
        return ExitUsage;
    const QSize size = *parsedSize;
    std::optional<int> tips;
    if (const auto text = args.Option("--tips")) {
        bool ok = false;
        const int n = text->toInt(&ok);
        // With three dimensions 0, 1 and 2 pass, while "3", "-1" and "x" are usage errors; with no
        // dimensions every index is refused.
        if (!ok || n < 0 || n >= dimensionCount) {
            PrintError(err, QString("--tips wants the index of a dimension, 0 to %1, not '%2'")
                                .arg(dimensionCount - 1)
                                .arg(*text));
            return ExitUsage;
        }
        tips = n;
    }
    if (!HasGuiApplication("--png", err))
        return ExitFailure;

    host::TImage image(size.width(), size.height());
    draw(image, tips);
    // Relies on the caller having found --png, since the option is dereferenced without a test.
    return WritePng(image.Bitmap().Image(), *args.Option("--png"), "preview", out, err);
}

int WriteShapeOutputs(const TParsedArgs& args, int dimensionCount, const TCalcShapes& calc, const TDrawPreview& draw,
                      FILE* out, FILE* err)
{
    const bool png = args.Option("--png").has_value();
    const bool outlinePng = args.Option("--outline-png").has_value();
    // Only --png without --json, --dxf or --outline-png skips the calculation. With no output
    // option at all it runs, and the dump is written by default.
    if (args.Option("--json") || args.Option("--dxf") || outlinePng || !png) {
        host::TGksShapes shapes;
        double scale = 1.0;
        {
            // Computed in the host's unit, then scaled to millimetres as the
            // dialogs scale what they compute.
            const TInchScope inch(args.HasFlag("--inch"));
            calc(shapes);
            // Must be read before the block ends, when TInchScope restores the saved
            // configuration. In inches the factor is 25.4, so a length of 2 becomes 50.8.
            scale = host::AppSys().GetUnitConfig().MillimetresPerUnit();
        }
        if (scale != 1.0)
            for (const auto& s : shapes)
                s->Scale(scale);
        // The picture first: the DXF drawing takes the shapes over.
        if (outlinePng)
            if (const int code = WriteOutlinePicture(shapes, args, out, err); code != ExitOk)
                return code;
        // A requested picture of either kind suppresses the default dump, so --outline-png alone
        // writes just the picture.
        if (const int code = WriteShapes(shapes, args, !png && !outlinePng, out, err); code != ExitOk)
            return code;
    }
    if (png)
        return WritePreview(args, dimensionCount, draw, out, err);
    return ExitOk;
}

TMessagesToStream::TMessagesToStream(FILE* err) : FErr(err)
{
    // The sink captures this object's address, so it must not stay installed after the object is
    // gone. RunTemplate uses the count to tell an empty result with a message from a plain empty
    // one.
    FPrevious = host::AppSys().SetMessageSink([this](const QString& text, int) {
        ++FCount;
        PrintError(FErr, text);
    });
}

TMessagesToStream::~TMessagesToStream()
{
    // Puts back the sink found at construction, so nested objects must end in reverse order of
    // their creation, as local variables do.
    host::AppSys().SetMessageSink(FPrevious);
}

} // namespace pds::shapehost
