// Constraint-template part files (".qzv"): read, solved, turned into kernel
// shapes, written and read again. What was read must write out as a file
// that reads back.
#include "FuzzSupport.h"

#include "host/gcs/Ucqzvfile.h"
#include "host/gcs/Ugcsadapt.h"

using namespace pds;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::Start();
    host::TGCSDocument doc;
    try {
        host::TQzvFile(&doc).LoadFromText(QString::fromUtf8(fuzzsupport::Bytes(data, size)), "part.qzv");
    } catch (const host::EGcsError&) {
        return 0;
    }
    fuzzsupport::Refusable([&] { host::TGCSAdaptTool::GcsToGksShapes(doc); });
    const QString saved = host::TQzvFile(&doc).SaveToText();
    host::TGCSDocument reread;
    try {
        host::TQzvFile(&reread).LoadFromText(saved, "saved.qzv");
    } catch (const host::EGcsError& e) {
        fuzzsupport::Fail("a part file read does not read back once written: " + e.Message() + "\n" + saved);
    }
    return 0;
}
