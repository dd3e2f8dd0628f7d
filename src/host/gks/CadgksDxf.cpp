// Reading and writing of kernel documents as DXF drawings (AutoCAD 2000
// ASCII, through dxflib).
//
// What a drawing holds:
// - the shapes of the active portion in the ENTITIES section and the blocks
//   in the BLOCKS section, each with its base point;
// - lines (LINE), polylines with bulges and the closed flag (LWPOLYLINE),
//   circles (CIRCLE), arcs (ARC, counter-clockwise, degrees), ellipses
//   (ELLIPSE), general Bezier curves (SPLINE of degree 3 with triple inner
//   knots), texts (TEXT, or MTEXT for several lines and long texts) and
//   inserts (INSERT);
// - layers by number: a shape on layer 15 goes on the DXF layer "15". A
//   shape on layer 0 with a layer name of its own goes on a layer of that
//   name, since a non-numeric DXF layer reads back as layer 0 with that name.
//   Any other layer name and the inactive flag travel as extended data of
//   the application "SHAPEHOST".
// Reading also takes old-style POLYLINE/VERTEX polylines, MTEXT, splines of
// any degree and entities written in a mirrored coordinate system
// (extrusion 0, 0, -1). Paper-space entities and the *Model_Space and
// *Paper_Space pseudo blocks are skipped.
#include "host/gks/Cadgks.h"
#include "host/gks/GksDump.h"

#include "host/app/GuardedRead.h"
#include "host/app/Kqapplc.h"

#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pds::host {

namespace {

constexpr double kRadToDeg = 180.0 / Pi;
constexpr double kDegToRad = Pi / 180.0;

// Our application name for extended entity data.
constexpr const char* kXDataApp = "SHAPEHOST";
constexpr const char* kXDataLayerName = "layer_name";
constexpr const char* kXDataInactive = "inactive";

// dxflib reads lines into a buffer of DL_DXF_MAXLINE characters and stalls
// on longer ones, so such files are refused before it sees them.
constexpr qsizetype kMaxLineLength = DL_DXF_MAXLINE - 2;
// Largest magnitude of a real a drawing may hold: far beyond any sheet, and
// small enough that squares and sums of coordinates stay finite.
constexpr double kMaxDxfMagnitude = 1e100;
// Deepest nesting of blocks in blocks a drawing may have.
constexpr int kMaxBlockNesting = 512;
// TEXT values above this many bytes are written as MTEXT, which is split
// into chunks.
constexpr size_t kMaxTextBytes = 250;

std::string ToDxf(const QString& s)
{
    return s.toUtf8().toStdString();
}

QString FromDxf(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString TrimmedName(const std::string& s)
{
    return FromDxf(s).trimmed();
}

// A layer name that is a layer number: optional minus sign and digits.
bool ParseLayerNumber(const QString& name, int& number)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == u'-' && name.size() > 1))
            return false;
    }
    bool ok = false;
    number = name.toInt(&ok);
    return ok;
}

bool IsLayerNumber(const QString& name)
{
    int n = 0;
    return ParseLayerNumber(name, n);
}

// ---------------------------------------------------------------- texts

// %% control codes of TEXT and MTEXT: in a text that holds "%%", every '%'
// is written as "%%%" (which reads back as one '%').
QString EncodePercent(const QString& text)
{
    if (!text.contains(QStringLiteral("%%")))
        return text;
    QString out = text;
    out.replace(u'%', QStringLiteral("%%%"));
    return out;
}

bool ParseHex4(const QString& s, qsizetype at, char16_t& value)
{
    if (at + 4 > s.size())
        return false;
    bool ok = false;
    const uint v = s.mid(at, 4).toUInt(&ok, 16);
    if (!ok)
        return false;
    value = static_cast<char16_t>(v);
    return true;
}

QString DecodePercentAndUnicode(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        if (s[i] == u'%' && i + 2 < s.size() && s[i + 1] == u'%') {
            const QChar c = s[i + 2];
            switch (c.toLower().unicode()) {
            case u'c': out += QChar(0x2300); i += 3; continue;  // diameter sign
            case u'd': out += QChar(0x00B0); i += 3; continue;  // degree
            case u'p': out += QChar(0x00B1); i += 3; continue;  // plus/minus
            case u'%': out += u'%'; i += 3; continue;
            case u'u': case u'o': case u'k': i += 3; continue;  // underline/overline toggles
            default: break;
            }
            if (c.isDigit() && i + 4 < s.size() && s[i + 3].isDigit() && s[i + 4].isDigit()) {
                out += QChar(static_cast<char16_t>(s.mid(i + 2, 3).toUInt()));
                i += 5;
                continue;
            }
        }
        char16_t code = 0;
        if (s[i] == u'\\' && i + 2 < s.size() && (s[i + 1] == u'U' || s[i + 1] == u'u') && s[i + 2] == u'+'
            && ParseHex4(s, i + 3, code)) {
            out += QChar(code);
            i += 7;
            continue;
        }
        out += s[i];
        ++i;
    }
    return out;
}

QString EncodeMText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : EncodePercent(text)) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'{': out += QStringLiteral("\\{"); break;
        case u'}': out += QStringLiteral("\\}"); break;
        case u'\n': out += QStringLiteral("\\P"); break;
        case u'\r': break;
        default: out += c; break;
        }
    }
    return out;
}

// MTEXT content to plain text: paragraph breaks become '\n', escapes are
// resolved, formatting codes and grouping braces are dropped.
QString DecodeMText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    const auto skipPastSemicolon = [&s](qsizetype from) {
        const qsizetype end = s.indexOf(u';', from);
        return end < 0 ? s.size() : end + 1;
    };
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == u'{' || c == u'}') {
            ++i;
            continue;
        }
        if (c != u'\\' || i + 1 >= s.size()) {
            out += c;
            ++i;
            continue;
        }
        const QChar d = s[i + 1];
        switch (d.unicode()) {
        case u'P': case u'n': out += u'\n'; i += 2; break;
        case u'\\': case u'{': case u'}': out += d; i += 2; break;
        case u'~': out += u' '; i += 2; break;
        case u'U': case u'u': {
            char16_t code = 0;
            if (i + 2 < s.size() && s[i + 2] == u'+' && ParseHex4(s, i + 3, code)) {
                out += QChar(code);
                i += 7;
            } else {
                out += d;
                i += 2;
            }
            break;
        }
        case u'S': {  // stacked fraction "\Snum^den;"
            const qsizetype end = skipPastSemicolon(i + 2);
            QString stacked = s.mid(i + 2, end - i - 2);
            if (stacked.endsWith(u';'))
                stacked.chop(1);
            for (QChar& sc : stacked)
                if (sc == u'^' || sc == u'#')
                    sc = u'/';
            out += stacked;
            i = end;
            break;
        }
        case u'f': case u'F': case u'H': case u'W': case u'Q': case u'T': case u'A':
        case u'C': case u'c': case u'p':
            i = skipPastSemicolon(i + 2);
            break;
        case u'L': case u'l': case u'O': case u'o': case u'K': case u'k': case u'N': case u'X':
            i += 2;
            break;
        default:
            out += d;
            i += 2;
            break;
        }
    }
    return DecodePercentAndUnicode(out);
}

