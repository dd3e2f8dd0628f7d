// 异径圆管偏心任意角度三通 - tee of two pipes of different diameters whose axes
// do not meet: the branch axis runs Eccentric beside the main axis and makes
// BranchAngle with the main axis (towards the main pipe's right end).
// MainInnerD and BranchInnerD are the inner diameters, MainLen the main
// pipe's length, BranchLen the branch's length along its axis from the
// axis's point nearest to the main axis, CrossLen the distance along the
// main axis from the foot of the axes' common perpendicular to the main
// pipe's right end, MainThickness and BranchThickness the sheet thicknesses,
// Divisions the number of parts of a quarter of the branch's circumference.
// The pattern is the branch strip, the hole to cut in the main pipe and the
// main pipe's rectangle, left to right.

function StdType() {
  return 24;
}

function GetTitle(lcid) {
  return lcid == 2052 ? "异径圆管偏心任意角度三通" : "Eccentric reducing pipe tee at any angle";
}

function DimensionsInitial() {
  dimFloat("MainInnerD", "主管内径", 400, 20000, 1);
  dimFloat("BranchInnerD", "支管内径", 150, 20000, 1);
  dimFloat("MainLen", "主管长度", 800, 20000, 1);
  dimFloat("BranchLen", "支管长度", 500, 20000, 1);
  dimFloat("CrossLen", "交点至主管右端距离", 400, 20000, -20000);
  dimFloat("BranchAngle", "支管角度", 60, 179, 1);
  dimFloat("MainThickness", "主管板厚", 3, 100, 0);
  dimFloat("BranchThickness", "支管板厚", 2, 100, 0);
  dimFloat("Eccentric", "偏心距", 80, 20000, 0);
  dimInt("Divisions", "1/4圆周等分数", 12, 360, 1);
}

// A length for a message, to a tenth.
function fmtLen(v) {
  return String(Math.round(v * 10) / 10);
}

// What the unfolding computes for the pattern at the origin: the shortest
// element line of the branch strip, and where the hole and the main pipe
// begin and end along the main pipe. Same formulas, same order of operations,
// so that the verdict here is the unfolding's own. The element lines of the
// half towards the main axis are also tried between the divisions: where the
// branch passes over the main axis its shortest one may lie there.
function teeLayout(d) {
  function root(v) { return Math.sqrt(Math.max(0, v)); }
  var Ro = d.MainInnerD / 2 + d.MainThickness, Ri = d.MainInnerD / 2;
  var ro = d.BranchInnerD / 2 + d.BranchThickness, e = d.Eccentric;
  var a = rad(d.BranchAngle), T = Math.tan(a), S = Math.sin(a), h = d.BranchLen * S;
  var n = 2 * d.Divisions;
  var Cb = Math.PI * (2 * ro - d.BranchThickness);
  var x0 = 2 * Cb + d.MainLen, M = root(Ro * Ro - e * e);
  function depth(w, c) { return (h - root(Ri * Ri - w * w)) / S - ro * c / T; }
  function holeX(w, c) { return (root(Ro * Ro - w * w) - M) / T + ro * c / S + x0; }
  var minDepth = Infinity, lo = Infinity, hi = -Infinity;
  for (var i = 0; i <= n; i++) {
    var phi = i * Math.PI / n, s = Math.sin(phi), c = Math.cos(phi);
    var far = holeX(e + ro * s, c);
    minDepth = Math.min(minDepth, depth(e + ro * s, c));
    lo = Math.min(lo, far);
    hi = Math.max(hi, far);
    if (i > 0 && i < n) {
      var near = holeX(e - ro * s, c);
      minDepth = Math.min(minDepth, depth(e - ro * s, c));
      lo = Math.min(lo, near);
      hi = Math.max(hi, near);
    }
  }
  for (var j = 1; j < 720; j++) {
    var psi = j * Math.PI / 720;
    minDepth = Math.min(minDepth, depth(e - ro * Math.sin(psi), Math.cos(psi)));
  }
  var xR = x0 - M / T + d.CrossLen, xL = xR - d.MainLen;
  return { minDepth: minDepth, lo: lo, hi: hi, xL: xL, xR: xR,
           slack: 1e-9 * Math.max(1, Math.abs(xL), Math.abs(xR)) };
}

