// The saved form of a nest document: a DXF drawing of the active parts and a
// JSON summary beside it (docs/nest-document.md).
#include "host/nest/Unestentity.h"

#include <QFileInfo>
#include <QSaveFile>

namespace pds::host {

namespace {

// Gap between the inserts laid out in a row.
constexpr double PartGap = 10.0;

// Keeps list order. Both the drawing and the summary number the parts from this list, so their
// indices agree. The pointers are borrowed and hold only while the parts exist.
std::vector<const TGksNestPart*> ActiveParts(const TGksNestParts& parts)
{
    std::vector<const TGksNestPart*> active;
    for (const auto& part : parts)
        if (!part->GetInactive())
            active.push_back(part.get());
    return active;
}

QString SummaryFileName(const QString& fileName)
{
    const QFileInfo info(fileName);
    // The extra 1 drops the dot: "parts/plate.dxf" has 15 characters and a suffix of 3, so 11 are
    // kept and the result is "parts/plate.json". A name without a suffix just gets ".json"
    // appended.
    const QString base = info.suffix().isEmpty() ? fileName : fileName.left(fileName.size() - info.suffix().size() - 1);
    return base + QStringLiteral(".json");
}

} // namespace

// The index counts active parts from 1, so the third one with quantity 12 becomes "PART3_QTY12".
// The summary's "block" field relies on the same name to refer to a block in the drawing.
QString TCADNestDocument::SavedBlockName(int index, int quantity)
{
    return QStringLiteral("PART%1_QTY%2").arg(index).arg(quantity);
}

nlohmann::ordered_json TCADNestDocument::Summary() const
{
    nlohmann::ordered_json parts = nlohmann::ordered_json::array();
    long long total = 0;
    int index = 0;
    for (const TGksNestPart* part : ActiveParts(FNestParts)) {
        ++index;
        total += part->GetAmount();
        parts.push_back({{"index", index},
                         {"name", part->GetName().toStdString()},
                         {"quantity", part->GetAmount()},
                         {"block", SavedBlockName(index, part->GetAmount()).toStdString()},
                         {"contours", part->GetContourCount()},
                         {"area", part->GetArea()}});
    }
    // After the loop index equals the number of active parts; with none, both counts are 0 and the
    // array is empty.
    return {{"part_count", index}, {"total_quantity", total}, {"parts", std::move(parts)}};
}

// The drawing is written before the summary, so a failure at the summary returns false with the
// drawing already saved. The error pointer may be null.
bool TCADNestDocument::SaveToFile(const QString& fileName, QString* error) const
{
    TCADDocument doc;
    double x = 0.0;
    int index = 0;
    for (const TGksNestPart* part : ActiveParts(FNestParts)) {
        ++index;
        auto block = std::make_unique<TGksBlock>();
        block->SetName(SavedBlockName(index, part->GetAmount()));
        for (const auto& shape : part->GetShapes())
            if (!shape->GetInactive())
                block->GetShapes().Add(shape->Clone());
        const TRect2D box = block->GetShapes().GetBoundBox();
        // The insert places the box corner P1 at (x, 0), wherever the part lay in its own
        // coordinates.
        block->SetBasePoint(box.IsEmpty() ? TPoint2D() : box.P1);
        TGksBlock* added = doc.AddBlock(std::move(block));
        doc.GetActiveShapes().Add(added->CreateInsert(TPoint2D(x, 0.0)));
        // Parts 30 and 20 wide start at 0 and 40, and the next at 70. A part without extent still
        // takes up one gap.
        x += (box.IsEmpty() ? 0.0 : box.Width()) + PartGap;
    }
    if (!doc.SaveToFile(fileName)) {
        if (error)
            *error = doc.LastError().isEmpty() ? QStringLiteral("cannot write %1").arg(fileName) : doc.LastError();
        return false;
    }
    const QString summaryFile = SummaryFileName(fileName);
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier summary
    // untouched.
    QSaveFile f(summaryFile);
    const QByteArray data = QByteArray::fromStdString(Summary().dump(2)) + '\n';
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(summaryFile, f.errorString());
        return false;
    }
    return true;
}

} // namespace pds::host
