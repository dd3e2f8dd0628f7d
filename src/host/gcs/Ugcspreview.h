#pragma once
// The preview of a constraint-template document: the solved drawing fitted
// into an image or onto a canvas, with the dimension annotation of every
// visible size parameter, and parameter changes that re-solve the document.
#include "host/gcs/Ugcsdocument.h"
#include "host/vcl/Graphics.h"

#include <QString>

#include <memory>

namespace pds::host {

class TGcsPreview {
public:
    // A preview on `document`, which the preview shares: the document lives
    // as long as its last holder, so freeing the template shape before its
    // preview (or the other way round) leaves nothing dangling. With
    // `showDimensions` the drawings carry the size parameters' dimension
    // annotations; without, only the geometry is drawn.
    explicit TGcsPreview(std::shared_ptr<TGCSDocument> document, bool showDimensions = true);

    // The document that parameter changes reach.
    TGCSDocument* Document() const { return FDocument.get(); }
    const std::shared_ptr<TGCSDocument>& SharedDocument() const { return FDocument; }
    bool ShowDimensions() const { return FShowDimensions; }

    // Sets size parameter `id` to the number in `valueText` and re-solves.
    // The text is a decimal number with '.' as decimal separator; leading and
    // trailing blanks are ignored, and so are thousands separators ','
    // between groups of three digits ("1,250.5"). False, with the document
    // unchanged and the reason in LastError, for an unknown id, a text that
    // is no such number, or a value the template cannot be solved with.
    bool ParamChange(int id, const QString& valueText);
    QString LastError() const { return FLastError; }

    // Draws the template fitted into the image (the image's bitmap is sized
    // to the image first) on a white ground, with every visible parameter's
    // annotation, and tells the image to repaint.
    void DrawPreview(TImage* image);
    // Draws the template fitted onto the canvas's drawable area with the
    // annotation of parameter `tag` (its position among the document's
    // visible size parameters, the order in which a template shape offers
    // its dimensions) highlighted. A tag out of range highlights nothing.
    // Nothing is drawn on a canvas without an area.
    void DrawTips(int tag, TCanvas* canvas);

    // The drawing itself: the template fitted into `area` of the canvas,
    // annotation `highlight` (as for DrawTips; -1 none) highlighted.
    void Draw(TCanvas& canvas, const TRect& area, int highlight);

    // Colours of the drawing.
    static constexpr TColor GeometryColor = clBlack;
    static constexpr TColor ConstructionColor = clGray;
    static constexpr TColor DimensionColor = clBlue;
    static constexpr TColor HighlightColor = clRed;

    // The value text of an annotation: up to three decimals, no trailing
    // zeros ("12.5", "100", "0.333").
    static QString FormatValue(double value);
    // What ParamChange accepts as a number; nullopt otherwise.
    static std::optional<double> ParseValue(const QString& text);

private:
    std::shared_ptr<TGCSDocument> FDocument;
    bool FShowDimensions;
    QString FLastError;
};

} // namespace pds::host
