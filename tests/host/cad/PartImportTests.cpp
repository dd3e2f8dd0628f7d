/*
 * Writes small DXF drawings to the temporary folder, imports them and checks the resulting parts,
 * their names, the parts recorded for each file and the messages shown. Files that cannot be
 * loaded are reported and skipped without stopping the import. The importer returns a list of
 * parts and also keeps, per file, pointers to those same parts.
 */
#include "host/cad/Partimport.h"

#include "host/app/Kqapplc.h"
#include "host/gks/Cadcfg.h"

#include "../nest/NestShapes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace pds::host;
using nesttest::MakeRect;

// Writes a drawing of the given shapes and returns its path.
QString WriteDrawing(const QString& name, std::vector<std::unique_ptr<TGksShape>> shapes)
{
    TCADDocument doc;
    for (auto& s : shapes)
        doc.GetActiveShapes().Add(std::move(s));
    const QString path = testsupport::TempDir() + name;
    // EXPECT instead of ASSERT, because an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(doc.SaveToFile(path)) << doc.LastError().toStdString();
    return path;
}

// Takes raw pointers because an initializer list copies its elements and a unique_ptr cannot be
// copied. It takes ownership, so pass only new or released shapes.
std::vector<std::unique_ptr<TGksShape>> Shapes(std::vector<TGksShape*> raw)
{
    std::vector<std::unique_ptr<TGksShape>> owned;
    for (TGksShape* s : raw)
        owned.emplace_back(s);
    return owned;
}

TEST(PartsImporter, NamesThePartsOfEachFileAfterIt)
{
    // The circle of radius 5 lies inside the first rectangle and becomes its second contour. The
    // small rectangle stands apart as a part of its own.
    const QString two = WriteDrawing("Plates.dxf", Shapes({MakeRect(0, 0, 100, 50).release(),
                                                           new TGksCircle(TPoint2D(20, 25), 5),
                                                           MakeRect(200, 0, 30, 30).release(),
                                                           new TGksLine(TPoint2D(400, 0), TPoint2D(420, 0))}));
    const QString one = WriteDrawing("Flange.dxf", Shapes({new TGksCircle(TPoint2D(0, 0), 40)}));
    const QString missing = testsupport::TempDir() + "Missing.dxf";

    TCADView view;
    TMessageRecorder messages;
    TPartsImporter importer(&view);
    // The missing file comes in the middle, so that the one after it shows that the import carried
    // on.
    std::unique_ptr<TGksNestPartList> parts = importer.Import({two, missing, one});
    ASSERT_EQ(parts->Count(), 3);   // the open line is rejected
    // Parts are numbered from 1 when a file yields several; a single part takes the bare file
    // name.
    EXPECT_EQ((*parts)[0]->GetName(), "Plates-1");
    EXPECT_EQ((*parts)[0]->GetContourCount(), 2);
    EXPECT_EQ((*parts)[1]->GetName(), "Plates-2");
    EXPECT_EQ((*parts)[2]->GetName(), "Flange");
    for (TGksNestPart* part : *parts) {
        EXPECT_EQ(part->GetAmount(), 1);
        EXPECT_EQ(part->GetDocument(), view.Document());
    }
    ASSERT_EQ(importer.FileParts().size(), 3);
    EXPECT_EQ(importer.FileParts()[two].Count(), 2);
    EXPECT_EQ(importer.FileParts()[two][1], (*parts)[1]);
    EXPECT_TRUE(importer.FileParts()[missing].IsEmpty());
    EXPECT_EQ(importer.FileParts()[one][0], (*parts)[2]);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_TRUE(messages.Texts()[0].contains("Missing.dxf"));
    // The argument counts from 0 and the text from 1.
    EXPECT_EQ(TPartsImporter::AutoPostfix(0), "1");

    // Rejected parts kept on request; a quiet import says nothing.
    CADConfig().QuietImport = true;
    std::unique_ptr<TGksNestPartList> all = importer.Import({missing, two}, true, false);
    // The configuration is global, so the flag is put back right after the import; otherwise later
    // imports would stay silent too.
    CADConfig().QuietImport = false;
    // The two plates plus the open line, which is kept this time and named as the third.
    EXPECT_EQ(all->Count(), 3);
    EXPECT_EQ(all->Items(2)->GetName(), "Plates-3");
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(importer.FileParts().size(), 2);   // only the last import's files
    // FileParts points to the same parts as the latest list, so its entries must not be used after
    // this.
    all->FreeParts();
    parts->FreeParts();
}

} // namespace