function checkDimensions(d) {
  if (d.Divisions < 1 || d.Divisions > 360)
    return "1/4圆周等分数必须在1到360之间";
  if (d.MainInnerD <= 0)
    return "主管内径必须大于0";
  if (d.BranchInnerD <= 0)
    return "支管内径必须大于0";
  if (d.MainLen <= 0)
    return "主管长度必须大于0";
  if (d.BranchLen <= 0)
    return "支管长度必须大于0";
  var a = rad(d.BranchAngle);
  if (!(a > 0 && a < Math.PI))
    return "支管角度必须大于0°且小于180°";
  if (d.MainThickness < 0)
    return "主管板厚不能小于0";
  if (d.BranchThickness < 0)
    return "支管板厚不能小于0";
  if (d.Eccentric < 0)
    return "偏心距不能小于0";
  if (d.Eccentric + (d.BranchInnerD / 2 + d.BranchThickness) > d.MainInnerD / 2)
    return "偏心距加支管外半径不能大于主管内半径：支管会伸出主管之外";
  var p = teeLayout(d);
  if (!(p.minDepth > 0))
    return "支管长度太短，切口超出支管端口：支管长度必须大于" + fmtLen(d.BranchLen - p.minDepth);
  if (p.hi > p.xR + p.slack)
    return "交点至主管右端距离太小，支管伸出主管右端：该距离不能小于" + fmtLen(d.CrossLen + p.hi - p.xR);
  if (p.lo < p.xL - p.slack)
    return "主管长度太短，支管伸出主管左端：主管长度不能小于" + fmtLen(p.xR - p.lo);
  return "";
}

function makeUnfold(d) {
  return CAD.NewVarDiaEccentricCirPipeTee(d.MainInnerD, d.BranchInnerD, d.MainLen, d.BranchLen, d.CrossLen,
                                          rad(d.BranchAngle), d.MainThickness, d.BranchThickness, d.Eccentric);
}

function unfoldDivisions(d) {
  return d.Divisions;
}

// Two views, the main pipe's end view on the left and its side view on the
// right. The side view looks along the offset: the main pipe along the x
// axis, the foot of the common perpendicular of the axes at the origin, the
// branch rising at BranchAngle, and the two halves of the intersection curve
// (the branch's half away from the main axis and the half towards it)
// through the points where the generators meet the main pipe's outside. The
// end view shows the offset: the main pipe as a circle, the branch beside
// its centre.
function teeView(d) {
  var R = d.MainInnerD / 2 + d.MainThickness;
  var r = d.BranchInnerD / 2 + d.BranchThickness, e = d.Eccentric;
  var a = rad(d.BranchAngle), ca = Math.cos(a), sa = Math.sin(a);
  function root(v) { return Math.sqrt(Math.max(0, v)); }
  function meet(w, c) { var Z = root(R * R - w * w); return [(Z * ca + r * c) / sa, Z]; }
  var xR = d.CrossLen;
  var far = [], near = [];
  for (var i = 0; i <= 24; i++) {
    var phi = i * Math.PI / 24, s = Math.sin(phi), c = Math.cos(phi);
    far.push(meet(e + r * s, c));
    near.push(meet(e - r * s, c));
  }
  var v = {
    R: R, r: r, e: e, a: a, xR: xR, xL: xR - d.MainLen,
    ex: d.BranchLen * ca, ey: d.BranchLen * sa,   // centre of the branch's free end
    nx: -sa * r, ny: ca * r,                       // to the branch's left outline
    far: far, near: near,                          // from its right outline to its left one
    gap: null                                      // where the branch cuts the main pipe's top line
  };
  if (e < r) {
    var q = r * root(1 - (e / r) * (e / r));
    v.gap = [(R * ca - q) / sa, (R * ca + q) / sa];
  }
  var left = Math.min(v.xL, v.ex - Math.abs(v.nx), far[24][0]);
  v.cx = left - 1.35 * R;                         // centre of the end view
  v.endTop = v.ey + r * Math.abs(ca);            // top of the branch's end in the end view
  return v;
}

