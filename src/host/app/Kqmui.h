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
    // sections are case-sensitive. Returns false when the file cannot be read.
    bool LoadFromFile(const QString& fileName);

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
