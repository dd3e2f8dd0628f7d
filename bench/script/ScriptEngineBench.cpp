// Benchmarks of the shape-script engine, on the bundled flange script (the
// fixture plate script when the program folder has no flange):
//   EngineLoad        load the script (its compiled engine kept), run "DimensionsInitial"
//   DialogKeystroke   SetDimension + DimensionsValid + DrawPreview at 190x185
//                     + DrawTips, what one keystroke in the dimension dialog costs
//   TemplateRequest   one JSON request through the template-shapes service,
//                     the script's compiled engine kept from the request before
//   TemplateRequestCold  the same with no kept engine: the first request of a file
// Each runs 10 repetitions; read the median lines.
#include "host/app/Kqapplc.h"
#include "host/app/Kqlib.h"
#include "host/vcl/Graphics.h"
#include "script/uScriptShapes.h"
#include "shapes/uDefinedShapes.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace pds;

struct TBenchScript {
    QString File;
    QString TemplateName;
    QString Dimension;     // the dimension a keystroke changes
    double Low = 0;
    double High = 0;
};

TBenchScript BenchScript()
{
    const QString flange = host::ProgramDir() + "ScriptShapes/" + QString::fromUtf8("法兰.js");
    if (QFileInfo(flange).isFile())
        return {flange, QString::fromUtf8("法兰"), "RadiusOuter", 150, 151};
    return {QStringLiteral(SHAPEHOST_BENCH_FIXTURES_DIR) + "scripts/plate.js",
            QStringLiteral(SHAPEHOST_BENCH_FIXTURES_DIR) + "scripts/plate", "Width", 100, 101};
}

void EngineLoad(benchmark::State& state)
{
    const TBenchScript script = BenchScript();
    for (auto _ : state) {
        TScriptShapes engine(script.File);
        benchmark::DoNotOptimize(engine.Dimensions().size());
    }
}

void DialogKeystroke(benchmark::State& state)
{
    const TBenchScript script = BenchScript();
    TScriptDefinedShape shape(script.File);
    host::TImage image(190, 185);
    bool high = false;
    QString message;
    for (auto _ : state) {
        high = !high;
        shape.SetDimension(script.Dimension, high ? script.High : script.Low);
        benchmark::DoNotOptimize(shape.DimensionsValid(message));
        shape.DrawPreview(&image);
        shape.DrawTips(0, &image.Canvas());
        image.Canvas().ClearCalls();   // the recording would grow with every keystroke
    }
}

// The request a bench sends: the bench script with one dimension changed.
nlohmann::ordered_json BenchRequest()
{
    const TBenchScript script = BenchScript();
    nlohmann::ordered_json request;
    request["Template"] = script.TemplateName.toStdString();
    request["Params"][script.Dimension.toStdString()] = script.High;
    return request;
}

void TemplateRequest(benchmark::State& state)
{
    std::shared_ptr<ITemplateShapes> service;
    host::AppSys().Supports(IID_ITemplateShapes, service);
    const nlohmann::ordered_json request = BenchRequest();
    for (auto _ : state) {
        host::TGksShapes shapes;
        service->CreateShapesFromJson(request, shapes);
        benchmark::DoNotOptimize(shapes.GetCount());
    }
}

void TemplateRequestCold(benchmark::State& state)
{
    std::shared_ptr<ITemplateShapes> service;
    host::AppSys().Supports(IID_ITemplateShapes, service);
    const nlohmann::ordered_json request = BenchRequest();
    for (auto _ : state) {
        state.PauseTiming();
        TScriptEngineCache::Instance().Clear();
        state.ResumeTiming();
        host::TGksShapes shapes;
        service->CreateShapesFromJson(request, shapes);
        benchmark::DoNotOptimize(shapes.GetCount());
    }
}

BENCHMARK(EngineLoad)->Unit(benchmark::kMicrosecond)->Repetitions(10)->DisplayAggregatesOnly(true);
BENCHMARK(DialogKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(10)->DisplayAggregatesOnly(true);
BENCHMARK(TemplateRequest)->Unit(benchmark::kMicrosecond)->Repetitions(10)->DisplayAggregatesOnly(true);
BENCHMARK(TemplateRequestCold)->Unit(benchmark::kMicrosecond)->Repetitions(10)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    pds::uDefinedShapes_Initialization();
    pds::uScriptShapes_Initialization();
    // Template names resolve in the program's script folder, never in the
    // user's public documents folder.
    pds::host::AppSys().SetConfig("TemplatePath", pds::host::ProgramDir() + "ScriptShapes/");

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    pds::uScriptShapes_Finalization();
    pds::uDefinedShapes_Finalization();
    return 0;
}
