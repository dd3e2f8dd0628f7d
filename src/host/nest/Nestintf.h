#pragma once
// Interfaces and limits of the host's nesting library: how many parts a nest
// document takes, the largest quantity of one part, and the new-parts service
// that the host tells about parts made by a command.
#include "host/app/Kqapplc.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace pds::host {

class TCADView;
class TGksDocPortion;

// The most active parts a nest document holds; AddPart and AddShape refuse a
// part beyond it. A variable so that a host (or a test) can lower it.
inline int MaxNestPartCount = 5000;
// The largest quantity of one nest part; a larger quantity is refused.
inline int MaxNestPartAmount = 99999;

// Sets both limits for the life of the object and puts the earlier values back.
class TNestLimitsScope {
public:
    TNestLimitsScope(int maxCount, int maxAmount = MaxNestPartAmount)
        : FCount(MaxNestPartCount), FAmount(MaxNestPartAmount)
    {
        MaxNestPartCount = maxCount;
        MaxNestPartAmount = maxAmount;
    }
    ~TNestLimitsScope()
    {
        MaxNestPartCount = FCount;
        MaxNestPartAmount = FAmount;
    }
    TNestLimitsScope(const TNestLimitsScope&) = delete;
    TNestLimitsScope& operator=(const TNestLimitsScope&) = delete;

private:
    int FCount;
    int FAmount;
};

// The list a command hands to the new-parts service: the new nest parts, in
// the order they were made. The list is the caller's; the parts belong to
// the nest document.
using TGksDocPortionList = std::vector<TGksDocPortion*>;

inline const QString IID_INewPartsService = QStringLiteral("{6EF8B8AF-DB19-4EA5-A5C9-A293058A4E3C}");

// Told about the parts a command or an import has just added to the nest
// document. `Reserved` is always null.
class INewPartsService : public IInterface {
public:
    virtual void NotifyNewParts(TCADView* View, const TGksDocPortionList& Parts, void* Reserved) = 0;
};

// The host's new-parts service: it keeps a record of every notification (the
// view, the parts and the part names and quantities at the time of the call).
class TNewPartsService : public INewPartsService {
public:
    struct TNotification {
        TCADView* View = nullptr;
        TGksDocPortionList Parts;
        QStringList Names;          // part names at the time of the call
        std::vector<int> Amounts;   // quantities at the time of the call (0 for a portion that is no nest part)
    };

    void NotifyNewParts(TCADView* View, const TGksDocPortionList& Parts, void* Reserved) override;

    const std::vector<TNotification>& Notifications() const { return FNotifications; }
    void Clear() { FNotifications.clear(); }

private:
    std::vector<TNotification> FNotifications;
};

// Registers a new TNewPartsService with the application object under
// IID_INewPartsService (replacing an earlier one) and returns it.
std::shared_ptr<TNewPartsService> RegisterNewPartsService();

class TCADNestDocument;

inline const QString IID_IPartsFileService = QStringLiteral("{E38B71EC-F70E-4328-8737-499395E77619}");

// Writes a parts file (".Prts") from the shapes of a nest document's active
// portion. `UUID` identifies the parts file to the host; it may be empty.
class IPartsFileService : public IInterface {
public:
    virtual void SavePartsFile(TCADNestDocument* Doc, const QString& FileName, const QString& UUID) = 0;
};

// The host's parts-file service: the parts recognised in the document's
// active shapes (the part definer; every usable part with quantity 1) are
// added to the document's parts, and the document is saved to the file
// (TCADNestDocument::SaveToFile: a DXF drawing and its ".json" summary). Every
// call is recorded.
class TPartsFileService : public IPartsFileService {
public:
    struct TCall {
        QString FileName;
        QString UUID;
        int Shapes = 0;     // active shapes of the document
        int Parts = 0;      // parts written
        bool Written = false;
        QString Error;      // why the file could not be written
    };

    void SavePartsFile(TCADNestDocument* Doc, const QString& FileName, const QString& UUID) override;

    const std::vector<TCall>& Calls() const { return FCalls; }

private:
    std::vector<TCall> FCalls;
};

// Registers a new TPartsFileService under IID_IPartsFileService (replacing an
// earlier one) and returns it.
std::shared_ptr<TPartsFileService> RegisterPartsFileService();

} // namespace pds::host
