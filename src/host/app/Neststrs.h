#pragma once
// Resource strings of the host's nesting library that the module shows, in
// the host's language.
// The texts are the host's; those taking an argument use %1 (and %2...) in
// the order the callers pass them (QString::arg).
#include "host/app/LocalText.h"

#include <QString>

namespace pds::host::Neststrs {

// A sheet has fewer columns than the script declares dimensions.
extern const TLocalString SParamNoEnough;
// %1: a dimension the sheet has no column for.
extern const TLocalString SParamNoExist;
// %1: a dimension name declared twice (ignoring case).
extern const TLocalString SParamNoDuplicate;

// %1: MaxNestPartCount. Shown when the nest document takes no more parts.
extern const TLocalString SImportOverflow;
// Head of the list of parts whose definition was rejected.
extern const TLocalString SIllegalRemind;
// Caption of the batch-import command.
extern const TLocalString SBatchImportPart;
// %1: the sheet row whose folder path has no part name.
extern const TLocalString SFileNameisNull;
// Head of the list of drawing files of an unsupported format.
extern const TLocalString SIllegalFormat;
// %1: the sheet row of a template-import error; one of the four texts below follows.
extern const TLocalString SLineExistErr;
extern const TLocalString SNullExistErr;
extern const TLocalString STemplatePathErr;
extern const TLocalString SJsGrammarErr;
extern const TLocalString SUnKnownErr;
// The sheet's parameters do not match the template script's dimensions.
extern const TLocalString SParamNoValid;

} // namespace pds::host::Neststrs
