#include "shapes/UGcsShapes.h"

#include "host/app/Kqapplc.h"
#include "host/gcs/Ucqzvfile.h"
#include "host/gcs/Ugcsadapt.h"
#include "host/gks/Ugkshelper.h"
#include "host/nest/UnestentityPartDefiner.h"

#include <cmath>

namespace pds {

namespace {

// The info that tells each converted shape by its place in the conversion.
const QString SourceInfo = QStringLiteral("GcsSource");

// The solved drawing as kernel shapes, lines and arcs joined by the
// connect-near pass; every shape carries SourceInfo (a joined polyline the
// one of its first piece, so a contour keeps its tag from solve to solve).
std::unique_ptr<host::TGksShapes> SolvedShapes(const host::TGCSDocument& doc)
{
    std::unique_ptr<host::TGksShapes> shapes = host::TGCSAdaptTool::GcsToGksShapes(doc);
    int index = 0;
    for (const auto& shape : *shapes)
        shape->AttachInfo(SourceInfo, index++);
    host::TGksConnectNearOptimizer().OptimizeParam(*shapes, 0.0001, 0);
    return shapes;
}

// What the solved drawing makes as a part.
struct TPartOutline {
    int OuterTag = -1;   // SourceInfo of the outer contour; -1 when the drawing is not one part
    QString Problem;     // why it is not
};

TPartOutline PartOutline(const host::TGCSDocument& doc)
{
    const std::unique_ptr<host::TGksShapes> shapes = SolvedShapes(doc);
    host::TGksShapeList active;
    for (const auto& shape : *shapes)
        if (!shape->GetInactive())
            active.Add(shape.get());
    host::TPartDefiner definer;
    TPartOutline outline;
    if (!definer.DefinePart(active, nullptr) || definer.ResultCount() == 0) {
        outline.Problem = QStringLiteral("the drawing makes no part");
        return outline;
    }
    if (definer.ResultCount() > 1) {
        outline.Problem = QString("the drawing falls apart into %1 parts").arg(definer.ResultCount());
        return outline;
    }
    const host::TDefinePartResult& part = *definer.Result(0);
    const uint16_t flags = part.Flags();
    if (flags & host::PartFlags::CrossingContours)
        outline.Problem = QStringLiteral("contours of the drawing cross");
    else if (flags & host::PartFlags::SelfCrossing)
        outline.Problem = QStringLiteral("a contour of the drawing crosses itself");
    else if (part.IsRejected() || !part.OuterContour())
        outline.Problem = QStringLiteral("the drawing has no closed outer contour");
    else
        outline.OuterTag = part.OuterContour()->GetInfo(SourceInfo).toInt();
    return outline;
}

} // namespace

TGcsDefinedShape::TGcsDefinedShape(const QString& FileName) : TDefinedShape(FileName)
{
    FDocument = std::make_shared<host::TGCSDocument>();
    host::TQzvFile(FDocument.get()).LoadFromFile(FileName);
    FDocument->SwitchUnit(host::AppSys().GetUnitConfig().Inch ? host::GcsUnitInch : host::GcsUnitMillimetre);
    // A template that is one part at its own values stays one, with the
    // same outer contour: values that make its contours cross, or put a hole
    // outside the outline (a hole wider than the plate makes the plate the
    // hole of a disc), are refused like values the solver cannot meet.
    if (const int outer = PartOutline(*FDocument).OuterTag; outer >= 0)
        FDocument->SetSolutionCheck([outer](const host::TGCSDocument& doc) {
            const TPartOutline now = PartOutline(doc);
            if (!now.Problem.isEmpty())
                return now.Problem;
            if (now.OuterTag != outer)
                return QStringLiteral("a contour of the drawing lies outside its outer contour");
            return QString();
        });
    FPreview = std::make_unique<host::TGcsPreview>(FDocument, true);
}

TGcsDefinedShape::~TGcsDefinedShape() = default;

void TGcsDefinedShape::DrawPreview(host::TImage* AImage)
{
    FPreview->DrawPreview(AImage);
}

void TGcsDefinedShape::DrawTips(int Tag, host::TCanvas* ACanvas)
{
    FPreview->DrawTips(Tag, ACanvas);
}

void TGcsDefinedShape::GetDimensions(TShapeDimensionList& AList)
{
    for (const host::TSizeParam* param : FDocument->GetActiveSizeParams()) {
        if (param->GetHidden())
            continue;
        double v = param->GetValue();
        if (param->GetKind() == host::spkLength || param->GetKind() == host::spkRadial)
            v = std::nearbyint(v * 1000.0) / 1000.0;   // the default rounding: halves to even
        AList.AddFloat(QString::number(param->GetId()), param->GetRefName(), v);
    }
}

void TGcsDefinedShape::CalcGksShapes(host::TGksShapeList& AShapes)
{
    const std::unique_ptr<host::TGksShapes> shapes = host::TGCSAdaptTool::GcsToGksShapes(*FPreview->Document());
    host::TGksConnectNearOptimizer().OptimizeParam(*shapes, 0.0001, 0);
    for (const auto& shape : *shapes)
        if (!shape->GetInactive()) {
            std::unique_ptr<host::TGksShape> copy = shape->Clone();
            AShapes.Add(copy.get());
            copy.release();   // the caller's now
        }
}

void UGcsShapes_Initialization()
{
    if (DefinedShapeFactory)
        DefinedShapeFactory->RegisterShape(QStringLiteral(".qzv"), DefinedShapeClassOf<TGcsDefinedShape>());
}

void UGcsShapes_Finalization() {}

} // namespace pds
