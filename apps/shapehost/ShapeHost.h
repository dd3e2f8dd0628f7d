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

struct TParsedArgs;

// "gui FILE [--out NEST.dxf]": the shape's parameter dialog through the
// part-definition command the host starts for such a file; on OK the nest
// document is saved and its parts are listed (ShapeHostGui.cpp). Needs a
// QApplication.
int RunGui(const TParsedArgs& args, FILE* out, FILE* err);
// "define FILE [NAME=VALUE ...] [--inch] [--out NEST.dxf]": the same command
// as "gui FILE", headless: the dialog is made, the values are entered through
// its change handler and OK is pressed; the same lines on OK. A value the
// dialog refuses fails with the dialog's message. Needs a QApplication.
int RunDefine(const TParsedArgs& args, FILE* out, FILE* err);

// Loads the module for the time of one verb and unloads it on every path;
// then, as the host does when it closes, keeps the dialog settings and drops
// what the module registered.
class TModuleScope {
public:
    TModuleScope();
    ~TModuleScope();
    TModuleScope(const TModuleScope&) = delete;
    TModuleScope& operator=(const TModuleScope&) = delete;
};

} // namespace pds::shapehost
