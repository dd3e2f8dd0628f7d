#pragma once
// Resource strings of the host's CAD library that the module shows, in the
// host's language. Those taking an argument use %1 (QString::arg).
#include "host/app/LocalText.h"

#include <QString>

namespace pds::host::Cadstrs {

// Caption of the commands that make parts from a predefined shape.
extern const TLocalString SImportDefinedPart;
// A recognised part cannot be used (open, self-crossing or crossing contours, ...).
extern const TLocalString SEditPartError;
// Title of the file dialog that chooses models to import.
extern const TLocalString SImportPart;
// The file a command was started with does not exist.
extern const TLocalString SImportFileNotExists;
// The spreadsheet application is not installed.
extern const TLocalString SExcelUnInstalled;

} // namespace pds::host::Cadstrs
