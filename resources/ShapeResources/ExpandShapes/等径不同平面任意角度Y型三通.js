// 等径不同平面任意角度Y型三通 - Y piece of pipes of one diameter whose two
// branches leave the main pipe's plane, mirrored in the main pipe's plane of
// symmetry. PipeD is the inner diameter of main pipe and branches, MainLen
// and BranchLen the lengths from the common point of the axes to the free
// ends, CrossAngle the angle between a branch axis seen on the main pipe's
// plane and the main axis produced beyond the common point, RiseAngle the
// angle by which the branch axis rises out of that plane (both in degrees),
// Thickness the wall thickness. The main pipe meets each branch in the mitre
// that bisects their axes, the two branches meet in the plane of symmetry.
// The pattern is the main pipe's strip and one branch's strip (cut the branch
// twice, the second one turned over); Divisions divides a quarter of the
// circumference.

function StdType() {
  return 25;
}

function GetTitle(lcid) {
  return lcid == 2052 ? "等径不同平面任意角度Y型三通" : "Equal-diameter Y tee out of plane";
}

function DimensionsInitial() {
  dimFloat("PipeD", "圆管内径", 200, 20000, 1);
  dimFloat("MainLen", "主管长度", 300, 20000, 1);
  dimFloat("BranchLen", "支管长度", 400, 20000, 1);
  dimFloat("CrossAngle", "支管投影夹角", 40, 179, 1);
  dimFloat("RiseAngle", "支管仰角", 30, 89, 1);
  dimFloat("Thickness", "板厚", 2, 100, 0);
  dimInt("Divisions", "1/4圆周等分数", 12, 360, 1);
}

// The piece in space: the common point at the origin, the main axis along +y
// to the main pipe's free end, the main pipe's plane z = 0, the plane of
// symmetry x = 0; u the branch axis, n the normal of the mitre, R the outer
// radius at which the surfaces are taken.
function yFrame(d) {
  var a = rad(d.CrossAngle), b = rad(d.RiseAngle);
  var u = [Math.cos(b) * Math.sin(a), -Math.cos(b) * Math.cos(a), Math.sin(b)];
  var k = 1 - u[1];
  return { a: a, b: b, u: u, k: k, n: [-u[0], k, -u[2]], R: d.PipeD / 2 + d.Thickness };
}

function dot3(p, q) {
  return p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
}

// The y at which the main pipe's generator through (q[0], 0, q[2]) meets the
// mitre.
function mitreY(f, q) {
  return (f.u[0] * q[0] + f.u[2] * q[2]) / f.k;
}

// Length of the branch generator at the angle psi: the mirror image in the
// mitre of the main generator at the same angle, from the free end to the
// first of the mitre and the plane of symmetry.
function branchDepth(f, len, psi) {
  var q = [f.R * Math.sin(psi), 0, f.R * Math.cos(psi)];
  var s = 2 * dot3(q, f.n) / dot3(f.n, f.n);
  var ox = q[0] - s * f.n[0];
  return len - Math.max(mitreY(f, q), -ox / f.u[0]);
}

// The shortest element line of the main strip and of the branch strip at the
// stations the pattern uses: the divisions, and on the branch the two corners
// of its cut at the crotch (psi = 0 and pi).
function shortestLines(d) {
  var f = yFrame(d), fn = 2 * d.Divisions, mainMin = Infinity, branchMin = Infinity;
  for (var k = 0; k <= fn; k++) {
    var t = k * Math.PI / fn;
    mainMin = Math.min(mainMin, d.MainLen - mitreY(f, [f.R * Math.sin(t), 0, f.R * Math.cos(t)]));
  }
  var s = Math.max(-1, Math.min(1, mitreY(f, [0, 0, f.R]) * f.u[0] / f.R));
  var t0 = Math.asin(s);
  for (var i = 0; i <= fn; i++) {
    branchMin = Math.min(branchMin, branchDepth(f, d.BranchLen, t0 + i * Math.PI / fn),
                         branchDepth(f, d.BranchLen, t0 - i * Math.PI / fn));
  }
  branchMin = Math.min(branchMin, branchDepth(f, d.BranchLen, 0), branchDepth(f, d.BranchLen, Math.PI));
  return { main: mainMin, branch: branchMin };
}

