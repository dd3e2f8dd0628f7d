#include "host/app/Neststrs.h"

namespace pds::host::Neststrs {

const QString SParamNoEnough = QStringLiteral("The sheet has fewer parameter columns than the script has dimensions.");
const QString SParamNoExist = QStringLiteral("The sheet has no column for the parameter \"%1\".");
const QString SParamNoDuplicate = QStringLiteral("The parameter \"%1\" is declared more than once.");
const QString SImportOverflow = QStringLiteral("The nest document is full: it takes at most %1 parts.");
const QString SIllegalRemind = QStringLiteral("These parts could not be defined: ");
const QString SBatchImportPart = QStringLiteral("Batch import of parts");
const QString SFileNameisNull = QStringLiteral("Row %1: the path is a folder but the part name is empty.");
const QString SIllegalFormat = QStringLiteral("These files are not in a supported drawing format:");
const QString SLineExistErr = QStringLiteral("Row %1: ");
const QString SNullExistErr = QStringLiteral("the part name, amount, template or dimensions are missing.");
const QString STemplatePathErr = QStringLiteral("the template script was not found.");
const QString SJsGrammarErr = QStringLiteral("the template script failed or its parameters do not match.");
const QString SUnKnownErr = QStringLiteral("the template script produced no shape.");
const QString SParamNoValid = QStringLiteral("The sheet's parameters do not match the template's dimensions.");

} // namespace pds::host::Neststrs
