#pragma once
// The host's base-library routines the module calls: well-known folders,
// JSON text, developer traces, and reading and writing text files.
//
// Folders use '/' as separator. A folder returned here ends with '/', except
// the public documents folder, which comes without a trailing separator.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace pds::host {

// ---- folders ------------------------------------------------------------------

// Lets the program keep the memory it frees for its own later use instead
// of handing it back to the system at once. A pattern of thousands of shapes
// is freed and made anew on every change of a dimension; memory handed back
// in between is faulted in again page by page, which costs more than making
// the pattern. Called once by a program's main, before work starts.
void KeepFreedMemory();

// The program folder: where the shipped scripts and shape resources are
// (ScriptShapes/, ShapeResources/...). $SHAPEHOST_PROGRAM_DIR when set, else
// the folder the build installed the resources into.
QString ProgramDir();

// Folder ids of GetSpecialPath, numbered as on Windows.
constexpr int CSIDL_APPDATA = 26;   // the user's roaming application data

// The folder of a folder id. CSIDL_APPDATA: $SHAPEHOST_APPDATA_DIR when set,
// else $XDG_DATA_HOME, else ~/.local/share. Unknown ids give an empty text.
// The folder is not created.
QString GetSpecialPath(int folderId);

// `name` inside the folder `dir` (an absolute `name` stands for itself),
// joined through QDir: one separator between the two, "." and ".." resolved,
// no doubled or trailing separator. An empty `dir` gives `name` cleaned.
QString JoinPath(const QString& dir, const QString& name);

// The same for a folder: the joined path ending with '/', as the host's
// folder variables do.
QString JoinFolder(const QString& dir, const QString& name);

// The names of the regular files directly inside `dir` that match one of
// `nameFilters` (wildcards as QDir reads them, matched with letter case, as
// the shape factory reads extensions; every file when the list is empty).
// Folders, links to folders, FIFOs, sockets, devices and hidden (dot) files
// are left out. The names come in the order of their UTF-16 code units, so a
// listing is the same on every machine and file system. A missing folder
// lists nothing.
QStringList ListFiles(const QString& dir, const QStringList& nameFilters = {});

class TKqEnvironment {
public:
    TKqEnvironment() = default;
    // The public documents folder, shared by every user of the machine:
    // $SHAPEHOST_PUBLIC_DOCS_DIR when set, else the desktop's public share
    // folder (XDG_PUBLICSHARE_DIR, normally ~/Public). No trailing separator.
    QString PublicDocumentsPath() const;
};

// ---- JSON ---------------------------------------------------------------------

// The parsed JSON value of `text`, or nullopt when the text is empty, is not
// JSON or nests arrays and objects deeper than kMaxJsonDepth (GuardedRead.h);
// the reason, with the line and column, goes to `error` when given. Never
// throws. The literal "null" parses to a JSON null value.
std::optional<nlohmann::ordered_json> Json(const QString& text, QString* error = nullptr);

// ---- developer traces ---------------------------------------------------------

using TTraceSink = std::function<void(const QString& text)>;

// A trace for the developer, never shown to the user. It goes to stderr when
// $SHAPEHOST_DEBUG is set, and to the trace sink when one is installed.
void OutputDebugStr(const QString& text);

// Installs the trace sink (empty: none) and returns the previous one.
TTraceSink SetTraceSink(TTraceSink sink);

// Records every trace while it lives and puts the previous sink back when it
// goes; the previous sink is not fed meanwhile.
class TTraceRecorder {
public:
    TTraceRecorder();
    ~TTraceRecorder();
    TTraceRecorder(const TTraceRecorder&) = delete;
    TTraceRecorder& operator=(const TTraceRecorder&) = delete;

    const QStringList& Traces() const { return FTraces; }

private:
    QStringList FTraces;
    TTraceSink FPrevious;
};

// ---- text files ---------------------------------------------------------------

// Reads a whole text file through the guarded reader (GuardedRead.h): a
// regular file of at most kMaxTextFileBytes, as UTF-8, else as GB18030 when
// the host's language id is 2052, else in the locale's encoding. False, with
// the reason in `error` when given, when the file cannot be read or its
// bytes are none of these.
bool ReadTextFile(const QString& fileName, QString& text, QString* error = nullptr);

// Writes `text` as UTF-8 without byte-order mark, atomically: the data goes
// to a temporary file next to the target, which then replaces the target.
// Missing parent folders are created.
bool WriteTextFileUtf8(const QString& fileName, const QString& text, QString* error = nullptr);

} // namespace pds::host
