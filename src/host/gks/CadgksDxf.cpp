// Reading and writing of kernel documents.
#include "host/gks/Cadgks.h"

namespace pds::host {

bool TCADDocument::LoadFromFile(const QString& fileName, const QString& options)
{
    SetLastError(QStringLiteral("Cannot read \"%1\": drawing files are not supported").arg(fileName));
    return false;
}

bool TCADDocument::SaveToFile(const QString& fileName, const QString& options)
{
    SetLastError(QStringLiteral("Cannot write \"%1\": drawing files are not supported").arg(fileName));
    return false;
}

} // namespace pds::host
