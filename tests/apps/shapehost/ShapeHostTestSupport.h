#pragma once
// Runs the host program's command line in the test process and keeps what it
// wrote to standard output and standard error.
#include "ShapeHost.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace pds::shapehost {

struct TRun {
    int Code = -1;
    QByteArray OutBytes;   // standard output as written
    QString Out;           // the same, read as UTF-8
    QString Err;
};

// Everything written to the stream so far.
inline QByteArray ReadAll(FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, qsizetype(n));
    return bytes;
}

inline TRun RunHost(const QStringList& args)
{
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    TRun r;
    r.Code = RunShapeHost(args, out, err);
    r.OutBytes = ReadAll(out);
    r.Out = QString::fromUtf8(r.OutBytes);
    r.Err = QString::fromUtf8(ReadAll(err));
    std::fclose(out);
    std::fclose(err);
    return r;
}

} // namespace pds::shapehost
