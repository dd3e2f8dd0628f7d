#pragma once
// Reading and writing of constraint-template part files (".qzv"): a
// versioned JSON document described in docs/qzv-format.md.
#include "host/gcs/Ugcsdocument.h"

#include <QString>

namespace pds::host {

// The version of the part-file format this program reads and writes.
inline constexpr int QzvFormatVersion = 1;

// A reader and writer bound to one document (not owned).
class TQzvFile {
public:
    explicit TQzvFile(TGCSDocument* document) : FDocument(document) {}

    // Replaces the document's content with the file's and solves it. A file
    // that cannot be read, is not JSON (a truncated file, for instance), is
    // of another format or version, holds a malformed template or one that
    // cannot be solved at its stored values raises EGcsError whose message
    // starts with the file name; the document is then left as it was.
    void LoadFromFile(const QString& fileName);
    // The same from JSON text; `sourceName` stands for the file in messages.
    void LoadFromText(const QString& text, const QString& sourceName);

    // Writes the document (in its current unit). EGcsError naming the file
    // when it cannot be written or holds a number that is not finite.
    void SaveToFile(const QString& fileName);
    // The document as part-file text (UTF-8 JSON, ending with a newline).
    // EGcsError when a value is not finite (JSON cannot hold it).
    QString SaveToText() const;

private:
    TGCSDocument* FDocument;
};

} // namespace pds::host
