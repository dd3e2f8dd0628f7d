/*
 * Stores settings as variants in hash tables, one table per section, and converts them when they
 * are read. The typed getters go through GetValue and fall back to the caller's default.
 */
#include "host/gks/Cadcfg.h"

namespace pds::host {

QVariant TCADConfigSection::GetValue(const QString& name) const
{
    return FValues.value(name);
}

void TCADConfigSection::SetValue(const QString& name, const QVariant& value)
{
    FValues.insert(name, value);
}

QStringList TCADConfigSection::Names() const
{
    // A hash has no stable key order; sorting makes the result repeatable.
    QStringList names = FValues.keys();
    names.sort();
    return names;
}

QString TCADConfigSection::GetStr(const QString& name, const QString& def) const
{
    const QVariant v = GetValue(name);
    return v.isValid() && v.canConvert<QString>() ? v.toString() : def;
}

int TCADConfigSection::GetInteger(const QString& name, int def) const
{
    bool ok = false;
    // An absent name gives an invalid variant, which fails the conversion just as the text "abc"
    // does; "12" reads as 12.
    const int i = GetValue(name).toInt(&ok);
    return ok ? i : def;
}

double TCADConfigSection::GetDouble(const QString& name, double def) const
{
    bool ok = false;
    const double d = GetValue(name).toDouble(&ok);
    return ok ? d : def;
}

bool TCADConfigSection::GetBool(const QString& name, bool def) const
{
    const QVariant v = GetValue(name);
    return v.isValid() && v.canConvert<bool>() ? v.toBool() : def;
}

TCADConfigSection& TCADConfig::Section(const QString& name)
{
    auto it = FSections.find(name);
    if (it == FSections.end())
        it = FSections.insert(name, std::make_shared<TCADConfigSection>());
    // The section lives behind a shared pointer, so the reference survives later insertions, but
    // not Reset.
    return **it;
}

const TCADConfigSection* TCADConfig::FindSection(const QString& name) const
{
    const auto it = FSections.find(name);
    return it == FSections.end() ? nullptr : it->get();
}

// Destroys the sections, so references and pointers obtained from Section or FindSection must not
// be used afterwards.
void TCADConfig::Reset()
{
    ClearValues();
    FSections.clear();
    ImportSettings = {};
    QuietImport = false;
}

TCADConfig& CADConfig()
{
    static TCADConfig config;
    return config;
}

} // namespace pds::host
