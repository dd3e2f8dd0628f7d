/*
 * Gives the test binaries one temporary folder and the file and environment helpers built on it. A
 * function-local static creates the folder on first use and removes it when the process exits
 * normally. IsolateFolders() has to run before host code reads the environment variables it sets.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace testsupport {

namespace {
QTemporaryDir& Root()
{
    static QTemporaryDir dir;
    return dir;
}
} // namespace

void IsolateFolders()
{
    const QString root = TempDir();
    QDir().mkpath(root + "appdata");
    QDir().mkpath(root + "public");
    qputenv("SHAPEHOST_APPDATA_DIR", (root + "appdata/").toUtf8());
    qputenv("SHAPEHOST_PUBLIC_DOCS_DIR", (root + "public").toUtf8());
    // The host configuration comes from the isolated folder only.
    qunsetenv("SHAPEHOST_LANGUAGE_ID");
    qunsetenv("SHAPEHOST_TEMPLATE_PATH");
}

QString TempDir()
{
    return Root().path() + "/";
}

QString MakeFifo(const QString& name)
{
    const QString path = TempDir() + name;
    // mkfifo() fails on a path that exists, so a leftover is removed first.
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

bool WriteFile(const QString& file, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString FixturesDir()
{
    QString d = qEnvironmentVariable("SHAPEHOST_FIXTURES_DIR");
    if (!d.isEmpty() && !d.endsWith('/'))
        d += '/';
    return d;
}

} // namespace testsupport
