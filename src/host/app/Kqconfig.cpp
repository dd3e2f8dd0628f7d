/*
 * Turns the user's configuration file and two environment variables into settings of the running
 * application. LoadHostConfig runs three stages in order: the file fills a THostConfig, the
 * environment overwrites parts of it, and ApplyHostConfig hands the result to the application
 * object and the locale holder. File lines and variables share one checker, ReadValue, so both
 * obey the same limits. Each stage works on a copy or finishes its checks first, so a failure
 * leaves its target as it was.
 */
#include "host/app/Kqconfig.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqlib.h"
#include "host/app/Kqmui.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <memory>

namespace pds::host {

namespace {

// The same strings name the keys in the file and, for TemplatePath and OnlineLibraryUrl, the
// values set on the application object, so a changed spelling changes both.
const QString KeyLanguageId = QStringLiteral("LanguageId");
const QString KeyTemplatePath = QStringLiteral("TemplatePath");
const QString KeyLocaleFile = QStringLiteral("LocaleFile");
const QString KeyOnlineLibraryUrl = QStringLiteral("OnlineLibraryUrl");
const QString KeyUnits = QStringLiteral("Units");
const QString KeyProgramScriptTimeLimit = QStringLiteral("ProgramScriptTimeLimit");

// A key added here needs its own branch in ReadValue, whose last return takes whatever no earlier
// test has claimed.
QStringList Keys()
{
    return {KeyLanguageId, KeyTemplatePath, KeyLocaleFile, KeyOnlineLibraryUrl, KeyUnits, KeyProgramScriptTimeLimit};
}

// Each reader checks one value and says what the key takes when it cannot.
bool ReadLanguageId(const QString& text, THostConfig& config, QString& reason)
{
    // Five digits at most keep toInt far from overflow. A mismatch becomes 0 and fails the range
    // test below, as does 70000, which matches but exceeds 65535.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const int id = digits.match(text).hasMatch() ? text.toInt() : 0;
    if (id < 1 || id > 0xFFFF) {
        reason = QStringLiteral("not a language id (a whole number from 1 to 65535, such as 2052 or 1033)");
        return false;
    }
    config.LanguageId = id;
    return true;
}

// An absolute path ignores baseDir. With baseDir /home/u/cfg, "../t/" becomes /home/u/t, without
// the trailing slash.
QString AbsolutePath(const QString& baseDir, const QString& path)
{
    return QDir::cleanPath(QDir(baseDir).absoluteFilePath(path));
}

bool ReadTemplatePath(const QString& text, const QString& baseDir, THostConfig& config, QString& reason)
{
    const QString dir = AbsolutePath(baseDir, text);
    if (!QFileInfo(dir).isDir()) {
        reason = QStringLiteral("%1 is not an existing folder").arg(dir);
        return false;
    }
    config.TemplatePath = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');   // a folder variable
    return true;
}

bool ReadLocaleFile(const QString& text, const QString& baseDir, THostConfig& config, QString& reason)
{
    const QString file = AbsolutePath(baseDir, text);
    if (!QFileInfo(file).isFile()) {
        reason = QStringLiteral("%1 is not an existing regular file").arg(file);
        return false;
    }
    config.LocaleFile = file;
    return true;
}

bool ReadOnlineLibraryUrl(const QString& text, THostConfig& config, QString& reason)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) {
        reason = QStringLiteral("not an http or https address with a server name");
        return false;
    }
    if (!url.userInfo().isEmpty()) {
        // The file is plain text in the user's folder: no passwords in it.
        reason = QStringLiteral("the address must not hold a user name or password");
        return false;
    }
    config.OnlineLibraryUrl = url.toString();
    return true;
}

bool ReadUnits(const QString& text, THostConfig& config, QString& reason)
{
    if (text.compare(QStringLiteral("mm"), Qt::CaseInsensitive) == 0)
        config.Inch = false;
    else if (text.compare(QStringLiteral("inch"), Qt::CaseInsensitive) == 0)
        config.Inch = true;
    else {
        reason = QStringLiteral("the units are mm or inch");
        return false;
    }
    return true;
}

bool ReadProgramScriptTimeLimit(const QString& text, THostConfig& config, QString& reason)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    const int seconds = digits.match(text).hasMatch() ? text.toInt() : 0;
    if (seconds < 1 || seconds > 3600) {
        reason = QStringLiteral("not a time limit (a whole number of seconds from 1 to 3600)");
        return false;
    }
    config.ProgramScriptTimeLimitMs = seconds * 1000;
    return true;
}

bool ReadValue(const QString& key, const QString& text, const QString& baseDir, THostConfig& config,
               QString& reason)
{
    // In the file, "Units=" is therefore an error and not a way to ask for the default;
    // ApplyEnvironmentOverrides skips empty variables before it gets here.
    if (text.isEmpty()) {
        reason = QStringLiteral("no value (leave the line out for the default)");
        return false;
    }
    if (key == KeyLanguageId)
        return ReadLanguageId(text, config, reason);
    if (key == KeyTemplatePath)
        return ReadTemplatePath(text, baseDir, config, reason);
    if (key == KeyLocaleFile)
        return ReadLocaleFile(text, baseDir, config, reason);
    if (key == KeyOnlineLibraryUrl)
        return ReadOnlineLibraryUrl(text, config, reason);
    if (key == KeyUnits)
        return ReadUnits(text, config, reason);
    return ReadProgramScriptTimeLimit(text, config, reason);
}

} // namespace

QString HostConfigFileName()
{
    return JoinPath(GetSpecialPath(CSIDL_APPDATA), QStringLiteral("Pelnor/Pollex/HostConfig.ini"));
}

