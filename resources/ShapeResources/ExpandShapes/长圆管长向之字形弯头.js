// 长圆管长向之字形弯头 - Z-shaped offset in a pipe of obround section (two
// semicircles joined by two flat sides), offset in the plane of the section's
// long dimension: a first straight segment, an inclined middle segment and a
// third segment parallel to the first, joined by two parallel mitres.
// SectionLen and SectionWidth are the inside length and width of the section
// (the width is the semicircles' diameter), FirstLen the first segment's axis
// length up to the first mitre, MiddleLen and MiddleHeight the run and the
// rise of the middle segment's axis, ThirdLen the third segment's axis length
// from the second mitre, Thickness the sheet thickness. The pattern is the
// three segments' strips side by side; Divisions divides a quarter circle of
// the section.

function StdType() {
  return 27;
}

function GetTitle(lcid) {
  return lcid == 2052 ? "长圆管长向之字形弯头" : "Obround pipe zigzag offset";
}

function DimensionsInitial() {
  dimFloat("SectionLen", "长圆截面内长", 300, 20000, 1);
  dimFloat("SectionWidth", "长圆截面内宽", 150, 20000, 1);
  dimFloat("FirstLen", "第一段长度", 300, 20000, 1);
  dimFloat("MiddleLen", "中间段水平长度", 400, 20000, 1);
  dimFloat("MiddleHeight", "中间段升高", 300, 20000, 0);
  dimFloat("ThirdLen", "第三段长度", 300, 20000, 1);
  dimFloat("Thickness", "板厚", 2, 100, 0);
  dimInt("Divisions", "1/4圆周等分数", 12, 360, 1);
}

// How much the mitres lengthen or shorten the element lines farthest from
// the section's middle (on the middle of a semicircle, at the outer radius):
// that distance times tan(phi/2), phi the turn at each mitre.
function largestShift(d) {
  var phi = Math.atan(d.MiddleHeight / d.MiddleLen);
  var c = (d.SectionLen - d.SectionWidth) / 2;
  return Math.abs((d.SectionWidth / 2 + d.Thickness + c) / Math.tan((Math.PI - phi) / 2));
}

function checkDimensions(d) {
  if (d.SectionWidth <= 0)
    return "长圆截面内宽必须大于0";
  if (d.SectionLen < d.SectionWidth)
    return "长圆截面内长不能小于内宽";
  if (d.Thickness < 0)
    return "板厚不能小于0";
  if (d.Thickness >= d.SectionWidth)
    return "板厚必须小于长圆截面内宽";
  if (d.FirstLen <= 0)
    return "第一段长度必须大于0";
  if (d.MiddleLen <= 0)
    return "中间段水平长度必须大于0";
  if (d.ThirdLen <= 0)
    return "第三段长度必须大于0";
  if (d.Divisions < 1 || d.Divisions > 360)
    return "1/4圆周等分数必须在1到360之间";
  var q = largestShift(d);
  if (d.FirstLen <= q)
    return "第一段长度太短：斜接面切到了第一段端口";
  if (Math.sqrt(d.MiddleLen * d.MiddleLen + d.MiddleHeight * d.MiddleHeight) / 2 <= q)
    return "中间段太短：两个斜接面在管内相交";
  if (d.ThirdLen <= q)
    return "第三段长度太短：斜接面切到了第三段端口";
  return "";
}

function makeUnfold(d) {
  return CAD.NewLongPipeZigzagElbow(d.SectionLen, d.SectionWidth, d.FirstLen, d.MiddleLen, d.MiddleHeight,
                                    d.ThirdLen, d.Thickness);
}

function unfoldDivisions(d) {
  return d.Divisions;
}

