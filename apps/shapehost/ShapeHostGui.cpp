// The "gui" and "define" verbs: the host as a user meets it. A new view with
// its nest document is made, the module is loaded, and the part-definition
// command the host starts for the file runs its parameter dialog (a real
// window for "gui"; for "define" the dialog is made offscreen, the given
// values are entered through its own change handler and OK is pressed). On
// OK the nest document is saved (docs/nest-document.md) and its parts are
// listed:
//   saved <TAB> drawing file
//   summary <TAB> summary file
//   part <TAB> index <TAB> name <TAB> quantity <TAB> contours <TAB> area
// the area with three decimals. With --png the dialog is drawn into a PNG
// file as it first shows and closed as by Cancel; no part is made:
//   picture <TAB> picture file
#include "ShapeHost.h"
#include "ShapeHostArgs.h"
#include "ShapeHostOutput.h"

#include "dialogs/NewDefinedShapeDlg.h"
#include "host/app/Kqlib.h"
#include "host/app/Kqsettings.h"
#include "host/app/LocalText.h"
#include "host/cad/CaddrawView.h"
#include "host/nest/Unestentity.h"
#include "script/uScriptShapes.h"
#include "shapes/uDefinedShapes.h"
#include "touch/TcCalcEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace pds::shapehost {

