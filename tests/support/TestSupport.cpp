#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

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
}

QString TempDir()
{
    return Root().path() + "/";
}

QString FixturesDir()
{
    QString d = qEnvironmentVariable("SHAPEHOST_FIXTURES_DIR");
    if (!d.isEmpty() && !d.endsWith('/'))
        d += '/';
    return d;
}

} // namespace testsupport
