/*
 * Turns each listed file into a temporary drawing, lets the definer build parts from its shapes
 * for the view's document, then names them and files the same pointers under the path and in the
 * returned list.
 */
#include "host/cad/Partimport.h"

#include "host/app/Kqapplc.h"
#include "host/gks/Cadcfg.h"
#include "host/nest/UnestentityPartDefiner.h"

#include <QFileInfo>

namespace pds::host {

TPartsImporter::~TPartsImporter() = default;

QString TPartsImporter::AutoPostfix(int Index)
{
    return QString::number(Index + 1);
}

std::unique_ptr<TGksNestPartList> TPartsImporter::Import(const QStringList& FileList, bool JoinNear,
                                                         bool SkipRejected)
{
    FFileParts.clear();
    auto all = std::make_unique<TGksNestPartList>();
    TCADDocument* target = FView ? FView->Document() : nullptr;
    for (const QString& file : FileList) {
        TCADDocument drawing;
        if (!drawing.LoadFromFile(file)) {
            if (!CADConfig().QuietImport)
                AppSys().ShowMsg(drawing.LastError(), 0);
            FFileParts.insert(file, {});
            continue;
        }
        TGksShapeList shapes;
        for (const auto& shape : drawing.GetActiveShapes())
            shapes.Add(shape.get());
        TPartDefiner definer;
        definer.DefinePart(shapes, target, JoinNear);
        // Collected before naming, because the number kept decides the suffix: two parts of
        // plate.dxf become plate-1 and plate-2, a single one stays plate.
        std::vector<std::unique_ptr<TGksNestPart>> parts;
        for (const auto& result : definer.Results())
            if (!SkipRejected || !result->IsRejected())
                parts.push_back(result->TakePart());
        const QString base = QFileInfo(file).completeBaseName();
        TGksNestPartList& fileParts = FFileParts[file];
        fileParts.Clear();
        for (size_t j = 0; j < parts.size(); ++j) {
            // Ownership leaves the smart pointer here; both lists then hold the same raw pointer,
            // so the parts may be freed through only one of them.
            TGksNestPart* part = parts[j].release();
            part->SetName(parts.size() > 1 ? base + "-" + AutoPostfix(static_cast<int>(j)) : base);
            part->SetAmount(1);
            fileParts.Add(part);
            all->Add(part);
        }
    }
    return all;
}

} // namespace pds::host