// The side view in the plane of the offset: the axis joints J0 ... J3 (the
// first segment along +x from the origin), and the corners of the outline
// on the two mitres, half the section's length from the axes.
function zigzagView(d) {
  var h = d.SectionLen / 2, l = Math.sqrt(d.MiddleLen * d.MiddleLen + d.MiddleHeight * d.MiddleHeight);
  var n = [-d.MiddleHeight / l, d.MiddleLen / l];   // the middle segment's upper normal
  var k = h / (1 + n[1]), off = [k * n[0], k * (1 + n[1])];
  var j1 = [d.FirstLen, 0], j2 = [d.FirstLen + d.MiddleLen, d.MiddleHeight];
  var j3 = [j2[0] + d.ThirdLen, j2[1]];
  return {
    h: h, j1: j1, j2: j2, j3: j3,
    up1: [j1[0] + off[0], j1[1] + off[1]], lo1: [j1[0] - off[0], j1[1] - off[1]],
    up2: [j2[0] + off[0], j2[1] + off[1]], lo2: [j2[0] - off[0], j2[1] - off[1]],
    // the section, long side vertical, left of the first segment
    cx: -Math.max(d.SectionWidth, h) * 0.6 - d.SectionWidth / 2
  };
}

// The side view and, to its left, the section.
function sketchGeometry(d) {
  var v = zigzagView(d), h = v.h, segs = [];
  function seg(p, q) {
    segs.push([p[0], p[1], q[0], q[1]]);
  }
  seg([0, -h], [0, h]);
  seg([0, h], v.up1);
  seg([0, -h], v.lo1);
  seg(v.up1, v.lo1);
  seg(v.up1, v.up2);
  seg(v.lo1, v.lo2);
  seg(v.up2, v.lo2);
  seg(v.up2, [v.j3[0], v.j3[1] + h]);
  seg(v.lo2, [v.j3[0], v.j3[1] - h]);
  seg([v.j3[0], v.j3[1] - h], [v.j3[0], v.j3[1] + h]);
  var r = d.SectionWidth / 2, c = h - r, last = null;
  for (var i = 0; i <= 24; i++) {
    var t = i * Math.PI / 12, y = r * Math.sin(t) + (i <= 12 ? c : -c);
    var p = [v.cx + r * Math.cos(t), y];
    if (last !== null)
      seg(last, p);
    if (i === 12)
      seg(p, [p[0], p[1] - 2 * c]);
    last = i === 12 ? [p[0], p[1] - 2 * c] : p;
  }
  seg(last, [v.cx + r, c]);
  return { segs: segs, ellipses: [] };
}

// A note in the preview's top left corner, kept clear of the view below it
// however wide its text, for a dimension no view shows.
function cornerNote(canvas, text) {
  tipLabel(canvas, text, 2, 0, 1, 0);
}

function DrawTips_SectionLen(canvas) {
  var v = zigzagView(gDims);
  tipLinear(canvas, "A", v.cx, -v.h, v.cx, v.h, v.cx - gDims.SectionWidth / 2, "left");
}

function DrawTips_SectionWidth(canvas) {
  var v = zigzagView(gDims), r = gDims.SectionWidth / 2, c = v.h - r;
  tipLinear(canvas, "B", v.cx - r, -c, v.cx + r, -c, -v.h, "below");
}

function DrawTips_FirstLen(canvas) {
  var v = zigzagView(gDims);
  tipLinear(canvas, "L1", 0, 0, v.j1[0], 0, Math.min(-v.h, v.lo1[1]), "below");
}

function DrawTips_MiddleLen(canvas) {
  var v = zigzagView(gDims);
  tipLinear(canvas, "L2", v.j1[0], v.j1[1], v.j2[0], v.j2[1], Math.max(v.up1[1], v.up2[1]), "above");
}

function DrawTips_MiddleHeight(canvas) {
  var v = zigzagView(gDims);
  tipLinear(canvas, "H", v.j1[0], v.j1[1], v.j2[0], v.j2[1], v.j3[0], "right");
}

function DrawTips_ThirdLen(canvas) {
  var v = zigzagView(gDims);
  tipLinear(canvas, "L3", v.j2[0], v.j2[1], v.j3[0], v.j3[1], Math.max(v.up2[1], v.j3[1] + v.h), "above");
}

