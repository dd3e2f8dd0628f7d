#pragma once
// The host's dialog-settings store: the last values a user entered in a
// dialog, kept per key (a shape's settings key: a standard type name, an
// online part key, a template name or a file path).
//
// All sections live in one JSON file, <appdata>/Pelnor/Pollex/DialogSettings.json:
//
//   {
//     "ssRing": {"Diameter": 120.0, "Count": 4},
//     "/home/li/零件/法兰.qzv": {"3": 25.5}
//   }
//
// An object per key, a member per value name, in the order they were first
// stored. Integers are written as JSON integers and doubles always with a
// fraction or exponent ("5.0"), so each value reads back with the type it was
// stored with. Non-finite doubles are written as the strings "NaN",
// "Infinity" and "-Infinity" and read back as doubles.
//
// Sections write through to the store: a value set on one section is seen at
// once by every section of the same key, also by one obtained later. `Save`
// (on a section or the store) writes the whole store to the file atomically.
#include <QString>
#include <QVariant>

#include <memory>

namespace pds::host {

class TDialogSettingsStore;

// One key's section, obtained from the store; the caller owns it. A section
// shares ownership of its store, so it stays usable even after the process's
// store has been reset.
class TAppSettingSection {
public:
    TAppSettingSection(std::shared_ptr<TDialogSettingsStore> store, const QString& key);
    virtual ~TAppSettingSection() = default;

    const QString& Key() const { return FKey; }

    // The value stored under `name`: an int (or qlonglong when it does not
    // fit) for an integer, a double for a double, a QString for anything else
    // found in the file; a null QVariant when nothing is stored.
    QVariant GetValue(const QString& name) const;
    void SetInteger(const QString& name, int value);
    void SetDouble(const QString& name, double value);
    // Writes the whole store to its file; false when that fails.
    bool Save();

private:
    std::shared_ptr<TDialogSettingsStore> FStore;
    QString FKey;
};

class TDialogSettings final : public TAppSettingSection {
public:
    using TAppSettingSection::TAppSettingSection;
};

class TDialogSettingsStore : public std::enable_shared_from_this<TDialogSettingsStore> {
public:
    // A store over `fileName`, loaded from it when the file exists. An
    // unreadable or malformed file is moved aside to "<file>.bad" (so its
    // contents are not lost on the next save) and the store starts empty.
    static std::shared_ptr<TDialogSettingsStore> Open(const QString& fileName);
    ~TDialogSettingsStore();

    const QString& FileName() const { return FFileName; }

    // A new section for `key`; the caller owns it.
    std::unique_ptr<TDialogSettings> GetDialogSettings(const QString& key);

    QVariant GetValue(const QString& key, const QString& name) const;
    void SetValue(const QString& key, const QString& name, int value);
    void SetValue(const QString& key, const QString& name, double value);

    // Writes every section to the file (temporary file, then rename) when
    // anything changed since the store was loaded or last saved.
    bool Save();

private:
    explicit TDialogSettingsStore(const QString& fileName);

    struct TData;
    std::unique_ptr<TData> FData;
    QString FFileName;
};

// The process's store, over DialogSettingsFileName(), loaded on first use.
TDialogSettingsStore& DialogSettings();

// <application data>/Pelnor/Pollex/DialogSettings.json
QString DialogSettingsFileName();

// Drops the process's store without saving, so the next DialogSettings()
// reads the file afresh (from the application-data folder of that moment).
void ResetDialogSettingsForTests();

} // namespace pds::host
