#include "host/app/Neststrs.h"

namespace pds::host::Neststrs {

const QString SParamNoEnough = QStringLiteral("The sheet has fewer parameter columns than the script has dimensions.");
const QString SParamNoExist = QStringLiteral("The sheet has no column for the parameter \"%1\".");
const QString SParamNoDuplicate = QStringLiteral("The parameter \"%1\" is declared more than once.");

} // namespace pds::host::Neststrs