function DrawTips_Thickness(canvas) {
  cornerNote(canvas, "t = " + gDims.Thickness);
}

function DrawTips_Divisions(canvas) {
  cornerNote(canvas, "1/4圆周 " + gDims.Divisions + " 等分");
}

// ---------------------------------------------------------------------------
// The rest is the same in every duct-shape script. What comes before it is
// particular to the shape:
// - StdType, GetTitle, DimensionsInitial (through dimFloat and dimInt; angles
//   in degrees, as the fabricator measures them), and ElbowNumbers for elbows;
// - checkDimensions(d): why the values d cannot make the piece, or "";
// - makeUnfold(d): the unfolding object made through CAD (angles converted
//   with rad), and unfoldDivisions(d): its division count, or null for a
//   class that takes none;
// - sketchGeometry(d): a side view of the piece in model units, y up,
//   {segs: [[x1, y1, x2, y2], ...], ellipses: [[cx, cy, rx, ry], ...]},
//   drawn as the preview; a script whose class draws its own preview defines
//   ownPreview(canvas, width, height) instead, which returns true when it drew;
// - one DrawTips_ function per dimension, which labels what it draws.
// ---------------------------------------------------------------------------

var gDims = {};       // the current value of every dimension, by its declared name
var gDecl = {};       // {name, caption, integer} of every dimension, by lower-case name
var gCanvasW = 190;   // the size of the last preview, which the annotations share
var gCanvasH = 185;

function dimFloat(name, caption, def, max, min) {
  AddDimFloat(name, caption, def, max, min);
  gDims[name] = def;
  gDecl[name.toLowerCase()] = { name: name, caption: caption, integer: false };
}

function dimInt(name, caption, def, max, min) {
  AddDimInt(name, caption, def, max, min);
  gDims[name] = def;
  gDecl[name.toLowerCase()] = { name: name, caption: caption, integer: true };
}

// The host passes names in any letter case, and names never declared too.
function DimensionsChange(name, value) {
  var d = gDecl[String(name).toLowerCase()];
  if (d) {
    var v = Number(value);
    gDims[d.name] = d.integer && isFinite(v) ? Math.round(v) : v;
  }
}

function rad(deg) {
  return deg * Math.PI / 180;
}

// Why the current values cannot make the piece, or "".
function invalidReason() {
  for (var key in gDecl)
    if (!isFinite(gDims[gDecl[key].name]))
      return gDecl[key].caption + "不是有效的数值";
  return checkDimensions(gDims);
}

function DimensionsValid(err) {
  var reason = invalidReason();
  if (reason !== "") {
    err.IsValid = false;
    err.ErrMsg = reason;
  }
}

// The flat pattern, placed with its reference point at the origin. Values
// that cannot make the piece give no shapes at all.
function CalcGksShapes(shapes) {
  if (invalidReason() !== "")
    return;
  var u = makeUnfold(gDims), n = unfoldDivisions(gDims);
  try {
    if (n === null)
      u.ExplodeTo(shapes.ShapeList, 0, 0);
    else
      u.ExplodeTo(shapes.ShapeList, 0, 0, n);
  } finally {
    CAD.FreeAndNilObject(u);
  }
}

function DrawPreview(canvas, width, height) {
  gCanvasW = width > 0 ? width : 190;
  gCanvasH = height > 0 ? height : 185;
  if (typeof ownPreview === "function") {
    ownPreview(canvas, gCanvasW, gCanvasH);
    return;
  }
  var g = sketchGeometry(gDims), v = sketchView(g);
  if (v === null)
    return;
  canvas.Pen.Color = Graphics.Color("clBlack");
  for (var i = 0; i < g.segs.length; i++) {
    var s = g.segs[i];
    canvas.MoveTo(Math.round(v.px(s[0])), Math.round(v.py(s[1])));
    canvas.LineTo(Math.round(v.px(s[2])), Math.round(v.py(s[3])));
  }
  for (var j = 0; j < g.ellipses.length; j++) {
    var e = g.ellipses[j];
    Graphics.DrawEllipse(canvas, Math.round(v.px(e[0])), Math.round(v.py(e[1])),
                         Math.max(2 * e[2] * v.s, 1), Math.max(2 * e[3] * v.s, 1));
  }
}

