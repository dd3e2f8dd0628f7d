#include "host/app/Kqmui.h"

#include "host/app/Kqlib.h"

#include <memory>

namespace pds::host {

bool TKqLocaleResource::LoadFromFile(const QString& fileName)
{
    // UTF-8 (with or without byte-order mark); other bytes as the default
    // decoding, like every text file of the host.
    QString text;
    if (!ReadTextFile(fileName, text))
        return false;
    QString section;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        SetStr(section, line.left(eq).trimmed(), line.mid(eq + 1));
    }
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

TKqLocaleResource* Locale()
{
    return LocaleHolder().get();
}

void SetLocale(TKqLocaleResource* resource)
{
    LocaleHolder().reset(resource);
}

} // namespace pds::host
