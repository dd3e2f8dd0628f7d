#include "ShapeHostGcs.h"

#include "ShapeHost.h"
#include "host/gks/Cadgks.h"
#include "host/gks/GksDump.h"
#include "host/vcl/Graphics.h"
#include "shapes/UGcsShapes.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace pds::shapehost {

namespace {

// The size of the dimension dialog's preview.
constexpr int PreviewWidth = 190;
constexpr int PreviewHeight = 185;

void PrintLine(FILE* f, const QString& line)
{
    const QByteArray bytes = (line + '\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
}

void PrintError(FILE* err, const QString& text)
{
    QString line = text;
    line.replace(QRegularExpression("[\r\n]+"), " ");
    PrintLine(err, "shapehost: " + line);
}

QString FormatNumber(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// The visible parameter a command-line name means: its id, or else its
// reference name.
const host::TSizeParam* FindParam(const host::TGCSDocument& doc, const QString& name)
{
    const std::vector<host::TSizeParam*> visible = doc.GetVisibleSizeParams();
    bool isId = false;
    const int id = name.toInt(&isId);
    for (const host::TSizeParam* p : visible)
        if (isId ? p->GetId() == id : p->GetRefName() == name)
            return p;
    return nullptr;
}

bool WriteDxf(host::TGksShapes& shapes, const QString& target, FILE* out, QString& error)
{
    host::TCADDocument doc;
    for (auto& s : shapes.ExtractAll())
        doc.GetActiveShapes().Add(std::move(s));
    QTemporaryDir dir;
    const QString file = target == "-" ? dir.filePath("shapes.dxf") : target;
    if ((target == "-" && !dir.isValid()) || !doc.SaveToFile(file)) {
        error = QString("cannot write %1: %2").arg(target == "-" ? QString("the drawing") : target, doc.LastError());
        return false;
    }
    if (target != "-")
        return true;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        error = "cannot read the drawing back";
        return false;
    }
    return WriteOutput("-", f.readAll(), out, error);
}

int WritePreview(TGcsDefinedShape& shape, const TParsedArgs& args, int dimensionCount, FILE* out, FILE* err)
{
    int w = PreviewWidth, h = PreviewHeight;
    if (const auto text = args.Option("--size")) {
        static const QRegularExpression re("^([0-9]{1,5})x([0-9]{1,5})$");
        const QRegularExpressionMatch m = re.match(text->trimmed());
        w = m.hasMatch() ? m.captured(1).toInt() : 0;
        h = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (w < 1 || h < 1 || w > 10000 || h > 10000) {
            PrintError(err, QString("--size wants WIDTHxHEIGHT in pixels (1 to 10000), not '%1'").arg(*text));
            return ExitUsage;
        }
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
    host::TImage image(w, h);
    if (tips) {
        // The dialog's picture when a row is selected: the preview with that
        // row's annotation highlighted.
        image.Bitmap().SetSize(w, h);
        image.Canvas().Brush() = host::TBrush{host::clWhite, host::bsSolid};
        image.Canvas().FillRect(0, 0, w, h);
        shape.DrawTips(*tips, &image.Canvas());
    } else {
        shape.DrawPreview(&image);
    }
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

int RunGcsShape(TGcsDefinedShape& shape, const TParsedArgs& args, FILE* out, FILE* err)
{
    try {
        host::TGCSDocument& doc = *shape.Document();
        const bool inch = args.HasFlag("--inch");
        if (inch)
            doc.SwitchUnit(host::GcsUnitInch);

        for (const auto& [name, text] : args.Assignments) {
            const host::TSizeParam* param = FindParam(doc, name);
            if (!param) {
                PrintError(err, QString("%1=%2: the template has no parameter %1").arg(name, text));
                return ExitFailure;
            }
            if (!shape.Preview()->ParamChange(param->GetId(), text)) {
                PrintError(err, QString("%1=%2: the value of %3 (%4) was rejected: %5")
                                    .arg(name, text, param->GetRefName())
                                    .arg(param->GetId())
                                    .arg(shape.Preview()->LastError()));
                return ExitFailure;
            }
        }

        TShapeDimensionList dims;
        shape.GetDimensions(dims);
        if (args.HasFlag("--dims")) {
            for (const TShapeDimension& d : dims)
                PrintLine(out, QStringList{d.Name, d.Caption, QString::number(d.DataType), FormatNumber(d.Default),
                                           FormatNumber(d.Min), FormatNumber(d.Max), FormatNumber(d.Data)}
                                   .join('\t'));
            return ExitOk;
        }

        const bool png = args.Option("--png").has_value();
        std::optional<QString> json = args.Option("--json");
        const std::optional<QString> dxf = args.Option("--dxf");
        if (!json && !dxf && !png)
            json = "-";
        if (json || dxf) {
            host::TGksShapeList list;
            shape.CalcGksShapes(list);
            host::TGksShapes shapes;
            shapes.AddList(list);   // owned from here
            if (inch)
                for (const auto& s : shapes)
                    s->Scale(host::GcsMillimetresPerInch);
            QString error;
            if (json && !WriteOutput(*json, QByteArray::fromStdString(host::DumpShapesText(shapes)), out, error)) {
                PrintError(err, error);
                return ExitFailure;
            }
            if (dxf && !WriteDxf(shapes, *dxf, out, error)) {
                PrintError(err, error);
                return ExitFailure;
            }
        }
        if (png)
            return WritePreview(shape, args, dims.Count(), out, err);
        return ExitOk;
    } catch (const std::exception& e) {
        PrintError(err, QString::fromUtf8(e.what()));
    }
    return ExitFailure;
}

} // namespace pds::shapehost
