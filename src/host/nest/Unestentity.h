#pragma once
// The nesting model: nest entities and parts, the part collection of a nest
// document with its limits, and the nest document itself.
//
// Ownership: a TCADNestDocument owns its TGksNestParts, which owns every part
// in it. A part owns its shapes (it is a TGksDocPortion). TGksNestPartList and
// TGksNestObjectList (unless told otherwise) only list parts that belong to
// somebody else.
#include "host/gks/Cadgks.h"
#include "host/nest/Nestintf.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace pds::host {

class TCADNestDocument;

// The outline a part is nested by: a closed polygon (the first point is not
// repeated at the end).
class TGksNestOutline {
public:
    TGksNestOutline() = default;
    explicit TGksNestOutline(TDynPoints2D points) : FPoints(std::move(points)) {}

    const TDynPoints2D& GetPoints() const { return FPoints; }
    // Enclosed area (positive).
    double GetArea() const;
    TRect2D GetBoundBox() const;

private:
    TDynPoints2D FPoints;
};

// Something of the nest document that undo and redo switch off and on.
// Undo makes it inactive, Redo active again; both tell the nest document the
// entity belongs to (TCADNestDocument::SetOnEntityChanged).
class TGksNestEntity : public TGksDocPortion {
public:
    TGksNestEntity() = default;
    ~TGksNestEntity() override = default;

    virtual void Undo();
    virtual void Redo();

    TCADNestDocument* GetNestDocument() const { return FNestDocument; }
    void SetNestDocument(TCADNestDocument* doc) { FNestDocument = doc; }

private:
    TCADNestDocument* FNestDocument = nullptr;
};

// A nest part: shapes (the first closed contour of largest area is the outer
// contour, the closed contours inside it are holes), a name (GetName), a
// quantity and the outline it is nested by.
class TGksNestPart : public TGksNestEntity {
public:
    TGksNestPart() = default;

    int GetAmount() const { return FAmount; }
    void SetAmount(int amount) { FAmount = amount; }
    // 4: the part's shapes carry film contours (batch import).
    int GetProcessKind() const { return FProcessKind; }
    void SetProcessKind(int kind) { FProcessKind = kind; }
    // The block the part was made from (AddShape of an insert); empty otherwise.
    QString GetBlockName() const { return FBlockName; }
    void SetBlockName(const QString& name) { FBlockName = name; }

    // The part's document: set on the part and on every shape of it.
    TCADDocument* GetDocument() const { return FDocument; }
    void SetDocument(TCADDocument* doc);

    // Nested by its convex hull instead of its outer contour.
    bool GetConvexOutline() const { return FConvexOutline; }
    void SetConvexOutline(bool convex);

    // Recomputes the outline from the shapes: the outer contour (the active
    // closed curve of largest area) or, with the convex flag, the convex hull
    // of every active shape. Call it after the shapes change.
    void UpdateOutline();
    // Null when the part has no closed contour (and no convex outline).
    const TGksNestOutline* GetOutline() const { return FOutline.get(); }
    // The outline's area; 0 without an outline.
    double GetArea() const { return FOutline ? FOutline->GetArea() : 0.0; }
    // The active closed curves (outer contour and holes).
    int GetContourCount() const;

    // A copy with copies of every shape and every field except the nest
    // document; the caller owns it.
    virtual std::unique_ptr<TGksNestPart> ClonePart() const;

protected:
    void AssignPart(const TGksNestPart& source);

private:
    int FAmount = 1;
    int FProcessKind = 0;
    QString FBlockName;
    TCADDocument* FDocument = nullptr;
    bool FConvexOutline = false;
    std::unique_ptr<TGksNestOutline> FOutline;
};

// A part made directly from shapes by its creator (rather than recognised by
// the part definer or made from an insert).
class TGksNestOriginPart : public TGksNestPart {
public:
    TGksNestOriginPart() = default;
    std::unique_ptr<TGksNestPart> ClonePart() const override;
};

// A list of parts that does not own them.
class TGksNestPartList {
public:
    void Add(TGksNestPart* part) { FItems.push_back(part); }
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    TGksNestPart* Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    TGksNestPart* operator[](int index) const { return Items(index); }
    int IndexOf(const TGksNestPart* part) const;
    // Frees every listed part and empties the list: for a caller that owns them.
    void FreeParts();

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<TGksNestPart*> FItems;
};

