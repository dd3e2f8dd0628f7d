#pragma once
// The host program's verbs. Exit codes: 0 success, 1 failure (one-line
// message on stderr), 2 usage error.
#include <QString>
#include <QStringList>
#include <cstdio>

namespace pds::shapehost {

enum TExitCode { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// Runs one command line (without the program name), writing to the given streams.
int RunShapeHost(const QStringList& args, FILE* out, FILE* err);

// "parts DRAWING": one line per part the part definer recognises (ShapeHostParts.cpp).
int RunParts(const QString& drawingFile, FILE* out, FILE* err);

} // namespace pds::shapehost
