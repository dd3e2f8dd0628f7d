/*
 * Converts constraint templates between JSON text and the document. Loading parses the text, fills
 * a separate document, swaps it into FDocument and solves it; if the solve fails the contents are
 * swapped back. The reading helpers throw TFormatError with the place in the file, and
 * LoadFromText turns that into an EGcsError that also names the source. Saving builds a JSON tree
 * whose members keep their insertion order, then lays the text out by hand.
 */
#include "host/gcs/Ucqzvfile.h"

#include "host/app/Kqlib.h"
#include "host/gks/GksDump.h"

#include <QFileInfo>

#include <cmath>
#include <limits>
#include <set>

namespace pds::host {

namespace {

using json = nlohmann::ordered_json;

// A reading error without the file name; LoadFromText adds it.
struct TFormatError {
    QString Reason;
};

// Never returns, so the code after a failed check can rely on the condition that was tested.
[[noreturn]] void Fail(const QString& reason)
{
    throw TFormatError{reason};
}

// The value must already be known to be a string: the library throws its own exception for other
// types. The text is taken as UTF-8.
QString ToQString(const json& j)
{
    return QString::fromStdString(j.get<std::string>());
}

// Gives a reference into `obj`, which must outlive its use. `where` is the node's place, such as
// points[3], and opens the message.
const json& Member(const json& obj, const char* name, const QString& where)
{
    const auto it = obj.find(name);
    if (it == obj.end())
        Fail(QString("%1: member \"%2\" is missing").arg(where, QLatin1String(name)));
    return *it;
}

// An integer JSON number that an int holds (unsigned ones above the range
// of long long included).
bool FitsInt(const json& v)
{
    // Must come before the signed reading: 18446744073709551615 read as a long long would
    // typically turn into -1 and pass the range test.
    if (v.is_number_unsigned())
        return v.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max());
    const auto n = v.get<long long>();
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
}

// Strict about the type: 3.0 is a floating-point number in JSON and is refused. The type test has
// to come first, since FitsInt would cut off a fraction.
int IntMember(const json& obj, const char* name, const QString& where)
{
    const json& v = Member(obj, name, where);
    if (!v.is_number_integer())
        Fail(QString("%1: member \"%2\" is not an integer").arg(where, QLatin1String(name)));
    if (!FitsInt(v))
        Fail(QString("%1: member \"%2\" is out of range").arg(where, QLatin1String(name)));
    return int(v.get<long long>());
}

// Accepts integers as well, so a coordinate may be written as 5 or 5.0.
double NumberMember(const json& obj, const char* name, const QString& where)
{
    const json& v = Member(obj, name, where);
    if (!v.is_number())
        Fail(QString("%1: member \"%2\" is not a number").arg(where, QLatin1String(name)));
    return v.get<double>();
}

// The default stands in only for an absent member; one that is present as null, 0 or 1 is an
// error.
bool BoolMember(const json& obj, const char* name, const QString& where, bool def)
{
    const auto it = obj.find(name);
    if (it == obj.end())
        return def;
    if (!it->is_boolean())
        Fail(QString("%1: member \"%2\" is not true or false").arg(where, QLatin1String(name)));
    return it->get<bool>();
}

// An absent optional member gives an empty string, while one of the wrong type fails even when it
// is optional.
QString StringMember(const json& obj, const char* name, const QString& where, bool required)
{
    const auto it = obj.find(name);
    if (it == obj.end()) {
        if (required)
            Fail(QString("%1: member \"%2\" is missing").arg(where, QLatin1String(name)));
        return {};
    }
    if (!it->is_string())
        Fail(QString("%1: member \"%2\" is not a string").arg(where, QLatin1String(name)));
    return ToQString(*it);
}

// The array member `name` (an absent one is empty); each element must be an
// object.
const json& ArrayMember(const json& root, const char* name)
{
    // Static, because the function returns a reference that must stay valid after the call.
    static const json empty = json::array();
    const auto it = root.find(name);
    if (it == root.end())
        return empty;
    if (!it->is_array())
        Fail(QString("member \"%1\" is not an array").arg(QLatin1String(name)));
    // Checked for the whole array up front, so the callers can look up members without testing
    // each element.
    for (size_t i = 0; i < it->size(); ++i)
        if (!(*it)[i].is_object())
            Fail(QString("%1[%2] is not an object").arg(QLatin1String(name)).arg(i));
    return *it;
}

// Indexes count from 0: the third point is points[2].
QString Where(const char* array, size_t index)
{
    return QString("%1[%2]").arg(QLatin1String(array)).arg(index);
}

// Expects an empty document and adds nodes before those that refer to them: points, curves,
// parameters, then constraints. Each failure leaves as a TFormatError, possibly with `doc` partly
// filled, so the caller must not pass the document in use.
void ReadDocument(const json& root, TGCSDocument& doc)
{
    if (!root.is_object())
        Fail("the file holds no JSON object");
    const auto format = root.find("format");
    // The type is tested before the string is read because this part lies outside the try block
    // below, where a library exception would not be translated.
    if (format == root.end() || !format->is_string() || format->get<std::string>() != "qzv")
        Fail("not a constraint-template file (member \"format\" is not \"qzv\")");
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer())
        Fail("member \"version\" is missing or not an integer");
    // Only an exact match is accepted; lower versions are refused just like higher ones.
    if (version->get<long long>() != QzvFormatVersion)
        Fail(QString("unsupported version %1 (this program reads version %2)")
                 .arg(version->get<long long>())
                 .arg(QzvFormatVersion));

