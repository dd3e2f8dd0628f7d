/*
 * Brings the shape units and the settings store into a known state around each test, and gives the
 * tests helpers that build shapes, write files and act on the dialog. The helpers work through
 * real files and Qt mouse and key events. ShowDialog has to come before ClickRow and TypeValue,
 * and a settings file has to be written before the dialog that should read it is shown.
 */
#include "DialogTestSupport.h"

#include "host/app/Kqlib.h"
#include "host/app/Kqsettings.h"
#include "support/TestSupport.h"
#include "touch/TcCalcEdit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace dialogtest {

using namespace pds;

void DialogTest::SetUp()
{
    uDefinedShapes_Initialization();
    uScriptShapes_Initialization();
    UGcsShapes_Initialization();
    InitializeNewDefinedShapeStrings();
    // The file goes first and the store is reset after it, so values saved by an earlier test come
    // back neither from disk nor from memory.
    QFile::remove(host::DialogSettingsFileName());
    host::ResetDialogSettingsForTests();
    ClearShownMessageBoxes();
}

void DialogTest::TearDown()
{
    host::ResetDialogSettingsForTests();
    ClearShownMessageBoxes();
    host::AppSys().SetUnitConfig({});
    // The units are taken down in the reverse of the order in which SetUp brought them up.
    UGcsShapes_Finalization();
    uScriptShapes_Finalization();
    uDefinedShapes_Finalization();
}

QString BundledScript(const QString& name)
{
    return host::ProgramDir() + "ScriptShapes/" + name;
}

QString BundledTemplate(const QString& name)
{
    return host::ProgramDir() + "ShapeResources/PollexShapes/CN/" + name;
}

std::unique_ptr<TScriptDefinedShape> ScriptShape(const QString& path)
{
    return std::make_unique<TScriptDefinedShape>(path);
}

std::unique_ptr<TGcsDefinedShape> TemplateShape(const QString& path)
{
    return std::make_unique<TGcsDefinedShape>(path);
}

QString WriteShapeScript(const QString& name, const QString& dimensions, const QString& valid, const QString& extra)
{
    // The text in extra comes last: of two JavaScript functions with one name the later wins, so
    // extra can replace DimensionsChange or another function written here.
    const QString text = "function DimensionsInitial() {\n" + dimensions + "\n}\n"
                         "function DimensionsChange(name, value) {}\n"
                         "function DimensionsValid(result) {\n" + valid + "\n}\n"
                         "function CalcGksShapes(shapes) {\n"
                         "  shapes.Go(0, 0); shapes.Line(100, 0); shapes.Line(100, 50); shapes.Line(0, 50);\n"
                         "  shapes.ClosePoly();\n"
                         "}\n" + extra;
    const QString path = testsupport::TempDir() + name;
    QString error;
    EXPECT_TRUE(host::WriteTextFileUtf8(path, text, &error)) << error.toStdString();
    return path;
}

void WriteSettingsFile(const QByteArray& json)
{
    host::ResetDialogSettingsForTests();
    const QString file = host::DialogSettingsFileName();
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    f.write(json);
}

void ShowDialog(TDlgNewDefinedShape& dlg)
{
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QApplication::processEvents();
}

void ClickRow(TDlgNewDefinedShape& dlg, int row)
{
    // Column 1 holds the values. visualRect gives viewport coordinates, so the click goes to the
    // viewport and not to the grid.
    const QRect r = dlg.gdParams->visualRect(dlg.gdParams->model()->index(row, 1));
    QTest::mouseClick(dlg.gdParams->viewport(), Qt::LeftButton, {}, r.center());
}

void TypeValue(TDlgNewDefinedShape& dlg, const QString& text)
{
    dlg.CalcEditInput->selectAll();
    QTest::keyClicks(dlg.CalcEditInput, text);
}

QStringList ValueColumn(TDlgNewDefinedShape& dlg)
{
    QStringList values;
    for (int r = 0; r < dlg.gdParams->RowCount(); ++r)
        values << dlg.gdParams->Cell(1, r);
    return values;
}

} // namespace dialogtest
