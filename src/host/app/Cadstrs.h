#pragma once
// Resource strings of the host's CAD library that the module shows. Those
// taking an argument use %1 (QString::arg).
#include <QString>

namespace pds::host::Cadstrs {

// Caption of the commands that make parts from a predefined shape.
extern const QString SImportDefinedPart;
// A recognised part cannot be used (open, self-crossing or crossing contours, ...).
extern const QString SEditPartError;
// Title of the file dialog that chooses models to import.
extern const QString SImportPart;
// The file a command was started with does not exist.
extern const QString SImportFileNotExists;
// The spreadsheet application is not installed.
extern const QString SExcelUnInstalled;

} // namespace pds::host::Cadstrs
