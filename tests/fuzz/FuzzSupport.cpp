#include "FuzzSupport.h"

#include "host/app/Kqapplc.h"
#include "host/gks/Cadgks.h"
#include "host/gks/GksDump.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include <sanitizer/lsan_interface.h>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

namespace {

int Messages = 0;

void DropQtMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Qt keeps every font face it opens for the life of the process, out of the
// leak checker's sight. Every installed face is opened here, once, with the
// checker looking away, so that a face first used by an input is no leak.
void OpenEveryFontFace()
{
    __lsan_disable();
    for (const QString& family : QFontDatabase::families())
        for (const bool bold : {false, true})
            for (const bool italic : {false, true}) {
                QFont font(family);
                font.setBold(bold);
                font.setItalic(italic);
                QFontMetrics(font).horizontalAdvance(QStringLiteral("Ag0,中文"));
            }
    __lsan_enable();
}

} // namespace

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The fuzzer's own options stay away from Qt's option parser.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    OpenEveryFontFace();
    testsupport::IsolateFolders();
    pds::host::AppSys().SetMessageSink([](const QString&, int) { ++Messages; });
    qInstallMessageHandler(DropQtMessages);
}

int MessageCount()
{
    return Messages;
}

QString TempPath(const QString& fileName)
{
    return testsupport::TempDir() + fileName;
}

QString WriteInput(const uint8_t* data, size_t size, const QString& fileName)
{
    const QString path = TempPath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(Bytes(data, size)) != qint64(size))
        Fail(QString("cannot write the input to %1").arg(path));
    return path;
}

void CheckAnswered(const pds::host::TGksShapes& shapes, bool refused, int messagesBefore)
{
    if (!refused && shapes.GetCount() == 0 && Messages == messagesBefore)
        Fail("the request made no shape and said nothing");
}

void CheckFinite(const pds::host::TGksShapes& shapes, const QString& source)
{
    const QString where = pds::host::NonFiniteInDump(pds::host::DumpShapes(shapes));
    if (!where.isEmpty())
        Fail(QString("%1 made a shape with a number that is not finite at %2").arg(source, where));
}

void Fail(const QString& what)
{
    std::fprintf(stderr, "fuzz: %s\n", what.toUtf8().constData());
    std::abort();
}

} // namespace fuzzsupport