// The mapping of a sketch onto the preview, centred, y axis up, with room
// around it for the annotations; null when there is nothing finite to show.
function sketchView(g) {
  var x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  function take(x, y, rx, ry) {
    x0 = Math.min(x0, x - rx); x1 = Math.max(x1, x + rx);
    y0 = Math.min(y0, y - ry); y1 = Math.max(y1, y + ry);
  }
  for (var i = 0; i < g.segs.length; i++) {
    take(g.segs[i][0], g.segs[i][1], 0, 0);
    take(g.segs[i][2], g.segs[i][3], 0, 0);
  }
  for (var j = 0; j < g.ellipses.length; j++)
    take(g.ellipses[j][0], g.ellipses[j][1], Math.abs(g.ellipses[j][2]), Math.abs(g.ellipses[j][3]));
  if (!isFinite(x0 + x1 + y0 + y1))
    return null;
  var m = Math.min(26, Math.floor(Math.min(gCanvasW, gCanvasH) / 8));   // thumbnails keep a thinner border
  var s = Math.min((gCanvasW - 2 * m) / Math.max(x1 - x0, 1e-6), (gCanvasH - 2 * m) / Math.max(y1 - y0, 1e-6));
  var ox = (gCanvasW - (x1 - x0) * s) / 2, oy = (gCanvasH + (y1 - y0) * s) / 2;
  return {
    s: s,
    px: function (x) { return ox + (x - x0) * s; },
    py: function (y) { return oy - (y - y0) * s; }
  };
}

// ---- annotations: drawn on the preview, in canvas pixels -------------------

var gTipGap = 14;   // from the shape's edge to a dimension line
var gTipEnd = 4;    // extension lines go this far past the dimension line

// The view of the current values at the size of the last preview.
function tipView() {
  return sketchView(sketchGeometry(gDims));
}

// The labels' font: the annotation colour, a size that reads well on the
// preview.
function tipFont(canvas) {
  canvas.Font.Size = 9;
  canvas.Font.Color = Graphics.Color("clBlue");
}

// Writes `text` in the labels' font on a white patch centred on the pixel
// (x, y), or, for a direction (ux, uy), just beyond (x, y) in that
// direction; always inside the canvas. The brush is left as found.
function tipLabel(canvas, text, x, y, ux, uy) {
  var brush = canvas.Brush, color = brush.Color, style = brush.Style;
  tipFont(canvas);
  var w = canvas.TextWidth(text) + 4, h = canvas.TextHeight(text);
  ux = ux || 0;
  uy = uy || 0;
  var out = Math.abs(ux) * w / 2 + Math.abs(uy) * h / 2 + (ux || uy ? 2 : 0);
  var left = Math.round(Math.max(0, Math.min(x + ux * out - w / 2, gCanvasW - w)));
  var top = Math.round(Math.max(0, Math.min(y + uy * out - h / 2, gCanvasH - h)));
  brush.Color = Graphics.Color("clWhite");
  canvas.FillRect(left, top, left + w, top + h);
  brush.Style = Graphics.BrushStyle("bsClear");
  canvas.TextOut(left + 2, top, text);
  brush.Color = color;
  brush.Style = style;
}

