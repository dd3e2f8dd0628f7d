#include "ShapeHostScript.h"

#include "ShapeHost.h"
#include "ShapeHostOutput.h"
#include "host/app/Kqapplc.h"
#include "host/app/Kqlib.h"
#include "host/gks/Cadgks.h"
#include "host/script/Mscripts.h"
#include "host/vcl/Graphics.h"
#include "script/uScriptShapes.h"

#include <QFileInfo>
#include <QHash>

#include <pugixml.hpp>

#include <optional>

namespace pds::shapehost {

namespace {

// The dimensions as a command line may name them, with what each takes:
// "Width (1 to 1000), Count (a whole number, 1 to 10), Label (a text)".
QString DimensionsText(const TShapeDimensionList& dims)
{
    QStringList items;
    for (const TShapeDimension& d : dims) {
        QString takes = d.DataType == varString ? QString("a text") : d.RangeText();
        if (d.DataType == varInteger)
            takes = "a whole number, " + takes;
        items << QString("%1 (%2)").arg(d.Name, takes);
    }
    return items.isEmpty() ? QString("none") : items.join(", ");
}

// Sets the values of NAME=VALUE as the dimension dialog would, each in the
// type of its dimension's kind and within its range. A name no dimension
// has, a value that does not suit its dimension or lies outside its range is
// a usage error naming the valid names and ranges; returns the exit code
// then, nothing when every value is set.
std::optional<int> SetAssignments(TScriptDefinedShape& shape, const TShapeDimensionList& dims,
                                  const TParsedArgs& args, FILE* err)
{
    // The assignment first given for each dimension: a second one for the
    // same dimension (names differ in case) is refused, not used in its place.
    QHash<const TShapeDimension*, QString> given;
    for (const auto& [name, text] : args.Assignments) {
        const TShapeDimension* dim = nullptr;
        for (const TShapeDimension& d : dims)
            if (d.Name.compare(name, Qt::CaseInsensitive) == 0) {
                dim = &d;
                break;
            }
        if (!dim) {
            PrintError(err, QString("%1=%2: the shape has no dimension %1; its dimensions are %3")
                                .arg(name, text, DimensionsText(dims)));
            return ExitUsage;
        }
        const QString assignment = name + '=' + text;
        if (given.contains(dim)) {
            PrintError(err, QString("%1 and %2 give the dimension %3 twice").arg(given.value(dim), assignment, dim->Name));
            return ExitUsage;
        }
        given.insert(dim, assignment);
        QString reason;
        const std::optional<QVariant> value = DimensionValueOfKind(*dim, text, reason);
        if (!value) {
            PrintError(err, QString("%1=%2: %3").arg(name, text, reason));
            return ExitUsage;
        }
        if (dim->DataType != varString && !dim->InRange(value->toDouble())) {
            PrintError(err, QString("%1=%2: %3 takes %4").arg(name, text, dim->Name, dim->RangeText()));
            return ExitUsage;
        }
        shape.SetDimension(name, *value);
    }
    return std::nullopt;
}

} // namespace

int RunScriptShape(TScriptDefinedShape& shape, const TParsedArgs& args, FILE* out, FILE* err)
{
    TMessagesToStream messages(err);
    try {
        TShapeDimensionList dims;
        shape.GetDimensions(dims);
        if (args.HasFlag("--inch") && (args.HasFlag("--dims") || (!args.Option("--json") && !args.Option("--dxf") &&
                                                                 !args.Option("--outline-png") &&
                                                                 args.Option("--png")))) {
            PrintError(err, "--inch scales the outline, which --dims and --png alone do not write");
            return ExitUsage;
        }
        if (const std::optional<int> code = SetAssignments(shape, dims, args, err))
            return *code;

        if (args.HasFlag("--dims")) {
            // The values now assigned, as the dialog would show them.
            QStringList values;
            for (const auto& e : shape.ScriptShapes()->Dimensions())
                values << (e->Value.typeId() == QMetaType::QString ? e->Value.toString()
                                                                   : FormatNumber(e->Value.toDouble()));
            PrintDimensions(dims, out, &values);
            return ExitOk;
        }

        QString message;
        if (!shape.DimensionsValid(message)) {
            PrintError(err, message.isEmpty() ? QString("the dimensions are not valid") : message);
            return ExitFailure;
        }

        return WriteShapeOutputs(
            args, dims.Count(), [&shape](host::TGksShapes& shapes) { shape.CalcGksShapes(shapes); },
            [&shape](host::TImage& image, const std::optional<int>& tips) {
                shape.DrawPreview(&image);
                if (tips)
                    shape.DrawTips(*tips, &image.Canvas());
            },
            out, err);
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
    const bool isFile = QFileInfo::exists(request);
    if (isFile) {
        QString error;
        if (!host::ReadTextFile(request, text, &error)) {
            PrintError(err, error);
            return ExitFailure;
        }
    }
    // Blanks around the request are no part of it, but positions the parsers
    // give count from the start of the text as the user wrote it.
    const QString trimmed = text.trimmed();

    std::shared_ptr<ITemplateShapes> service;
    if (!host::AppSys().Supports(IID_ITemplateShapes, service)) {
        PrintError(err, "the template-shapes service is not registered");
        return ExitFailure;
    }

    TMessagesToStream messages(err);
    host::TGksShapes shapes;
    try {
        if (trimmed.startsWith('<')) {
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
            QString reason;
            const std::optional<nlohmann::ordered_json> json = host::Json(text, &reason);
            if (!json || !json->is_object()) {
                const QString why = json || trimmed.isEmpty() ? QString() : QString(" (%1)").arg(reason);
                PrintError(err, isFile ? QString("%1 holds no JSON object or XML element%2").arg(request, why)
                                       : QString("the request is neither a file nor a JSON object or XML element%1")
                                             .arg(why));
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
