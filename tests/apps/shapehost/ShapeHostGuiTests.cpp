// "shapehost gui FILE": the parameter dialog of the command the host starts
// for the file, driven inside its modal loop; on OK the saved nest document
// and the listed parts.
#include "ShapeHost.h"
#include "ShapeHostTestSupport.h"
#include "dialogs/ModalRunner.h"
#include "dialogs/PressDialog.h"
#include "dialogs/NewDefinedShapeDlg.h"
#include "host/app/Kqlib.h"
#include "host/app/Kqsettings.h"
#include "support/TestSupport.h"
#include "touch/TcCalcEdit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace pds::shapehost {
namespace {

using testsupport::PressCancel;
using testsupport::PressOk;

// Runs the gui and define commands through RunHost and checks the exit code, the printed lines and
// the files left behind. The gui command blocks in the dialog's modal loop, so the press or the
// typing is arranged before RunHost is called. Output lines are split at tabs, and tests pick
// name, quantity and area by field position. The program folder variable, the working folder and
// the dialog settings file outlive a single run, so tests restore or clear them around the runs
// that depend on them.
nlohmann::ordered_json ReadJson(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // With exceptions switched off, malformed text gives a discarded value instead of a throw.
    // Callers test is_object(), which is false for that value and for the null returned when the
    // file cannot be opened.
    return nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
}

// Points the program folder at a fresh folder for the life of the object.
class TProgramDirScope {
public:
    explicit TProgramDirScope(const QString& dir) : FSaved(qgetenv("SHAPEHOST_PROGRAM_DIR"))
    {
        qputenv("SHAPEHOST_PROGRAM_DIR", dir.toUtf8());
    }
    ~TProgramDirScope() { qputenv("SHAPEHOST_PROGRAM_DIR", FSaved); }
    // A copy would restore the variable a second time, possibly while the original scope is still
    // in use.
    TProgramDirScope(const TProgramDirScope&) = delete;
    TProgramDirScope& operator=(const TProgramDirScope&) = delete;

private:
    // The variable's value before the scope began; the destructor writes it back.
    QByteArray FSaved;
};

TEST(ShapeHostGui, ConfirmedScriptShapeIsSavedAndListed)
{
    const QString out = testsupport::TempDir() + "flange-nest.dxf";
    // Has to precede RunHost, which does not return until the dialog is closed.
    PressOk();
    const TRun r = RunHost({"gui", host::ProgramDir() + "ScriptShapes/法兰.js", "--out", out});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
    // The summary lies beside the nest document: same folder and base name, with .json in place of
    // .dxf.
    const QString json = testsupport::TempDir() + "flange-nest.json";
    const QStringList lines = r.Out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.Out.toStdString();
    EXPECT_EQ(lines[0], "saved\t" + out);
    EXPECT_EQ(lines[1], "summary\t" + json);
    EXPECT_TRUE(lines[2].startsWith("part\t1\t法兰\t10\t8\t")) << lines[2].toStdString();

    EXPECT_TRUE(QFile::exists(out));
    const nlohmann::ordered_json summary = ReadJson(json);
    ASSERT_TRUE(summary.is_object());
    EXPECT_EQ(summary["part_count"], 1);
    // The same 10 that the part line lists as its quantity, since there is only one part.
    EXPECT_EQ(summary["total_quantity"], 10);

    // The dialog's values are written to the settings file for the next run.
    QFile settings(host::DialogSettingsFileName());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << host::DialogSettingsFileName().toStdString();
    EXPECT_TRUE(settings.readAll().contains("ssFlange"));
}

// A duct-shape script goes to the duct-shape command wherever it lies: by
// its standard type, or, without one, by its making unfolding shapes.
// Another script goes to the standard command.
TEST(ShapeHostGui, DuctShapesAreDefinedByTheDuctCommand)
{
    const QString program = testsupport::TempDir() + "program/";
    const QString ductDir = program + "ShapeResources/ExpandShapes/";
    ASSERT_TRUE(QDir().mkpath(ductDir + "more"));
    const QString fixture = QStringLiteral(SHAPEHOST_COMMANDS_FIXTURES_DIR "/duct-elbow.js");
    const QString duct = ductDir + "duct-elbow.js";
    const QString inSubfolder = ductDir + "more/duct-elbow.js";
    const QString elsewhere = testsupport::TempDir() + "duct-elbow.js";
    for (const QString& copy : {duct, inSubfolder, elsewhere}) {
        // QFile::copy does not overwrite, so a copy left by an earlier run would make the next
        // line fail.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(fixture, copy)) << copy.toStdString();
    }
    // A tee without its standard type: its unfolding shape makes it a duct shape.
    QString tee;
    // The bundled scripts are located through ProgramDir(), so the tee is read and the flange's
    // path is built before TProgramDirScope redirects that folder.
    ASSERT_TRUE(host::ReadTextFile(host::ProgramDir() + "ShapeResources/ExpandShapes/等径圆管任意角度三通.js", tee));
    tee.replace(QRegularExpression("function StdType\\(\\) \\{\\s*return 22;"), "function StdType() {\n  return -1;");
    // Proves that the replacement took place. If the pattern no longer matched, the tee would keep
    // its standard type and the untyped case would go untested.
    ASSERT_TRUE(tee.contains("return -1;"));
    const QString untypedTee = testsupport::TempDir() + "tee.js";
    ASSERT_TRUE(host::WriteTextFileUtf8(untypedTee, tee));
    const QString flange = host::ProgramDir() + "ScriptShapes/法兰.js";
    const TProgramDirScope scope(program);

    struct TCase {
        QString File;
        int Parts;        // the duct command defines one part per piece
        QString First;    // name and quantity of the first listed part
    };
    // The first four rows are the same script at different places: directly in the duct folder,
    // through a path containing "..", in a subfolder and outside the program folder. Quantities
    // count pieces, so the elbow's two ends over ten elbows give 20, while one tee piece gives 10.
    const TCase cases[] = {
        {duct, 2, "等径圆管弯头 端节\t20"},
        {ductDir + "more/../duct-elbow.js", 2, "等径圆管弯头 端节\t20"},
        {inSubfolder, 2, "等径圆管弯头 端节\t20"},
        {elsewhere, 2, "等径圆管弯头 端节\t20"},
        {untypedTee, 2, "等径圆管任意角度三通 第1件\t10"},
        {flange, 1, "法兰\t10"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        const QString out = testsupport::TempDir() + "duct-nest.dxf";
        PressOk();
        const TRun r = RunHost({"gui", c.File, "--out", out});
        ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
        QStringList parts;
        // Fields 2 to 3 are the name and the quantity, still joined by their tab, which is why the
        // expected texts contain one.
        for (const QString& line : r.Out.split('\n', Qt::SkipEmptyParts))
            if (line.startsWith("part\t"))
                parts << line.section('\t', 2, 3);
        ASSERT_EQ(parts.size(), c.Parts) << r.Out.toStdString();
        EXPECT_EQ(parts[0], c.First);
    }
}

TEST(ShapeHostGui, WithoutOutTheNestDocumentGoesToTheWorkingFolder)
{
    const QString work = testsupport::TempDir() + "work/";
    ASSERT_TRUE(QDir().mkpath(work));
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));
    PressOk();
    const TRun r = RunHost({"gui", host::ProgramDir() + "ScriptShapes/法兰.js"});
    // The working folder belongs to the process. It is restored before the first assertion on the
    // run, because a failing ASSERT returns at once and would leave later tests in this folder.
    QDir::setCurrent(saved);
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    // The default name is the shape file's base name followed by "-parts.dxf".
    const QString expected = QDir(work).absoluteFilePath("法兰-parts.dxf");
    EXPECT_TRUE(r.Out.startsWith("saved\t" + expected + "\n")) << r.Out.toStdString();
    EXPECT_TRUE(QFile::exists(expected));
}

