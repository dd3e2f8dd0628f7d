#pragma once
// The host's CAD configuration: named values, grouped into named sections,
// plus the drawing-import settings. Kept in memory for the process.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace pds::host {

// One group of named values. Names are case-sensitive.
class TCADConfigSection {
public:
    TCADConfigSection() = default;
    TCADConfigSection(const TCADConfigSection&) = delete;
    TCADConfigSection& operator=(const TCADConfigSection&) = delete;
    virtual ~TCADConfigSection() = default;

    // A null QVariant when nothing is stored under the name.
    QVariant GetValue(const QString& name) const;
    void SetValue(const QString& name, const QVariant& value);
    bool Contains(const QString& name) const { return FValues.contains(name); }
    void Remove(const QString& name) { FValues.remove(name); }
    QStringList Names() const;

    // Typed reads: `def` when nothing is stored or the value does not convert.
    QString GetStr(const QString& name, const QString& def = QString()) const;
    int GetInteger(const QString& name, int def = 0) const;
    double GetDouble(const QString& name, double def = 0.0) const;
    bool GetBool(const QString& name, bool def = false) const;
    void SetStr(const QString& name, const QString& value) { SetValue(name, value); }
    void SetInteger(const QString& name, int value) { SetValue(name, value); }
    void SetDouble(const QString& name, double value) { SetValue(name, value); }
    void SetBool(const QString& name, bool value) { SetValue(name, value); }

    void ClearValues() { FValues.clear(); }

private:
    QHash<QString, QVariant> FValues;
};

// Drawing-import settings: two switches of one option group (A, B) and a
// switch with two values of another (C).
struct TCADImportSettings {
    bool SwitchA = true;
    bool SwitchB = true;
    bool SwitchC = false;
    double ValueC1 = 0.01;
    double ValueC2 = 0.01;
};

class TCADConfig : public TCADConfigSection {
public:
    TCADConfig() = default;

    // The named sub-section, created empty on first use.
    TCADConfigSection& Section(const QString& name);
    // Null when the sub-section was never created.
    const TCADConfigSection* FindSection(const QString& name) const;

    TCADImportSettings ImportSettings;
    // Suppresses the message box about unsupported files after an import.
    bool QuietImport = false;

    // Back to the state of a fresh configuration.
    void Reset();

private:
    QHash<QString, std::shared_ptr<TCADConfigSection>> FSections;
};

// The host's CAD configuration (one per process).
TCADConfig& CADConfig();

} // namespace pds::host