namespace {

// The commands the host starts for a shape file.
const QString StandardPartCommand = QStringLiteral("DefStandardPartCmd");
const QString DuctPartCommand = QStringLiteral("DefinedPartFormExpand");

// The constructors through which a script makes unfolding shapes.
const QStringList UnfoldingConstructors = {
    "NewFlatEccentricCone",          "NewSlopeEccentricCone",        "NewConicalTube",
    "NewEllipticalCone",             "NewVarDiameterPipeElbow",      "NewFlatEccentricCirSquareCone",
    "NewFlatEccentricSquareCirCone", "NewFlatEccentricRectConicalTube", "NewLongPipeZigzagElbow",
    "NewEqualDiaCirPipeTee",         "NewVarDiaCirPipeTee",          "NewVarDiaEccentricCirPipeTee",
    "NewEqualDiaDifPlaneYTypeTee",   "NewEqualDiaSamePlaneYTypeTee",
};

// A duct-shape script, wherever it lies: one of the duct shapes' standard
// types, or a script that makes unfolding shapes. A file that cannot be
// made into a script shape is none (the standard command reports why).
bool IsDuctShapeScript(const QString& fileName)
{
    if (!fileName.endsWith(QStringLiteral(".js"), Qt::CaseInsensitive) || !DefinedShapeFactory)
        return false;
    // The script is read once more by the command; what it says while it is
    // looked at here is not shown twice.
    const host::TMessageRecorder quiet;
    try {
        const std::unique_ptr<TDefinedShape> shape = DefinedShapeFactory->ShapeFromFile(fileName);
        auto* script = dynamic_cast<TScriptDefinedShape*>(shape.get());
        if (!script)
            return false;
        const int type = script->ScriptShapes()->StdType();
        if (type >= ssFlatEccentricCone && type <= ssFlatEccentricRectConicalTube)
            return true;
    } catch (const std::exception&) {
        return false;
    }
    QString text;
    if (!host::ReadTextFile(fileName, text))
        return false;
    static const QRegularExpression call(
        QStringLiteral("\\b(%1)\\s*\\(").arg(UnfoldingConstructors.join(QLatin1Char('|'))));
    return call.match(text).hasMatch();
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
            // The box speaks the host's language, its button included.
            QMessageBox box(QMessageBox::Information, QStringLiteral("shapehost"), text, QMessageBox::NoButton,
                            QApplication::activeModalWidget());
            box.addButton(host::LocalText(QStringLiteral("确定"), QStringLiteral("OK")), QMessageBox::AcceptRole);
            box.exec();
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

// --png: the dialog as it first shows, drawn into a PNG file; then the dialog
// is closed as by Cancel, so no part is made.
class TDialogPicture {
public:
    void Arm(const QString& fileName, FILE* out)
    {
        FFileName = fileName;
        FOut = out;
        FError = QStringLiteral("no dialog was shown for the picture");
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start();
    }
    const QString& Error() const { return FError; }

private:
    void Poll()
    {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible())
            return;
        FTimer.stop();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        dlg->grab().save(&buffer, "PNG");
        QString error;
        if (png.isEmpty())
            FError = QStringLiteral("the dialog could not be drawn");
        else if (!WriteOutput(FFileName, png, FOut, error))
            FError = error;
        else
            FError.clear();
        dlg->reject();
    }

    QString FFileName;
    FILE* FOut = nullptr;
    QString FError;
    QTimer FTimer;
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

// Enters the values of "define" into the parameter dialog that opens and
// presses OK, from inside the dialog's modal loop. A value the dialog
// refuses, or an OK that leaves the dialog open, cancels it with the
// dialog's own message in Refusal.
class TDialogDriver : public QObject {
public:
    explicit TDialogDriver(const QList<QPair<QString, QString>>& values) : FValues(values)
    {
        qApp->installEventFilter(this);
    }
    ~TDialogDriver() override { qApp->removeEventFilter(this); }
    TDialogDriver(const TDialogDriver&) = delete;
    TDialogDriver& operator=(const TDialogDriver&) = delete;

    QString Refusal;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !FDone) {
            if (auto* dlg = qobject_cast<TDlgNewDefinedShape*>(watched)) {
                FDone = true;
                // After the dialog has filled its grid, inside its modal loop.
                QPointer<TDlgNewDefinedShape> target(dlg);
                QTimer::singleShot(0, this, [this, target] {
                    if (target)
                        Drive(*target);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The grid row of a dimension name (as the dialog's shape names it,
    // case aside); -1 for none.
    static int RowOf(const TDlgNewDefinedShape& dlg, const QString& name)
    {
        for (int i = 0; i < dlg.FDimensions.Count(); ++i)
            if (dlg.FDimensions[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    void Refuse(TDlgNewDefinedShape& dlg, const QString& why)
    {
        Refusal = why;
        dlg.reject();
    }

    void Drive(TDlgNewDefinedShape& dlg)
    {
        // The value first given for each row, so that a second one for the
        // same dimension is refused rather than taking its place unseen.
        QHash<int, QString> given;
        for (const auto& [name, value] : FValues) {
            const int row = RowOf(dlg, name);
            if (row < 0) {
                QStringList names;
                for (const TShapeDimension& d : dlg.FDimensions)
                    names << d.Name;
                Refuse(dlg, QStringLiteral("%1 has no dimension '%2' (its dimensions: %3)")
                                .arg(dlg.FShape ? dlg.FShape->ShapeName() : QString(), name, names.join(", ")));
                return;
            }
            const QString assignment = name + QLatin1Char('=') + value;
            if (given.contains(row)) {
                Refuse(dlg, QStringLiteral("%1 and %2 give the dimension %3 twice")
                                .arg(given.value(row), assignment, dlg.FDimensions[row].Name));
                return;
            }
            given.insert(row, assignment);
            // As a user does it: the row is chosen, the editor laid over its
            // value, the value typed (the change handler runs), the editor
            // left (a dialog that applies values on leaving applies it).
            dlg.gdParams->SetRow(row);
            dlg.SelTag = row;
            dlg.PlaceEditor();
            dlg.CalcEditInput->setText(value);
            if (dlg.Refusal().isEmpty())
                dlg.CalcEditInputExit(dlg.CalcEditInput);
            if (!dlg.Refusal().isEmpty()) {
                Refuse(dlg, QStringLiteral("%1=%2 refused: %3").arg(name, value, dlg.Refusal()));
                return;
            }
        }
        const qsizetype boxes = ShownMessageBoxes().size();
        dlg.btnOK->click();
        if (!dlg.isVisible())
            return;
        // OK left the dialog open: its warning line or its message box says why.
        QString why = dlg.lblWarning->text();
        if (why.isEmpty() && ShownMessageBoxes().size() > boxes)
            why = ShownMessageBoxes().last();
        Refuse(dlg, why.isEmpty() ? QStringLiteral("the dialog did not accept OK") : why);
    }

    QList<QPair<QString, QString>> FValues;
    bool FDone = false;
};

// The shape's command for the file, its dialog answered by the user
// (`driver` null) or by the driver; on OK the nest document is saved and
// its parts listed.
int RunPartCommand(const TParsedArgs& args, FILE* out, FILE* err, TDialogDriver* driver)
{
    const QString fileName = QFileInfo(args.Positional[0]).absoluteFilePath();
    const QString nestFile = args.Option(QStringLiteral("--out")).value_or(DefaultNestFile(fileName));

    const std::optional<QString> picture = args.Option(QStringLiteral("--png"));
    if (picture && args.Option(QStringLiteral("--out"))) {
        PrintError(err, QStringLiteral("--png closes the dialog without making parts, so --out would stay empty"));
        return ExitUsage;
    }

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
    TDialogPicture shot;
    if (picture)
        shot.Arm(*picture, out);
    host::TCADCommand* begun = nullptr;
    try {
        begun = view.CommandManager()->BeginCommand(command, fileName);
    } catch (const std::exception& e) {
        PrintError(err, QStringLiteral("%1 failed: %2").arg(command, QString::fromUtf8(e.what())));
        return ExitFailure;
    }
    if (picture) {
        if (!shot.Error().isEmpty()) {
            PrintError(err, shot.Error());
            return ExitFailure;
        }
        if (*picture != QLatin1String("-"))
            PrintLine(out, QStringLiteral("picture\t") + QFileInfo(*picture).absoluteFilePath());
        std::fflush(out);
        return ExitOk;
    }
    if (!begun || begun->State() != host::TCADCommand::TState::Committed) {
        const QString ext = TDefinedShapeFactory::ExtensionOf(fileName);
        if (DefinedShapeFactory && !DefinedShapeFactory->ShapeClass(ext))
            PrintError(err, ext.isEmpty()
                                ? QStringLiteral("%1 has no file extension, so no shape class reads it").arg(fileName)
                                : QStringLiteral("no shape class is registered for '%1' files (%2)").arg(ext, fileName));
        else if (driver && !driver->Refusal.isEmpty())
            PrintError(err, driver->Refusal);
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
    return RunPartCommand(args, out, err, nullptr);
}

int RunDefine(const TParsedArgs& args, FILE* out, FILE* err)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        PrintError(err, QStringLiteral("'define' needs the program's window application"));
        return ExitFailure;
    }
    const TInchScope inch(args.HasFlag(QStringLiteral("--inch")));
    TDialogDriver driver(args.Assignments);
    return RunPartCommand(args, out, err, &driver);
}

} // namespace pds::shapehost