    doc.SetName(StringMember(root, "name", "the template", false));
    // A file without a unit is taken to be in millimetres.
    int unit = GcsUnitMillimetre;
    if (root.contains("unit")) {
        unit = IntMember(root, "unit", "the template");
        if (unit != GcsUnitMillimetre && unit != GcsUnitInch)
            Fail(QString("unknown unit %1 (0 millimetres, 1 inches)").arg(unit));
    }

    // Contents are added in the file's unit; the document is then marked as
    // being in that unit (no conversion).
    try {
        const json& points = ArrayMember(root, "points");
        for (size_t i = 0; i < points.size(); ++i) {
            const QString w = Where("points", i);
            doc.AddPoint(IntMember(points[i], "id", w),
                         TPoint2D(NumberMember(points[i], "x", w), NumberMember(points[i], "y", w)));
        }
        const json& lines = ArrayMember(root, "lines");
        for (size_t i = 0; i < lines.size(); ++i) {
            const QString w = Where("lines", i);
            // Start and end are point ids. An absent construction flag means false, here and for
            // arcs and circles.
            doc.AddLine(IntMember(lines[i], "id", w), IntMember(lines[i], "start", w), IntMember(lines[i], "end", w),
                        BoolMember(lines[i], "construction", w, false));
        }
        const json& arcs = ArrayMember(root, "arcs");
        for (size_t i = 0; i < arcs.size(); ++i) {
            const QString w = Where("arcs", i);
            doc.AddArc(IntMember(arcs[i], "id", w), IntMember(arcs[i], "center", w), IntMember(arcs[i], "start", w),
                       IntMember(arcs[i], "end", w), BoolMember(arcs[i], "construction", w, false));
        }
        const json& circles = ArrayMember(root, "circles");
        for (size_t i = 0; i < circles.size(); ++i) {
            const QString w = Where("circles", i);
            doc.AddCircle(IntMember(circles[i], "id", w), IntMember(circles[i], "center", w),
                          NumberMember(circles[i], "radius", w), BoolMember(circles[i], "construction", w, false));
        }
        const json& params = ArrayMember(root, "params");
        for (size_t i = 0; i < params.size(); ++i) {
            const QString w = Where("params", i);
            doc.AddSizeParam(TSizeParam(IntMember(params[i], "id", w), StringMember(params[i], "name", w, true),
                                        IntMember(params[i], "kind", w), BoolMember(params[i], "hidden", w, false),
                                        NumberMember(params[i], "value", w)));
        }
        const json& constraints = ArrayMember(root, "constraints");
        // Constraints without an id get fresh ones after every id of the file,
        // or, when the file uses the largest id, the smallest ones it leaves free.
        std::set<int> usedIds;
        // Ids are gathered over all node kinds, so a generated one cannot repeat that of a point
        // or a parameter. The constraints are included so that one without an id cannot take the
        // id a later one states.
        for (const char* array : {"points", "lines", "arcs", "circles", "params", "constraints"}) {
            const json& nodes = ArrayMember(root, array);
            for (size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i].contains("id"))
                    usedIds.insert(IntMember(nodes[i], "id", Where(array, i)));
        }
        // Counted in long long so that the sum with the largest id below cannot overflow an int.
        long long missing = 0;
        for (const json& c : constraints)
            missing += c.contains("id") ? 0 : 1;
        const long long largest = usedIds.empty() ? 0 : *usedIds.rbegin();
        // With 12 as the largest id and two constraints lacking one, 12 + 2 fits and they get 13
        // and 14. With 2147483647 as the largest the sum does not fit, so the search starts at 1
        // and skips used ids.
        const bool afterAll = largest + missing <= std::numeric_limits<int>::max();
        // The lower bound of 1 keeps generated ids positive even when the file holds only negative
        // ones.
        long long freeId = afterAll ? std::max(1LL, largest + 1) : 1;
        // freeId moves past each id handed out, so two calls never give the same one and usedIds
        // needs no update.
        const auto nextId = [&] {
            while (!afterAll && usedIds.count(static_cast<int>(freeId)))
                ++freeId;
            return static_cast<int>(freeId++);
        };
        for (size_t i = 0; i < constraints.size(); ++i) {
            const json& c = constraints[i];
            const QString w = Where("constraints", i);
            TGcsConstraint k;
            k.SetId(c.contains("id") ? IntMember(c, "id", w) : nextId());
            const QString typeName = StringMember(c, "type", w, true);
            if (!ConstraintTypeFromName(typeName, k.Type))
                Fail(QString("%1: unknown constraint type \"%2\"").arg(w, typeName));
            const json& refs = Member(c, "refs", w);
            if (!refs.is_array())
                Fail(QString("%1: member \"refs\" is not an array").arg(w));
            // The order of the references is kept, because their meaning depends on it: for a
            // point's distance from a line the solver takes the point first and the line second.
            for (const json& r : refs) {
                if (!r.is_number_integer() || !FitsInt(r))
                    Fail(QString("%1: member \"refs\" holds something else than node ids").arg(w));
                k.Refs.push_back(int(r.get<long long>()));
            }
            // A constraint that measures something needs a parameter, a value or both; a purely
            // geometric one, such as parallel, may have neither.
            const bool dimensional = ConstraintValueKind(k.Type) != TGcsValueKind::None;
            if (c.contains("param"))
                k.Param = IntMember(c, "param", w);
            if (c.contains("value"))
                k.Value = NumberMember(c, "value", w);
            if (dimensional && !c.contains("param") && !c.contains("value"))
                Fail(QString("%1: a %2 constraint needs a \"param\" or a \"value\"").arg(w, typeName));
            if (!dimensional && (c.contains("param") || c.contains("value")))
                Fail(QString("%1: a %2 constraint takes no value").arg(w, typeName));
            doc.AddConstraint(k);
        }
    } catch (const json::exception& e) {
        // Library errors and refusals by the document become the same error type as the checks
        // above. A TFormatError thrown inside the block matches neither handler and passes through
        // unchanged.
        Fail(QString("malformed content (%1)").arg(QString::fromUtf8(e.what())));
    } catch (const EGcsError& e) {
        Fail(e.Message());
    }
    doc.SetUnit(unit);
    // Runs once everything is added and the unit is set, so the check sees the complete document.
    try {
        doc.Validate();
    } catch (const EGcsError& e) {
        Fail(e.Message());
    }
}

