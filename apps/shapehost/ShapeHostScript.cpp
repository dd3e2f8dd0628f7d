#include "ShapeHostScript.h"

#include "ShapeHost.h"
#include "host/app/Kqapplc.h"
#include "host/app/Kqlib.h"
#include "host/gks/Cadgks.h"
#include "host/gks/GksDump.h"
#include "host/script/Mscripts.h"
#include "host/vcl/Graphics.h"
#include "script/uScriptShapes.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <cmath>
#include <optional>

namespace pds::shapehost {

namespace {

// The size of the dimension dialog's preview.
constexpr int DefaultPreviewWidth = 190;
constexpr int DefaultPreviewHeight = 185;

void PrintError(FILE* err, const QString& text)
{
    // One line per failure: the script's messages may hold line breaks.
    QString line = text;
    line.replace(QRegularExpression("[\r\n]+"), " ");
    const QByteArray bytes = ("shapehost: " + line + '\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), err);
}

// Messages the module shows while a verb runs go to the error stream, never
// to standard output (which may hold a dump); the recorder also tells whether
// anything was shown.
class TMessagesToStream {
public:
    explicit TMessagesToStream(FILE* err) : FErr(err)
    {
        FPrevious = host::AppSys().SetMessageSink([this](const QString& text, int) {
            ++FCount;
            PrintError(FErr, text);
        });
    }
    ~TMessagesToStream() { host::AppSys().SetMessageSink(FPrevious); }
    TMessagesToStream(const TMessagesToStream&) = delete;
    TMessagesToStream& operator=(const TMessagesToStream&) = delete;

    int Count() const { return FCount; }

private:
    FILE* FErr;
    host::TMessageSink FPrevious;
    int FCount = 0;
};

// The value of NAME=VALUE for a dimension of the given kind: integers for
// integer dimensions, texts for string dimensions, numbers otherwise (a name
// no dimension has gets a number when it reads as one, else the text).
std::optional<QVariant> DimensionValue(const TShapeDimension* dim, const QString& text)
{
    bool ok = false;
    if (dim && dim->DataType == varString)
        return QVariant(text);
    if (dim && dim->DataType == varInteger) {
        const int i = text.trimmed().toInt(&ok);
        if (ok)
            return QVariant(i);
        const double d = text.trimmed().toDouble(&ok);
        if (ok && d == std::floor(d) && std::abs(d) < 2147483648.0)
            return QVariant(int(d));
        return std::nullopt;
    }
    const double d = text.trimmed().toDouble(&ok);
    if (ok)
        return QVariant(d);
    if (!dim)
        return QVariant(text);
    return std::nullopt;
}

// Writes the DXF drawing of the shapes (which move into the drawing) to a
// file or, for "-", to standard output.
bool WriteDxf(host::TGksShapes& shapes, const QString& target, FILE* out, QString& error)
{
    host::TCADDocument doc;
    for (auto& s : shapes.ExtractAll())
        doc.GetActiveShapes().Add(std::move(s));
    if (target != "-") {
        if (!doc.SaveToFile(target)) {
            error = QString("cannot write %1: %2").arg(target, doc.LastError());
            return false;
        }
        return true;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("shapes.dxf");
    QFile f(file);
    if (!dir.isValid() || !doc.SaveToFile(file) || !f.open(QIODevice::ReadOnly)) {
        error = QString("cannot write the drawing: %1").arg(doc.LastError());
        return false;
    }
    return WriteOutput("-", f.readAll(), out, error);
}

// --json and --dxf of the shapes; the dump on standard output when neither is given.
int WriteShapes(host::TGksShapes& shapes, const TParsedArgs& args, bool defaultToJson, FILE* out, FILE* err)
{
    QString error;
    std::optional<QString> json = args.Option("--json");
    const std::optional<QString> dxf = args.Option("--dxf");
    if (!json && !dxf && defaultToJson)
        json = "-";
    if (json && !WriteOutput(*json, QByteArray::fromStdString(host::DumpShapesText(shapes)), out, error)) {
        PrintError(err, error);
        return ExitFailure;
    }
    if (dxf && !WriteDxf(shapes, *dxf, out, error)) {
        PrintError(err, error);
        return ExitFailure;
    }
    return ExitOk;
}

std::optional<QSize> ParseSize(const QString& text)
{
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

int WritePreview(TScriptDefinedShape& shape, const TParsedArgs& args, int dimensionCount, FILE* out, FILE* err)
{
    QSize size(DefaultPreviewWidth, DefaultPreviewHeight);
    if (const auto text = args.Option("--size")) {
        const std::optional<QSize> parsed = ParseSize(*text);
        if (!parsed) {
            PrintError(err, QString("--size wants WIDTHxHEIGHT in pixels (1 to 10000), not '%1'").arg(*text));
            return ExitUsage;
        }
        size = *parsed;
    }
    std::optional<int> tips;
    if (const auto text = args.Option("--tips")) {
        bool ok = false;
        const int n = text->toInt(&ok);
        if (!ok || n < 0 || n >= dimensionCount) {
            PrintError(err, QString("--tips wants the index of a dimension, 0 to %1, not '%2'")
                                .arg(dimensionCount - 1)
                                .arg(*text));
            return ExitUsage;
        }
        tips = n;
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        PrintError(err, "--png needs the graphical application object, which this program was not started with");
        return ExitFailure;
    }

    host::TImage image(size.width(), size.height());
    shape.DrawPreview(&image);
    if (tips)
        shape.DrawTips(*tips, &image.Canvas());

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.Bitmap().Image().save(&buffer, "PNG")) {
        PrintError(err, "cannot encode the preview as PNG");
        return ExitFailure;
    }
    QString error;
    if (!WriteOutput(*args.Option("--png"), png, out, error)) {
        PrintError(err, error);
        return ExitFailure;
    }
    return ExitOk;
}

} // namespace

int RunScriptShape(TScriptDefinedShape& shape, const TParsedArgs& args, FILE* out, FILE* err)
{
    TMessagesToStream messages(err);
    try {
        TShapeDimensionList dims;
        shape.GetDimensions(dims);
        for (const auto& [name, text] : args.Assignments) {
            const TShapeDimension* dim = nullptr;
            for (const TShapeDimension& d : dims)
                if (d.Name.compare(name, Qt::CaseInsensitive) == 0) {
                    dim = &d;
                    break;
                }
            const std::optional<QVariant> value = DimensionValue(dim, text);
            if (!value) {
                PrintError(err, QString("%1=%2: the dimension %1 takes %3")
                                    .arg(name, text, dim->DataType == varInteger ? "an integer" : "a number"));
                return ExitUsage;
            }
            shape.SetDimension(name, *value);
        }

        QString message;
        if (!shape.DimensionsValid(message)) {
            PrintError(err, message.isEmpty() ? QString("the dimensions are not valid") : message);
            return ExitFailure;
        }

        const bool png = args.Option("--png").has_value();
        if (args.Option("--json") || args.Option("--dxf") || !png) {
            host::TGksShapes shapes;
            shape.CalcGksShapes(shapes);
            if (args.HasFlag("--inch"))
                for (const auto& s : shapes)
                    s->Scale(25.4);
            if (const int code = WriteShapes(shapes, args, !png, out, err); code != ExitOk)
                return code;
        }
        if (png)
            return WritePreview(shape, args, dims.Count(), out, err);
        return ExitOk;
    } catch (const host::EScriptError& e) {
        PrintError(err, e.Text());
    } catch (const std::exception& e) {
        PrintError(err, QString::fromUtf8(e.what()));
    }
    return ExitFailure;
}

int RunTemplate(const TParsedArgs& args, FILE* out, FILE* err)
{
    const QString request = args.Positional[0];
    QString text = request;
    if (QFileInfo(request).isFile()) {
        QString error;
        if (!host::ReadTextFile(request, text, &error)) {
            PrintError(err, error);
            return ExitFailure;
        }
    }
    text = text.trimmed();

    std::shared_ptr<ITemplateShapes> service;
    if (!host::AppSys().Supports(IID_ITemplateShapes, service)) {
        PrintError(err, "the template-shapes service is not registered");
        return ExitFailure;
    }

    TMessagesToStream messages(err);
    host::TGksShapes shapes;
    try {
        if (text.startsWith('<')) {
            pugi::xml_document doc;
            const QByteArray utf8 = text.toUtf8();
            const pugi::xml_parse_result parsed = doc.load_buffer(utf8.constData(), size_t(utf8.size()));
            if (!parsed || !doc.document_element()) {
                PrintError(err, QString("the request is not valid XML: %1 (at offset %2)")
                                    .arg(QString::fromUtf8(parsed.description()))
                                    .arg(qlonglong(parsed.offset)));
                return ExitFailure;
            }
            service->CreateShapesFromXml(doc.document_element(), shapes);
        } else {
            const std::optional<nlohmann::ordered_json> json = host::Json(text);
            if (!json || !json->is_object()) {
                PrintError(err, QFileInfo(request).isFile()
                                    ? QString("%1 holds no JSON object or XML element").arg(request)
                                    : QString("the request is neither a file nor a JSON object or XML element"));
                return ExitFailure;
            }
            service->CreateShapesFromJson(*json, shapes);
        }
    } catch (const host::EScriptError& e) {
        PrintError(err, e.Text());
        return ExitFailure;
    } catch (const std::exception& e) {
        PrintError(err, QString::fromUtf8(e.what()));
        return ExitFailure;
    }
    // The service tells the user instead of failing (a template that cannot
    // be found): nothing made and something said is a failure here.
    if (shapes.GetCount() == 0 && messages.Count() > 0)
        return ExitFailure;
    return WriteShapes(shapes, args, true, out, err);
}

} // namespace pds::shapehost