// ---------------------------------------------------------------- writer

// A real that no drawing can hold: the save is refused.
struct NonFiniteReal {
    int Code;
    double Value;
};

// Collects the DXF text in memory (the file is written in one go
// afterwards) and writes reals with the shortest text that reads back to
// the same double. A real that is not finite throws NonFiniteReal.
//
// In the OBJECTS section it gives every object the owner handle (330) that
// dxflib leaves out: the dictionary that lists the object, or 0 for the root
// dictionary, so that readers find a valid object tree.
class DxfBufferWriter final : public DL_WriterA {
public:
    DxfBufferWriter() : DL_WriterA("", DL_Codes::AC1015) {}

    void BeginObjects() { FObjects = true; }

    void dxfReal(int gc, double value) const override
    {
        if (!std::isfinite(value))
            throw NonFiniteReal{gc, value};
        if (value == 0.0)
            value = 0.0;  // no "-0.0"
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, value);
        std::string text(buf, res.ptr);
        if (text.find_first_of(".e") == std::string::npos)
            text += ".0";
        dxfString(gc, text);
    }
    void dxfInt(int gc, int value) const override { dxfString(gc, std::to_string(value)); }
    void dxfHex(int gc, int value) const override
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(value));
        dxfString(gc, buf);
    }
    void dxfString(int gc, const char* value) const override { dxfString(gc, std::string(value ? value : "")); }
    void dxfString(int gc, const std::string& value) const override
    {
        Append(gc, value);
        if (FObjects) {
            if (gc == 5 && FLastCode == 0) {
                FHandle = value;
                const auto owner = FOwners.find(value);
                Append(330, owner == FOwners.end() ? std::string("0") : owner->second);
            } else if (gc == 350 && FLastCode == 3) {
                FOwners.emplace(value, FHandle);  // a dictionary entry
            }
        }
        FLastCode = gc;
    }

    const std::string& Data() const { return FData; }

private:
    void Append(int gc, const std::string& value) const
    {
        char code[16];
        std::snprintf(code, sizeof code, "%3d\n", gc);
        FData += code;
        FData += value;
        FData += '\n';
    }

    mutable std::string FData;
    bool FObjects = false;
    mutable int FLastCode = -1;
    mutable std::string FHandle;
    mutable std::map<std::string, std::string> FOwners;  // object handle -> owner handle
};

class DxfSaver {
public:
    DxfSaver(const TCADDocument& doc, DL_Dxf& dxf, DxfBufferWriter& dw)
        : FDoc(doc), FDxf(dxf), FDw(dw)
    {
    }

    // The shape being written, for the reason of a refused save.
    QString Current() const { return FCurrent; }