QString BundledLocaleFile(int languageId)
{
    return JoinPath(ProgramDir(), QStringLiteral("Locale/%1.ini").arg(languageId));
}

bool ReadHostConfig(const QString& fileName, THostConfig& config, QString& error)
{
    const QFileInfo info(fileName);
    // A dangling link does not exist but is still a link, so it goes on to the isFile test and is
    // refused instead of passing for a missing file.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isFile()) {
        error = QStringLiteral("host configuration %1: not a regular file").arg(fileName);
        return false;
    }
    QString text;
    if (!ReadTextFile(fileName, text, &error)) {
        error = QStringLiteral("host configuration %1: %2").arg(fileName, error);
        return false;
    }
    const QString baseDir = info.absolutePath();
    THostConfig read = config;
    QSet<QString> seen;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // Comments are whole lines only: "Units=mm ; metric" has the value "mm ; metric" and is
        // refused.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("host configuration %1: line %2: ").arg(fileName).arg(i + 1);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // -1 means no '=', 0 an empty key. The split is at the first '=', so an address may hold
        // more of them.
        if (eq <= 0) {
            error = where + QStringLiteral("\"%1\" is not KEY=VALUE").arg(line);
            return false;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (!Keys().contains(key)) {
            error = where + QStringLiteral("unknown key \"%1\" (the keys are %2)").arg(key, Keys().join(", "));
            return false;
        }
        if (seen.contains(key)) {
            error = where + QStringLiteral("%1 is given twice").arg(key);
            return false;
        }
        seen.insert(key);
        QString reason;
        if (!ReadValue(key, value, baseDir, read, reason)) {
            error = where + QStringLiteral("%1=%2: %3").arg(key, value, reason);
            return false;
        }
    }
    config = read;
    return true;
}

bool ApplyEnvironmentOverrides(THostConfig& config, QString& error)
{
    THostConfig read = config;
    const QString workDir = QDir::currentPath();
    const struct {
        const char* Variable;
        const QString& Key;
    } overrides[] = {{"SHAPEHOST_LANGUAGE_ID", KeyLanguageId}, {"SHAPEHOST_TEMPLATE_PATH", KeyTemplatePath}};
    for (const auto& o : overrides) {
        // A variable that is unset, empty or only spaces leaves the file's value standing.
        const QString value = qEnvironmentVariable(o.Variable).trimmed();
        if (value.isEmpty())
            continue;
        QString reason;
        if (!ReadValue(o.Key, value, workDir, read, reason)) {
            error = QStringLiteral("%1=%2: %3").arg(QLatin1String(o.Variable), value, reason);
            return false;
        }
    }
    config = read;
    return true;
}

// Everything that can fail comes first; from the AppSys call on, no path returns false, so a
// refused configuration changes nothing in the application. New checks belong before that point.
bool ApplyHostConfig(const THostConfig& config, QString& error)
{
    const int languageId = config.LanguageId.value_or(LANG_SIMPLIFIED_CHINESE);
    QString localeFile = config.LocaleFile.value_or(QString());
    // A LocaleFile named by the user is loaded for Simplified Chinese too; only the search for a
    // bundled file is skipped. Language 1033 without LocaleFile looks for Locale/1033.ini in the
    // program folder.
    if (localeFile.isEmpty() && languageId != LANG_SIMPLIFIED_CHINESE) {
        localeFile = BundledLocaleFile(languageId);
        if (!QFileInfo(localeFile).isFile()) {
            error = QStringLiteral("language id %1 has no locale file: the program folder has no %2; "
                                   "name one with LocaleFile in %3")
                        .arg(languageId)
                        .arg(localeFile, HostConfigFileName());
            return false;
        }
    }
    // Owns the resource until SetLocale takes it, so the early return below frees it.
    std::unique_ptr<TKqLocaleResource> locale;
    if (!localeFile.isEmpty()) {
        locale = std::make_unique<TKqLocaleResource>();
        QString reason;
        if (!locale->LoadFromFile(localeFile, &reason)) {
            error = QStringLiteral("locale file %1: %2").arg(localeFile, reason);
            return false;
        }
        locale->Enabled = true;
        locale->LanguageId = languageId;
    }

    TAppSystem& app = AppSys();
    app.SetLanguageId(languageId);
    // Absent values are removed so that a second call does not keep those of an earlier one.
    if (config.TemplatePath)
        app.SetConfig(KeyTemplatePath, *config.TemplatePath);
    else
        app.RemoveConfig(KeyTemplatePath);
    if (config.OnlineLibraryUrl)
        app.SetConfig(KeyOnlineLibraryUrl, *config.OnlineLibraryUrl);
    else
        app.RemoveConfig(KeyOnlineLibraryUrl);
    TUnitConfig units = app.GetUnitConfig();
    units.Inch = config.Inch.value_or(false);
    app.SetUnitConfig(units);
    // A null pointer here, when no locale file was used, removes the resource of an earlier call.
    SetLocale(locale.release());
    return true;
}

bool LoadHostConfig(QString& error, THostConfig* applied)
{
    THostConfig config;
    // The chain stops at the first failure, and its order lets the environment win over the file.
    if (!ReadHostConfig(HostConfigFileName(), config, error) || !ApplyEnvironmentOverrides(config, error)
        || !ApplyHostConfig(config, error))
        return false;
    // Defaults are not filled in: a setting given nowhere stays absent here. ApplyHostConfig makes
    // no use of the script time limit, so the caller has to take it from this copy.
    if (applied)
        *applied = config;
    return true;
}

} // namespace pds::host
