/*
 * Turns a file name into checked bytes, then into text, and turns UTF-8 bytes into a JSON tree.
 * ReadGuardedText chains the first two steps: ReadRegularFile supplies bounded bytes and
 * DecodeText picks an encoding for them. ParseJson stands apart and takes bytes the caller already
 * has, scanning their nesting before the library parses them. Failures come back as a false or
 * empty result plus a reason, and no state is kept between calls.
 */
#include "host/app/GuardedRead.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pds::host {

namespace {

// Selects GB18030 as the second encoding to try in DecodeText; other ids use the locale's
// encoding.
constexpr int kChineseLanguageId = 2052;

QString SystemError(int code)
{
    // strerror answers in the locale's encoding, hence the local 8-bit conversion.
    return QString::fromLocal8Bit(std::strerror(code));
}

// Closes a descriptor when it goes.
class TFd {
public:
    explicit TFd(int fd) : FFd(fd) {}
    // A negative descriptor means open failed, so there is nothing to close.
    ~TFd()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    // Copying is barred because two owners would close the same descriptor twice, and by then the
    // number could belong to another file.
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

// Decodes all of `bytes` with the named encoding; false on any undecodable
// byte, a truncated sequence at the end included.
bool DecodeAs(const char* encoding, const QByteArray& bytes, QString& text)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // A name taken from the locale may be one Qt has no converter for; that counts as a failed
    // attempt, not as an error of its own.
    if (!decoder.isValid())
        return false;
    // On failure `text` may hold partly decoded characters, so DecodeText clears it before it
    // reports an error.
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Serves the encodings Qt has built in, so unlike the overload by name it needs no validity check.
bool DecodeAs(QStringConverter::Encoding encoding, const QByteArray& bytes, QString& text)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString LocaleCodeset()
{
    // The answer depends on the locale the process has set. When it is null or empty, the name for
    // plain ASCII stands in.
    const char* codeset = nl_langinfo(CODESET);
    return QString::fromLatin1(codeset && *codeset ? codeset : "ANSI_X3.4-1968");
}

bool IsUtf8Name(const QString& name)
{
    // Lets DecodeText skip a second UTF-8 attempt and word its error to match.
    return name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

// Where the nesting of `utf8` first goes deeper than kMaxJsonDepth, as a
// 1-based line and column; false when it never does. Brackets inside
// strings do not count.
bool FindTooDeep(const QByteArray& utf8, qsizetype& line, qsizetype& column)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        // Scanning single bytes works because every byte of a multi-byte UTF-8 character is 0x80
        // or above and cannot be mistaken for a quote, bracket or backslash.
        const char c = utf8[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        }
        if (inString) {
            // The character after a backslash is skipped, so the quote in \" does not end the
            // string and a bracket following it stays uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 512, the 512th open bracket passes and the 513th is reported.
            if (++depth > kMaxJsonDepth) {
                // Counts bytes, not characters: a bracket at offset 7 on a line starting at offset
                // 5 is in column 3.
                column = i - lineStart + 1;
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closing brackets must not take the depth below zero, or later openings could
            // exceed the limit unnoticed. Malformed text is left for the parser to reject.
            --depth;
        }
    }
    return false;
}

} // namespace

bool ReadRegularFile(const QString& fileName, qint64 maxBytes, QByteArray& bytes, QString& error)
{
    bytes.clear();
    const auto fail = [&](const QString& reason) {
        // The two-argument form of arg fills both places at once, so a "%2" within the file name
        // is not replaced by the reason.
        error = QStringLiteral("Cannot read \"%1\": %2").arg(fileName, reason);
        return false;
    };
    if (fileName.isEmpty())
        return fail(QStringLiteral("no file name"));
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    const QByteArray path = QFile::encodeName(fileName);
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal before the type
    // check below can refuse it.
    const TFd fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0)
        return fail(errno == ENOENT ? QStringLiteral("the file does not exist") : SystemError(errno));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return fail(SystemError(errno));
    if (S_ISDIR(st.st_mode))
        return fail(QStringLiteral("it is a folder"));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("it is not a regular file"));
    const QString tooLarge = QStringLiteral("the file is larger than %1 bytes").arg(maxBytes);
    // Refuses by the reported size before any buffer is allocated for it.
    if (st.st_size > maxBytes)
        return fail(tooLarge);
    // The file may grow while it is read: read at most one byte past the limit.
    bytes.resize(static_cast<qsizetype>(st.st_size) + 1);
    qsizetype have = 0;
    // The spare byte lets a file of stable size finish without growing the buffer: 10 bytes get
    // room for 11, and the next read returns 0. A file that reports size 0 but has content grows
    // the buffer from 1 to 3 to 7 bytes, up to maxBytes + 1.
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxBytes)
                return fail(tooLarge);
            bytes.resize(static_cast<qsizetype>(std::min<qint64>(maxBytes + 1, 2 * static_cast<qint64>(have) + 1)));
        }
        const ssize_t n = ::read(fd.Get(), bytes.data() + have, static_cast<size_t>(bytes.size() - have));
        if (n < 0) {
            // A signal interrupted the read before any data came, so the same read is repeated.
            if (errno == EINTR)
                continue;
            // errno is saved first because freeing the buffer could change it.
            const int code = errno;
            bytes.clear();
            return fail(SystemError(code));
        }
        if (n == 0)
            break;
        have += n;
    }
    if (have > maxBytes) {
        bytes.clear();
        return fail(tooLarge);
    }
    // Cuts off the unused tail, so the size equals the number of bytes read.
    bytes.resize(have);
    return true;
}

