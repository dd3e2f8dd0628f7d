/*
 * Loads duct-shape scripts from the program folder, drives them with dimension values and checks
 * what comes out. A test builds a script object, confirms that it loaded, sets values and then
 * asks for the verdict, the pattern or the preview, all of which go to the one shape that the
 * object holds. The pattern checks need no script: they take a shape list and compare it with
 * another, pass it to the part definer or test its marker lines against its outlines. Failures are
 * reported through GoogleTest, and a fatal assertion here ends just the helper it stands in, not
 * the calling test.
 */
#include "ExpandShapesSupport.h"

#include "host/app/Kqlib.h"
#include "host/nest/UnestentityPartDefiner.h"
#include "shapes/uDefinedShapes.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

namespace pds::testing {

double Rad(double deg)
{
    return deg * M_PI / 180;
}

QString ExpandShapesFolder()
{
    return host::ProgramDir() + "ShapeResources/ExpandShapes/";
}

QStringList ExpandShapeScripts()
{
    return host::ListFiles(ExpandShapesFolder(), {"*.js"});
}

TDuctScript::TDuctScript(const QString& fileName)
{
    // A constructor cannot return a verdict, so a load error is recorded as a test failure and
    // FShape stays null. Shape() and Script() dereference it, so callers assert Loaded() first.
    try {
        FShape = std::make_unique<TScriptDefinedShape>(ExpandShapesFolder() + fileName);
    } catch (const std::exception& e) {
        ADD_FAILURE() << fileName.toStdString() << " does not load: " << e.what();
    }
}

TDuctScript::~TDuctScript() = default;

void TDuctScript::Set(const std::map<QString, double>& values)
{
    // The map yields its entries sorted by name, so BendR is set before Pieces however the test
    // wrote them.
    for (const auto& [name, value] : values)
        Shape().SetDimension(name, value);
}

bool TDuctScript::Valid(QString* message)
{
    // The local string lets callers pass null. A given message is overwritten on success too, so
    // no text from an earlier call remains.
    QString msg;
    const bool ok = Script().DimensionsValid(msg);
    if (message)
        *message = msg;
    return ok;
}

std::unique_ptr<TOwnedShapes> TDuctScript::Pattern()
{
    auto shapes = std::make_unique<TOwnedShapes>();
    Shape().CalcGksShapes(*shapes);
    return shapes;
}

std::unique_ptr<host::TBitmap> TDuctScript::Preview()
{
    auto bmp = std::make_unique<host::TBitmap>(190, 185);
    // Recording has to be on before the drawing starts, or the calls that tests compare would be
    // missing.
    bmp->Canvas().SetRecording(true);
    Script().DrawPreview(&bmp->Canvas(), 190, 185);
    return bmp;
}

TValues ValuesOf(TDuctScript& s, const TValues& changes)
{
    TShapeDimensionList dims;
    s.Shape().GetDimensions(dims);
    TValues values;
    for (const TShapeDimension& d : dims)
        values[d.Name] = d.Data;
    // Just the returned map changes; the script keeps its values until Set is called. An unknown
    // name fails the test but is still added.
    for (const auto& [name, value] : changes) {
        EXPECT_TRUE(values.count(name)) << name.toStdString() << " is no dimension";
        values[name] = value;
    }
    return values;
}

std::string Trace(const QString& file, const TValues& values)
{
    std::string trace = file.toStdString();
    for (const auto& [name, value] : values)
        trace += " " + name.toStdString() + "=" + std::to_string(value);
    return trace;
}

void ExpectRefused(const QString& file, const TValues& values, const QString& reason)
{
    SCOPED_TRACE(Trace(file, values));
    TDuctScript s(file);
    ASSERT_TRUE(s.Loaded());
    s.Set(values);
    QString message;
    EXPECT_FALSE(s.Valid(&message));
    EXPECT_TRUE(message.contains(reason)) << message.toStdString();
    // The pattern is requested despite the refusal, to prove that calculation itself yields
    // nothing for these values.
    EXPECT_EQ(s.Pattern()->Count(), 0);
}

void ExpectSamePattern(const host::TGksShapeList& actual, const host::TGksShapeList& expected)
{
    // Equal counts are required before the loop, which uses one index for both lists.
    ASSERT_EQ(actual.Count(), expected.Count());
    for (int i = 0; i < actual.Count(); ++i) {
        SCOPED_TRACE(i);
        const host::TGksShape* a = actual.Items(i);
        const host::TGksShape* e = expected.Items(i);
        ASSERT_EQ(a->GetKind(), e->GetKind());
        EXPECT_EQ(a->GetLayer(), e->GetLayer());
        EXPECT_EQ(a->IsClosed(), e->IsClosed());
        const auto* pa = dynamic_cast<const host::TGksLwPolyline*>(a);
        const auto* pe = dynamic_cast<const host::TGksLwPolyline*>(e);
        // Two polylines are compared vertex by vertex. Any other pair must be two lines, so a
        // further kind of shape fails even if both lists hold it.
        if (pa && pe) {
            ASSERT_EQ(pa->GetPointCount(), pe->GetPointCount());
            for (int k = 0; k < pa->GetPointCount(); ++k) {
                EXPECT_NEAR(pa->GetPoint(k).X, pe->GetPoint(k).X, 1e-9);
                EXPECT_NEAR(pa->GetPoint(k).Y, pe->GetPoint(k).Y, 1e-9);
                EXPECT_NEAR(pa->GetBulge(k), pe->GetBulge(k), 1e-12);
            }
        } else {
            const auto* la = dynamic_cast<const host::TGksLine*>(a);
            const auto* le = dynamic_cast<const host::TGksLine*>(e);
            ASSERT_TRUE(la && le) << "only outlines, cut curves and marker lines are expected";
            EXPECT_NEAR(la->GetStartPoint().X, le->GetStartPoint().X, 1e-9);
            EXPECT_NEAR(la->GetStartPoint().Y, le->GetStartPoint().Y, 1e-9);
            EXPECT_NEAR(la->GetEndPoint().X, le->GetEndPoint().X, 1e-9);
            EXPECT_NEAR(la->GetEndPoint().Y, le->GetEndPoint().Y, 1e-9);
        }
    }
}

bool NestTakes(const host::TGksShapeList& shapes)
{
    host::TPartDefiner definer;
    definer.DefinePart(shapes, nullptr, true);
    // Starting from the count makes an empty result false; the loop alone would leave it true.
    bool taken = definer.ResultCount() > 0;
    for (int i = 0; i < definer.ResultCount(); ++i)
        taken = taken && !definer.Result(i)->IsRejected();
    return taken;
}

int CheckSoundPattern(const host::TGksShapeList& shapes)
{
    for (int i = 0; i < shapes.Count(); ++i) {
        const host::TRect2D box = shapes.Items(i)->GetBoundBox();
        EXPECT_TRUE(std::isfinite(box.P1.X) && std::isfinite(box.P1.Y) && std::isfinite(box.P2.X) &&
                    std::isfinite(box.P2.Y))
            << "shape " << i << " has a coordinate that is not finite";
    }
    // The pattern is what the duct command hands to the part definer: every
    // part it recognises must be one the nest takes.
    host::TPartDefiner definer;
    definer.DefinePart(shapes, nullptr, true);
    // Non-fatal checks are needed because GoogleTest's fatal ones cannot be used in a function
    // that returns a value.
    EXPECT_GE(definer.ResultCount(), 1) << "no part recognised";
    for (int i = 0; i < definer.ResultCount(); ++i)
        EXPECT_FALSE(definer.Result(i)->IsRejected())
            << "part " << i << " rejected, flags 0x" << std::hex << definer.Result(i)->Flags();
    return definer.ResultCount();
}

namespace {

double DistanceToSegment(const host::TPoint2D& p, const host::TPoint2D& a, const host::TPoint2D& b)
{
    const host::TPoint2D ab = b - a;
    const double len2 = ab.X * ab.X + ab.Y * ab.Y;
    // Projects p onto the segment and clamps to its ends; a zero-length segment counts as point a.
    // For a (0,0), b (10,0) and p (13,4), 130/100 is clamped to 1, giving the distance 5 to b.
    const double t = len2 > 0 ? std::clamp(((p.X - a.X) * ab.X + (p.Y - a.Y) * ab.Y) / len2, 0.0, 1.0) : 0.0;
    return p.DistanceTo(a + ab * t);
}

// Inside the closed polygon, or within `tol` of its edge.
bool InsideOrOn(const host::TPoint2D& p, const host::TDynPoints2D& poly, double tol)
{
    bool inside = false;
    const size_t n = poly.size();
    // j trails i and starts at the last point, so the closing edge is covered. An empty polygon
    // never enters the loop and gives false.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const host::TPoint2D& a = poly[i];
        const host::TPoint2D& b = poly[j];
        if (DistanceToSegment(p, a, b) <= tol)
            return true;
        // Counts edges crossed to the right of p; an odd number means inside. The strict
        // comparison on one side counts a shared vertex once and skips horizontal edges, so the
        // divisor is never zero. In a square from 0 to 10, point (5,5) crosses just the edge at X
        // = 10 and is inside.
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < a.X + (p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y))
            inside = !inside;
    }
    return inside;
}

} // namespace

