#pragma once
// The host configuration: the language, the folder of the user's template
// scripts, the locale file, the online part library, the units and the time
// limit of the program folder's scripts, read from one file in the user's
// application-data folder (docs/host-config.md), with environment overrides
// for trials and tests.
//
// A value that cannot be honoured is refused with a message naming the file,
// the line, the key and the value; nothing is guessed, because the template
// folder, the language and the units decide which part the user gets.
#include <QString>

#include <optional>

namespace pds::host {

// What the configuration sets; an absent value keeps the host's default.
struct THostConfig {
    std::optional<int> LanguageId{};             // "LanguageId", default 2052
    std::optional<QString> TemplatePath{};       // "TemplatePath": an existing folder, absolute
    std::optional<QString> LocaleFile{};         // "LocaleFile": an existing file, absolute
    std::optional<QString> OnlineLibraryUrl{};   // "OnlineLibraryUrl": http or https, no credentials
    std::optional<bool> Inch{};                  // "Units": mm (false) or inch (true)
    std::optional<int> ProgramScriptTimeLimitMs{};  // "ProgramScriptTimeLimit", given in seconds
};

// <application data>/Pelnor/Pollex/HostConfig.ini
QString HostConfigFileName();

// The locale file the program folder ships for a language id:
// <program folder>/Locale/<id>.ini (it may not exist).
QString BundledLocaleFile(int languageId);

// Reads a configuration file into `config`. A missing file sets nothing and
// succeeds. False, with the reason in `error`, for a file that is not a
// regular file or cannot be read, a line that is no KEY=VALUE, an unknown or
// repeated key, or a value the key cannot take. Relative paths in the file
// are taken from the file's own folder.
bool ReadHostConfig(const QString& fileName, THostConfig& config, QString& error);

// Applies $SHAPEHOST_LANGUAGE_ID and $SHAPEHOST_TEMPLATE_PATH (when set and
// not empty) over `config`, checked as the file's values are; a relative
// template path is taken from the working folder.
bool ApplyEnvironmentOverrides(THostConfig& config, QString& error);

// Sets the application object from `config`: the language id, the
// configuration values "TemplatePath" and "OnlineLibraryUrl" (removed when
// absent) and the unit configuration; installs the locale resource from
// "LocaleFile", else from the program folder's file of the language, enabled
// and with the language id. Simplified Chinese (2052) needs no locale file:
// without one the built-in texts apply and no resource is installed. Any
// other language without a locale file, or a locale file that cannot be
// read, is refused.
bool ApplyHostConfig(const THostConfig& config, QString& error);

// The whole start-up: the file (HostConfigFileName), the environment, then
// ApplyHostConfig. On failure nothing is applied. `applied`, when given,
// receives what was applied (for the settings of layers above the host's,
// such as the time limit of the program folder's scripts).
bool LoadHostConfig(QString& error, THostConfig* applied = nullptr);

} // namespace pds::host
