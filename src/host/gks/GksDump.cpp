/*
 * Turns shapes into an ordered JSON tree and that tree into text. Building is recursive: a
 * container dumps its shapes, and an insert dumps the container of its block, with a stack of open
 * blocks passed along to stop cycles. Writing is a separate step that works on finished JSON, so a
 * caller can run NonFiniteInDump on the tree in between. The text writer itself does not check for
 * such numbers. Keys appear in the order in which they are assigned, so reordering the assignments
 * changes the output.
 */
#include "host/gks/GksDump.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pds::host {

namespace {

using Json = nlohmann::ordered_json;

Json Point(const TPoint2D& p)
{
    return Json::array({p.X, p.Y});
}

// Blocks whose shapes are being dumped, outermost first: a block that
// (directly or through others) inserts itself is dumped once, its inner
// inserts with no shapes.
using BlockStack = std::vector<const TGksBlock*>;

// Declared ahead because it and DumpContainer call each other for nested blocks.
Json DumpShapeIn(const TGksShape& shape, BlockStack& stack);

Json DumpContainer(const TGksShapes& shapes, BlockStack& stack)
{
    Json list = Json::array();
    for (const auto& shape : shapes)
        list.push_back(DumpShapeIn(*shape, stack));
    return list;
}

Json DumpShapeIn(const TGksShape& shape, BlockStack& stack)
{
    Json j = Json::object();
    j["type"] = shape.TypeName().toStdString();
    j["layer"] = shape.GetLayer();
    j["inactive"] = shape.GetInactive();

    // The casts below are unchecked and rely on GetKind matching the actual class of the shape.
    switch (shape.GetKind()) {
    case TGksShapeKind::LwPolyline: {
        const auto& poly = static_cast<const TGksLwPolyline&>(shape);
        j["closed"] = poly.IsClosed();
        Json vertices = Json::array();
        // A vertex is written as [x, y, bulge], three numbers where plain points have two.
        for (const TGksVertex& v : poly.GetVertices())
            vertices.push_back(Json::array({v.Point.X, v.Point.Y, v.Bulge}));
        j["vertices"] = std::move(vertices);
        break;
    }
    case TGksShapeKind::Circle: {
        const auto& circle = static_cast<const TGksCircle&>(shape);
        j["center"] = Point(circle.GetCenterPoint());
        j["radius"] = circle.GetRadius();
        break;
    }
    case TGksShapeKind::Line: {
        const auto& line = static_cast<const TGksLine&>(shape);
        j["start"] = Point(line.GetStartPoint());
        j["end"] = Point(line.GetEndPoint());
        break;
    }
    case TGksShapeKind::Arc: {
        const auto& arc = static_cast<const TGksArc&>(shape);
        j["center"] = Point(arc.GetCenterPoint());
        j["radius"] = arc.GetRadius();
        j["start_angle"] = arc.GetStartAngle();
        j["sweep"] = arc.GetSweepAngle();
        break;
    }
    case TGksShapeKind::PolyBezier: {
        const auto& bezier = static_cast<const TGksPolyBezier&>(shape);
        // The two forms have different keys: an ellipse is written by its parameters, without
        // "closed" or "points". Its "start" and "end" are curve parameters, while those of a line
        // are points.
        if (bezier.IsEllipse()) {
            const TGksEllipseParams& e = bezier.GetEllipse();
            j["center"] = Point(e.Center);
            j["major"] = Point(e.Major);
            j["ratio"] = e.Ratio;
            j["start"] = e.StartParam;
            j["end"] = e.EndParam;
        } else {
            j["closed"] = bezier.IsClosed();
            Json points = Json::array();
            for (const TPoint2D& p : bezier.GetControlPoints())
                points.push_back(Point(p));
            j["points"] = std::move(points);
        }
        break;
    }
    case TGksShapeKind::Text: {
        const auto& text = static_cast<const TGksText&>(shape);
        j["position"] = Point(text.GetPosition());
        j["height"] = text.GetHeight();
        j["text"] = text.GetText().toStdString();
        break;
    }
    case TGksShapeKind::Insert: {
        const auto& insert = static_cast<const TGksInsert&>(shape);
        const TGksBlock* block = insert.GetBlock();
        // An insert without a block still gets both keys, as an empty name here and an empty shape
        // list below.
        j["block"] = block ? block->GetName().toStdString() : std::string();
        j["position"] = Point(insert.GetInsertPoint());
        j["angle"] = insert.GetAngle();
        j["scale"] = Json::array({insert.GetXScale(), insert.GetYScale()});
        // Only blocks on the current path count, not every block seen so far. If A holds an insert
        // of B and B one of A, dumping an insert of A gives A, then B, then an insert of A with an
        // empty list.
        if (block && std::find(stack.begin(), stack.end(), block) == stack.end()) {
            stack.push_back(block);
            j["shapes"] = DumpContainer(block->GetShapes(), stack);
            // Popping restores the path, so a second insert of the same block beside this one is
            // dumped in full too.
            stack.pop_back();
        } else {
            j["shapes"] = Json::array();
        }
        break;
    }
    }
    return j;
}

Json Wrap(Json list)
{
    Json dump = Json::object();
    dump["shapes"] = std::move(list);
    return dump;
}

// Compact JSON with a blank after every ',' and ':' (the layout of the dump).
void WriteValue(const Json& j, std::string& out)
{
    // Recurses through objects and arrays to place the blanks itself, and leaves only scalars and
    // keys to the library's dump.
    if (j.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : j.items()) {
            if (!first)
                out += ", ";
            first = false;
            // Going through a JSON string gives the key its quotes and escapes.
            out += Json(key).dump();
            out += ": ";
            WriteValue(value, out);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& value : j) {
            if (!first)
                out += ", ";
            first = false;
            WriteValue(value, out);
        }
        out += ']';
    } else {
        // With the replace handler, invalid UTF-8 in a string becomes a replacement character
        // instead of throwing an exception.
        out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// Searches depth first and stops at the first hit. The path is one shared buffer: a step is
// appended before descending and cut off again after a miss, so on success it still spells the way
// to the number.
bool FindNonFinite(const Json& j, std::string& path)
{
    if (j.is_number_float())
        return !std::isfinite(j.get<double>());
    const size_t length = path.size();
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            // The dot is left out at the root, which gives "shapes[2].vertices" rather than
            // ".shapes[2].vertices".
            path += (path.empty() ? "" : ".") + key;
            if (FindNonFinite(value, path))
                return true;
            path.resize(length);
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            path += "[" + std::to_string(i) + "]";
            if (FindNonFinite(j[i], path))
                return true;
            path.resize(length);
        }
    }
    return false;
}

} // namespace

