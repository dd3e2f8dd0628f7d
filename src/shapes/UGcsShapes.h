#pragma once
// The predefined shape of constraint-template part files (".qzv"): the part
// file is loaded into a constraint document, the document's visible size
// parameters are the shape's dimensions, the constraint preview draws the
// preview and the annotations, and the solved drawing becomes kernel shapes.
#include "shapes/uDefinedShapes.h"

#include "host/gcs/Ugcsdocument.h"
#include "host/gcs/Ugcspreview.h"
#include "host/gks/Cadgks.h"

#include <memory>

namespace pds {

class TGcsDefinedShape : public TDefinedShape {
public:
    // Loads the part file and switches the document to the host's unit
    // (inches when the host's unit configuration says so, else millimetres).
    // Whatever the reader raises (host::EGcsError for an unreadable or
    // malformed file, naming it) reaches the caller; nothing is left behind.
    explicit TGcsDefinedShape(const QString& FileName);
    ~TGcsDefinedShape() override;

    static QString StaticClassName() { return QStringLiteral("TGcsDefinedShape"); }
    QString ClassName() const override { return StaticClassName(); }

    // The preview draws the template into the image.
    void DrawPreview(host::TImage* AImage) override;
    // The preview draws the template with the annotation of dimension Tag
    // (its index in the list GetDimensions fills) highlighted.
    void DrawTips(int Tag, host::TCanvas* ACanvas) override;
    // One dimension per active, visible size parameter, in document order:
    // name = the parameter's node id in decimal, caption = its reference
    // name, value = its current value, rounded to three decimals (halves to
    // the even neighbour) for lengths (kinds 1 and 2).
    void GetDimensions(TShapeDimensionList& AList) override;
    // Appends copies of the solved drawing's active shapes to AShapes, lines
    // and arcs joined into polylines by the connect-near pass; the copies
    // belong to the caller.
    void CalcGksShapes(host::TGksShapeList& AShapes);

    // The document and its preview share it: parameter changes made through
    // the preview are what GetDimensions and CalcGksShapes see, and either
    // may outlive the other.
    host::TGCSDocument* Document() const { return FDocument.get(); }
    host::TGcsPreview* Preview() const { return FPreview.get(); }

private:
    std::shared_ptr<host::TGCSDocument> FDocument;
    std::unique_ptr<host::TGcsPreview> FPreview;
};

// The unit's load and unload: ".qzv" registered for TGcsDefinedShape; the
// finalisation does nothing.
void UGcsShapes_Initialization();
void UGcsShapes_Finalization();

} // namespace pds
