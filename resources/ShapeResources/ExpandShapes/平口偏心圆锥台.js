// 平口偏心圆锥台 - flat eccentric cone frustum: two parallel end circles whose
// centres are offset sideways. TopD and BaseD are the inside diameters of the
// top and base circles and Thickness the sheet thickness (the class is given
// the mid-surface radii, inside diameter plus thickness, halved), Height the
// distance between their planes, Offset the
// sideways offset of the top centre from the base centre (the pattern's seam
// lies on the side it points to when positive, opposite when negative).
// Divisions divides half the base circle into element lines. Without offset
// the pattern is the exact annular sector of the right frustum. The pattern
// is placed with the cone's apex at the origin.

function StdType() {
  return 12;
}

function GetTitle(lcid) {
  return lcid == 2052 ? "平口偏心圆锥台" : "Flat eccentric cone frustum";
}

function DimensionsInitial() {
  dimFloat("TopD", "顶圆内径", 298, 40000, 0);
  dimFloat("BaseD", "底圆内径", 598, 40000, 1);
  dimFloat("Height", "高度", 400, 20000, 1);
  dimFloat("Offset", "偏心距", 100, 20000, -20000);
  dimFloat("Thickness", "板厚", 2, 100, 0);
  dimInt("Divisions", "半圆周等分数", 24, 360, 1);
}

// Offsets below this count as none: the piece is a right frustum.
var gConcentricTolerance = 0.001;

// Why the fan of generators about the apex cannot be laid out, or "": each
// angle between neighbouring generators is found with the step along the
// base circle as the third side, which fails where the step is longer than
// the two generators together (too few divisions for so flat a cone); and
// the angles of one half, added up as the pattern turns from its centre line
// to its seam, must stay below a half turn, or the two halves of the
// pattern overlap (a very flat cone, or one leaning far over).
function fanReason(d) {
  var R1 = d.TopR, R2 = d.BaseR, H = d.Height, N = d.Divisions;
  var Hs = R2 * H / (R2 - R1), e = Hs * d.Offset / H;
  var sB = R2 * 2 * Math.PI / 2 / N, kn = [], phi = 0;
  for (var i = 0; i <= N; i++)
    kn.push(Math.sqrt(Hs * Hs + e * e + R2 * R2 - 2 * e * R2 * Math.cos(Math.PI / N * i)));
  for (var j = N - 1; j >= 0; j--) {
    var c = (kn[j] * kn[j] + kn[j + 1] * kn[j + 1] - sB * sB) / (2 * kn[j] * kn[j + 1]);
    if (!(kn[j] > 0 && kn[j + 1] > 0 && Math.abs(c) <= 1))
      return "等分数太少，展开三角形无解，请增加等分数";
    phi += Math.acos(c);
  }
  if (!(phi < Math.PI))
    return "展开图超过一整圈而自身重叠：请增大高度或减小偏心距";
  return "";
}

// The sizes the class takes: the radii of the plate's mid-surface, from the
// inside diameters and the thickness (the girths are the mid-surface's).
function mid(d) {
  var m = {};
  for (var k in d)
    m[k] = d[k];
  m.BaseR = (d.BaseD + d.Thickness) / 2;
  m.TopR = (d.TopD + d.Thickness) / 2;
  return m;
}

function checkDimensions(d) {
  if (d.TopD < 0)
    return "顶圆内径不能小于0";
  if (d.BaseD <= 0)
    return "底圆内径必须大于0";
  if (d.Thickness < 0)
    return "板厚不能小于0";
  d = mid(d);
  if (d.Height <= 0)
    return "高度必须大于0";
  if (Math.abs(d.Offset) < gConcentricTolerance) {
    if (d.BaseR <= d.TopR)
      return "无偏心时底圆内径必须大于顶圆内径";
    return "";
  }
  if (Math.abs(d.BaseR - d.TopR) < gConcentricTolerance)
    return "有偏心时顶圆内径与底圆内径必须不同（等径时无锥顶，无法展开）";
  if (d.Divisions < 1 || d.Divisions > 360)
    return "半圆周等分数必须在1到360之间";
  return fanReason(d);
}

function makeUnfold(d) {
  d = mid(d);
  return CAD.NewFlatEccentricCone(d.TopR, d.BaseR, d.Height, d.Offset);
}

function unfoldDivisions(d) {
  return d.Divisions;
}

// Front view in the plane of the offset: the two end circles edge-on, the
// two outer generators and the axis through both centres.
function sketchGeometry(d) {
  d = mid(d);
  var r = d.TopR, R = d.BaseR, e = d.Offset, h = d.Height;
  return {
    segs: [[-R, 0, R, 0], [e - r, h, e + r, h], [-R, 0, e - r, h], [R, 0, e + r, h], [0, 0, e, h]],
    ellipses: []
  };
}

// A note in the preview's top left corner, kept clear of the view below it
// however wide its text, for a dimension no view shows.
function cornerNote(canvas, text) {
  tipLabel(canvas, text, 2, 0, 1, 0);
}

function DrawTips_TopD(canvas) {
  var m = mid(gDims);
  tipLinear(canvas, "d", m.Offset - m.TopR, m.Height, m.Offset + m.TopR, m.Height, m.Height, "above");
}

function DrawTips_BaseD(canvas) {
  var m = mid(gDims);
  tipLinear(canvas, "D", -m.BaseR, 0, m.BaseR, 0, 0, "below");
}

function DrawTips_Height(canvas) {
  var m = mid(gDims);
  var right = Math.max(m.BaseR, m.Offset + m.TopR);
  tipLinear(canvas, "H", m.BaseR, 0, m.Offset + m.TopR, m.Height, right, "right");
}

function DrawTips_Thickness(canvas) {
  cornerNote(canvas, "t = " + gDims.Thickness);
}

function DrawTips_Offset(canvas) {
  var top = gDims.Height;
  tipLinear(canvas, "e", 0, 0, gDims.Offset, top, top, "above");
}

function DrawTips_Divisions(canvas) {
  cornerNote(canvas, "半圆周 " + gDims.Divisions + " 等分");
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
