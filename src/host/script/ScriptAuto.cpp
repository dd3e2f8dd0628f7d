#include "host/script/ScriptAuto.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace pds::host {

TAutoObject* NewAutoObject(const void*)
{
    return new TAutoObject;
}

TAutoObject::~TAutoObject()
{
    // The script dropped a new object it neither freed nor handed to a list:
    // nobody else can reach it any more.
    if (FHold == THold::Script)
        DeleteObject();
}

void TAutoObject::DeleteObject()
{
    if (FHolder)
        FHolder->Delete();
    FHolder.reset();
}

QString TAutoObject::TypeName() const
{
    if (!FHolder)
        return QString();
    const char* mangled = FHolder->Type().name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    // "pds::host::TGksCircle" reads as "TGksCircle" for a script author.
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

} // namespace pds::host
