// The dialog-settings file: opened (a malformed one is moved aside), a value
// stored and saved. Whatever was read must save as a file that reads back
// with the stored value.
#include "FuzzSupport.h"

#include "host/app/Kqsettings.h"

#include <QFile>

using namespace pds;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    const QString path = fuzzsupport::WriteInput(data, size, "DialogSettings.json");
    QFile::remove(path + ".bad");
    {
        auto store = host::TDialogSettingsStore::Open(path);
        store->GetValue("ssRing", "Diameter");
        store->SetValue("fuzz", "Width", 12.5);
        store->SetValue("fuzz", "Count", 3);
        if (!store->Save())
            fuzzsupport::Fail("the settings cannot be saved");
    }
    QFile::remove(path + ".bad");
    auto reread = host::TDialogSettingsStore::Open(path);
    if (QFile::exists(path + ".bad"))
        fuzzsupport::Fail("saved settings do not read back");
    if (reread->GetValue("fuzz", "Width") != QVariant(12.5) || reread->GetValue("fuzz", "Count") != QVariant(3))
        fuzzsupport::Fail("saved settings read back with other values");
    return 0;
}
