#pragma once
// Loading and unloading of the module, the way the host loads a plug-in: each
// unit's initialisation runs once, in dependency order, and registers what the
// unit offers; unloading runs the finalisations in reverse order.
#include <QStringList>

namespace pds {

// Runs every unit's initialisation in load order. Loading twice does nothing.
void LoadModule();

// Runs the finalisations of the loaded units in reverse order.
void UnloadModule();

bool IsModuleLoaded();

// The names of the units that take part in loading, in load order.
QStringList ModuleUnits();

} // namespace pds
