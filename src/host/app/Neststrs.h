#pragma once
// Resource strings of the host's nesting library that the module shows.
// The texts are the host's; those taking an argument use %1 (and %2...) in
// the order the callers pass them (QString::arg).
#include <QString>

namespace pds::host::Neststrs {

// A sheet has fewer columns than the script declares dimensions.
extern const QString SParamNoEnough;
// %1: a dimension the sheet has no column for.
extern const QString SParamNoExist;
// %1: a dimension name declared twice (ignoring case).
extern const QString SParamNoDuplicate;

// %1: MaxNestPartCount. Shown when the nest document takes no more parts.
extern const QString SImportOverflow;
// Head of the list of parts whose definition was rejected.
extern const QString SIllegalRemind;
// Caption of the batch-import command.
extern const QString SBatchImportPart;
// %1: the sheet row whose folder path has no part name.
extern const QString SFileNameisNull;
// Head of the list of drawing files of an unsupported format.
extern const QString SIllegalFormat;
// %1: the sheet row of a template-import error; one of the four texts below follows.
extern const QString SLineExistErr;
extern const QString SNullExistErr;
extern const QString STemplatePathErr;
extern const QString SJsGrammarErr;
extern const QString SUnKnownErr;
// The sheet's parameters do not match the template script's dimensions.
extern const QString SParamNoValid;

} // namespace pds::host::Neststrs
