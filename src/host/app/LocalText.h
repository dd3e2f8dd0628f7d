#pragma once
// A user text in the host's language: the Chinese text on a Chinese host
// (simplified or traditional), the English one on any other.
#include "host/app/Kqapplc.h"

#include <QString>

namespace pds::host {

inline QString LocalText(const QString& Chinese, const QString& English)
{
    const int id = AppSys().LanguageId();
    return id == LANG_SIMPLIFIED_CHINESE || id == LANG_TRADITIONAL_CHINESE ? Chinese : English;
}

} // namespace pds::host
