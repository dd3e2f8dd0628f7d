/*
 * Records every call to the host's new-parts and parts-file services and registers the two
 * services with the application object. A notification is only stored. A parts-file call runs the
 * part definer over the document's active shapes, adds the usable results to the document's parts
 * and then saves the document.
 */
#include "host/nest/Nestintf.h"

#include "host/nest/Unestentity.h"
#include "host/nest/UnestentityPartDefiner.h"

namespace pds::host {

void TNewPartsService::NotifyNewParts(TCADView* View, const TGksDocPortionList& Parts, void*)
{
    TNotification n;
    n.View = View;
    n.Parts = Parts;
    // Names and Amounts stay parallel to Parts: a null entry still gets an empty name and the
    // quantity 0.
    for (TGksDocPortion* portion : Parts) {
        const auto* part = dynamic_cast<const TGksNestPart*>(portion);
        n.Names << (portion ? portion->GetName() : QString());
        n.Amounts.push_back(part ? part->GetAmount() : 0);
    }
    FNotifications.push_back(std::move(n));
}

std::shared_ptr<TNewPartsService> RegisterNewPartsService()
{
    auto service = std::make_shared<TNewPartsService>();
    AppSys().RegisterService(IID_INewPartsService, service);
    return service;
}

void TPartsFileService::SavePartsFile(TCADNestDocument* Doc, const QString& FileName, const QString& UUID)
{
    TCall call;
    call.FileName = FileName;
    call.UUID = UUID;
    if (!Doc) {
        call.Error = QStringLiteral("no nest document");
        FCalls.push_back(call);
        return;
    }
    TGksShapeList shapes;
    for (const auto& shape : Doc->GetActiveShapes())
        if (!shape->GetInactive())
            shapes.Add(shape.get());
    call.Shapes = shapes.Count();
    // The definer works on copies, so joining leaves the drawing's own shapes alone; AddPart
    // clones again, so the added parts outlive this local definer.
    TPartDefiner definer;
    definer.DefinePart(shapes, nullptr, true);
    for (const auto& result : definer.Results())
        if (!result->IsRejected() && Doc->NestParts().AddPart(result->Part(), 1, true))
            ++call.Parts;
    call.Written = Doc->SaveToFile(FileName, &call.Error);
    FCalls.push_back(call);
}

std::shared_ptr<TPartsFileService> RegisterPartsFileService()
{
    auto service = std::make_shared<TPartsFileService>();
    AppSys().RegisterService(IID_IPartsFileService, service);
    return service;
}

} // namespace pds::host
