#pragma once
// Reading files that come from outside the program: drawings, scripts,
// requests, locale files, settings. Every such read goes through here, so a
// FIFO, a device or a huge file named like a drawing or script is refused
// with a reason instead of hanging or filling memory:
// - only regular files are read (checked on the opened file, so a path
//   swapped between check and read does not slip through), each with a size
//   limit;
// - text is UTF-8 first, else GB18030 on a Chinese host (language id 2052),
//   else the encoding of the process's locale; bytes that are none of these
//   are refused, never guessed into wrong characters;
// - JSON nested deeper than kMaxJsonDepth is refused with the position of
//   the bracket that goes too deep, before anything recurses over it.
#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace pds::host {

// Scripts, request files, locale files, settings files, constraint templates.
constexpr qint64 kMaxTextFileBytes = 16LL * 1024 * 1024;
// DXF drawings.
constexpr qint64 kMaxDrawingFileBytes = 256LL * 1024 * 1024;
// Pictures (thumbnails and previews beside shapes).
constexpr qint64 kMaxImageFileBytes = 64LL * 1024 * 1024;
// Deepest nesting of arrays and objects a JSON text may have.
constexpr int kMaxJsonDepth = 512;

// Reads the whole of `fileName` into `bytes`. False, with `error` naming the
// file and the reason, when it does not exist, is not a regular file (a
// folder, FIFO, device or socket), holds more than `maxBytes` bytes or
// cannot be read. Never blocks on a FIFO.
bool ReadRegularFile(const QString& fileName, qint64 maxBytes, QByteArray& bytes, QString& error);

// Decodes the bytes of a text file: a byte-order mark decides (UTF-8, UTF-16
// LE or BE); else UTF-8; else GB18030 when `languageId` is 2052; else the
// locale's encoding. False, with the reason in `error` (without a file name),
// when none of them decodes the bytes without error.
bool DecodeText(const QByteArray& bytes, int languageId, QString& text, QString& error);

// Reads and decodes a text file (ReadRegularFile with kMaxTextFileBytes,
// then DecodeText); the error names the file.
bool ReadGuardedText(const QString& fileName, int languageId, QString& text, QString& error);

// Parses a JSON text (UTF-8). nullopt, with the reason in `error` when given,
// when it is empty, is not JSON or nests deeper than kMaxJsonDepth; the
// reason gives the line and column where parsing stopped.
std::optional<nlohmann::ordered_json> ParseJson(const QByteArray& utf8, QString* error = nullptr);

} // namespace pds::host