// The counterpart of ReadDocument: the names and types of the members must agree in both. The
// order of the assignments is the order in the saved file.
json WriteDocument(const TGCSDocument& doc)
{
    const TGcsSketch& s = doc.Sketch();
    json root = json::object();
    root["format"] = "qzv";
    root["version"] = QzvFormatVersion;
    root["name"] = doc.GetName().toStdString();
    root["unit"] = doc.GetUnit();
    json points = json::array();
    // The library turns such nested braces into an object because every inner pair begins with a
    // string.
    for (const TGcsPoint& p : s.Points)
        points.push_back({{"id", p.GetId()}, {"x", p.P.X}, {"y", p.P.Y}});
    root["points"] = points;
    json lines = json::array();
    for (const TGcsLine& l : s.Lines)
        lines.push_back({{"id", l.GetId()}, {"start", l.Start}, {"end", l.End}, {"construction", l.Construction}});
    root["lines"] = lines;
    json arcs = json::array();
    for (const TGcsArc& a : s.Arcs)
        arcs.push_back({{"id", a.GetId()},
                        {"center", a.Center},
                        {"start", a.Start},
                        {"end", a.End},
                        {"construction", a.Construction}});
    root["arcs"] = arcs;
    json circles = json::array();
    for (const TGcsCircle& c : s.Circles)
        circles.push_back(
            {{"id", c.GetId()}, {"center", c.Center}, {"radius", c.Radius}, {"construction", c.Construction}});
    root["circles"] = circles;
    json params = json::array();
    for (const auto& p : doc.SizeParams())
        params.push_back({{"id", p->GetId()},
                          {"name", p->GetRefName().toStdString()},
                          {"kind", p->GetKind()},
                          {"hidden", p->GetHidden()},
                          {"value", p->GetValue()}});
    root["params"] = params;
    json constraints = json::array();
    for (const TGcsConstraint& k : s.Constraints) {
        json c = {{"id", k.GetId()}, {"type", ConstraintTypeName(k.Type).toStdString()}, {"refs", k.Refs}};
        if (ConstraintValueKind(k.Type) != TGcsValueKind::None) {
            // A parameter id of 0 means that the constraint carries its own number. Otherwise only
            // the reference is written, as the number is saved with the parameter; a file that
            // gave both comes back with "param" alone.
            if (k.Param != 0)
                c["param"] = k.Param;
            else
                c["value"] = k.Value;
        }
        constraints.push_back(c);
    }
    root["constraints"] = constraints;
    return root;
}

