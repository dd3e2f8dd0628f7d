/*
 * Exercises how a TCADNestDocument takes in parts, undoes them, saves them and announces them,
 * with a fresh document for each test. MakePart builds the usual source part, and
 * NestParts().AddPart or AddShape returns the document's own copy, which is the object the checks
 * then look at. Saved drawings are loaded again through TCADDocument, so the tests see what really
 * reached the disk in testsupport::TempDir(). The service tests share the global registry
 * AppSys(): they register a service, find it by its GUID and unregister it before they end.
 */
#include "host/nest/Unestentity.h"

#include "NestShapes.h"
#include "support/GeometryAsserts.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace pds::host;
using namespace nesttest;

// The circle has a fixed radius of 1, so w and h must both be larger than 2 for it to lie inside
// as a hole. UpdateOutline comes after both shapes are in, because adding shapes does not build
// the outline by itself.
std::unique_ptr<TGksNestPart> MakePart(const QString& name, double w, double h)
{
    auto part = std::make_unique<TGksNestPart>();
    part->SetName(name);
    part->GetShapes().Add(MakeRect(0, 0, w, h));
    part->GetShapes().Add(std::make_unique<TGksCircle>(TPoint2D(w / 2, h / 2), 1));
    part->UpdateOutline();
    return part;
}

TEST(NestParts, AddPartAddsACopyWithTheQuantity)
{
    TCADNestDocument nest;
    auto source = MakePart("A", 20, 10);
    // The last argument asks for the check against the limit of active parts; passing false waives
    // it.
    TGksNestPart* added = nest.NestParts().AddPart(source.get(), 7, true);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added, source.get());
    EXPECT_EQ(added->GetName(), "A");
    EXPECT_EQ(added->GetAmount(), 7);
    EXPECT_EQ(added->GetNestDocument(), &nest);
    EXPECT_EQ(added->GetContourCount(), 2);
    // The area is that of the outline, 20 x 10 = 200; the hole is counted as a contour but not
    // subtracted.
    EXPECT_NEAR(added->GetArea(), 200.0, 1e-9);
    // The copy has shapes of its own.
    source.reset();
    EXPECT_EQ(added->GetShapes().GetCount(), 2);
    EXPECT_EQ(nest.NestParts().GetCountActive(), 1);
}

TEST(NestParts, AddedPartHasItsOutlineEvenWhenItsMakerGaveItNone)
{
    // A part made from shapes by its creator, who never asked for the outline.
    TGksNestOriginPart source;
    source.SetName("Plate");
    source.GetShapes().Add(MakeRect(0, 0, 40, 25));
    source.GetShapes().Add(std::make_unique<TGksCircle>(TPoint2D(20, 12), 2));
    // Guards the point of the test: the source has no outline, so the one found on the copy must
    // come from AddPart.
    ASSERT_EQ(source.GetOutline(), nullptr);
    TCADNestDocument nest;
    TGksNestPart* added = nest.NestParts().AddPart(&source, 2, true);
    ASSERT_NE(added, nullptr);
    // The copy keeps the dynamic type of the source and is not cut down to a plain TGksNestPart.
    EXPECT_NE(dynamic_cast<TGksNestOriginPart*>(added), nullptr);
    ASSERT_NE(added->GetOutline(), nullptr);
    EXPECT_NEAR(added->GetArea(), 1000.0, 1e-9);
}

