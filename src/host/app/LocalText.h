#pragma once
// A user text in the host's language: the Chinese text on a Chinese host
// (simplified or traditional), the English one on any other.
#include "host/app/Kqapplc.h"

#include <QString>

#include <utility>

namespace pds::host {

inline QString LocalText(const QString& Chinese, const QString& English)
{
    const int id = AppSys().LanguageId();
    return id == LANG_SIMPLIFIED_CHINESE || id == LANG_TRADITIONAL_CHINESE ? Chinese : English;
}

// A resource string of the host's libraries in both languages; it reads as
// the text of the host's language at the moment it is used.
class TLocalString {
public:
    TLocalString(const char16_t* Chinese, const char* English) : FChinese(Chinese), FEnglish(English) {}

    QString Text() const { return LocalText(QString::fromUtf16(FChinese), QString::fromUtf8(FEnglish)); }
    operator QString() const { return Text(); }
    template <class... A>
    QString arg(A&&... args) const
    {
        return Text().arg(std::forward<A>(args)...);
    }

private:
    const char16_t* FChinese;
    const char* FEnglish;
};

} // namespace pds::host
