#pragma once
// The nest view library's command base: a CAD command that works on the
// nest document of its view.
#include "host/cad/CaddrawView.h"
#include "host/nest/Unestentity.h"

namespace pds::host {

class TCADNestCommand : public TCADCommand {
public:
    TCADNestCommand(TCADView* AOwner, const TCommandParam& Param);

    TCADNestDocument* NestDocument() const { return FNestDocument; }

protected:
    // The view's nest document (null without a view).
    TCADNestDocument* FNestDocument;
};

} // namespace pds::host
