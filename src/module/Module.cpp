#include "module/Module.h"

#include "commands/NewDefinedShapeDlgCmd.h"
#include "host/app/Kqapplc.h"
#include "script/uScriptShapes.h"
#include "shapes/UGcsShapes.h"
#include "shapes/uDefinedShapes.h"

namespace pds {

namespace {

struct TUnitEntry {
    const char* Name;
    void (*Initialization)();
    void (*Finalization)();
};

// The module's units in load order. A unit without initialisation or
// finalisation has a null entry for it.
const TUnitEntry Units[] = {
    {"uDefinedShapes", uDefinedShapes_Initialization, uDefinedShapes_Finalization},
    {"uScriptShapes", uScriptShapes_Initialization, uScriptShapes_Finalization},
    {"UGcsShapes", UGcsShapes_Initialization, UGcsShapes_Finalization},
    {"NewDefinedShapeDlg", NewDefinedShapeDlg_Initialization, NewDefinedShapeDlg_Finalization},
};

bool Loaded = false;

} // namespace

void LoadModule()
{
    if (Loaded)
        return;
    for (const TUnitEntry& unit : Units)
        if (unit.Initialization)
            unit.Initialization();
    // The host's translations apply from the start, so that the first shape
    // made is already named and captioned in the host's language, not only
    // those made after a dialog has been opened.
    LoadLocaleStrings();
    host::AppSys().RunLocaleProcs();
    Loaded = true;
}

void UnloadModule()
{
    if (!Loaded)
        return;
    for (auto it = std::rbegin(Units); it != std::rend(Units); ++it)
        if (it->Finalization)
            it->Finalization();
    Loaded = false;
}

bool IsModuleLoaded()
{
    return Loaded;
}

QStringList ModuleUnits()
{
    QStringList names;
    for (const TUnitEntry& unit : Units)
        names << QString::fromLatin1(unit.Name);
    return names;
}

} // namespace pds
