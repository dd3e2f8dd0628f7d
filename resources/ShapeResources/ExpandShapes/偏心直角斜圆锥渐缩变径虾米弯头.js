// 偏心直角斜圆锥渐缩变径虾米弯头 - right-angle segmented reducing elbow: the
// pipe turns through 90° while its diameter changes evenly from BaseD at the
// base end to TopD at the top end (either may be the larger). BendR is the
// bend radius from the bend centre to the pipe's axis, Pieces the number of
// pieces, Thickness the sheet thickness (the girth is taken on the sheet's
// mid surface) and Divisions the number of parts half the circumference is
// divided into. All pieces are nested on one developed cone frustum, every
// other piece turned by half a turn, with the cut curves between them; the
// middle of the base arc lies at the origin.

function StdType() {
  return 17;
}

function GetTitle(lcid) {
  return lcid == 2052 ? "偏心直角斜圆锥渐缩变径虾米弯头" : "Right-angle segmented reducing elbow";
}

// The bend of the right-angle elbow, degrees.
var gBendAngle = 90;

function DimensionsInitial() {
  dimFloat("BaseD", "底端内径", 500, 20000, 1);
  dimFloat("TopD", "顶端内径", 300, 20000, 1);
  dimFloat("BendR", "弯曲半径", 750, 100000, 1);
  dimInt("Pieces", "节数", 4, 100, 2);
  dimFloat("Thickness", "板厚", 2, 100, 0);
  dimInt("Divisions", "半圆周等分数", 12, 360, 1);
}

function ElbowNumbers() {
  return Math.round(gDims.Pieces);
}

function checkDimensions(d) {
  if (d.BaseD <= 0)
    return "底端内径必须大于0";
  if (d.TopD <= 0)
    return "顶端内径必须大于0";
  if (d.BendR <= 0)
    return "弯曲半径必须大于0";
  if (d.BendR <= Math.max(d.BaseD, d.TopD) / 2)
    return "弯曲半径必须大于两端内半径";
  if (d.Pieces < 2 || d.Pieces > 100)
    return "节数必须在2到100之间";
  if (d.Thickness < 0)
    return "板厚不能小于0";
  if (d.Divisions < 1 || d.Divisions > 360)
    return "半圆周等分数必须在1到360之间";
  return coneReason(d);
}

function makeUnfold(d) {
  return CAD.NewVarDiameterPipeElbow(d.BaseD / 2, d.TopD / 2, d.BendR, rad(gBendAngle), d.Thickness, d.Pieces);
}

function unfoldDivisions(d) {
  return d.Divisions;
}

// The elbow's end radii must differ (else it is the elbow of one diameter,
// whose pieces are cut from a pattern of another kind). The developed
// frustum always stays within one turn: its sector, on the plate's
// mid-surface cone, spans 2·pi·|dr|/s, and the slant s exceeds |dr|.
function coneReason(d) {
  var r0 = d.BaseD / 2, r1 = d.TopD / 2;
  if (Math.abs(r0 - r1) <= 0.001)
    return "底端与顶端内径必须不同（内径相同请用等径圆管弯头）";
  return "";
}

// ---- the class's own side view and its annotations (canvas pixels) --------

var gPreview = null;   // what the last preview showed, with the values and size it belongs to

function previewKey() {
  return JSON.stringify(gDims) + "@" + gCanvasW + "x" + gCanvasH;
}

function pointOf(p) {
  return { X: Number(p.X), Y: Number(p.Y) };
}

// The elbow's side view as the class draws it; its properties are kept for
// the annotations. Values that make no elbow draw nothing.
function ownPreview(canvas, width, height) {
  gPreview = null;
  if (invalidReason() !== "")
    return false;
  var u = makeUnfold(gDims), p;
  try {
    canvas.Pen.Color = Graphics.Color("clBlack");
    u.DrawPreview(Graphics, canvas, width, height);
    p = {
      base: pointOf(u.PrewBaseCenterPt), baseR: Number(u.PreviewBaseR),
      top: pointOf(u.PrewTopCenterPt), topR: Number(u.PreviewTopR), bendR: Number(u.PreviewR)
    };
    try {
      p.centre = pointOf(u.CrossCenterPt);
    } catch (e) {
      // The two ends are parallel (a bend of a half turn): the bend centre
      // still lies on the base end's line, the bend radius away.
      p.centre = { X: p.base.X + p.bendR, Y: p.base.Y };
    }
  } finally {
    CAD.FreeAndNilObject(u);
  }
  p.key = previewKey();
  gPreview = p;
  return true;
}

// The properties of the preview of the current values at the size of the
// last preview; the preview is drawn on `canvas` again when the values have
// changed since. Null when the values make no elbow.
function previewNow(canvas) {
  if (gPreview === null || gPreview.key !== previewKey())
    ownPreview(canvas, gCanvasW, gCanvasH);
  return gPreview;
}

