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

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace pds::shapehost {
namespace {

using testsupport::PressCancel;
using testsupport::PressOk;

nlohmann::ordered_json ReadJson(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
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
    TProgramDirScope(const TProgramDirScope&) = delete;
    TProgramDirScope& operator=(const TProgramDirScope&) = delete;

private:
    QByteArray FSaved;
};

TEST(ShapeHostGui, ConfirmedScriptShapeIsSavedAndListed)
{
    const QString out = testsupport::TempDir() + "flange-nest.dxf";
    PressOk();
    const TRun r = RunHost({"gui", host::ProgramDir() + "ScriptShapes/法兰.js", "--out", out});
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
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
    EXPECT_EQ(summary["total_quantity"], 10);

    // The dialog's values are written to the settings file for the next run.
    QFile settings(host::DialogSettingsFileName());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << host::DialogSettingsFileName().toStdString();
    EXPECT_TRUE(settings.readAll().contains("ssFlange"));
}

// A script directly in the program folder's duct shapes goes to the
// duct-shape command; the same script elsewhere, in a subfolder of the duct
// shapes included, to the standard command.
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
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(fixture, copy)) << copy.toStdString();
    }
    const TProgramDirScope scope(program);

    struct TCase {
        QString File;
        QStringList Parts;   // name and quantity of each listed part
    };
    const QStringList ductParts{"1\t等径圆管弯头 端节\t20", "2\t等径圆管弯头 中节\t30"};
    const QStringList standardPart{"1\t等径圆管弯头\t10"};
    const TCase cases[] = {
        {duct, ductParts},
        {ductDir + "more/../duct-elbow.js", ductParts},
        {inSubfolder, standardPart},
        {elsewhere, standardPart},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        const QString out = testsupport::TempDir() + "duct-nest.dxf";
        PressOk();
        const TRun r = RunHost({"gui", c.File, "--out", out});
        ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
        QStringList parts;
        for (const QString& line : r.Out.split('\n', Qt::SkipEmptyParts))
            if (line.startsWith("part\t"))
                parts << line.section('\t', 1, 3);
        EXPECT_EQ(parts, c.Parts) << r.Out.toStdString();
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
    QDir::setCurrent(saved);
    ASSERT_EQ(r.Code, ExitOk) << r.Err.toStdString();
    const QString expected = QDir(work).absoluteFilePath("法兰-parts.dxf");
    EXPECT_TRUE(r.Out.startsWith("saved\t" + expected + "\n")) << r.Out.toStdString();
    EXPECT_TRUE(QFile::exists(expected));
}

TEST(ShapeHostGui, NoPartMadeFailsWithTheReason)
{
    const QString out = testsupport::TempDir() + "never.dxf";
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
        if (c.Cancel)
            PressCancel();
        const TRun r = RunHost(c.Args);
        EXPECT_EQ(r.Code, ExitFailure);
        EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
        const QStringList lines = r.Err.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), c.ErrParts.size()) << r.Err.toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].contains(c.ErrParts[i])) << lines[i].toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

} // namespace
} // namespace pds::shapehost