TEST(ShapeHostGui, PngDrawsTheDialogAsItShowsAndMakesNoPart)
{
    const QString work = testsupport::TempDir() + "picture/";
    // Starts from an empty folder, since the test later compares its complete file list.
    QDir(work).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(work));
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));
    const QString flange = host::ProgramDir() + "ScriptShapes/法兰.js";
    // No press is arranged here: --png itself closes the dialog after drawing it.
    const TRun r = RunHost({"gui", flange, "--png", work + "dialog.png"});
    const TRun both = RunHost({"gui", flange, "--png", work + "dialog.png", "--out", work + "n.dxf"});
    QDir::setCurrent(saved);
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    EXPECT_EQ(r.Out, "picture\t" + work + "dialog.png\n");
    EXPECT_EQ(QImage(work + "dialog.png").size(), QSize(549, 375));
    // Read after both runs, so it also shows that the refused combination of --png and --out wrote
    // no n.dxf.
    EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList{"dialog.png"});   // no nest document
    EXPECT_EQ(both.Code, ExitUsage);
    EXPECT_TRUE(both.Err.contains("--png closes the dialog without making parts")) << both.Err.toStdString();
}

TEST(ShapeHostGui, NoPartMadeFailsWithTheReason)
{
    const QString out = testsupport::TempDir() + "never.dxf";
    // A file left by an earlier run would defeat the check that none was saved.
    QFile::remove(out);
    const QString missing = testsupport::TempDir() + "missing.js";
    struct TCase {
        const char* Name;
        QStringList Args;
        bool Cancel;              // a dialog opens and is cancelled
        QStringList ErrParts;     // the lines of standard error contain these, in order
    };
    const TCase cases[] = {
        {"Cancelled", {"gui", host::ProgramDir() + "ScriptShapes/法兰.js", "--out", out}, true,
         {"shapehost: cancelled: no part was made from "}},
        {"MissingFile", {"gui", missing, "--out", out}, false,
         {"shapehost: No such File Exist: " + missing, "shapehost: cancelled"}},
        {"NoShapeClass", {"gui", testsupport::TempDir() + "plate.xyz", "--out", out}, false,
         {"no shape class is registered for '.xyz' files"}},
        {"NoFile", {"gui"}, false, {"shapehost: the part chooser is not built yet"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Only the cancelled row gets as far as a dialog; the other rows fail without one and need
        // no press.
        if (c.Cancel)
            PressCancel();
        const TRun r = RunHost(c.Args);
        EXPECT_EQ(r.Code, ExitFailure);
        EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
        const QStringList lines = r.Err.split('\n', Qt::SkipEmptyParts);
        // ErrParts has one entry per expected line, so an extra message fails as well. The missing
        // file gives two lines: the reason, then the cancellation.
        ASSERT_EQ(lines.size(), c.ErrParts.size()) << r.Err.toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].contains(c.ErrParts[i])) << lines[i].toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// The lines of a run without the file names, which differ between runs.
QStringList PartLines(const TRun& r)
{
    QStringList parts;
    for (const QString& line : r.Out.split('\n', Qt::SkipEmptyParts))
        if (line.startsWith("part\t"))
            parts << line;
    return parts;
}

// Every run starts from the shapes' defaults.
void ForgetDialogValues()
{
    // A confirmed dialog writes its values to this file, and a following run would start from them
    // instead of the defaults.
    QFile::remove(host::DialogSettingsFileName());
    host::ResetDialogSettingsForTests();
}

// "define" makes what "gui" makes for the same values: one script shape,
// one template and every duct script at its defaults, and the elbow with
// values typed in the dialog and given on the command line.
TEST(ShapeHostDefine, MakesWhatTheDialogMakes)
{
    struct TCase {
        QString File;
        QList<QPair<QString, QString>> Values;   // typed in the dialog, given to define
    };
    std::vector<TCase> cases = {
        {host::ProgramDir() + "ScriptShapes/法兰.js", {}},
        {host::ProgramDir() + "ShapeResources/PollexShapes/CN/矩形.qzv", {{"101", "240"}}},
        {host::ProgramDir() + "ShapeResources/ExpandShapes/等径圆管弯头.js", {{"BendAngle", "15"}, {"Pieces", "10"}}},
    };
    const QDir ducts(host::ProgramDir() + "ShapeResources/ExpandShapes/");
    // The elbow therefore runs twice: above with its typed values and here with its defaults.
    for (const QString& name : ducts.entryList({"*.js"}, QDir::Files, QDir::Name))
        cases.push_back({ducts.absoluteFilePath(name), {}});
    // Guards against an empty or misplaced script folder, with which the loop would pass having
    // tested almost nothing. Beside the three fixed cases at least eight duct scripts must be
    // found.
    ASSERT_GT(cases.size(), 10u);

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        const QString out = testsupport::TempDir() + "define-nest.dxf";
        ForgetDialogValues();
        testsupport::RunModalAs<TDlgNewDefinedShape>([&](TDlgNewDefinedShape* dlg) {
            for (const auto& [name, value] : c.Values) {
                for (int row = 0; row < dlg->FDimensions.Count(); ++row) {
                    if (dlg->FDimensions[row].Name != name)
                        continue;
                    // Column 1 of the grid holds the values, and the grid's rows follow the order
                    // of FDimensions. Clicking the cell directs the input editor to that
                    // dimension.
                    const QRect cell = dlg->gdParams->visualRect(dlg->gdParams->model()->index(row, 1));
                    QTest::mouseClick(dlg->gdParams->viewport(), Qt::LeftButton, {}, cell.center());
                    // The typed digits must replace the present value, not be added to it.
                    dlg->CalcEditInput->selectAll();
                    QTest::keyClicks(dlg->CalcEditInput, value);
                }
            }
            QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
            // A dialog that refuses its values stays open after OK. Rejecting it ends the modal
            // loop, so the test fails at the exit code below instead of hanging.
            if (dlg->isVisible())
                dlg->reject();
        });
        const TRun gui = RunHost({"gui", c.File, "--out", out});
        ASSERT_EQ(gui.Code, ExitOk) << gui.Err.toStdString();

        // The dialog run has just saved its values. Without clearing them, define could agree with
        // gui merely by picking them up.
        ForgetDialogValues();
        QStringList args{"define", c.File};
        for (const auto& [name, value] : c.Values)
            args << name + "=" + value;
        args << "--out" << out;
        const TRun define = RunHost(args);
        ASSERT_EQ(define.Code, ExitOk) << define.Err.toStdString();
        EXPECT_TRUE(define.Out.startsWith("saved\t" + out + "\nsummary\t")) << define.Out.toStdString();
        // Whole part lines are compared, so quantities and areas must agree too, not just the
        // names.
        EXPECT_EQ(PartLines(define), PartLines(gui));
        // Two empty lists would also compare equal.
        ASSERT_FALSE(PartLines(define).isEmpty());
        // Every part is named, and a shape of several pieces names each piece.
        QStringList names;
        for (const QString& line : PartLines(define))
            names << line.section('\t', 2, 2);
        // removeDuplicates returns how many entries it removed, so 0 means that all names differ.
        EXPECT_EQ(names.removeDuplicates(), 0) << names.join(", ").toStdString();
        for (const QString& name : names)
            EXPECT_FALSE(name.isEmpty());
    }
    // The elbow of 15 degrees in 10 pieces: two ends, eight middles.
    ForgetDialogValues();
    const TRun elbow = RunHost({"define", host::ProgramDir() + "ShapeResources/ExpandShapes/等径圆管弯头.js",
                                "BendAngle=15", "Pieces=10", "--out", testsupport::TempDir() + "elbow.dxf"});
    ASSERT_EQ(elbow.Code, ExitOk) << elbow.Err.toStdString();
    const QStringList parts = PartLines(elbow);
    ASSERT_EQ(parts.size(), 2);
    // Ten elbows are made: 2 ends × 10 = 20 here, and 8 middles × 10 = 80 for the next part.
    EXPECT_EQ(parts[0].section('\t', 2, 3), "等径圆管弯头 端节\t20");
    EXPECT_EQ(parts[1].section('\t', 2, 3), "等径圆管弯头 中节\t80");

    // In inches every length is 25.4 times as long (the outline's arcs are
    // flattened at a tolerance of their own, hence the area's slack).
    ForgetDialogValues();
    const TRun inch = RunHost({"define", host::ProgramDir() + "ScriptShapes/法兰.js", "--inch", "--out",
                               testsupport::TempDir() + "inch.dxf"});
    ForgetDialogValues();
    const TRun mm = RunHost({"define", host::ProgramDir() + "ScriptShapes/法兰.js", "--out",
                             testsupport::TempDir() + "mm.dxf"});
    ASSERT_EQ(inch.Code, ExitOk) << inch.Err.toStdString();
    ASSERT_EQ(mm.Code, ExitOk) << mm.Err.toStdString();
    // Field 5 is the area, which grows with the square of the length: 25.4 × 25.4 = 645.16, within
    // 0.5.
    EXPECT_NEAR(PartLines(inch)[0].section('\t', 5).toDouble() / PartLines(mm)[0].section('\t', 5).toDouble(),
                25.4 * 25.4, 0.5);
}

// What the dialog refuses, define refuses: exit 1 with the dialog's own
// message, and nothing is saved.
TEST(ShapeHostDefine, RefusedValuesFailWithTheDialogsMessage)
{
    const QString flange = host::ProgramDir() + "ScriptShapes/法兰.js";
    const QString elbow = host::ProgramDir() + "ShapeResources/ExpandShapes/等径圆管弯头.js";
    const QString plate = host::ProgramDir() + "ShapeResources/PollexShapes/CN/矩形.qzv";
    struct TCase {
        const char* Name;
        QStringList Args;
        QStringList Err;   // standard error holds these
    };
    // The rows cover a value beyond its range, a fraction for an integer, text, an unknown name, a
    // doubled name, the script's own verdict and the solver's. HoleCount and holecount count as
    // the same dimension, so names match regardless of case. An inner radius of 170 lies within
    // reach of no range message here; it is refused by comparison with the outer radius, which
    // stands at 150.
    const TCase cases[] = {
        {"AboveMax", {flange, "RadiusOuter=6000"}, {"RadiusOuter=6000 refused", "1 到 5000", "仍使用 150"}},
        {"PointInAnInteger", {elbow, "Pieces=5.5"}, {"Pieces=5.5 refused", "整数"}},
        {"NoNumber", {flange, "RadiusOuter=abc"}, {"不是数值"}},
        {"UnknownName", {flange, "Bogus=1"}, {"no dimension 'Bogus'", "RadiusOuter"}},
        {"GivenTwice", {flange, "HoleCount=7", "holecount=8"}, {"HoleCount=7 and holecount=8", "HoleCount twice"}},
        {"TemplateGivenTwice", {plate, "101=240", "101=250"}, {"101=240 and 101=250", "101 twice"}},
        {"ScriptVerdict", {flange, "RadiusInner=170"}, {"内圆半径必须小于外圆半径"}},
        {"SolverRefuses", {plate, "101=-30"}, {"101=-30 refused", "参数无效，请正确输入参数！"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first row's message quotes 150 as the value still in use, which holds only when the
        // run starts from the defaults.
        ForgetDialogValues();
        const QString out = testsupport::TempDir() + "refused.dxf";
        QFile::remove(out);
        const TRun r = RunHost(QStringList{"define"} + c.Args + QStringList{"--out", out});
        // Unlike the shape command, which reports text or an unknown name as a usage error, define
        // answers all of these rows with ExitFailure.
        EXPECT_EQ(r.Code, ExitFailure);
        EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
        for (const QString& part : c.Err)
            EXPECT_TRUE(r.Err.contains(part)) << r.Err.toStdString();
        // The file was removed before the run, so finding it here would mean that a refused value
        // still produced a nest document.
        EXPECT_FALSE(QFile::exists(out));
    }
}

} // namespace
} // namespace pds::shapehost
