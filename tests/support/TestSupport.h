#pragma once
// Harness helpers shared by the test binaries.
#include "host/app/Kqapplc.h"

#include <QByteArray>
#include <QString>

namespace testsupport {

// Points the user's application-data folder and the public documents folder
// at a fresh temporary folder so tests never touch the real home folder, and
// drops the host configuration's environment overrides.
void IsolateFolders();

// The folder the current test binary writes into (ends with '/').
QString TempDir();

// tests/fixtures/ of the source tree (ends with '/').
QString FixturesDir();

// Writes `bytes` to `file`, creating missing folders; false when that fails.
bool WriteFile(const QString& file, const QByteArray& bytes);

// Makes a FIFO named `name` in TempDir() (replacing what was there) and
// returns its path; an empty text when that fails.
QString MakeFifo(const QString& name);

// Sets (or, with a null value, unsets) an environment variable for the life
// of the object, then puts the earlier state back.
class TEnvOverride {
public:
    TEnvOverride(const char* name, const QByteArray& value)
        : FName(name), FHad(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~TEnvOverride()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }
    TEnvOverride(const TEnvOverride&) = delete;
    TEnvOverride& operator=(const TEnvOverride&) = delete;

private:
    const char* FName;
    bool FHad;
    QByteArray FOld;
};

// Sets the host's unit configuration to inches or millimetres while it
// lives and puts the one it found back afterwards.
class THostUnit {
public:
    explicit THostUnit(bool inch) : FSaved(pds::host::AppSys().GetUnitConfig())
    {
        pds::host::AppSys().SetUnitConfig({inch});
    }
    THostUnit(const THostUnit&) = delete;
    THostUnit& operator=(const THostUnit&) = delete;
    ~THostUnit() { pds::host::AppSys().SetUnitConfig(FSaved); }

private:
    pds::host::TUnitConfig FSaved;
};

// Sets the host's language id while it lives and puts the one it found back
// afterwards.
class THostLanguage {
public:
    explicit THostLanguage(int languageId) : FSaved(pds::host::AppSys().LanguageId())
    {
        pds::host::AppSys().SetLanguageId(languageId);
    }
    THostLanguage(const THostLanguage&) = delete;
    THostLanguage& operator=(const THostLanguage&) = delete;
    ~THostLanguage() { pds::host::AppSys().SetLanguageId(FSaved); }

private:
    int FSaved;
};

} // namespace testsupport