// One line of JSON with a blank after every comma and colon, as the bundled
// templates are written.
std::string OneLine(const json& value)
{
    // Calls itself for nested values: an object with id 1 and refs 2 and 3 becomes {"id": 1,
    // "refs": [2, 3]}.
    std::string text;
    if (value.is_object()) {
        text = "{";
        // Keys go through the library's dump to be quoted and escaped. Its last argument, false,
        // leaves characters outside ASCII as they are.
        for (auto it = value.begin(); it != value.end(); ++it)
            text += (it == value.begin() ? "" : ", ") + json(it.key()).dump(-1, ' ', false) + ": " + OneLine(*it);
        return text + "}";
    }
    if (value.is_array()) {
        text = "[";
        for (size_t i = 0; i < value.size(); ++i)
            text += (i ? ", " : "") + OneLine(value[i]);
        return text + "]";
    }
    return value.dump(-1, ' ', false);
}

} // namespace

// Throws EGcsError on any failure described here, with `sourceName` in front. Until the swap only
// `loaded` is touched, so a malformed text does not affect the current document.
void TQzvFile::LoadFromText(const QString& text, const QString& sourceName)
{
    QString reason;
    const std::optional<json> root = Json(text, &reason);
    if (!root)
        throw EGcsError(QString("%1: not a JSON document (%2)").arg(sourceName, reason));
    TGCSDocument loaded;
    try {
        ReadDocument(*root, loaded);
    } catch (const TFormatError& e) {
        throw EGcsError(QString("%1: %2").arg(sourceName, e.Reason));
    }
    // After this `loaded` holds the former contents, which makes the second swap below a way back
    // if the new template cannot be solved.
    FDocument->SwapContent(loaded);
    if (!FDocument->Update()) {
        // Copied before swapping back, so the message is that of the failed solve.
        const QString reason = FDocument->LastError();
        FDocument->SwapContent(loaded);
        throw EGcsError(QString("%1: the template cannot be solved at its stored values (%2)").arg(sourceName, reason));
    }
}

// Passes the file name on as the source name, so errors in the content name the file just as
// reading errors do.
void TQzvFile::LoadFromFile(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        throw EGcsError(QString("%1: no such file").arg(fileName));
    QString text, error;
    if (!ReadTextFile(fileName, text, &error))
        throw EGcsError(QString("%1: cannot read the file (%2)").arg(fileName, error));
    LoadFromText(text, fileName);
}

// Leaves the document unchanged. Its error does not name a file, since there may be none;
// SaveToFile adds the name.
QString TQzvFile::SaveToText() const
{
    // One member per line; the nodes of an array one per line as well.
    const json root = WriteDocument(*FDocument);
    // JSON has no NaN or infinity: such a value would be written as null.
    if (const QString where = NonFiniteInDump(root); !where.isEmpty())
        throw EGcsError(QString("the template cannot be saved: %1 is not a finite number").arg(where));
    std::string text = "{\n";
    // Counts the members written, so that each one but the last is followed by a comma.
    size_t n = 0;
    for (const auto& [key, value] : root.items()) {
        text += "  " + json(key).dump(-1, ' ', false) + ": ";
        if (value.is_array()) {
            // An empty array stays on its member's line instead of opening a block with nothing in
            // it.
            if (value.empty()) {
                text += "[]";
            } else {
                text += "[\n";
                for (size_t i = 0; i < value.size(); ++i)
                    text += "    " + OneLine(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
                text += "  ]";
            }
        } else {
            text += OneLine(value);
        }
        text += ++n < root.size() ? ",\n" : "\n";
    }
    text += "}\n";
    return QString::fromStdString(text);
}

// The text is complete before the file is written, so a template that cannot be saved leaves an
// existing file as it was.
void TQzvFile::SaveToFile(const QString& fileName)
{
    QString text, error;
    try {
        text = SaveToText();
    } catch (const EGcsError& e) {
        throw EGcsError(QString("%1: %2").arg(fileName, e.Message()));
    }
    if (!WriteTextFileUtf8(fileName, text, &error))
        throw EGcsError(QString("%1: cannot write the file (%2)").arg(fileName, error));
}

} // namespace pds::host
