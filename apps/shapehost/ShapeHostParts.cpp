// The "parts" verb: what the part definer recognises in a drawing, one line
// per result:
//   index <TAB> contours <TAB> outer contour area <TAB> flags <TAB> error kinds
// index from 1; the area with three decimals (0.000 without an outer
// contour); flags as 0x followed by four hex digits; the distinct error kinds
// ascending, separated by commas, or "-" when there are none.
#include "ShapeHost.h"
#include "ShapeHostOutput.h"

#include "host/gks/Cadgks.h"
#include "host/nest/UnestentityPartDefiner.h"

#include <QFileInfo>

namespace pds::shapehost {

int RunParts(const QString& drawingFile, FILE* out, FILE* err)
{
    if (!QFileInfo::exists(drawingFile)) {
        PrintError(err, QString("cannot read %1: no such file").arg(drawingFile));
        return ExitFailure;
    }
    host::TCADDocument doc;
    if (!doc.LoadFromFile(drawingFile)) {
        const QString reason = doc.LastError().isEmpty() ? QString("not a readable drawing") : doc.LastError();
        PrintError(err, QString("cannot read %1: %2").arg(drawingFile, reason.simplified()));
        return ExitFailure;
    }
    host::TGksShapeList shapes;
    doc.GetActiveShapes().CopyToList(shapes);
    host::TPartDefiner definer;
    definer.DefinePart(shapes, &doc, true);
    int index = 0;
    for (const auto& result : definer.Results()) {
        QStringList kinds;
        for (int kind : result->ErrorKinds())
            kinds << QString::number(kind);
        const double area = result->OuterContour() ? result->OuterContour()->Area() : 0.0;
        PrintLine(out, QStringList{QString::number(++index), QString::number(result->ContourCount()),
                                        QString::number(area, 'f', 3),
                                        QString("0x%1").arg(result->Flags(), 4, 16, QChar('0')),
                                        kinds.isEmpty() ? QString("-") : kinds.join(',')}
                                .join('\t'));
    }
    std::fflush(out);
    return ExitOk;
}

} // namespace pds::shapehost