function sketchGeometry(d) {
  var v = teeView(d), R = v.R, r = v.r, e = v.e, f = v.far;
  var segs = [
    [v.xL, -R, v.xR, -R], [v.xL, -R, v.xL, R], [v.xR, -R, v.xR, R],
    [f[0][0], f[0][1], v.ex - v.nx, v.ey - v.ny], [f[24][0], f[24][1], v.ex + v.nx, v.ey + v.ny],
    [v.ex + v.nx, v.ey + v.ny, v.ex - v.nx, v.ey - v.ny]
  ];
  if (v.gap === null)
    segs.push([v.xL, R, v.xR, R]);
  else
    segs.push([v.xL, R, v.gap[0], R], [v.gap[1], R, v.xR, R]);
  for (var i = 1; i <= 24; i++) {
    segs.push([v.far[i - 1][0], v.far[i - 1][1], v.far[i][0], v.far[i][1]]);
    segs.push([v.near[i - 1][0], v.near[i - 1][1], v.near[i][0], v.near[i][1]]);
  }
  // End view: the branch's outlines from the main pipe up to its free end.
  for (var k = -1; k <= 1; k += 2) {
    var z = e + k * r;
    segs.push([v.cx + z, Math.sqrt(Math.max(0, R * R - z * z)), v.cx + z, v.ey]);
  }
  return { segs: segs, ellipses: [[v.cx, 0, R, R], [v.cx + e, v.ey, r, r * Math.abs(Math.cos(v.a))]] };
}

// A note in the preview's top left corner, kept clear of the view below it
// however wide its text, for a dimension no view shows.
function cornerNote(canvas, text) {
  tipLabel(canvas, text, 2, 0, 1, 0);
}

function DrawTips_MainInnerD(canvas) {
  var v = teeView(gDims);
  tipLinear(canvas, "D", v.xR, -v.R, v.xR, v.R, v.xR, "right");
}

function DrawTips_BranchInnerD(canvas) {
  var v = teeView(gDims);
  tipSlanted(canvas, "d", v.ex + v.nx, v.ey + v.ny, v.ex - v.nx, v.ey - v.ny);
}

function DrawTips_MainLen(canvas) {
  var v = teeView(gDims);
  tipLinear(canvas, "L", v.xL, -v.R, v.xR, -v.R, -v.R, "below");
}

function DrawTips_BranchLen(canvas) {
  var v = teeView(gDims);
  tipSlanted(canvas, "L1", 0, 0, v.ex, v.ey);
}

function DrawTips_CrossLen(canvas) {
  var v = teeView(gDims);
  tipLinear(canvas, "L2", v.xR - gDims.CrossLen, -v.R, v.xR, -v.R, -v.R, "below");
}

function DrawTips_BranchAngle(canvas) {
  tipAngle(canvas, "α", 0, 0, 0, gDims.BranchAngle, 24);
}

function DrawTips_MainThickness(canvas) {
  cornerNote(canvas, "t = " + gDims.MainThickness);
}

function DrawTips_BranchThickness(canvas) {
  cornerNote(canvas, "t1 = " + gDims.BranchThickness);
}

function DrawTips_Eccentric(canvas) {
  var v = teeView(gDims);
  tipLinear(canvas, "e", v.cx, v.R, v.cx + v.e, v.endTop, v.endTop, "above");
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