QString NonFiniteInDump(const Json& dump)
{
    std::string path;
    return FindNonFinite(dump, path) ? QString::fromStdString(path) : QString();
}

Json DumpShape(const TGksShape& shape)
{
    BlockStack stack;
    return DumpShapeIn(shape, stack);
}

Json DumpShapes(const TGksShapeList& shapes)
{
    Json list = Json::array();
    // Null entries are skipped, so positions in the dump can be lower than those in the list.
    for (const TGksShape* shape : shapes)
        if (shape)
            list.push_back(DumpShape(*shape));
    return Wrap(std::move(list));
}

Json DumpShapes(const TGksShapes& shapes)
{
    // One stack serves the whole container, since an insert removes its block again before the
    // next shape is dumped.
    BlockStack stack;
    return Wrap(DumpContainer(shapes, stack));
}

std::string DumpText(const Json& dump)
{
    const auto it = dump.find("shapes");
    // Anything without a "shapes" array is written on a single line. When the array is there, only
    // it is written and other keys of the object are left out.
    if (!dump.is_object() || it == dump.end() || !it->is_array()) {
        std::string out;
        WriteValue(dump, out);
        return out + '\n';
    }
    // The general path would put an empty line between the brackets here.
    if (it->empty())
        return "{\"shapes\": []}\n";
    std::string out = "{\"shapes\": [\n";
    bool first = true;
    for (const Json& shape : *it) {
        // The separator goes before every shape but the first, so no comma follows the last one.
        if (!first)
            out += ",\n";
        first = false;
        out += "  ";
        WriteValue(shape, out);
    }
    out += "\n]}\n";
    return out;
}

std::string DumpShapesText(const TGksShapeList& shapes)
{
    return DumpText(DumpShapes(shapes));
}

std::string DumpShapesText(const TGksShapes& shapes)
{
    return DumpText(DumpShapes(shapes));
}

} // namespace pds::host
