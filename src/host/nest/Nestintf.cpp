#include "host/nest/Nestintf.h"

#include "host/nest/Unestentity.h"

namespace pds::host {

void TNewPartsService::NotifyNewParts(TCADView* View, const TGksDocPortionList& Parts, void*)
{
    TNotification n;
    n.View = View;
    n.Parts = Parts;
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

} // namespace pds::host
