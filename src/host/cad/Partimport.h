#pragma once
// The host's drawing importer: reads drawing files and recognises the nest
// parts in each of them with the part definer.
#include "host/cad/CaddrawView.h"
#include "host/nest/Unestentity.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace pds::host {

class TPartsImporter {
public:
    explicit TPartsImporter(TCADView* View) : FView(View) {}
    ~TPartsImporter();
    TPartsImporter(const TPartsImporter&) = delete;
    TPartsImporter& operator=(const TPartsImporter&) = delete;

    // Reads every file of the list in order (a file listed twice is read
    // twice) and recognises the parts of its active shapes; with `JoinNear`
    // curve ends that nearly meet are joined first, with `SkipRejected` the
    // parts the definer rejects are left out. Each part has quantity 1, the
    // view's document and the file's base name, followed by "-" and
    // AutoPostfix of its index when the file gives several parts. A file
    // that cannot be read gives no parts; unless CADConfig().QuietImport is
    // set, the host's message sink is told why.
    // Returns a new list of all parts in file order; the caller owns the
    // list and the parts (TGksNestPartList::FreeParts).
    std::unique_ptr<TGksNestPartList> Import(const QStringList& FileList, bool JoinNear = true,
                                             bool SkipRejected = true);

    // The parts of each file of the last Import, by the path as listed (the
    // parts of the last reading when a path is listed twice). The parts are
    // those of Import's result.
    const QHash<QString, TGksNestPartList>& FileParts() const { return FFileParts; }
    // The suffix of the part at `Index` (from 0) of one file's parts: the
    // index counted from 1.
    static QString AutoPostfix(int Index);

private:
    TCADView* FView;
    QHash<QString, TGksNestPartList> FFileParts;
};

} // namespace pds::host
