// The main of the pattern benches. As shapehost runs: freed memory stays with
// the process, so a pattern does not fault in the pages the previous one freed.
#include "host/app/Kqlib.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    pds::host::KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