function checkDimensions(d) {
  if (d.PipeD <= 0)
    return "圆管内径必须大于0";
  if (d.Thickness < 0)
    return "板厚不能小于0";
  if (d.Thickness >= d.PipeD)
    return "板厚必须小于圆管内径";
  if (d.MainLen <= 0)
    return "主管长度必须大于0";
  if (d.BranchLen <= 0)
    return "支管长度必须大于0";
  if (d.CrossAngle <= 0 || d.CrossAngle >= 180)
    return "支管投影夹角必须大于0且小于180度";
  if (d.RiseAngle <= 0 || d.RiseAngle >= 90)
    return "支管仰角必须大于0且小于90度";
  if (d.Divisions < 1 || d.Divisions > 360)
    return "1/4圆周等分数必须在1到360之间";
  var m = shortestLines(d);
  if (!(m.main > 0))
    return "主管长度太短：斜接面切到了主管端口";
  if (!(m.branch > 0))
    return "支管长度太短：斜接面切到了支管端口";
  return "";
}

function makeUnfold(d) {
  return CAD.NewEqualDiaDifPlaneYTypeTee(d.PipeD, d.MainLen, d.BranchLen, rad(d.CrossAngle),
                                         rad(d.RiseAngle), d.Thickness);
}

function unfoldDivisions(d) {
  return d.Divisions;
}

// ---- the sketch: a plan on the main pipe's plane and a view that shows the
// branch at its true length and rise ----

function cross3(p, q) {
  return [p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]];
}

function unit3(p) {
  var l = Math.sqrt(dot3(p, p));
  return l > 1e-9 ? [p[0] / l, p[1] / l, p[2] / l] : null;
}

// The circle of radius r about c in the plane spanned by the unit vectors e1
// and e2, as 24 points.
function circle3(c, e1, e2, r) {
  var pts = [];
  for (var i = 0; i <= 24; i++) {
    var t = i * Math.PI / 12, ct = r * Math.cos(t), st = r * Math.sin(t);
    pts.push([c[0] + ct * e1[0] + st * e2[0], c[1] + ct * e1[1] + st * e2[1], c[2] + ct * e1[2] + st * e2[2]]);
  }
  return pts;
}

// Where the branch generator through the point c of its cross-section at the
// common point ends: on the mitre or on the plane of symmetry, whichever is
// nearer the free end.
function branchCut(f, c) {
  var t = Math.max(dot3(c, f.n) / f.k, -c[0] / f.u[0]);
  return [c[0] + t * f.u[0], c[1] + t * f.u[1], c[2] + t * f.u[2]];
}

// The piece's lines in space, seen along `view`: the outlines (silhouette
// generators) of the main pipe and of the branch, their free ends and the
// branch's cut curve (its seams with the main pipe and with the other
// branch); with `twin` the other branch's lines too, as the mirror image of
// the branch's (right for a view along z). Each line is a list of points.
function yLines(d, view, twin) {
  var f = yFrame(d), u = f.u, R = f.R, lines = [];
  var e1 = unit3(cross3(u, [0, 0, 1])), e2 = cross3(u, e1);
  var branch = [];
  var cut = [];
  for (var i = 0; i <= 48; i++) {
    var t = i * Math.PI / 24;
    cut.push(branchCut(f, [R * (Math.cos(t) * e1[0] + Math.sin(t) * e2[0]),
                           R * (Math.cos(t) * e1[1] + Math.sin(t) * e2[1]),
                           R * (Math.cos(t) * e1[2] + Math.sin(t) * e2[2])]));
  }
  branch.push(cut);
  var end = [u[0] * d.BranchLen, u[1] * d.BranchLen, u[2] * d.BranchLen];
  branch.push(circle3(end, e1, e2, R));
  var side = unit3(cross3(u, view));
  if (side !== null) {
    for (var s = -1; s <= 1; s += 2) {
      var c = [s * R * side[0], s * R * side[1], s * R * side[2]];
      branch.push([branchCut(f, c), [c[0] + end[0], c[1] + end[1], c[2] + end[2]]]);
    }
  }
  for (var j = 0; j < branch.length; j++) {
    lines.push(branch[j]);
    if (!twin)
      continue;
    var other = [];
    for (var m = 0; m < branch[j].length; m++)
      other.push([-branch[j][m][0], branch[j][m][1], branch[j][m][2]]);
    lines.push(other);
  }
  lines.push(circle3([0, d.MainLen, 0], [1, 0, 0], [0, 0, 1], R));
  var mside = unit3(cross3([0, 1, 0], view));
  if (mside !== null) {
    for (var ms = -1; ms <= 1; ms += 2) {
      var q = [ms * R * mside[0], 0, ms * R * mside[2]];
      var y = (u[0] * Math.abs(q[0]) + u[2] * q[2]) / f.k;
      lines.push([[q[0], y, q[2]], [q[0], d.MainLen, q[2]]]);
    }
  }
  return lines;
}

