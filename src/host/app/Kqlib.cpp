/*
 * Finds the host's folders, reads and writes its text files, and carries developer traces to
 * stderr and to one replaceable sink. The folder lookups let an environment variable win over a
 * default, and build on JoinPath, which drops a trailing slash, and WithSlash, which puts one
 * back. Reading goes through the guarded reader; writing goes through a temporary file that takes
 * the target's place at the end. The trace functions share the sink, guarded by one mutex.
 */
#include "host/app/Kqlib.h"

#include "host/app/GuardedRead.h"
#include "host/app/Kqapplc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdio>
#include <mutex>

#ifndef SHAPEHOST_DEFAULT_PROGRAM_DIR
#define SHAPEHOST_DEFAULT_PROGRAM_DIR ""
#endif

namespace pds::host {

void KeepFreedMemory()
{
#if defined(__GLIBC__)
    // Up to 64 MB freed at the top of the heap stay with the process, and
    // blocks below 32 MB come from the heap rather than from a mapping of
    // their own that each free would unmap.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

namespace {

// An empty name stays empty; a slash added to it would name the root folder.
QString WithSlash(QString dir)
{
    if (!dir.isEmpty() && !dir.endsWith('/'))
        dir += '/';
    return dir;
}

QString HomeDir()
{
    return QDir::homePath();
}

} // namespace

// ---- folders ------------------------------------------------------------------

QString ProgramDir()
{
    QString dir = qEnvironmentVariable("SHAPEHOST_PROGRAM_DIR");
    if (dir.isEmpty())
        dir = QString::fromUtf8(SHAPEHOST_DEFAULT_PROGRAM_DIR);
    return WithSlash(dir);
}

QString GetSpecialPath(int folderId)
{
    if (folderId != CSIDL_APPDATA)
        return QString();
    // An empty variable counts as unset and falls through to the next choice. With neither set and
    // the home /home/u, the result is /home/u/.local/share/.
    QString dir = qEnvironmentVariable("SHAPEHOST_APPDATA_DIR");
    if (dir.isEmpty())
        dir = qEnvironmentVariable("XDG_DATA_HOME");
    if (dir.isEmpty())
        dir = JoinPath(HomeDir(), ".local/share");
    return WithSlash(dir);
}

QString JoinPath(const QString& dir, const QString& name)
{
    if (dir.isEmpty())
        return QDir::cleanPath(name);
    return QDir::cleanPath(QDir(dir).filePath(name));
}

QString JoinFolder(const QString& dir, const QString& name)
{
    return WithSlash(JoinPath(dir, name));
}

QStringList ListFiles(const QString& dir, const QStringList& nameFilters)
{
    // QDir reads an empty path as the working folder, which would be listed instead.
    if (dir.isEmpty())
        return {};
    // Without QDir::System the listing leaves out FIFOs, sockets, devices and
    // broken links; the isFile test drops anything else that is no file.
    QStringList names;
    for (const QFileInfo& info : QDir(dir).entryInfoList(nameFilters, QDir::Files | QDir::CaseSensitive, QDir::Unsorted))
        if (info.isFile())
            names << info.fileName();
    std::sort(names.begin(), names.end());   // by UTF-16 code unit
    return names;
}

QString TKqEnvironment::PublicDocumentsPath() const
{
    QString dir = qEnvironmentVariable("SHAPEHOST_PUBLIC_DOCS_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::PublicShareLocation);
    if (dir.isEmpty())
        dir = JoinPath(HomeDir(), "Public");
    // The size test keeps a lone "/" intact; /srv/pub// becomes /srv/pub.
    while (dir.size() > 1 && dir.endsWith('/'))
        dir.chop(1);
    return dir;
}

// ---- JSON ---------------------------------------------------------------------

std::optional<nlohmann::ordered_json> Json(const QString& text, QString* error)
{
    return ParseJson(text.toUtf8(), error);
}

// ---- developer traces ---------------------------------------------------------

namespace {
std::mutex& TraceMutex()
{
    // Built on first use, so a trace sent while another file's globals are being initialised finds
    // it ready.
    static std::mutex m;
    return m;
}

TTraceSink& TraceSinkHolder()
{
    static TTraceSink sink;
    return sink;
}
} // namespace

void OutputDebugStr(const QString& text)
{
    if (!qEnvironmentVariableIsEmpty("SHAPEHOST_DEBUG")) {
        const QByteArray bytes = text.toUtf8();
        std::fprintf(stderr, "[debug] %s\n", bytes.constData());
        std::fflush(stderr);
    }
    TTraceSink sink;
    {
        std::lock_guard lock(TraceMutex());
        // The sink is copied under the lock and called after it, because a sink that itself traces
        // or installs a sink would otherwise lock this non-recursive mutex twice on one thread.
        sink = TraceSinkHolder();
    }
    if (sink)
        sink(text);
}

TTraceSink SetTraceSink(TTraceSink sink)
{
    std::lock_guard lock(TraceMutex());
    std::swap(TraceSinkHolder(), sink);
    return sink;
}

TTraceRecorder::TTraceRecorder()
{
    // The sink holds this object's address, so the recorder must stay where it is, and nested
    // recorders must end in reverse order for each to put the right sink back.
    FPrevious = SetTraceSink([this](const QString& text) { FTraces << text; });
}

TTraceRecorder::~TTraceRecorder()
{
    SetTraceSink(std::move(FPrevious));
}

// ---- text files ---------------------------------------------------------------

bool ReadTextFile(const QString& fileName, QString& text, QString* error)
{
    QString reason;
    // The language id is taken at the moment of the call, so the fallback decoding follows
    // whatever the application object holds then.
    if (!ReadGuardedText(fileName, AppSys().LanguageId(), text, reason)) {
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

bool WriteTextFileUtf8(const QString& fileName, const QString& text, QString* error)
{
    const QString dir = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder \"%1\"").arg(dir);
        return false;
    }
    // The temporary file would replace whatever stands there: only a
    // regular file is replaced.
    if (const QFileInfo target(fileName); target.exists() && !target.isFile()) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": it is not a regular file").arg(fileName);
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    // A short write or a failed commit leaves the old target in place, since QSaveFile replaces it
    // only in commit and otherwise discards its temporary file.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

} // namespace pds::host
