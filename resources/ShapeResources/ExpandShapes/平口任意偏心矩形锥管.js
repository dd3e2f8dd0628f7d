// 平口任意偏心矩形锥管 - rectangle-to-rectangle transition piece (a
// rectangular hopper or reducer): a base rectangle joined to a top rectangle
// in a parallel plane, the top's centre offset from the base's centre in
// both directions. BaseLen and BaseWidth are the base rectangle's inside
// sides along x and y, TopWidth and TopLen the top rectangle's inside sides
// along y and x, Height the distance between the two planes, OffsetX and
// OffsetY the offset of the top's centre, Thickness the sheet thickness: the
// pattern is laid out on the plate's mid-surface, each side the inside side
// plus the thickness. The pattern is one piece of eight triangles from
// true lengths, with the seam along one corner line.

function StdType() {
  return 28;
}

function GetTitle(lcid) {
  return lcid == 2052 ? "平口任意偏心矩形锥管" : "Offset rectangular transition";
}

function DimensionsInitial() {
  dimFloat("BaseLen", "底口内长", 598, 20000, 1);
  dimFloat("BaseWidth", "底口内宽", 398, 20000, 1);
  dimFloat("TopWidth", "顶口内宽", 198, 20000, 1);
  dimFloat("TopLen", "顶口内长", 298, 20000, 1);
  dimFloat("Height", "高度", 400, 20000, 1);
  dimFloat("OffsetX", "长向偏心距", 80, 20000, -20000);
  dimFloat("OffsetY", "宽向偏心距", 50, 20000, -20000);
  dimFloat("Thickness", "板厚", 2, 100, 0);
}

function checkDimensions(d) {
  if (d.BaseLen <= 0)
    return "底口内长必须大于0";
  if (d.BaseWidth <= 0)
    return "底口内宽必须大于0";
  if (d.TopWidth <= 0)
    return "顶口内宽必须大于0";
  if (d.TopLen <= 0)
    return "顶口内长必须大于0";
  if (d.Height <= 0)
    return "高度必须大于0";
  if (d.Thickness < 0)
    return "板厚不能小于0";
  return "";
}

function makeUnfold(d) {
  var t = d.Thickness;
  return CAD.NewFlatEccentricRectConicalTube(d.BaseLen + t, d.BaseWidth + t, d.TopWidth + t, d.TopLen + t, d.Height,
                                             d.OffsetX, d.OffsetY, t);
}

function unfoldDivisions(d) {
  return null;
}

// The front view (x, height) above the plan (x, y), which hangs below it
// with the base's centre at (0, -planY).
function rectViews(d) {
  var l1 = d.BaseLen / 2, w1 = d.BaseWidth / 2, l2 = d.TopLen / 2, w2 = d.TopWidth / 2;
  var reach = Math.max(w1, w2 + Math.abs(d.OffsetY));
  return { l1: l1, w1: w1, l2: l2, w2: w2, planY: reach + 0.25 * Math.max(d.Height, reach) + reach };
}

function sketchGeometry(d) {
  var v = rectViews(d), ox = d.OffsetX, oy = d.OffsetY - v.planY, cy = -v.planY, segs = [];
  // Front view: the base and the top seen edge-on, the end sides.
  segs.push([-v.l1, 0, v.l1, 0], [ox - v.l2, d.Height, ox + v.l2, d.Height]);
  segs.push([-v.l1, 0, ox - v.l2, d.Height], [v.l1, 0, ox + v.l2, d.Height]);
  // Plan: the two rectangles, the four corner lines, a mark at each centre.
  var base = [[-v.l1, cy - v.w1], [v.l1, cy - v.w1], [v.l1, cy + v.w1], [-v.l1, cy + v.w1]];
  var top = [[ox - v.l2, oy - v.w2], [ox + v.l2, oy - v.w2], [ox + v.l2, oy + v.w2], [ox - v.l2, oy + v.w2]];
  for (var i = 0; i < 4; i++) {
    var j = (i + 1) % 4;
    segs.push([base[i][0], base[i][1], base[j][0], base[j][1]]);
    segs.push([top[i][0], top[i][1], top[j][0], top[j][1]]);
    segs.push([base[i][0], base[i][1], top[i][0], top[i][1]]);
  }
  var m = 0.2 * Math.min(v.l2, v.w2);
  segs.push([-m, cy, m, cy], [0, cy - m, 0, cy + m], [ox - m, oy, ox + m, oy], [ox, oy - m, ox, oy + m]);
  return { segs: segs, ellipses: [] };
}

// A note in the preview's top left corner, kept clear of the view below it
// however wide its text, for a dimension no view shows.
function cornerNote(canvas, text) {
  tipLabel(canvas, text, 2, 0, 1, 0);
}

function DrawTips_BaseLen(canvas) {
  var v = rectViews(gDims), y = -v.planY - v.w1;
  tipLinear(canvas, "L1", -v.l1, y, v.l1, y, Math.min(y, gDims.OffsetY - v.planY - v.w2), "below");
}

function DrawTips_BaseWidth(canvas) {
  var v = rectViews(gDims), x = -v.l1;
  tipLinear(canvas, "W1", x, -v.planY - v.w1, x, -v.planY + v.w1, Math.min(x, gDims.OffsetX - v.l2), "left");
}

function DrawTips_TopWidth(canvas) {
  var v = rectViews(gDims), x = gDims.OffsetX + v.l2, oy = gDims.OffsetY - v.planY;
  tipLinear(canvas, "W2", x, oy - v.w2, x, oy + v.w2, Math.max(x, v.l1), "right");
}

function DrawTips_TopLen(canvas) {
  var v = rectViews(gDims), ox = gDims.OffsetX;
  tipLinear(canvas, "L2", ox - v.l2, gDims.Height, ox + v.l2, gDims.Height, gDims.Height, "above");
}

function DrawTips_Height(canvas) {
  var v = rectViews(gDims), x = Math.max(v.l1, gDims.OffsetX + v.l2);
  tipLinear(canvas, "H", v.l1, 0, gDims.OffsetX + v.l2, gDims.Height, x, "right");
}

// Between the two centre marks of the plan.
function DrawTips_OffsetX(canvas) {
  var v = rectViews(gDims), cy = -v.planY;
  tipLinear(canvas, "e1", 0, cy, gDims.OffsetX, gDims.OffsetY + cy, cy + Math.min(0, gDims.OffsetY), "below");
}

function DrawTips_OffsetY(canvas) {
  var v = rectViews(gDims), cy = -v.planY;
  tipLinear(canvas, "e2", 0, cy, gDims.OffsetX, gDims.OffsetY + cy, Math.max(0, gDims.OffsetX), "right");
}

function DrawTips_Thickness(canvas) {
  cornerNote(canvas, "t = " + gDims.Thickness);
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