// A horizontal ("below", "above") or vertical ("left", "right") dimension of
// the model points (x1, y1) and (x2, y2), its dimension line placed gTipGap
// pixels beyond the model coordinate `edge` (a y for below/above, an x for
// left/right), labelled `text`.
function tipLinear(canvas, text, x1, y1, x2, y2, edge, side) {
  var v = tipView();
  if (v === null)
    return;
  var along = side === "below" || side === "above" ? 0 : 1;   // canvas axis of the dimension line
  var sign = side === "below" || side === "right" ? 1 : -1;   // from the shape to the line
  var a = [v.px(x1), v.py(y1)], b = [v.px(x2), v.py(y2)];
  // The point farther out in the direction of the extension lines goes first.
  if ((b[1 - along] - a[1 - along]) * sign > 0) {
    var t = a;
    a = b;
    b = t;
  }
  var e = along === 0 ? v.py(edge) : v.px(edge);
  var len = Math.round(Math.abs(e - a[1 - along])) + gTipGap + gTipEnd;
  Graphics.DrawTipsLine(canvas, a[0], a[1], b[0], b[1], len, gTipEnd,
                        along === 0 ? (sign > 0 ? 270 : 90) : (sign > 0 ? 0 : 180));
  var at = a[1 - along] + sign * (len - gTipEnd);
  var from = Math.min(a[along], b[along]), to = Math.max(a[along], b[along]);
  tipFont(canvas);
  var size = along === 0 ? canvas.TextWidth(text) + 4 : canvas.TextHeight(text);
  var p = [0, 0], u = [0, 0];
  p[1 - along] = at;
  if (to - from >= size + 18) {
    p[along] = (from + to) / 2;
  } else if (from > (along === 0 ? gCanvasW : gCanvasH) - to) {
    p[along] = from - 2;
    u[along] = -1;
  } else {
    p[along] = to + 2;
    u[along] = 1;
  }
  tipLabel(canvas, text, p[0], p[1], u[0], u[1]);
}

// The length of the slanted model segment (x1, y1) to (x2, y2), with its
// dimension line to the left of the direction from the first point to the
// second, labelled `text` beside the middle of the dimension line.
function tipSlanted(canvas, text, x1, y1, x2, y2) {
  var v = tipView();
  if (v === null)
    return;
  var ax = v.px(x1), ay = v.py(y1), bx = v.px(x2), by = v.py(y2);
  Graphics.DrawTipsSlantedLine(canvas, ax, ay, bx, by, gCanvasH / 2, gTipGap, 6);
  var l = Math.sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay)) || 1;
  var nx = (by - ay) / l, ny = -(bx - ax) / l;   // the left normal on the screen
  tipLabel(canvas, text, (ax + bx) / 2 + nx * (gTipGap / 2 + 2), (ay + by) / 2 + ny * (gTipGap / 2 + 2), nx, ny);
}

// An angle at the model point (x, y) from the direction `from` to the
// direction `to` (degrees, counter-clockwise, 0 to the right), drawn as an
// arc of `radius` pixels with an arrow, labelled `text` beside its middle.
function tipAngle(canvas, text, x, y, from, to, radius) {
  var v = tipView();
  if (v === null)
    return;
  var px = v.px(x), py = v.py(y), a0 = rad(from), a1 = rad(to);
  canvas.Pen.Color = Graphics.Color("clBlue");
  canvas.MoveTo(px + (radius + 6) * Math.cos(a0), py - (radius + 6) * Math.sin(a0));
  canvas.LineTo(px, py);
  canvas.LineTo(px + (radius + 6) * Math.cos(a1), py - (radius + 6) * Math.sin(a1));
  var brushColor = canvas.Brush.Color, brushStyle = canvas.Brush.Style;   // DrawArc sets the brush
  Graphics.DrawArc(canvas, Math.round(px), Math.round(py), radius, Math.min(from, to), Math.max(from, to));
  canvas.Brush.Color = brushColor;
  canvas.Brush.Style = brushStyle;
  Graphics.DrawArrow(canvas, px + radius * Math.cos(a1), py - radius * Math.sin(a1), to + (to >= from ? 90 : -90));
  var am = (a0 + a1) / 2;
  tipLabel(canvas, text, px + (radius + 2) * Math.cos(am), py - (radius + 2) * Math.sin(am), Math.cos(am), -Math.sin(am));
}

// A note in the preview's top left corner, for dimensions the side view
// cannot show (a division count, a sheet thickness).
function tipNote(canvas, text) {
  tipLabel(canvas, text, 2, 2, 1, 1);
}
