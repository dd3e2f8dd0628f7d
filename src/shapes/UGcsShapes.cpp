#include "shapes/UGcsShapes.h"

#include "host/app/Kqapplc.h"
#include "host/gcs/Ucqzvfile.h"
#include "host/gcs/Ugcsadapt.h"
#include "host/gks/Ugkshelper.h"

#include <cmath>

namespace pds {

TGcsDefinedShape::TGcsDefinedShape(const QString& FileName) : TDefinedShape(FileName)
{
    FDocument = std::make_shared<host::TGCSDocument>();
    host::TQzvFile(FDocument.get()).LoadFromFile(FileName);
    FDocument->SwitchUnit(host::AppSys().GetUnitConfig().Inch ? host::GcsUnitInch : host::GcsUnitMillimetre);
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