bool DecodeText(const QByteArray& bytes, int languageId, QString& text, QString& error)
{
    // A byte-order mark decides: bytes after it that its encoding cannot read
    // are refused rather than read as another encoding (a UTF-8 mark reads as
    // two GB18030 or three Latin-1 characters, and what follows with it).
    const struct {
        const char* Mark;
        QStringConverter::Encoding Encoding;
        const char* Name;
    } marks[] = {
        {"\xEF\xBB\xBF", QStringConverter::Utf8, "UTF-8"},
        {"\xFF\xFE", QStringConverter::Utf16LE, "UTF-16LE"},
        {"\xFE\xFF", QStringConverter::Utf16BE, "UTF-16BE"},
    };
    for (const auto& mark : marks) {
        if (!bytes.startsWith(mark.Mark))
            continue;
        if (DecodeAs(mark.Encoding, bytes, text))
            return true;
        text.clear();
        // Both places marked %1 take the same encoding name.
        error = QStringLiteral("the text begins with the byte-order mark of %1 but is not %1").arg(mark.Name);
        return false;
    }
    // UTF-8 goes first because its strict byte patterns seldom fit text in other encodings. The
    // bytes D6 D0, for example, are not valid UTF-8 and on a Chinese host go on to GB18030, which
    // reads them as 中.
    if (DecodeAs(QStringConverter::Utf8, bytes, text))
        return true;
    const QString fallback = languageId == kChineseLanguageId ? QStringLiteral("GB18030") : LocaleCodeset();
    if (!IsUtf8Name(fallback) && DecodeAs(fallback.toLatin1().constData(), bytes, text))
        return true;
    text.clear();
    error = IsUtf8Name(fallback) ? QStringLiteral("the text is not UTF-8")
                                 : QStringLiteral("the text is neither UTF-8 nor %1").arg(fallback);
    return false;
}

bool ReadGuardedText(const QString& fileName, int languageId, QString& text, QString& error)
{
    QByteArray bytes;
    if (!ReadRegularFile(fileName, kMaxTextFileBytes, bytes, error))
        return false;
    // DecodeText knows no file name, so its reason is wrapped here; the message from
    // ReadRegularFile is already complete.
    QString reason;
    if (!DecodeText(bytes, languageId, text, reason)) {
        error = QStringLiteral("Cannot read \"%1\": %2").arg(fileName, reason);
        return false;
    }
    return true;
}

std::optional<nlohmann::ordered_json> ParseJson(const QByteArray& utf8, QString* error)
{
    const auto fail = [&](const QString& reason) -> std::optional<nlohmann::ordered_json> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (utf8.isEmpty())
        return fail(QStringLiteral("the JSON text is empty"));
    qsizetype line = 0, column = 0;
    // This has to come before the parse, since the point is to refuse deep nesting before a tree
    // of that depth is built.
    if (FindTooDeep(utf8, line, column))
        return fail(QStringLiteral("parse error at line %1, column %2: arrays and objects are nested deeper than %3")
                        .arg(line)
                        .arg(column)
                        .arg(kMaxJsonDepth));
    try {
        // The ordered variant keeps object keys in the order of the text.
        return nlohmann::ordered_json::parse(utf8.constBegin(), utf8.constEnd());
    } catch (const nlohmann::ordered_json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, ...": the
        // library's tag is of no use to a reader.
        QString what = QString::fromUtf8(e.what());
        if (what.startsWith(u'[')) {
            const qsizetype close = what.indexOf(QLatin1String("] "));
            if (close > 0)
                what = what.mid(close + 2);
        }
        return fail(what);
    }
}

} // namespace pds::host
