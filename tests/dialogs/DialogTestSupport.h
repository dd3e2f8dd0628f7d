#pragma once
// Shared set-up of the dialog tests: the shape units loaded, a fresh
// dialog-settings store per test, the bundled shapes, scripts written for one
// test, and the mouse and key steps a user takes in the dialog.
#include "dialogs/NewDefinedShapeDlg.h"
#include "host/app/Kqapplc.h"
#include "script/uScriptShapes.h"
#include "shapes/UGcsShapes.h"

#include "dialogs/ModalRunner.h"

#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Test messages show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace dialogtest {

// Loads the shape units, starts every test with an empty settings store and
// takes the units' registrations back afterwards.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    pds::host::TMessageRecorder Messages;
};

// <program folder>/ScriptShapes/<name>
QString BundledScript(const QString& name);
// <program folder>/ShapeResources/PollexShapes/CN/<name>
QString BundledTemplate(const QString& name);
std::unique_ptr<pds::TScriptDefinedShape> ScriptShape(const QString& path);
std::unique_ptr<pds::TGcsDefinedShape> TemplateShape(const QString& path);

// Writes a shape script <temp>/<name> with the given dimension declarations
// (calls in DimensionsInitial), validation body (sets result) and optional
// extra functions; its outline is a 100 x 50 rectangle.
QString WriteShapeScript(const QString& name, const QString& dimensions, const QString& valid = QString(),
                         const QString& extra = QString());

// Replaces the settings file with `json` and makes the store read it afresh.
void WriteSettingsFile(const QByteArray& json);

// Shows the dialog without a modal loop (for steps that need no result) and
// makes it the active window.
void ShowDialog(pds::TDlgNewDefinedShape& dlg);
// Clicks the value cell of a row (the editor is laid over it).
void ClickRow(pds::TDlgNewDefinedShape& dlg, int row);
// Replaces the editor's text key by key.
void TypeValue(pds::TDlgNewDefinedShape& dlg, const QString& text);
// The grid's value column as texts.
QStringList ValueColumn(pds::TDlgNewDefinedShape& dlg);

} // namespace dialogtest
