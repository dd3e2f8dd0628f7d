#include "host/app/Cadstrs.h"

namespace pds::host::Cadstrs {

const QString SImportDefinedPart = QStringLiteral("Import defined part");
const QString SEditPartError = QStringLiteral("The part cannot be defined: its contours are open or cross each other.");
const QString SImportPart = QStringLiteral("Import part");
const QString SImportFileNotExists = QStringLiteral("The file to import does not exist.");
const QString SExcelUnInstalled = QStringLiteral("No spreadsheet application is installed.");

} // namespace pds::host::Cadstrs
