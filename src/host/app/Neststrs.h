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

} // namespace pds::host::Neststrs
