// One keystroke in the script dialog of the bundled flange (法兰.js), the
// editor laid over the first row: the editor's change handler, through
// ParamValueChanged (the script's SetDimension, the preview and the
// annotation drawn again at the dialog's preview size of 190 x 185, the
// script's DimensionsValid into the warning line) to the preview control
// painted. Read the median line; the target is under 2 ms.
#include "dialogs/NewDefinedShapeDlg.h"
#include "host/app/Kqlib.h"
#include "script/uScriptShapes.h"
#include "shapes/uDefinedShapes.h"
#include "touch/TcCalcEdit.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace pds;

void ScriptDialogKeystroke(benchmark::State& state)
{
    TScriptDefinedShape shape(host::ProgramDir() + "ScriptShapes/" + QString::fromUtf8("法兰.js"));
    TDlgScriptDefinedShape dlg;
    dlg.FShape = &shape;
    dlg.FScriptShape = &shape;
    dlg.show();
    QApplication::processEvents();
    dlg.SelTag = 0;
    dlg.PlaceEditor();
    if (!dlg.CalcEditInput->isVisible()) {
        state.SkipWithError("the editor was not laid over the first row");
        return;
    }
    const QString texts[] = {QStringLiteral("150"), QStringLiteral("151")};
    int i = 0;
    for (auto _ : state) {
        i ^= 1;
        dlg.CalcEditInput->setText(texts[i]);   // fires the change handler
        dlg.ImagePreview->repaint();
        dlg.PreviewCanvas().ClearCalls();
    }
    if (dlg.gdParams->Cell(1, 0) != texts[i])
        state.SkipWithError("the keystroke did not reach the grid");
}

BENCHMARK(ScriptDialogKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(10)->DisplayAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The dialog reads the user's settings store: keep it away from the home folder.
    QTemporaryDir appData;
    qputenv("SHAPEHOST_APPDATA_DIR", (appData.path() + "/").toUtf8());
    QApplication app(argc, argv);
    pds::uDefinedShapes_Initialization();
    pds::uScriptShapes_Initialization();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    pds::uScriptShapes_Finalization();
    pds::uDefinedShapes_Finalization();
    return 0;
}
