/*
 * Carries one command line from its arguments to an exit code. RunShapeHost answers help, parses
 * the arguments, loads the host configuration and sets the script time limit, and only then passes
 * control to the verb. Listing registrations and computing a shape are done here; both hold a
 * TModuleScope while they use the shape factory or the registries. For a shape, LoadShape asks the
 * factory for an object, and its class name picks the constraint-template or the script runner,
 * which produces the results.
 */
#include "ShapeHost.h"

#include "ShapeHostArgs.h"
#include "ShapeHostGcs.h"
#include "ShapeHostOutput.h"
#include "ShapeHostScript.h"
#include "host/app/Kqapplc.h"
#include "host/app/Kqconfig.h"
#include "host/app/Kqsettings.h"
#include "host/cad/CaddrawView.h"
#include "module/Module.h"
#include "script/uScriptShapes.h"
#include "shapes/UGcsShapes.h"
#include "shapes/uDefinedShapes.h"

#include <QFileInfo>

namespace pds::shapehost {

TModuleScope::TModuleScope()
{
    LoadModule();
}

TModuleScope::~TModuleScope()
{
    // Clearing both registries after the unload lets a later scope in the same process start
    // without entries of this one.
    UnloadModule();
    host::DialogSettings().Save();
    host::AppSys().ClearRegistrations();
    host::CommandRegistry().Clear();
}

namespace {

int RunInfo(FILE* out)
{
    TModuleScope module;
    for (const QString& unit : ModuleUnits())
        PrintLine(out, "unit\t" + unit);
    for (const QString& ext : DefinedShapeFactory->RegisteredExtensions())
        PrintLine(out, "extension\t" + ext);
    for (const QString& guid : host::AppSys().ServiceGuids())
        PrintLine(out, "service\t" + guid);
    for (const QString& proc : host::AppSys().ProcNames())
        PrintLine(out, "procedure\t" + proc);
    for (const QString& command : host::CommandRegistry().CommandNames())
        PrintLine(out, "command\t" + command);
    for (const QString& func : host::CommandRegistry().FuncNames())
        PrintLine(out, "function\t" + func);
    return ExitOk;
}

// Makes the shape of a file through the module's factory; reports why not.
std::unique_ptr<TDefinedShape> LoadShape(const QString& fileName, QString& error)
{
    // An exception from the factory is not caught here but passes through to RunShape. QFileInfo
    // follows symbolic links, so a link to a missing target reports "no such file".
    QFileInfo info(fileName);
    if (!info.exists() || !info.isFile()) {
        error = QString("cannot read %1: %2")
                    .arg(fileName, !info.exists() ? QString("no such file")
                                       : info.isDir() ? QString("it is a folder")
                                                      : QString("it is not a regular file"));
        return nullptr;
    }
    if (!info.isReadable()) {
        error = QString("cannot read %1: permission denied").arg(fileName);
        return nullptr;
    }
    std::unique_ptr<TDefinedShape> shape = DefinedShapeFactory->ShapeFromFile(fileName);
    if (!shape) {
        // Only the text after the last dot counts: a.b.qzv gives .qzv, while a name ending in a
        // dot gives just the dot and so gets the second message.
        const QString ext = info.fileName().contains('.') ? "." + info.suffix() : QString();
        error = ext.isEmpty()
            ? QString("%1 has no file extension, so no shape class reads it").arg(fileName)
            : QString("no shape class is registered for '%1' files (%2)").arg(ext, fileName);
    }
    return shape;
}

// Options that would do nothing with the others given: a usage error, so
// that nobody takes a file for written or a picture for annotated.
QString UselessOption(const TParsedArgs& args)
{
    const bool png = args.Option("--png").has_value();
    // The order of this list, not of the command line, decides which option is named: --dims --png
    // P --json J reports --json.
    if (args.HasFlag("--dims"))
        for (const char* option : {"--json", "--dxf", "--png", "--outline-png", "--size", "--tips"})
            if (args.Option(option))
                return QString("--dims lists the dimensions only, so %1 would write nothing").arg(option);
    if (args.Option("--tips") && !png)
        return QString("--tips belongs to the preview, which only --png writes");
    if (args.Option("--size") && !png && !args.Option("--outline-png"))
        return QString("--size belongs to the pictures, which only --png and --outline-png write");
    return QString();
}

int RunShape(const TParsedArgs& args, FILE* out, FILE* err)
{
    if (const QString useless = UselessOption(args); !useless.isEmpty()) {
        PrintError(err, useless);
        return ExitUsage;
    }
    // Declared before shape, so that shape is destroyed first, while the module is still loaded.
    TModuleScope module;
    QString error;
    std::unique_ptr<TDefinedShape> shape;
    try {
        shape = LoadShape(args.Positional[0], error);
    } catch (const std::exception& e) {
        // A throw leaves shape null, so both kinds of failure end in the check below.
        error = QString("cannot load %1: %2").arg(args.Positional[0], QString::fromUtf8(e.what()));
    }
    if (!shape) {
        PrintError(err, error);
        return ExitFailure;
    }
    // The static_cast is unchecked and rests on this name comparison.
    if (shape->ClassName() == TGcsDefinedShape::StaticClassName())
        return RunGcsShape(static_cast<TGcsDefinedShape&>(*shape), args, out, err);
    if (shape->ClassName() == TScriptDefinedShape::StaticClassName())
        return RunScriptShape(static_cast<TScriptDefinedShape&>(*shape), args, out, err);
    // Other classes can list their dimensions as loaded, but nothing here applies values to them,
    // so NAME=VALUE with --dims ends in the failure below.
    if (args.HasFlag("--dims") && args.Assignments.isEmpty()) {
        TShapeDimensionList dims;
        shape->GetDimensions(dims);
        PrintDimensions(dims, out);
        return ExitOk;
    }
    PrintError(err, QString("computing the outline of %1 is not available in this build")
                       .arg(args.Positional[0]));
    return ExitFailure;
}

} // namespace

int RunShapeHost(const QStringList& args, FILE* out, FILE* err)
{
    // Help counts only as the sole argument; "help info" goes on to ParseArgs and fails as an
    // unknown verb.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        PrintLine(out, UsageText().trimmed());
        return ExitOk;
    }
    QString error;
    const std::optional<TParsedArgs> parsed = ParseArgs(args, error);
    if (!parsed) {
        PrintError(err, error);
        PrintLine(err, UsageText().trimmed());
        return ExitUsage;
    }
    // The language, the locale texts, the template folder and the units are
    // set before the module loads; a configuration that cannot be honoured
    // stops the run rather than give a part from other settings.
    host::THostConfig config;
    if (!host::LoadHostConfig(error, &config)) {
        PrintError(err, error);
        return ExitFailure;
    }
    SetProgramScriptTimeLimit(config.ProgramScriptTimeLimitMs.value_or(0));   // 0: the default
    if (parsed->Verb == "info")
        return RunInfo(out);
    if (parsed->Verb == "shape")
        return RunShape(*parsed, out, err);
    if (parsed->Verb == "parts")
        return RunParts(parsed->Positional[0], out, err);
    if (parsed->Verb == "template") {
        // RunTemplate works inside this scope, whereas RunGui and RunDefine open their own in
        // RunPartCommand.
        TModuleScope module;
        return RunTemplate(*parsed, out, err);
    }
    if (parsed->Verb == "gui")
        return RunGui(*parsed, out, err);
    if (parsed->Verb == "define")
        return RunDefine(*parsed, out, err);

    // Reached by tasks and batch, which ParseArgs accepts but which have no branch above, so they
    // exit with 1 rather than the usage code 2.
    PrintError(err, QString("'%1' is not available in this build").arg(parsed->Verb));
    return ExitFailure;
}

} // namespace pds::shapehost