    void Write()
    {
        CollectBlocks();
        CollectLayers(FDoc.GetActivePortion()->GetShapes());
        for (const TGksBlock* block : FBlocks)
            CollectLayers(block->GetShapes());

        FDxf.writeHeader(FDw);
        // Drawing units: 4, millimetres. A drawing holds millimetres in an
        // inch host too: the part commands scale what was computed in inches
        // by 25.4 before parts are made, so declaring inches here would make
        // another program read every part 25.4 times too large.
        FDw.dxfString(9, "$INSUNITS");
        FDw.dxfInt(70, 4);
        FDw.sectionEnd();

        FDw.sectionTables();
        FDxf.writeVPort(FDw);
        FDw.tableLinetypes(3);
        FDxf.writeLinetype(FDw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
        FDxf.writeLinetype(FDw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
        FDxf.writeLinetype(FDw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
        FDw.tableEnd();
        FDw.tableLayers(static_cast<int>(FLayers.size()));
        for (const std::string& layer : FLayers)
            FDxf.writeLayer(FDw, DL_LayerData(layer, 0), DL_Attributes("", 7, -3, "CONTINUOUS", 1.0));
        FDw.tableEnd();
        FDw.tableStyle(1);
        FDxf.writeStyle(FDw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
        FDw.tableEnd();
        FDxf.writeView(FDw);
        FDxf.writeUcs(FDw);
        FDw.tableAppid(2);
        FDxf.writeAppid(FDw, "ACAD");
        FDxf.writeAppid(FDw, kXDataApp);
        FDw.tableEnd();
        FDxf.writeDimStyle(FDw, 2.5, 0.625, 0.625, 0.625, 2.5);
        FDxf.writeBlockRecord(FDw);
        for (const TGksBlock* block : FBlocks)
            FDxf.writeBlockRecord(FDw, FBlockNames.at(block));
        FDw.tableEnd();
        FDw.sectionEnd();

        FDw.sectionBlocks();
        for (const char* pseudo : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
            FDxf.writeBlock(FDw, DL_BlockData(pseudo, 0, 0.0, 0.0, 0.0));
            FDxf.writeEndBlock(FDw, pseudo);
        }
        for (const TGksBlock* block : FBlocks) {
            const std::string& name = FBlockNames.at(block);
            const TPoint2D base = block->GetBasePoint();
            FCurrent = QStringLiteral("the base point of the block \"%1\"").arg(FromDxf(name));
            FDxf.writeBlock(FDw, DL_BlockData(name, 0, base.X, base.Y, 0.0));
            WriteShapes(block->GetShapes(), QStringLiteral("the block \"%1\"").arg(FromDxf(name)));
            FDxf.writeEndBlock(FDw, name);
        }
        FDw.sectionEnd();

        FDw.sectionEntities();
        WriteShapes(FDoc.GetActivePortion()->GetShapes(), QStringLiteral("the drawing"));
        FDw.sectionEnd();

        FDw.BeginObjects();
        FDxf.writeObjects(FDw);
        FDxf.writeObjectsEnd(FDw);
        FDw.dxfEOF();
    }

private:
    // The document's blocks, then blocks that only inserts know of. Every
    // block gets a name of its own: an empty name, a pseudo-block name or
    // a repeated one (DXF names ignore case) is replaced.
    void CollectBlocks()
    {
        for (int i = 0; i < FDoc.GetBlockCount(); ++i)
            AddBlock(FDoc.GetBlock(i));
        FindInsertedBlocks(FDoc.GetActivePortion()->GetShapes());
        for (size_t i = 0; i < FBlocks.size(); ++i)  // grows while scanning
            FindInsertedBlocks(FBlocks[i]->GetShapes());

        std::set<QString> used;
        int next = 1;
        for (const TGksBlock* block : FBlocks) {
            QString name = block->GetName().trimmed();
            if (name.isEmpty() || name.startsWith(u'*') || used.count(name.toUpper())) {
                do
                    name = QStringLiteral("Block%1").arg(next++);
                while (used.count(name.toUpper()));
            }
            used.insert(name.toUpper());
            FBlockNames[block] = ToDxf(name);
        }
    }

    void AddBlock(const TGksBlock* block)
    {
        if (block && !FBlockNames.count(block)) {
            FBlockNames[block] = std::string();
            FBlocks.push_back(block);
        }
    }

    void FindInsertedBlocks(const TGksShapes& shapes)
    {
        for (const auto& shape : shapes)
            if (shape->GetKind() == TGksShapeKind::Insert)
                AddBlock(static_cast<const TGksInsert&>(*shape).GetBlock());
    }

    static QString DxfLayerName(const TGksShape& shape)
    {
        const QString name = shape.GetLayerName();
        if (shape.GetLayer() == 0 && !name.trimmed().isEmpty() && !IsLayerNumber(name.trimmed()))
            return name;
        return QString::number(shape.GetLayer());
    }

    void CollectLayers(const TGksShapes& shapes)
    {
        for (const auto& shape : shapes)
            AddLayer(ToDxf(DxfLayerName(*shape)));
    }

    void AddLayer(const std::string& name)
    {
        for (const std::string& layer : FLayers)
            if (layer == name)
                return;
        FLayers.push_back(name);
    }

    void WriteShapes(const TGksShapes& shapes, const QString& where)
    {
        int index = 0;
        for (const auto& shape : shapes) {
            FCurrent = QStringLiteral("the %1 at index %2 of %3").arg(shape->TypeName()).arg(index++).arg(where);
            WriteShape(*shape);
        }
    }

    void WriteShape(const TGksShape& shape)
    {
        const QString layerName = DxfLayerName(shape);
        const DL_Attributes attr(ToDxf(layerName), 256, -1, -1, "BYLAYER");
        switch (shape.GetKind()) {
        case TGksShapeKind::Line: {
            const auto& line = static_cast<const TGksLine&>(shape);
            const TPoint2D a = line.GetStartPoint(), b = line.GetEndPoint();
            FDxf.writeLine(FDw, DL_LineData(a.X, a.Y, 0.0, b.X, b.Y, 0.0), attr);
            break;
        }
        case TGksShapeKind::LwPolyline: {
            const auto& poly = static_cast<const TGksLwPolyline&>(shape);
            const auto& vertices = poly.GetVertices();
            FDxf.writePolyline(FDw, DL_PolylineData(static_cast<int>(vertices.size()), 0, 0, poly.IsClosed() ? 1 : 0),
                               attr);
            for (const TGksVertex& v : vertices) {
                if (!std::isfinite(v.Bulge))  // dxflib leaves out a bulge it takes for 0
                    throw NonFiniteReal{42, v.Bulge};
                FDxf.writeVertex(FDw, DL_VertexData(v.Point.X, v.Point.Y, 0.0, v.Bulge));
            }
            FDxf.writePolylineEnd(FDw);
            break;
        }
        case TGksShapeKind::Circle: {
            const auto& circle = static_cast<const TGksCircle&>(shape);
            const TPoint2D c = circle.GetCenterPoint();
            FDxf.writeCircle(FDw, DL_CircleData(c.X, c.Y, 0.0, circle.GetRadius()), attr);
            break;
        }
        case TGksShapeKind::Arc: {
            // DXF arcs run counter-clockwise: a clockwise arc is written as
            // the same arc from its end point.
            const auto& arc = static_cast<const TGksArc&>(shape);
            const TPoint2D c = arc.GetCenterPoint();
            double start = arc.GetStartAngle();
            double sweep = arc.GetSweepAngle();
            if (sweep < 0.0) {
                start += sweep;
                sweep = -sweep;
            }
            FDxf.writeArc(FDw,
                          DL_ArcData(c.X, c.Y, 0.0, arc.GetRadius(), start * kRadToDeg, (start + sweep) * kRadToDeg),
                          attr);
            break;
        }
        case TGksShapeKind::PolyBezier: {
            const auto& bezier = static_cast<const TGksPolyBezier&>(shape);
            if (bezier.IsEllipse()) {
                const TGksEllipseParams e = bezier.CanonicalEllipse();
                FDxf.writeEllipse(FDw,
                                  DL_EllipseData(e.Center.X, e.Center.Y, 0.0, e.Major.X, e.Major.Y, 0.0, e.Ratio,
                                                 e.StartParam, e.EndParam),
                                  attr);
            } else {
                WriteBezierSpline(bezier, attr);
            }
            break;
        }
        case TGksShapeKind::Text:
            WriteText(static_cast<const TGksText&>(shape), attr);
            break;
        case TGksShapeKind::Insert: {
            const auto& insert = static_cast<const TGksInsert&>(shape);
            if (!insert.GetBlock())
                return;  // nothing to place
            const TPoint2D p = insert.GetInsertPoint();
            FDxf.writeInsert(FDw,
                             DL_InsertData(FBlockNames.at(insert.GetBlock()), p.X, p.Y, 0.0, insert.GetXScale(),
                                           insert.GetYScale(), 1.0, insert.GetAngle() * kRadToDeg, 1, 1, 0.0, 0.0),
                             attr);
            break;
        }
        }
        WriteXData(shape, layerName);
    }

    // A chain of cubic pieces is a cubic B-spline whose inner knots are
    // triple: 0,0,0,0, 1,1,1, ..., k,k,k,k.
    void WriteBezierSpline(const TGksPolyBezier& bezier, const DL_Attributes& attr)
    {
        const int pieces = bezier.GetPieceCount();
        if (pieces < 1)
            return;
        const int controls = 3 * pieces + 1;
        std::vector<double> knots;
        knots.insert(knots.end(), 4, 0.0);
        for (int i = 1; i < pieces; ++i)
            knots.insert(knots.end(), 3, static_cast<double>(i));
        knots.insert(knots.end(), 4, static_cast<double>(pieces));

        DL_SplineData data(3, static_cast<int>(knots.size()), controls, 0, 8 /* planar */);
        data.tangentStartX = data.tangentStartY = data.tangentStartZ = 0.0;
        data.tangentEndX = data.tangentEndY = data.tangentEndZ = 0.0;
        FDxf.writeSpline(FDw, data, attr);
        for (double k : knots)
            FDxf.writeKnot(FDw, DL_KnotData(k));
        const TDynPoints2D& points = bezier.GetControlPoints();
        for (int i = 0; i < controls; ++i)
            FDxf.writeControlPoint(FDw, DL_ControlPointData(points[i].X, points[i].Y, 0.0, 1.0));
    }

    void WriteText(const TGksText& text, const DL_Attributes& attr)
    {
        const TPoint2D p = text.GetPosition();
        const QString content = text.GetText();
        const std::string plain = ToDxf(EncodePercent(content));
        if (!content.contains(u'\n') && !content.contains(u'\r') && plain.size() <= kMaxTextBytes) {
            FDxf.writeText(FDw,
                           DL_TextData(p.X, p.Y, 0.0, p.X, p.Y, 0.0, text.GetHeight(), 1.0, 0, 0, 0, plain,
                                       "Standard", text.GetAngle()),
                           attr);
            return;
        }
        // Attachment 7: bottom left.
        FDxf.writeMText(FDw,
                        DL_MTextData(p.X, p.Y, 0.0, 0.0, 0.0, 0.0, text.GetHeight(), 0.0, 7, 1, 1, 1.0,
                                     ToDxf(EncodeMText(content)), "Standard", text.GetAngle()),
                        attr);
    }

    void WriteXData(const TGksShape& shape, const QString& dxfLayerName)
    {
        const QString name = shape.GetLayerName();
        const bool writeName = !name.isEmpty() && name != dxfLayerName;
        if (!writeName && !shape.GetInactive())
            return;
        FDw.dxfString(1001, kXDataApp);
        if (writeName) {
            FDw.dxfString(1000, kXDataLayerName);
            FDw.dxfString(1000, ToDxf(name));
        }
        if (shape.GetInactive()) {
            FDw.dxfString(1000, kXDataInactive);
            FDw.dxfInt(1070, 1);
        }
    }

    const TCADDocument& FDoc;
    DL_Dxf& FDxf;
    DxfBufferWriter& FDw;
    QString FCurrent;
    std::vector<const TGksBlock*> FBlocks;
    std::map<const TGksBlock*, std::string> FBlockNames;
    std::vector<std::string> FLayers{"0"};
};

// ---------------------------------------------------------------- checks

// Every number of a geometry dump finite and of at most kMaxDxfMagnitude.
bool WithinDxfMagnitude(const nlohmann::ordered_json& dump)
{
    if (dump.is_number_float()) {
        const double v = dump.get<double>();
        return std::isfinite(v) && std::abs(v) <= kMaxDxfMagnitude;
    }
    if (dump.is_structured())
        for (const auto& item : dump)
            if (!WithinDxfMagnitude(item))
                return false;
    return true;
}

// True for the group codes whose values are reals.
bool IsRealCode(int code)
{
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239)
        || (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

// The file as DXF group pairs, checked before dxflib reads it: a group code
// on every other line, the first group (after comments) "0 SECTION", an
// ENTITIES section and the EOF marker; every real of the ENTITIES and BLOCKS
// sections a finite number of at most kMaxDxfMagnitude (the header, tables
// and objects never reach the kernel). Returns the reason the file cannot be read, or an empty
// text. `groups` receives the groups dxflib is to read, up to the first EOF
// marker (whatever follows it is never looked at), one a line each; the
// value of each group 0 (entity and section markers) trimmed and in capitals
// as this check reads it, since dxflib would skip "CIRCLE " or "circle"
// without a word.
QString CheckDxfStructure(const QByteArray& data, std::string& groups)
{
    groups.clear();
    if (data.isEmpty())
        return QStringLiteral("the file is empty");
    if (data.startsWith("AutoCAD Binary DXF"))
        return QStringLiteral("binary DXF files are not supported");

    qsizetype pos = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    int lineNo = 0;
    QString longLine;
    const auto readLine = [&](QByteArray& line) {
        if (pos >= data.size())
            return false;
        qsizetype lineEnd = data.indexOf('\n', pos);
        if (lineEnd < 0)
            lineEnd = data.size();
        line = data.mid(pos, std::min<qsizetype>(lineEnd - pos, kMaxLineLength + 1));
        if (lineEnd - pos > kMaxLineLength && longLine.isEmpty())
            longLine = QStringLiteral("line %1 is longer than %2 characters").arg(lineNo + 1).arg(kMaxLineLength);
        pos = lineEnd + 1;
        ++lineNo;
        return true;
    };

    // Blank lines before the first group are tolerated (and not handed on).
    QByteArray codeLine, valueLine;
    while (readLine(codeLine) && codeLine.trimmed().isEmpty()) {
    }
    if (codeLine.trimmed().isEmpty())
        return QStringLiteral("the file is empty");

    // Counts that entities announce, checked once the end is known.
    struct Announced {
        int Line;
        qlonglong Count;
    };
    std::vector<Announced> announced;
    bool first = true;
    bool afterSection = false;
    bool entities = false;
    bool geometry = false;   // in the ENTITIES or BLOCKS section
    QByteArray entity;
    for (;;) {
        bool ok = false;
        const int code = codeLine.trimmed().toInt(&ok);
        if (!ok || code < 0 || code > 1071) {
            if (first)
                return QStringLiteral("the file is not a DXF drawing");
            return QStringLiteral("the file is not a valid DXF drawing (line %1 holds no group code)").arg(lineNo);
        }
        if (!readLine(valueLine))
            return QStringLiteral("the file is truncated (it ends inside a group)");
        if (!longLine.isEmpty())
            return QStringLiteral("the file is not a valid DXF drawing (%1)").arg(longLine);
        const QByteArray value = valueLine.trimmed().toUpper();
        groups.append(codeLine.constData(), size_t(codeLine.size())).append(1, '\n');
        const QByteArray& handed = code == 0 ? value : valueLine;
        groups.append(handed.constData(), size_t(handed.size())).append(1, '\n');
        if (first && code != 999) {
            if (code != 0 || value != "SECTION")
                return QStringLiteral("the file is not a DXF drawing");
            first = false;
        }
        if (code == 0 && value == "EOF")
            break;
        if (code == 0)
            entity = value;
        if (geometry && IsRealCode(code)) {
            bool isNumber = false;
            const double real = value.toDouble(&isNumber);
            if (!isNumber || !std::isfinite(real) || std::abs(real) > kMaxDxfMagnitude)
                return QStringLiteral("the file is not a valid DXF drawing (line %1 holds \"%2\", not a number "
                                      "of at most %3)")
                    .arg(lineNo)
                    .arg(QString::fromLatin1(valueLine.trimmed()))
                    .arg(kMaxDxfMagnitude);
        }
        // dxflib reserves room for the number of vertices, knots and so on
        // an entity announces: a count larger than the rest of the drawing
        // is refused rather than allocated.
        if ((entity == "LWPOLYLINE" && code == 90) || (entity == "SPLINE" && code >= 72 && code <= 74)
            || (entity == "LEADER" && code == 76) || (entity == "HATCH" && (code == 91 || code == 93 || code == 98))) {
            bool isNumber = false;
            const qlonglong count = value.toLongLong(&isNumber);
            if (!isNumber || count < 0)
                return QStringLiteral("the file is not a valid DXF drawing (line %1 announces %2 entries)")
                    .arg(lineNo)
                    .arg(QString::fromLatin1(value));
            announced.push_back({lineNo, count});
        }
        if (code == 2 && afterSection) {
            entities = entities || value == "ENTITIES";
            geometry = value == "ENTITIES" || value == "BLOCKS";
        }
        if (code != 999)
            afterSection = code == 0 && value == "SECTION";
        if (!readLine(codeLine))
            return first ? QStringLiteral("the file is not a DXF drawing")
                         : QStringLiteral("the file is truncated (the end-of-file marker is missing)");
    }
    for (const Announced& a : announced)
        if (a.Count > (lineNo - a.Line) / 2 + 1)
            return QStringLiteral("the file is not a valid DXF drawing (line %1 announces %2 entries)")
                .arg(a.Line)
                .arg(a.Count);
    if (!entities)
        return QStringLiteral("the drawing has no ENTITIES section");
    return QString();
}

// ---------------------------------------------------------------- splines

struct HPoint {  // homogeneous control point (x*w, y*w, w)
    double X = 0.0, Y = 0.0, W = 1.0;
};

HPoint Lerp(const HPoint& a, const HPoint& b, double t)
{
    return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, a.W + (b.W - a.W) * t};
}

// Splits a B-spline of degree p into its Bezier pieces (each p+1 points),
// in order, one per knot span of the curve's domain. Each piece comes from
// the p+1 control points of its span alone: its Bezier points are the
// blossoms of the span's ends (de Boor's scheme with the ends as arguments),
// so the work grows linearly with the number of control points. False when
// knots and control points do not fit together.
bool DecomposeSpline(int p, const std::vector<double>& knots, const std::vector<HPoint>& ctrl,
                     std::vector<std::vector<HPoint>>& pieces)
{
    const size_t n = ctrl.size();
    const size_t degree = static_cast<size_t>(p);
    if (p < 1 || p > 25 || n < degree + 1 || knots.size() != n + degree + 1 || n > 100000)
        return false;
    for (size_t i = 0; i < knots.size(); ++i)
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return false;
    if (!(knots[degree] < knots[n]))
        return false;
    std::vector<HPoint> d(degree + 1);
    for (size_t k = degree; k < n; ++k) {
        const double a = knots[k], b = knots[k + 1];
        if (!(a < b))
            continue;
        std::vector<HPoint> piece(degree + 1);
        for (size_t j = 0; j <= degree; ++j) {
            // Blossom of (a, ..., a, b, ..., b) with j arguments b.
            for (size_t m = 0; m <= degree; ++m)
                d[m] = ctrl[m + k - degree];
            for (size_t r = 1; r <= degree; ++r) {
                const double t = r <= degree - j ? a : b;
                for (size_t m = degree; m >= r; --m) {
                    const double lo = knots[m + k - degree];
                    const double alpha = (t - lo) / (knots[m + 1 + k - r] - lo);
                    d[m] = Lerp(d[m - 1], d[m], alpha);
                }
            }
            piece[j] = d[degree];
        }
        pieces.push_back(std::move(piece));
    }
    return !pieces.empty();
}

TPoint2D EvalPiece(std::vector<HPoint> pts, double t)
{
    for (size_t r = pts.size() - 1; r > 0; --r)
        for (size_t i = 0; i < r; ++i)
            pts[i] = Lerp(pts[i], pts[i + 1], t);
    const HPoint& h = pts.front();
    return h.W != 0.0 ? TPoint2D(h.X / h.W, h.Y / h.W) : TPoint2D(h.X, h.Y);
}

TPoint2D Plain(const HPoint& h)
{
    return h.W != 0.0 ? TPoint2D(h.X / h.W, h.Y / h.W) : TPoint2D(h.X, h.Y);
}

// ---------------------------------------------------------------- reader

struct ShapeCommon {
    int Layer = 0;
    QString LayerName;
    bool Inactive = false;
    bool Mirrored = false;  // extrusion (0, 0, -1): x runs the other way
    TGksShapes* Target = nullptr;
};

class DxfReader final : public DL_CreationAdapter {
public:
    explicit DxfReader(TCADDocument& doc) : FDoc(doc) {}

    // Ends the last pending entity and links the inserts to their blocks.
    void Finish()
    {
        Flush();
        // Blocks by name, the first of equal names; DXF names ignore case,
        // so an exact match comes first, then one that differs in case.
        QHash<QString, TGksBlock*> exact, anyCase;
        for (int i = 0; i < FDoc.GetBlockCount(); ++i) {
            TGksBlock* block = FDoc.GetBlock(i);
            exact.insert(block->GetName(), exact.value(block->GetName(), block));
            const QString upper = block->GetName().toUpper();
            anyCase.insert(upper, anyCase.value(upper, block));
        }
        for (const PendingInsert& pending : FInserts) {
            TGksBlock* block = exact.value(pending.Name, anyCase.value(pending.Name.toUpper()));
            if (!block) {
                Fail(QStringLiteral("an INSERT refers to the unknown block \"%1\"").arg(pending.Name));
                return;
            }
            pending.Insert->SetBlock(block);
        }
        CheckBlockCycles();
    }

    const QString& Error() const { return FError; }

    // The drawing's $INSUNITS; 0 (unitless) when the header has none.
    int InsUnits() const { return FInsUnits; }

    void setVariableInt(const std::string& key, int value, int code) override
    {
        if (key == "$INSUNITS" && code == 70)
            FInsUnits = value;
    }

    // ---- blocks

    void addBlock(const DL_BlockData& data) override
    {
        Flush();
        FInBlock = true;
        FBlock = nullptr;
        const QString name = TrimmedName(data.name);
        const QString upper = name.toUpper();
        if (upper.startsWith(QStringLiteral("*MODEL_SPACE")) || upper.startsWith(QStringLiteral("*PAPER_SPACE")))
            return;  // the pseudo blocks of the two spaces
        auto block = std::make_unique<TGksBlock>();
        block->SetName(name);
        block->SetBasePoint({data.bpx, data.bpy});
        FBlock = FDoc.AddBlock(std::move(block));
    }

    void endBlock() override
    {
        Flush();
        FInBlock = false;
        FBlock = nullptr;
    }

    // ---- entities

    void addLine(const DL_LineData& d) override
    {
        ShapeCommon c = Begin(false);
        Place(std::make_unique<TGksLine>(TPoint2D(d.x1, d.y1), TPoint2D(d.x2, d.y2)), c);
    }

    void addCircle(const DL_CircleData& d) override
    {
        ShapeCommon c = Begin();
        Place(std::make_unique<TGksCircle>(Ocs(c, d.cx, d.cy), d.radius), c);
    }

    void addArc(const DL_ArcData& d) override
    {
        ShapeCommon c = Begin();
        // Whole turns of either angle are dropped first (exactly, by fmod),
        // so large angles neither loop nor lose the sweep to rounding.
        const double a1 = std::fmod(d.angle1, 360.0);
        double sweepDeg = std::fmod(d.angle2, 360.0) - a1;
        if (sweepDeg > 360.0 + 1e-9)
            sweepDeg -= 360.0;
        while (sweepDeg <= 0.0)
            sweepDeg += 360.0;
        double start = a1 * kDegToRad;
        double sweep = std::min(sweepDeg, 360.0) * kDegToRad;
        if (c.Mirrored) {
            start = Pi - start;
            sweep = -sweep;
        }
        Place(std::make_unique<TGksArc>(Ocs(c, d.cx, d.cy), d.radius, start, sweep), c);
    }

    void addEllipse(const DL_EllipseData& d) override
    {
        // Centre and major axis are world coordinates; a mirrored extrusion
        // only turns the minor axis round, so parameter t becomes -t.
        ShapeCommon c = Begin();
        double t0 = d.angle1, t1 = d.angle2;
        if (c.Mirrored) {
            t0 = -d.angle2;
            t1 = -d.angle1;
        }
        auto ellipse = std::make_unique<TGksPolyBezier>();
        ellipse->SetAsEllipse({d.cx, d.cy}, {d.mx, d.my}, d.ratio, t0, t1);
        ellipse->CheckClosed();
        Place(std::move(ellipse), c);
    }

    void addPolyline(const DL_PolylineData& d) override
    {
        ShapeCommon c = Begin();
        FPending = Pending::Polyline;
        FPendingCommon = c;
        // Polygon meshes and polyface meshes are 3D: their vertices are skipped.
        FPendingPoly = (d.flags & (16 | 64)) ? nullptr : std::make_unique<TGksLwPolyline>();
        if (FPendingPoly && (d.flags & 1))
            FPendingPoly->SetClosed(true);
    }

    void addVertex(const DL_VertexData& d) override
    {
        if (FPending == Pending::Polyline && FPendingPoly)
            FPendingPoly->AddPoint(Ocs(FPendingCommon, d.x, d.y), FPendingCommon.Mirrored ? -d.bulge : d.bulge);
    }

    void endSequence() override { Flush(); }

    void addSpline(const DL_SplineData& d) override
    {
        ShapeCommon c = Begin(false);  // world coordinates
        FPending = Pending::Spline;
        FPendingCommon = c;
        FSplineDegree = static_cast<int>(d.degree);
        FSplineFlags = d.flags;
        FKnots.clear();
        FControls.clear();
        FFitPoints.clear();
    }

    void addKnot(const DL_KnotData& d) override
    {
        if (FPending == Pending::Spline)
            FKnots.push_back(d.k);
    }

    void addControlPoint(const DL_ControlPointData& d) override
    {
        if (FPending == Pending::Spline) {
            const TPoint2D p = Ocs(FPendingCommon, d.x, d.y);
            const double w = d.w > 0.0 ? d.w : 1.0;
            FControls.push_back({p.X * w, p.Y * w, w});
        }
    }

    void addFitPoint(const DL_FitPointData& d) override
    {
        if (FPending == Pending::Spline)
            FFitPoints.push_back(Ocs(FPendingCommon, d.x, d.y));
    }

    void addText(const DL_TextData& d) override
    {
        ShapeCommon c = Begin();
        auto text = std::make_unique<TGksText>();
        text->SetPosition(Ocs(c, d.ipx, d.ipy));
        text->SetHeight(d.height);
        text->SetAngle(c.Mirrored ? Pi - d.angle : d.angle);
        text->SetText(DecodePercentAndUnicode(FromDxf(d.text)));
        Place(std::move(text), c);
    }

    void addMTextChunk(const std::string& chunk) override { FMTextChunks += chunk; }

    void addMText(const DL_MTextData& d) override
    {
        ShapeCommon c = Begin(false);  // world coordinates
        const std::string raw = FMTextChunks + d.text;
        FMTextChunks.clear();
        double angle = d.angle;
        if (d.dirx != 0.0 || d.diry != 0.0)
            angle = std::atan2(d.diry, d.dirx);
        auto text = std::make_unique<TGksText>();
        text->SetPosition(Ocs(c, d.ipx, d.ipy));
        text->SetHeight(d.height);
        text->SetAngle(angle);
        text->SetText(DecodeMText(FromDxf(raw)));
        Place(std::move(text), c);
    }

    void addInsert(const DL_InsertData& d) override
    {
        ShapeCommon c = Begin();
        if (!c.Target)
            return;
        const QString name = TrimmedName(d.name);
        double angle = d.angle * kDegToRad;
        double sx = d.sx, sy = d.sy;
        if (c.Mirrored) {  // mirror * R(a) * S(sx, sy) = R(-a) * S(-sx, sy)
            angle = -angle;
            sx = -sx;
        }
        const TPoint2D origin = Ocs(c, d.ipx, d.ipy);
        // A rectangular array of inserts becomes one insert per copy.
        int cols = std::max(1, d.cols), rows = std::max(1, d.rows);
        if (static_cast<long long>(cols) * rows > 10000)
            cols = rows = 1;
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < cols; ++col) {
                const TPoint2D offset = TPoint2D(col * d.colSp, r * d.rowSp).Rotated(angle);
                auto insert = std::make_unique<TGksInsert>(nullptr, origin + offset, angle, sx, sy);
                TGksInsert* placed = insert.get();
                Place(std::move(insert), c);
                FInserts.push_back({placed, name});
            }
    }

    // ---- extended data: our application's values belong to the entity
    // that dxflib reports next.

    void addXDataApp(const std::string& app) override
    {
        FXApp = app;
        FXKey.clear();
    }

    void addXDataString(int code, const std::string& value) override
    {
        if (FXApp != kXDataApp || code != 1000)
            return;
        if (FXKey == kXDataLayerName) {
            FXLayerName = FromDxf(value);
            FXKey.clear();
        } else {
            FXKey = value;
        }
    }

    void addXDataInt(int code, int value) override
    {
        if (FXApp != kXDataApp)
            return;
        if (FXKey == kXDataInactive)
            FXInactive = value != 0;
        FXKey.clear();
    }

private:
    enum class Pending { None, Polyline, Spline };

    struct PendingInsert {
        TGksInsert* Insert;
        QString Name;
    };

    // Starts an entity: ends the pending polyline or spline and takes the
    // entity's layer, extended data, extrusion and target container.
    ShapeCommon Begin(bool usesOcs = true)
    {
        Flush();
        ShapeCommon c;
        const DL_Attributes attr = getAttributes();
        const QString layer = TrimmedName(attr.getLayer());
        if (!ParseLayerNumber(layer, c.Layer)) {
            c.Layer = 0;
            c.LayerName = layer;
        }
        if (!FXLayerName.isEmpty())
            c.LayerName = FXLayerName;
        c.Inactive = FXInactive;
        FXApp.clear();
        FXKey.clear();
        FXLayerName.clear();
        FXInactive = false;

        if (usesOcs) {
            const double* dir = getExtrusion()->getDirection();
            c.Mirrored = dir && dir[2] < 0.0 && std::abs(dir[0]) < 1e-9 && std::abs(dir[1]) < 1e-9;
        }
        if (FInBlock)
            c.Target = FBlock ? &FBlock->GetShapes() : nullptr;
        else
            c.Target = attr.isInPaperSpace() ? nullptr : &FDoc.GetActiveShapes();
        return c;
    }

    static TPoint2D Ocs(const ShapeCommon& c, double x, double y) { return {c.Mirrored ? -x : x, y}; }

    static void Apply(TGksShape& shape, const ShapeCommon& c)
    {
        shape.SetLayer(c.Layer);
        if (!c.LayerName.isEmpty())
            shape.SetlayerName(c.LayerName);
        shape.SetInactive(c.Inactive);
    }

    void Place(std::unique_ptr<TGksShape> shape, const ShapeCommon& c)
    {
        if (!c.Target || !shape)
            return;
        Apply(*shape, c);
        c.Target->Add(std::move(shape));
    }

    void Flush()
    {
        const Pending pending = std::exchange(FPending, Pending::None);
        if (pending == Pending::Polyline) {
            Place(std::move(FPendingPoly), FPendingCommon);
        } else if (pending == Pending::Spline) {
            // A spline left out would leave a part without a contour.
            std::unique_ptr<TGksShape> spline = MakeSpline();
            if (!spline && FPendingCommon.Target)
                Fail(QStringLiteral("a SPLINE has knots and control points that do not fit together"));
            Place(std::move(spline), FPendingCommon);
            FKnots.clear();
            FControls.clear();
            FFitPoints.clear();
        }
        FPendingPoly.reset();
    }

    // Non-rational splines up to degree 3 become exact Bezier chains;
    // others (and splines known only by fit points) become polylines
    // through points on the curve.
    std::unique_ptr<TGksShape> MakeSpline() const
    {
        std::vector<std::vector<HPoint>> pieces;
        if (!FControls.empty() && DecomposeSpline(FSplineDegree, FKnots, FControls, pieces)) {
            const bool rational = std::any_of(FControls.begin(), FControls.end(),
                                              [](const HPoint& h) { return h.W != 1.0; });
            if (!rational && FSplineDegree <= 3) {
                TDynPoints2D points;
                for (const auto& piece : pieces) {
                    std::vector<TPoint2D> q;
                    for (const HPoint& h : piece)
                        q.push_back(Plain(h));
                    TPoint2D c1, c2;
                    if (FSplineDegree == 1) {
                        c1 = q[0] + (q[1] - q[0]) / 3.0;
                        c2 = q[0] + (q[1] - q[0]) * (2.0 / 3.0);
                    } else if (FSplineDegree == 2) {
                        c1 = q[0] + (q[1] - q[0]) * (2.0 / 3.0);
                        c2 = q[2] + (q[1] - q[2]) * (2.0 / 3.0);
                    } else {
                        c1 = q[1];
                        c2 = q[2];
                    }
                    if (points.empty())
                        points.push_back(q.front());
                    points.push_back(c1);
                    points.push_back(c2);
                    points.push_back(q.back());
                }
                auto bezier = std::make_unique<TGksPolyBezier>();
                bezier->SetControlPoints(points);
                bezier->CheckClosed();
                return bezier;
            }
            auto poly = std::make_unique<TGksLwPolyline>();
            constexpr int kSteps = 32;
            for (const auto& piece : pieces)
                for (int s = poly->GetPointCount() == 0 ? 0 : 1; s <= kSteps; ++s)
                    poly->AddPoint(EvalPiece(piece, static_cast<double>(s) / kSteps));
            poly->CheckClosed();
            return poly;
        }
        if (FFitPoints.size() >= 2) {
            auto poly = std::make_unique<TGksLwPolyline>();
            for (const TPoint2D& p : FFitPoints)
                poly->AddPoint(p);
            if (FSplineFlags & 1)
                poly->SetClosed(true);
            poly->CheckClosed();
            return poly;
        }
        return nullptr;
    }

    // A block that inserts itself, directly or through other blocks, can
    // never be drawn; blocks nested deeper than kMaxBlockNesting are refused
    // too, so that nothing that walks into inserts recurses without end.
    // The walk keeps its own stack.
    void CheckBlockCycles()
    {
        if (!FError.isEmpty())
            return;
        std::map<const TGksBlock*, int> state;  // 1 = on the path, 2 = done
        struct Frame {
            const TGksBlock* Block;
            size_t Next;  // index of the next shape to look at
        };
        for (int i = 0; i < FDoc.GetBlockCount(); ++i) {
            const TGksBlock* root = FDoc.GetBlock(i);
            if (state[root] == 2)
                continue;
            std::vector<Frame> path{{root, 0}};
            state[root] = 1;
            while (!path.empty()) {
                Frame& top = path.back();
                const TGksShapes& shapes = top.Block->GetShapes();
                if (top.Next >= static_cast<size_t>(shapes.GetCount())) {
                    state[top.Block] = 2;
                    path.pop_back();
                    continue;
                }
                const TGksShape* shape = shapes.GetShape(static_cast<int>(top.Next++));
                if (shape->GetKind() != TGksShapeKind::Insert)
                    continue;
                const TGksBlock* inner = static_cast<const TGksInsert&>(*shape).GetBlock();
                if (!inner || state[inner] == 2)
                    continue;
                if (state[inner] == 1) {
                    Fail(QStringLiteral("the block \"%1\" inserts itself").arg(root->GetName()));
                    return;
                }
                if (path.size() >= static_cast<size_t>(kMaxBlockNesting)) {
                    Fail(QStringLiteral("blocks are nested deeper than %1 (in the block \"%2\")")
                             .arg(kMaxBlockNesting)
                             .arg(root->GetName()));
                    return;
                }
                state[inner] = 1;
                path.push_back({inner, 0});
            }
        }
    }

    void Fail(const QString& reason)
    {
        if (FError.isEmpty())
            FError = reason;
    }

    TCADDocument& FDoc;
    QString FError;
    int FInsUnits = 0;
    bool FInBlock = false;
    TGksBlock* FBlock = nullptr;  // null inside a skipped block
    std::vector<PendingInsert> FInserts;

    Pending FPending = Pending::None;
    ShapeCommon FPendingCommon;
    std::unique_ptr<TGksLwPolyline> FPendingPoly;
    int FSplineDegree = 3;
    int FSplineFlags = 0;
    std::vector<double> FKnots;
    std::vector<HPoint> FControls;
    std::vector<TPoint2D> FFitPoints;

    std::string FMTextChunks;
    std::string FXApp;
    std::string FXKey;
    QString FXLayerName;
    bool FXInactive = false;
};

} // namespace

bool TCADDocument::LoadFromFile(const QString& fileName, const QString& options)
{
    const auto fail = [&](const QString& reason) {
        SetLastError(QStringLiteral("Cannot read the drawing \"%1\": %2.").arg(fileName, reason));
        return false;
    };
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return fail(QStringLiteral("the file does not exist"));
    QByteArray data;
    QString readError;
    if (!ReadRegularFile(fileName, kMaxDrawingFileBytes, data, readError)) {
        const QString prefix = QStringLiteral("Cannot read \"%1\": ").arg(fileName);
        return fail(readError.startsWith(prefix) ? readError.mid(prefix.size()) : readError);
    }

    std::string groups;
    if (const QString reason = CheckDxfStructure(data, groups); !reason.isEmpty())
        return fail(reason);
    data.clear();

    // Read into a document of its own: on failure this one stays as it was.
    TCADDocument loaded;
    QString error;
    try {
        DxfReader reader(loaded);
        std::istringstream in(std::move(groups));
        DL_Dxf dxf;
        if (!dxf.in(in, &reader))
            error = QStringLiteral("the drawing cannot be read");
        else
            reader.Finish();
        if (error.isEmpty())
            error = reader.Error();
        // The document holds millimetres: a drawing in another unit is
        // scaled into them (its inserts carry the scale to their blocks),
        // one in a unit this host does not know is refused rather than
        // read as millimetres.
        if (error.isEmpty()) {
            const std::map<int, double> toMillimetres = {{0, 1.0}, {1, 25.4}, {2, 304.8}, {4, 1.0}, {5, 10.0}, {6, 1000.0}};
            if (const auto unit = toMillimetres.find(reader.InsUnits()); unit == toMillimetres.end())
                error = QStringLiteral("its unit ($INSUNITS %1) is none of unitless, inches, feet, millimetres, "
                                       "centimetres or metres")
                            .arg(reader.InsUnits());
            else if (unit->second != 1.0)
                for (auto& shape : loaded.GetActiveShapes())
                    shape->Scale(unit->second);
        }
        // What dxflib took as geometry, whichever section the check above
        // placed it in (a malformed file can make the two disagree), and
        // after the scaling into millimetres.
        if (error.isEmpty()) {
            bool within = WithinDxfMagnitude(DumpShapes(loaded.GetActiveShapes()));
            for (int i = 0; within && i < loaded.GetBlockCount(); ++i)
                within = WithinDxfMagnitude(DumpShapes(loaded.GetBlock(i)->GetShapes()));
            if (!within)
                error = QStringLiteral("it holds a coordinate or size that is not a number of at most %1")
                            .arg(kMaxDxfMagnitude);
        }
    } catch (...) {
        error = QStringLiteral("the drawing cannot be read");
    }
    if (!error.isEmpty())
        return fail(error);

    // A drawing carries no technology: the document keeps its own.
    BeginUpdate();
    const TTechParam tech = GetActiveTechParam();
    Clear();
    GetActiveTechParam() = tech;
    for (auto& shape : loaded.GetActiveShapes().ExtractAll()) {
        shape->SetDocument(this);
        GetActiveShapes().Add(std::move(shape));
    }
    while (loaded.GetBlockCount() > 0) {
        std::unique_ptr<TGksBlock> block = loaded.RemoveBlock(loaded.GetBlock(0));
        block->GetShapes().SetDocument(this);
        AddBlock(std::move(block));
    }
    EndUpdate();
    SetLastError(QString());
    return true;
}

bool TCADDocument::SaveToFile(const QString& fileName, const QString& options)
{
    const auto fail = [&](const QString& reason) {
        SetLastError(QStringLiteral("Cannot write the drawing \"%1\": %2.").arg(fileName, reason));
        return false;
    };
    DxfBufferWriter dw;
    DL_Dxf dxf;
    DxfSaver saver(*this, dxf, dw);
    try {
        saver.Write();
    } catch (const NonFiniteReal& bad) {
        return fail(QStringLiteral("%1 holds a number that is not finite (%2 in group %3)")
                        .arg(saver.Current(), QString::number(bad.Value))
                        .arg(bad.Code));
    } catch (...) {
        return fail(QStringLiteral("the drawing cannot be written"));
    }

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const std::string& text = dw.Data();
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        return fail(file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    SetLastError(QString());
    return true;
}

} // namespace pds::host
