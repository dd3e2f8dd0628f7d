#pragma once
// Small kernel shapes for the nest tests: plates, holes, lines and texts,
// owned by a TGksShapes and listed in a TGksShapeList in drawing order.
#include "host/gks/Cadgks.h"

#include <memory>

namespace nesttest {

using namespace pds::host;

inline std::unique_ptr<TGksLwPolyline> MakeRect(double x, double y, double w, double h, int layer = 0)
{
    auto p = std::make_unique<TGksLwPolyline>();
    p->AddPoint(x, y);
    p->AddPoint(x + w, y);
    p->AddPoint(x + w, y + h);
    p->AddPoint(x, y + h);
    p->SetClosed(true);
    p->SetLayer(layer);
    return p;
}

inline std::unique_ptr<TGksLwPolyline> MakePolyline(std::initializer_list<TPoint2D> pts, bool closed)
{
    auto p = std::make_unique<TGksLwPolyline>();
    for (const TPoint2D& pt : pts)
        p->AddPoint(pt);
    p->SetClosed(closed);
    return p;
}

inline std::unique_ptr<TGksText> MakeText(double x, double y, const QString& text)
{
    auto t = std::make_unique<TGksText>();
    t->SetPosition({x, y});
    t->SetText(text);
    t->SetHeight(5);
    return t;
}

// Owns the shapes of one drawing and lists them in order.
struct TDrawing {
    TGksShapes Owner;
    TGksShapeList List;

    TGksShape* Add(std::unique_ptr<TGksShape> shape)
    {
        TGksShape* s = Owner.Add(std::move(shape));
        List.Add(s);
        return s;
    }
    TGksShape* Rect(double x, double y, double w, double h) { return Add(MakeRect(x, y, w, h)); }
    TGksShape* Circle(double x, double y, double r) { return Add(std::make_unique<TGksCircle>(TPoint2D(x, y), r)); }
    TGksShape* Line(double x1, double y1, double x2, double y2, int layer = 0)
    {
        auto l = std::make_unique<TGksLine>(TPoint2D(x1, y1), TPoint2D(x2, y2));
        l->SetLayer(layer);
        return Add(std::move(l));
    }
    // A plate w x h at (x, y) with `holes` circle holes of radius 2 in a row.
    void Plate(double x, double y, double w, double h, int holes)
    {
        Rect(x, y, w, h);
        for (int i = 0; i < holes; ++i)
            Circle(x + 5 + 6 * i, y + h / 2, 2);
    }
};

} // namespace nesttest
