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

#include <pugixml.hpp>

#include <cmath>
#include <optional>

namespace pds::shapehost {

namespace {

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
