// shapehost: loads the predefined-shapes module the way the CAD host loads a
// plug-in, and drives its shapes, commands, functions and services.
#include "ShapeHost.h"

#include "host/app/Kqlib.h"

#include <QApplication>
#include <QGuiApplication>
#include <memory>

namespace {

// Without a session (a terminal on a server, a CI job) Qt notes on every start
// that it picked a runtime folder itself; that says nothing about the verb and
// only clutters standard error, which carries the program's own messages.
QtMessageHandler DefaultHandler = nullptr;

void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    // The offscreen platform of "define" notes that it cannot size windows.
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    DefaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    pds::host::KeepFreedMemory();
    DefaultHandler = qInstallMessageHandler(FilterMessages);
    const bool gui = argc > 1 && QByteArray(argv[1]) == "gui";
    // "define" makes the dialogs of "gui" but never shows them.
    const bool define = argc > 1 && QByteArray(argv[1]) == "define";
    std::unique_ptr<QGuiApplication> app;
    if (gui || define) {
        if (define && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        // Previews and thumbnails draw text, which needs a GUI application; the
        // batch verbs never open a window, so they run without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return pds::shapehost::RunShapeHost(args, stdout, stderr);
}
