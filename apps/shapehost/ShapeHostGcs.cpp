#include "ShapeHostGcs.h"

#include "ShapeHost.h"
#include "ShapeHostOutput.h"
#include "host/gcs/Ugcspreview.h"
#include "host/gks/Cadgks.h"
#include "host/vcl/Graphics.h"
#include "shapes/UGcsShapes.h"

#include <QHash>

#include <optional>

namespace pds::shapehost {

namespace {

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

} // namespace

int RunGcsShape(TGcsDefinedShape& shape, const TParsedArgs& args, FILE* out, FILE* err)
{
    try {
        host::TGCSDocument& doc = *shape.Document();
        if (args.HasFlag("--inch"))
            doc.SwitchUnit(host::GcsUnitInch);

        // The assignment first given for each parameter: a second one for
        // the same parameter (by id and by name) is refused, not used in its
        // place.
        QHash<int, QString> given;
        for (const auto& [name, text] : args.Assignments) {
            const host::TSizeParam* param = FindParam(doc, name);
            if (!param) {
                QStringList names;
                for (const host::TSizeParam* p : doc.GetVisibleSizeParams())
                    names << QString("%1 %2").arg(p->GetId()).arg(p->GetRefName());
                PrintError(err, QString("%1=%2: the template has no parameter %1; its parameters are %3")
                                    .arg(name, text, names.isEmpty() ? QString("none") : names.join(", ")));
                return ExitUsage;
            }
            const QString assignment = name + '=' + text;
            if (given.contains(param->GetId())) {
                PrintError(err, QString("%1 and %2 give the parameter %3 (%4) twice")
                                    .arg(given.value(param->GetId()), assignment, param->GetRefName())
                                    .arg(param->GetId()));
                return ExitUsage;
            }
            given.insert(param->GetId(), assignment);
            if (!shape.Preview()->ParamChange(param->GetId(), text)) {
                PrintError(err, QString("%1=%2: the value of %3 (%4) was rejected: %5")
                                    .arg(name, text, param->GetRefName())
                                    .arg(param->GetId())
                                    .arg(shape.Preview()->LastError()));
                // A text that is no number is a usage error, as for script
                // shapes; a number the template cannot take is a failure.
                return host::TGcsPreview::ParseValue(text) ? ExitFailure : ExitUsage;
            }
        }

        TShapeDimensionList dims;
        shape.GetDimensions(dims);
        if (args.HasFlag("--dims")) {
            PrintDimensions(dims, out);
            return ExitOk;
        }

        return WriteShapeOutputs(
            args, dims.Count(),
            [&shape](host::TGksShapes& shapes) {
                host::TGksShapeList list;
                shape.CalcGksShapes(list);
                shapes.AddList(list);   // owned from here
            },
            [&shape](host::TImage& image, const std::optional<int>& tips) {
                if (!tips) {
                    shape.DrawPreview(&image);
                    return;
                }
                // The dialog's picture when a row is selected: the preview
                // with that row's annotation highlighted.
                const int w = image.Width(), h = image.Height();
                image.Bitmap().SetSize(w, h);
                image.Canvas().Brush() = host::TBrush{host::clWhite, host::bsSolid};
                image.Canvas().FillRect(0, 0, w, h);
                shape.DrawTips(*tips, &image.Canvas());
            },
            out, err);
    } catch (const std::exception& e) {
        PrintError(err, QString::fromUtf8(e.what()));
    }
    return ExitFailure;
}

} // namespace pds::shapehost