TEST(NestParts, AddPartRefusesWhatTheDocumentCannotTake)
{
    TCADNestDocument nest;
    auto part = MakePart("A", 20, 10);
    TGksNestPart empty;
    // At most two active parts and a quantity of at most 100. The bounds are inclusive: 100 is
    // accepted below, while 101 and 0 are refused.
    const TNestLimitsScope limits(2, 100);
    EXPECT_EQ(nest.NestParts().AddPart(nullptr, 1, true), nullptr);
    EXPECT_EQ(nest.NestParts().AddPart(&empty, 1, true), nullptr);
    EXPECT_EQ(nest.NestParts().AddPart(part.get(), 0, true), nullptr);
    EXPECT_EQ(nest.NestParts().AddPart(part.get(), 101, true), nullptr);
    EXPECT_NE(nest.NestParts().AddPart(part.get(), 100, true), nullptr);
    TGksNestPart* second = nest.NestParts().AddPart(part.get(), 1, true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(nest.NestParts().AddPart(part.get(), 1, true), nullptr);   // the limit of active parts
    EXPECT_NE(nest.NestParts().AddPart(part.get(), 1, false), nullptr);  // unless the caller waives it
    // Inactive (undone) parts do not count.
    second->Undo();
    // Three parts are in by now, the third past the limit. Undoing one leaves two active, which
    // still fills the limit.
    EXPECT_EQ(nest.NestParts().GetCountActive(), 2);
    // Undoing an inactive part must leave it inactive. With item 0 undone as well, one active part
    // remains and the next add fits; if the repeated Undo toggled the part instead, two would be
    // active and the add would be refused.
    second->Undo();
    nest.NestParts().GetItem(0)->Undo();
    EXPECT_NE(nest.NestParts().AddPart(part.get(), 1, true), nullptr);
    // GetCount includes the undone parts: the three added before plus the last one.
    EXPECT_EQ(nest.NestParts().GetCount(), 4);
}

TEST(NestParts, AddShapeMakesAPartFromAnInsert)
{
    TCADDocument doc;
    auto block = std::make_unique<TGksBlock>();
    block->SetName("Flange");
    block->GetShapes().Add(MakeRect(0, 0, 30, 20));
    auto hidden = MakeRect(1, 1, 2, 2);
    // An inactive shape of the block must not reach the part, which is why a single shape is
    // expected below.
    hidden->SetInactive(true);
    block->GetShapes().Add(std::move(hidden));
    TGksBlock* b = doc.AddBlock(std::move(block));
    auto insert = b->CreateInsert({100, 50});
    insert->SetDocument(&doc);

    TCADNestDocument nest;
    // Without a name of its own the part is called after the block.
    TGksNestPart* part = nest.NestParts().AddShape(insert.get(), 10, QString());
    insert.reset();   // the part does not depend on the insert
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetName(), "Flange");
    EXPECT_EQ(part->GetBlockName(), "Flange");
    EXPECT_EQ(part->GetAmount(), 10);
    EXPECT_EQ(part->GetDocument(), &doc);
    ASSERT_EQ(part->GetShapes().GetCount(), 1);
    // The block's rectangle starts at (0, 0), so a corner at (100, 50) shows that the part holds
    // its shapes in drawing coordinates, with the insert's position applied.
    testsupport::ExpectPoint(part->GetShapes().GetBoundBox().P1, {100, 50}, 1e-9);

    auto again = b->CreateInsert({0, 0});
    EXPECT_EQ(nest.NestParts().AddShape(again.get(), 2, "Named")->GetName(), "Named");
    // "Flange" and "Named" are both active, so a limit of two leaves no room for a third.
    const TNestLimitsScope full(2);
    EXPECT_EQ(nest.NestParts().AddShape(again.get(), 2, "Third"), nullptr);
}

TEST(NestParts, UndoAndRedoSwitchThePartAndTellTheDocument)
{
    TCADNestDocument nest;
    auto source = MakePart("A", 20, 10);
    TGksNestPart* part = nest.NestParts().AddPart(source.get(), 1, true);
    std::vector<std::pair<TGksNestEntity*, bool>> changes;
    // The state is read inside the callback because both records point to the same entity. A first
    // record of true proves that the callback ran before Redo switched the part back, even though
    // an update block was open.
    nest.SetOnEntityChanged([&](TGksNestEntity& e) { changes.emplace_back(&e, e.GetInactive()); });
    int updates = 0;
    nest.SetOnUpdated([&] { ++updates; });
    nest.BeginUpdate();
    part->Undo();
    nest.BeginUpdate();
    part->Redo();
    nest.EndUpdate();
    // Update blocks nest: closing the inner one reports nothing, and the single notification comes
    // with the outermost EndUpdate.
    EXPECT_EQ(updates, 0);
    nest.EndUpdate();
    EXPECT_EQ(updates, 1);
    nest.EndUpdate();   // unpaired: ignored
    EXPECT_EQ(updates, 1);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], std::make_pair(static_cast<TGksNestEntity*>(part), true));
    EXPECT_EQ(changes[1], std::make_pair(static_cast<TGksNestEntity*>(part), false));
}

TEST(NestDocument, SavesTheActivePartsAsDxfAndSummary)
{
    TCADNestDocument nest;
    auto a = MakePart("Flange", 20, 10);
    auto b = MakePart(QString::fromUtf8("法兰"), 30, 30);
    nest.NestParts().AddPart(a.get(), 10, true);
    // The undone part must leave no trace in the output: it gets no block and no number, so the
    // next part is PART2 and not PART3.
    nest.NestParts().AddPart(a.get(), 3, true)->Undo();
    nest.NestParts().AddPart(b.get(), 4, true);
    const QString file = testsupport::TempDir() + "nest-save.dxf";
    QString error;
    ASSERT_TRUE(nest.SaveToFile(file, &error)) << error.toStdString();

    TCADDocument loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file)) << loaded.LastError().toStdString();
    ASSERT_NE(loaded.FindBlock("PART1_QTY10"), nullptr);
    ASSERT_NE(loaded.FindBlock("PART2_QTY4"), nullptr);
    EXPECT_EQ(loaded.FindBlock("PART1_QTY10")->GetShapes().GetCount(), 2);
    EXPECT_EQ(loaded.GetActiveShapes().GetCount(), 2);   // one insert per active part
    // The inserts lie side by side without overlapping.
    const TRect2D first = loaded.GetActiveShapes().GetShape(0)->GetBoundBox();
    const TRect2D second = loaded.GetActiveShapes().GetShape(1)->GetBoundBox();
    EXPECT_LT(first.P2.X, second.P1.X);

    // The summary is written beside the drawing, under the same base name with the extension json.
    QFile json(testsupport::TempDir() + "nest-save.json");
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const auto summary = nlohmann::json::parse(json.readAll().toStdString());
    EXPECT_EQ(summary["part_count"], 2);
    // 10 + 4; the 3 pieces of the undone part are left out.
    EXPECT_EQ(summary["total_quantity"], 14);
    EXPECT_EQ(summary["parts"][0]["name"], "Flange");
    EXPECT_EQ(summary["parts"][0]["quantity"], 10);
    // The name keeps its non-ASCII characters here, while the block name is built from the part's
    // number and quantity alone.
    EXPECT_EQ(summary["parts"][1]["name"], "法兰");
    EXPECT_EQ(summary["parts"][1]["block"], "PART2_QTY4");
    EXPECT_EQ(summary["parts"][1]["contours"], 2);
    EXPECT_DOUBLE_EQ(summary["parts"][1]["area"].get<double>(), 900.0);
}