const host::TGksLwPolyline* FirstOutline(const host::TGksShapeList& shapes)
{
    for (int i = 0; i < shapes.Count(); ++i)
        if (shapes.Items(i)->IsClosed())
            if (const auto* poly = dynamic_cast<const host::TGksLwPolyline*>(shapes.Items(i)))
                return poly;
    return nullptr;
}

void ExpectMarksInsideTheirParts(const host::TGksShapeList& shapes, double longest)
{
    // Outlines are gathered in a pass of their own, since a mark may come before its outline in
    // the list.
    std::vector<host::TDynPoints2D> outlines;
    for (int i = 0; i < shapes.Count(); ++i)
        if (const auto* curve = dynamic_cast<const host::TGksCurve*>(shapes.Items(i)); curve && curve->IsClosed())
            outlines.push_back(curve->GetCurvePoints(1e-4));
    for (int i = 0; i < shapes.Count(); ++i) {
        const auto* line = dynamic_cast<const host::TGksLine*>(shapes.Items(i));
        if (!line || line->GetLayer() != 15)
            continue;
        const host::TPoint2D a = line->GetStartPoint(), b = line->GetEndPoint();
        EXPECT_LE(a.DistanceTo(b), longest * (1 + 1e-9)) << "mark " << i;
        // The tolerance grows with the start point's coordinates, as rounding does: 1e-6 up to 1,
        // 0.005 at 5000.
        const double tol = 1e-6 * std::max(1.0, std::max(std::abs(a.X), std::abs(a.Y)));
        // Both ends must lie in the same outline; a mark running from one part into another fails.
        const bool inside = std::any_of(outlines.begin(), outlines.end(), [&](const host::TDynPoints2D& poly) {
            return InsideOrOn(a, poly, tol) && InsideOrOn(b, poly, tol);
        });
        EXPECT_TRUE(inside) << "mark " << i << " (" << a.X << ", " << a.Y << ")-(" << b.X << ", " << b.Y
                            << ") is not inside one part";
    }
}

} // namespace pds::testing
