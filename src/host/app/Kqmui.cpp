/*
 * Holds translated texts by section and key, fills them from an INI-like file, and owns the one
 * locale resource the host has installed. LoadFromFile parses into a local table and copies it
 * over through SetStr once the last line has passed, so a refused file changes no text. Lookups go
 * through ReadStr; GetStr adds a default on top.
 */
#include "host/app/Kqmui.h"

#include "host/app/Kqlib.h"

#include <memory>

namespace pds::host {

bool TKqLocaleResource::LoadFromFile(const QString& fileName, QString* error)
{
    // UTF-8 (with or without byte-order mark); other bytes as the default
    // decoding, like every text file of the host.
    QString text;
    if (!ReadTextFile(fileName, text, error))
        return false;
    // A line that is not understood would leave a text untranslated without
    // a word, so the whole file is refused instead.
    const auto fail = [error](qsizetype index, const QString& reason) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(index + 1).arg(reason);
        return false;
    };
    QHash<QString, QHash<QString, QString>> sections;
    QString section;
    // A flag and not a test for an empty name, because "[]" opens a section whose name is empty.
    bool inSection = false;
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            inSection = true;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            return fail(i, QStringLiteral("\"%1\" is neither [Section] nor Key=Text").arg(line));
        const QString key = line.left(eq).trimmed();
        if (!inSection)
            return fail(i, QStringLiteral("%1 comes before any [Section]").arg(key));
        if (sections[section].contains(key))
            return fail(i, QStringLiteral("%1 is given twice in [%2]").arg(key, section));
        // Only the end of the text was trimmed, with the line: "Open= a=b " stores " a=b" under
        // Open.
        sections[section][key] = line.mid(eq + 1);
    }
    for (auto s = sections.cbegin(); s != sections.cend(); ++s)
        for (auto k = s->cbegin(); k != s->cend(); ++k)
            SetStr(s.key(), k.key(), k.value());
    return true;
}

void TKqLocaleResource::SetStr(const QString& section, const QString& key, const QString& text)
{
    FSections[section][key] = text;
}

bool TKqLocaleResource::ReadStr(const QString& section, const QString& key, QString& text) const
{
    const auto s = FSections.constFind(section);
    if (s == FSections.constEnd())
        return false;
    const auto k = s->constFind(key);
    if (k == s->constEnd())
        return false;
    text = *k;
    return true;
}

QString TKqLocaleResource::GetStr(const QString& section, const QString& key, const QString& def) const
{
    QString text = def;
    // ReadStr leaves text alone on a miss, so def survives. An entry with an empty text counts as
    // found and gives an empty result.
    ReadStr(section, key, text);
    return text;
}

namespace {
std::unique_ptr<TKqLocaleResource>& LocaleHolder()
{
    static std::unique_ptr<TKqLocaleResource> holder;
    return holder;
}
} // namespace

// The holder keeps ownership; the pointer is null when nothing is installed and dangles after the
// next SetLocale.
TKqLocaleResource* Locale()
{
    return LocaleHolder().get();
}

// Takes ownership and deletes the previous resource, so the argument must come from new, or be
// null to install none, and must not be the one already installed.
void SetLocale(TKqLocaleResource* resource)
{
    LocaleHolder().reset(resource);
}

} // namespace pds::host