// The two views side by side, in sketch units: the plan (x, -y), the main
// pipe hanging down from the common point; to its right the view along the
// horizontal normal of the branch's vertical plane, the branch rising to the
// right from its common point at (shift, 0) (the other branch left out).
function yViews(d) {
  var f = yFrame(d);
  var p = [Math.sin(f.a), -Math.cos(f.a), 0];
  var plan = yLines(d, [0, 0, 1], true), side = yLines(d, [Math.cos(f.a), Math.sin(f.a), 0], false);
  var segs = [], maxX = -Infinity, minX = Infinity, size = 0;
  function each(lines, map, fn) {
    for (var i = 0; i < lines.length; i++)
      for (var j = 0; j < lines[i].length; j++)
        fn(map(lines[i][j]), i, j);
  }
  var toPlan = function (q) { return [q[0], -q[1]]; };
  var toSide = function (q) { return [dot3(q, p), q[2]]; };
  each(plan, toPlan, function (q) { maxX = Math.max(maxX, q[0]); size = Math.max(size, Math.abs(q[1])); });
  each(side, toSide, function (q) { minX = Math.min(minX, q[0]); size = Math.max(size, Math.abs(q[1])); });
  var shift = maxX - minX + 0.2 * size;
  function add(lines, map, dx) {
    for (var i = 0; i < lines.length; i++)
      for (var j = 1; j < lines[i].length; j++) {
        var a = map(lines[i][j - 1]), b = map(lines[i][j]);
        segs.push([a[0] + dx, a[1], b[0] + dx, b[1]]);
      }
  }
  add(plan, toPlan, 0);
  add(side, toSide, shift);
  return { segs: segs, shift: shift, f: f };
}

function sketchGeometry(d) {
  return { segs: yViews(d).segs, ellipses: [] };
}

// A note in the preview's top left corner, kept clear of the view below it
// however wide its text, for a dimension no view shows.
function cornerNote(canvas, text) {
  tipLabel(canvas, text, 2, 0, 1, 0);
}

function DrawTips_PipeD(canvas) {
  var R = yFrame(gDims).R, y = -gDims.MainLen;
  tipLinear(canvas, "D", -R, y, R, y, y, "below");
}

function DrawTips_MainLen(canvas) {
  var R = yFrame(gDims).R;
  tipLinear(canvas, "L", -R, 0, -R, -gDims.MainLen, -R, "left");
}

// Along the branch's upper outline in the side view.
function DrawTips_BranchLen(canvas) {
  var v = yViews(gDims), f = v.f;
  var sx = v.shift - f.R * Math.sin(f.b), sy = f.R * Math.cos(f.b);
  tipSlanted(canvas, "L1", sx, sy, sx + gDims.BranchLen * Math.cos(f.b), sy + gDims.BranchLen * Math.sin(f.b));
}

function DrawTips_CrossAngle(canvas) {
  tipAngle(canvas, "α", 0, 0, 90, 90 - gDims.CrossAngle, 26);
}

function DrawTips_RiseAngle(canvas) {
  tipAngle(canvas, "β", yViews(gDims).shift, 0, 0, gDims.RiseAngle, 26);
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
