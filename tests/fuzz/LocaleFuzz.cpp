// The locale file: read, its texts put in place of the module's own, and each
// text used as the module uses it (some are formats filled with values).
#include "FuzzSupport.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqmui.h"
#include "shapes/uDefinedShapes.h"

#include <vector>

using namespace pds;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    static const std::vector<QString> builtIn = [] {
        std::vector<QString> texts;
        for (const TDefinedShapesText& t : DefinedShapesTexts())
            texts.push_back(*t.Value);
        return texts;
    }();

    auto* locale = new host::TKqLocaleResource;
    host::SetLocale(locale);
    if (locale->LoadFromFile(fuzzsupport::WriteInput(data, size, "locale.ini"))) {
        locale->Enabled = true;
        LoadLocaleStrings();
        for (const TDefinedShapesText& t : DefinedShapesTexts())
            host::FormatText(*t.Value, {QVariant(7), QVariant(2.5), QVariant(QString("Width"))});
    }
    host::SetLocale(nullptr);
    size_t i = 0;
    for (const TDefinedShapesText& t : DefinedShapesTexts())
        *t.Value = builtIn[i++];
    return 0;
}
