/*
 * Builds kernel shapes from a document's sketch by looking up the point ids of each curve and
 * handing over plain positions, radii and sweeps. It solves nothing itself, so the shapes are only
 * as good as the positions the document holds at the call.
 */
#include "host/gcs/Ugcsadapt.h"

namespace pds::host {

std::unique_ptr<TGksShapes> TGCSAdaptTool::GcsToGksShapes(const TGCSDocument& doc)
{
    auto shapes = std::make_unique<TGksShapes>();
    const TGcsSketch& s = doc.Sketch();
    for (const TGcsLine& l : s.Lines) {
        auto line = std::make_unique<TGksLine>(doc.PointPos(l.Start), doc.PointPos(l.End));
        line->SetInactive(l.Construction);
        shapes->Add(std::move(line));
    }
    for (const TGcsArc& a : s.Arcs) {
        const TPoint2D c = doc.PointPos(a.Center);
        const TPoint2D p1 = doc.PointPos(a.Start);
        const TPoint2D p2 = doc.PointPos(a.End);
        // The start point alone sets the radius; the end point gives only the direction in which
        // the sweep stops.
        auto arc = std::make_unique<TGksArc>(c, c.DistanceTo(p1), (p1 - c).Angle(), GcsArcSweep(c, p1, p2));
        arc->SetInactive(a.Construction);
        shapes->Add(std::move(arc));
    }
    for (const TGcsCircle& c : s.Circles) {
        auto circle = std::make_unique<TGksCircle>(doc.PointPos(c.Center), c.Radius);
        circle->SetInactive(c.Construction);
        shapes->Add(std::move(circle));
    }
    return shapes;
}

} // namespace pds::host