// A list of nest entities; it owns them only when made with ownsObjects = true.
class TGksNestObjectList {
public:
    explicit TGksNestObjectList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) {}
    ~TGksNestObjectList();
    TGksNestObjectList(const TGksNestObjectList&) = delete;
    TGksNestObjectList& operator=(const TGksNestObjectList&) = delete;

    bool OwnsObjects() const { return FOwnsObjects; }
    void Add(TGksNestEntity* entity) { FItems.push_back(entity); }
    // Empties the list, freeing the entities when it owns them.
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    TGksNestEntity* Items(int index) const { return FItems.at(static_cast<size_t>(index)); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    bool FOwnsObjects;
    std::vector<TGksNestEntity*> FItems;
};

// The parts of a nest document; owns them.
class TGksNestParts : public TGksDictionary<TGksNestPart> {
public:
    explicit TGksNestParts(TCADNestDocument* owner) : FOwner(owner) {}

    // Adds a copy of `part` with `quantity` and returns the document's copy
    // (with its outline computed when `part` had none).
    // Null (nothing added) for a null part, a part without active shapes, a
    // quantity below 1 or above MaxNestPartAmount, or, when `checkLimit` is
    // set, when the document already holds MaxNestPartCount active parts.
    TGksNestPart* AddPart(const TGksNestPart* part, int quantity, bool checkLimit = true);
    // A part made from a shape: an insert gives copies of its block's active
    // shapes placed as the insert places them (nested inserts are resolved);
    // any other shape gives a copy of itself. The part is named `name`, or
    // after the block when `name` is empty. Same refusals and result as
    // AddPart (the limit is always checked).
    TGksNestPart* AddShape(const TGksShape* shape, int quantity, const QString& name);

private:
    TGksNestPart* Adopt(std::unique_ptr<TGksNestPart> part, int quantity, bool checkLimit);

    TCADNestDocument* FOwner;
};

// The nest document of a view: its parts, the update bracket around changes
// and the saved form (docs/nest-document.md).
class TCADNestDocument {
public:
    TCADNestDocument();
    ~TCADNestDocument();
    TCADNestDocument(const TCADNestDocument&) = delete;
    TCADNestDocument& operator=(const TCADNestDocument&) = delete;

    TGksNestParts& NestParts() { return FNestParts; }
    const TGksNestParts& NestParts() const { return FNestParts; }

    // The document's own drawing: shapes handed to it (for the parts-file
    // service to make parts of), owned by the portion.
    TGksDocPortion* GetActivePortion() { return &FActivePortion; }
    TGksShapes& GetActiveShapes() { return FActivePortion.GetShapes(); }
    const TGksShapes& GetActiveShapes() const { return FActivePortion.GetShapes(); }

    // Always paired; nests. When the outermost bracket closes, the updated
    // handler runs.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }
    int GetUpdateCount() const { return FUpdateCount; }

    // Runs for every entity whose state changes by Undo or Redo.
    using TEntityChanged = std::function<void(TGksNestEntity& entity)>;
    void SetOnEntityChanged(TEntityChanged handler) { FOnEntityChanged = std::move(handler); }
    void NotifyEntityChanged(TGksNestEntity& entity);
    using TUpdated = std::function<void()>;
    void SetOnUpdated(TUpdated handler) { FOnUpdated = std::move(handler); }

    // The active parts as a JSON summary (names, quantities, blocks, areas).
    nlohmann::ordered_json Summary() const;
    // Writes the active parts as a DXF drawing (one block per part, named
    // with its index and quantity; one insert of each in a row) to `fileName`
    // and the summary next to it (the same name with the suffix ".json").
    // False with `error` set when a file cannot be written.
    bool SaveToFile(const QString& fileName, QString* error = nullptr) const;
    // The block name a part gets in the saved drawing: "PART<index>_QTY<quantity>",
    // index from 1 in the order of the active parts.
    static QString SavedBlockName(int index, int quantity);

private:
    TGksNestParts FNestParts{this};
    TGksDocPortion FActivePortion;
    int FUpdateCount = 0;
    TEntityChanged FOnEntityChanged;
    TUpdated FOnUpdated;
};

} // namespace pds::host