// tipLinear for the pixel points a and b ({X, Y}); `edge` is a pixel
// coordinate (a y for below/above, an x for left/right).
function pxLinear(canvas, text, a, b, edge, side) {
  var along = side === "below" || side === "above" ? 0 : 1;
  var sign = side === "below" || side === "right" ? 1 : -1;
  var p = [a.X, a.Y], q = [b.X, b.Y];
  if ((q[1 - along] - p[1 - along]) * sign > 0) {
    var t = p;
    p = q;
    q = t;
  }
  var len = Math.round(Math.abs(edge - p[1 - along])) + gTipGap + gTipEnd;
  Graphics.DrawTipsLine(canvas, p[0], p[1], q[0], q[1], len, gTipEnd,
                        along === 0 ? (sign > 0 ? 270 : 90) : (sign > 0 ? 0 : 180));
  var at = p[1 - along] + sign * (len - gTipEnd);
  var from = Math.min(p[along], q[along]), to = Math.max(p[along], q[along]);
  tipFont(canvas);
  var size = along === 0 ? canvas.TextWidth(text) + 4 : canvas.TextHeight(text);
  var l = [0, 0], dir = [0, 0];
  l[1 - along] = at;
  if (to - from >= size + 18) {
    l[along] = (from + to) / 2;
  } else if (from > (along === 0 ? gCanvasW : gCanvasH) - to) {
    l[along] = from - 2;
    dir[along] = -1;
  } else {
    l[along] = to + 2;
    dir[along] = 1;
  }
  tipLabel(canvas, text, l[0], l[1], dir[0], dir[1]);
}

// tipSlanted for the pixel points a and b: the dimension line to the left of
// the direction from a to b as seen.
function pxSlanted(canvas, text, a, b) {
  Graphics.DrawTipsSlantedLine(canvas, a.X, a.Y, b.X, b.Y, gCanvasH / 2, gTipGap, 6);
  var l = Math.sqrt((b.X - a.X) * (b.X - a.X) + (b.Y - a.Y) * (b.Y - a.Y)) || 1;
  var nx = (b.Y - a.Y) / l, ny = -(b.X - a.X) / l;
  tipLabel(canvas, text, (a.X + b.X) / 2 + nx * (gTipGap / 2 + 2), (a.Y + b.Y) / 2 + ny * (gTipGap / 2 + 2), nx, ny);
}

// The diameter of the base end: across its chord, below it.
function tipBaseEnd(canvas, text) {
  var p = previewNow(canvas);
  if (p === null)
    return tipNote(canvas, text);
  pxLinear(canvas, text, { X: p.base.X - p.baseR, Y: p.base.Y }, { X: p.base.X + p.baseR, Y: p.base.Y },
           p.base.Y, "below");
}

// The diameter of the top end, along its chord (turned by the bend angle),
// the dimension line beyond the end.
function tipTopEnd(canvas, text, bendDeg) {
  var p = previewNow(canvas);
  if (p === null)
    return tipNote(canvas, text);
  var al = rad(bendDeg);
  var ux = -Math.cos(al) * p.topR, uy = -Math.sin(al) * p.topR;   // half the chord, as seen
  var a = { X: p.top.X + ux, Y: p.top.Y + uy }, b = { X: p.top.X - ux, Y: p.top.Y - uy };
  // Out of the end (the pipe's axis there) must be the left side from a to b.
  if ((b.Y - a.Y) * Math.sin(al) + (b.X - a.X) * Math.cos(al) < 0)
    pxSlanted(canvas, text, b, a);
  else
    pxSlanted(canvas, text, a, b);
}

// The bend radius: from the base end's middle to the bend centre.
function tipBendRadius(canvas, text) {
  var p = previewNow(canvas);
  if (p === null)
    return tipNote(canvas, text);
  pxLinear(canvas, text, p.base, p.centre, p.base.Y, "below");
}

// A note in the preview's top left corner, kept clear of the view below it
// however wide its text, for a dimension no view shows.
function cornerNote(canvas, text) {
  tipLabel(canvas, text, 2, 0, 1, 0);
}

function DrawTips_BaseD(canvas) {
  tipBaseEnd(canvas, "D1");
}

function DrawTips_TopD(canvas) {
  tipTopEnd(canvas, "D2", gBendAngle);
}

function DrawTips_BendR(canvas) {
  tipBendRadius(canvas, "R");
}

function DrawTips_Pieces(canvas) {
  cornerNote(canvas, "节数 n = " + gDims.Pieces);
}

function DrawTips_Thickness(canvas) {
  cornerNote(canvas, "t = " + gDims.Thickness);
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
