#pragma once
// The host's locale resource: translated texts by section and key.
#include <QHash>
#include <QString>

namespace pds::host {

class TKqLocaleResource {
public:
    TKqLocaleResource() = default;

    // Reads a locale file: text read as ReadTextFile does (UTF-8, a
    // byte-order mark allowed), "[Section]" lines, "Key=Text" lines, blank
    // lines and lines starting with ';' or '#' ignored. Keys and
    // sections are case-sensitive. Returns false, with the reason and the
    // line in `error` when given, when the file cannot be read or a line is
    // none of these, a key comes before any section or twice in one; the
    // resource then holds what it held before.
    bool LoadFromFile(const QString& fileName, QString* error = nullptr);

    // Adds or replaces one translation.
    void SetStr(const QString& section, const QString& key, const QString& text);

    // Overwrites `text` only when a translation exists; returns whether it did.
    bool ReadStr(const QString& section, const QString& key, QString& text) const;

    // The translation, or `def` when there is none.
    QString GetStr(const QString& section, const QString& key, const QString& def) const;

    bool Enabled = false;   // translations are read only when set
    int LanguageId = 0;

private:
    QHash<QString, QHash<QString, QString>> FSections;
};

// The host's locale resource, or nullptr when the host has none.
TKqLocaleResource* Locale();

// Installs (or, with nullptr, removes) the host's locale resource; the host
// owns it from then on.
void SetLocale(TKqLocaleResource* resource);

} // namespace pds::host