TEST(NestDocument, SaveReportsAFolderItCannotWrite)
{
    TCADNestDocument nest;
    QString error;
    EXPECT_FALSE(nest.SaveToFile(testsupport::TempDir() + "no/such/folder/nest.dxf", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(NewPartsService, RecordsWhatItIsToldAndIsFoundByGuid)
{
    // The concrete pointer gives access to the recorded notifications, while the lookup below
    // yields the interface that callers work with.
    std::shared_ptr<TNewPartsService> service = RegisterNewPartsService();
    std::shared_ptr<INewPartsService> found;
    ASSERT_TRUE(Supports(AppSys(), "6ef8b8af-db19-4ea5-a5c9-a293058a4e3c", found));
    TCADNestDocument nest;
    auto source = MakePart("A", 20, 10);
    TGksNestPart* part = nest.NestParts().AddPart(source.get(), 5, true);
    // The service has to accept null for the first and last arguments.
    found->NotifyNewParts(nullptr, {part}, nullptr);
    ASSERT_EQ(service->Notifications().size(), 1u);
    EXPECT_EQ(service->Notifications()[0].Parts, TGksDocPortionList{part});
    EXPECT_EQ(service->Notifications()[0].Names, QStringList{"A"});
    EXPECT_EQ(service->Notifications()[0].Amounts, std::vector<int>{5});
    // The registry outlives the test, so a service left in it would be found by later tests.
    AppSys().UnregisterService(IID_INewPartsService);
    EXPECT_FALSE(Supports(AppSys(), IID_INewPartsService, found));
}

TEST(PartsFileService, WritesThePartsOfTheActiveShapesAndIsFoundByGuid)
{
    std::shared_ptr<TPartsFileService> service = RegisterPartsFileService();
    std::shared_ptr<IPartsFileService> found;
    ASSERT_TRUE(Supports(AppSys(), IID_IPartsFileService, found));

    TCADNestDocument nest;
    nest.GetActiveShapes().Add(MakeRect(0, 0, 100, 50));
    nest.GetActiveShapes().Add(std::make_unique<TGksCircle>(TPoint2D(20, 25), 5));
    nest.GetActiveShapes().Add(MakeRect(200, 0, 30, 30));
    nest.GetActiveShapes().Add(std::make_unique<TGksLine>(TPoint2D(300, 0), TPoint2D(320, 0)));   // no part
    const QString file = testsupport::TempDir() + "parts-file.Prts";
    // Four shapes give two parts: the plate with its circle and the second plate. The lone line
    // encloses nothing and yields none.
    found->SavePartsFile(&nest, file, "uuid-1");

    ASSERT_EQ(service->Calls().size(), 1u);
    const TPartsFileService::TCall& call = service->Calls()[0];
    EXPECT_EQ(call.FileName, file);
    EXPECT_EQ(call.UUID, "uuid-1");
    EXPECT_EQ(call.Shapes, 4);
    EXPECT_EQ(call.Parts, 2);
    EXPECT_TRUE(call.Written) << call.Error.toStdString();
    // The parts found are also added to the document's own list, with a quantity of 1.
    ASSERT_EQ(nest.NestParts().GetCount(), 2);
    EXPECT_EQ(nest.NestParts().GetItem(0)->GetContourCount(), 2);
    EXPECT_EQ(nest.NestParts().GetItem(0)->GetAmount(), 1);
    EXPECT_EQ(nest.GetActiveShapes().GetCount(), 4);   // the document keeps its shapes
    TCADDocument loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file)) << loaded.LastError().toStdString();
    EXPECT_NE(loaded.FindBlock("PART2_QTY1"), nullptr);

    // A failed write is still recorded as a call, with Written false and the reason in Error.
    found->SavePartsFile(&nest, testsupport::TempDir() + "no/such/folder/a.Prts", "");
    ASSERT_EQ(service->Calls().size(), 2u);
    EXPECT_FALSE(service->Calls()[1].Written);
    EXPECT_FALSE(service->Calls()[1].Error.isEmpty());
    AppSys().UnregisterService(IID_IPartsFileService);
    EXPECT_FALSE(Supports(AppSys(), IID_IPartsFileService, found));
}

} // namespace
