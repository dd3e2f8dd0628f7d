// The "gui" verb: the host as a user meets it. A new view with its nest
// document is made, the module is loaded, and the part-definition command
// the host starts for the file runs its parameter dialog (a real window).
// On OK the nest document is saved (docs/nest-document.md) and its parts are
// listed:
//   saved <TAB> drawing file
//   summary <TAB> summary file
//   part <TAB> index <TAB> name <TAB> quantity <TAB> contours <TAB> area
// the area with three decimals.
#include "ShapeHost.h"
#include "ShapeHostArgs.h"
#include "ShapeHostOutput.h"

#include "host/app/Kqlib.h"
#include "host/app/Kqsettings.h"
#include "host/cad/CaddrawView.h"
#include "host/nest/Unestentity.h"
#include "shapes/uDefinedShapes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

namespace pds::shapehost {

namespace {

// The commands the host starts for a shape file.
const QString StandardPartCommand = QStringLiteral("DefStandardPartCmd");
const QString DuctPartCommand = QStringLiteral("DefinedPartFormExpand");

// The program folder's duct-shape scripts.
QString ExpandShapesDir()
{
    return host::JoinFolder(host::ProgramDir(), QStringLiteral("ShapeResources/ExpandShapes"));
}

// The path of a folder with links resolved when it exists, without a
// trailing separator.
QString ResolvedFolder(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

// A script that lies directly in the program folder's duct shapes (the
// folder the duct-shape picker lists; its subfolders are not listed).
bool IsDuctShapeScript(const QString& fileName)
{
    if (!fileName.endsWith(QStringLiteral(".js")))
        return false;
    return ResolvedFolder(QFileInfo(fileName).absolutePath()) == ResolvedFolder(ExpandShapesDir());
}

// Where the nest document goes without --out: in the working folder,
// named after the shape file.
QString DefaultNestFile(const QString& fileName)
{
    return QDir::current().absoluteFilePath(QFileInfo(fileName).completeBaseName() + QStringLiteral("-parts.dxf"));
}

// Messages of the module go to the error stream; on a real display they are
// also shown in a message box over the window that is open.
class TGuiMessages {
public:
    explicit TGuiMessages(FILE* err) : FStream(err)
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;   // nobody could see a box
        FToStream = host::AppSys().SetMessageSink([this](const QString& text, int flags) {
            FToStream(text, flags);
            QMessageBox::information(QApplication::activeModalWidget(), QStringLiteral("shapehost"), text);
        });
    }
    ~TGuiMessages()
    {
        if (FToStream)
            host::AppSys().SetMessageSink(FToStream);
    }
    TGuiMessages(const TGuiMessages&) = delete;
    TGuiMessages& operator=(const TGuiMessages&) = delete;

private:
    TMessagesToStream FStream;
    host::TMessageSink FToStream;   // the stream's sink, while a box is shown as well
};

// The summary file SaveToFile writes beside the drawing.
QString SummaryFileOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString base =
        info.suffix().isEmpty() ? fileName : fileName.left(fileName.size() - info.suffix().size() - 1);
    return QFileInfo(base + QStringLiteral(".json")).absoluteFilePath();
}

void PrintParts(const host::TCADNestDocument& nest, FILE* out)
{
    const nlohmann::ordered_json summary = nest.Summary();
    for (const auto& part : summary.at("parts")) {
        PrintLine(out, QStringList{QStringLiteral("part"), QString::number(part.at("index").get<int>()),
                                   QString::fromStdString(part.at("name").get<std::string>()),
                                   QString::number(part.at("quantity").get<int>()),
                                   QString::number(part.at("contours").get<int>()),
                                   QString::number(part.at("area").get<double>(), 'f', 3)}
                           .join('\t'));
    }
}

} // namespace

int RunGui(const TParsedArgs& args, FILE* out, FILE* err)
{
    if (args.Positional.isEmpty()) {
        PrintError(err, QStringLiteral("the part chooser is not built yet: give a shape file (shapehost gui FILE)"));
        return ExitFailure;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        PrintError(err, QStringLiteral("'gui' needs the program's window application"));
        return ExitFailure;
    }
    const QString fileName = QFileInfo(args.Positional[0]).absoluteFilePath();
    const QString nestFile = args.Option(QStringLiteral("--out")).value_or(DefaultNestFile(fileName));

    TModuleScope module;
    // The values the user entered are there again the next time the shape's
    // dialog opens, also in a later run.
    struct TSaveDialogSettings {
        ~TSaveDialogSettings() { host::DialogSettings().Save(); }
    } saveSettings;
    TGuiMessages messages(err);
    // The view (and with it the commands in its history) goes before the module.
    host::TCADView view;
    const QString command = IsDuctShapeScript(fileName) ? DuctPartCommand : StandardPartCommand;
    host::TCADCommand* begun = nullptr;
    try {
        begun = view.CommandManager()->BeginCommand(command, fileName);
    } catch (const std::exception& e) {
        PrintError(err, QStringLiteral("%1 failed: %2").arg(command, QString::fromUtf8(e.what())));
        return ExitFailure;
    }
    if (!begun || begun->State() != host::TCADCommand::TState::Committed) {
        const QString ext = TDefinedShapeFactory::ExtensionOf(fileName);
        if (DefinedShapeFactory && !DefinedShapeFactory->ShapeClass(ext))
            PrintError(err, ext.isEmpty()
                                ? QStringLiteral("%1 has no file extension, so no shape class reads it").arg(fileName)
                                : QStringLiteral("no shape class is registered for '%1' files (%2)").arg(ext, fileName));
        else
            PrintError(err, QStringLiteral("cancelled: no part was made from %1").arg(fileName));
        return ExitFailure;
    }

    QString error;
    if (!view.NestDocument()->SaveToFile(nestFile, &error)) {
        PrintError(err, QStringLiteral("cannot save the nest document to %1: %2").arg(nestFile, error));
        return ExitFailure;
    }
    const QFileInfo saved(nestFile);
    PrintLine(out, QStringLiteral("saved\t") + saved.absoluteFilePath());
    PrintLine(out, QStringLiteral("summary\t") + SummaryFileOf(nestFile));
    PrintParts(*view.NestDocument(), out);
    std::fflush(out);
    return ExitOk;
}

} // namespace pds::shapehost
