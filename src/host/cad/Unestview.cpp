/*
 * Captures the view's nest document once, when a nest command is constructed.
 */
#include "host/cad/Unestview.h"

namespace pds::host {

TCADNestCommand::TCADNestCommand(TCADView* AOwner, const TCommandParam& Param)
    : TCADCommand(AOwner, Param), FNestDocument(AOwner ? AOwner->NestDocument() : nullptr)
{
}

} // namespace pds::host
