// 平口双偏心方圆锥台 - transition piece from a circle at the bottom to a
// rectangle on top in a parallel plane, the circle's centre offset from the
// rectangle's centre in both directions. SquareLength and SquareWidth are
// the rectangle's sides (the pattern's base side is one of the SquareLength
// sides), CircleD the circle's inner diameter, OffsetX and OffsetY
// the circle centre's offsets along the length and along the width, Height
// the distance between the two planes, Thickness the sheet thickness (the
// circle's girth is taken on the sheet's mid surface) and Divisions the
// number of parts a quarter of the circle is divided into. The pattern is
// laid out by triangles; the circle's point nearest the base side lies at
// the origin.

function StdType() {
  return 19;
}

function GetTitle(lcid) {
  return lcid == 2052 ? "平口双偏心方圆锥台" : "Double-offset round-to-rectangle transition (rectangle on top)";
}

function DimensionsInitial() {
  dimFloat("SquareLength", "矩形长度", 400, 20000, 1);
  dimFloat("SquareWidth", "矩形宽度", 300, 20000, 1);
  dimFloat("CircleD", "圆口内径", 200, 20000, 1);
  dimFloat("OffsetX", "长向偏心距", 50, 10000, -10000);
  dimFloat("OffsetY", "宽向偏心距", 30, 10000, -10000);
  dimFloat("Height", "高度", 300, 20000, 1);
  dimFloat("Thickness", "板厚", 2, 100, 0);
  dimInt("Divisions", "1/4圆周等分数", 12, 360, 1);
}

function checkDimensions(d) {
  return transitionReason(d, false);
}

function makeUnfold(d) {
  return CAD.NewFlatEccentricSquareCirCone(d.SquareLength / 2, d.SquareWidth / 2, d.CircleD / 2, d.OffsetX,
                                           d.OffsetY, d.Height, d.Thickness);
}

function unfoldDivisions(d) {
  return d.Divisions;
}

// Why the fans of the pattern cannot be laid out: each fan joins one corner
// of the rectangle to a quarter of the circle, and two neighbouring fan lines
// with the circle's arc between their ends must form a triangle. A corner
// close to the circle's edge (a small height, a circle reaching round the
// corner) with few divisions leaves an arc longer than the two lines together.
function fanReason(d, circleOnTop) {
  var a = d.SquareLength / 2, b = d.SquareWidth / 2, r = d.CircleD / 2;
  var D = d.OffsetX, G = d.OffsetY, h = d.Height, n = d.Divisions;
  var w = Math.PI * (2 * r + d.Thickness) / (4 * n), step = Math.PI / 2 / n;
  // Each corner as seen from the circle's centre, in the frame of its quarter.
  var corners = circleOnTop ? [[a + D, b - G], [a + D, b + G], [a - D, b - G], [a - D, b + G]]
                            : [[a - D, b + G], [a - D, b - G], [a + D, b + G], [a + D, b - G]];
  for (var i = 0; i < corners.length; i++) {
    var l = Math.sqrt(corners[i][0] * corners[i][0] + corners[i][1] * corners[i][1]);
    var th = Math.atan2(corners[i][0], corners[i][1]);
    var fan = function (j) {
      return Math.sqrt(Math.max(l * l + r * r - 2 * l * r * Math.cos(th - j * step), 0) + h * h);
    };
    for (var j = 1; j <= n; j++)
      if (w > fan(j - 1) + fan(j))
        return "矩形角点离圆口太近，展开三角形不能闭合：请增大高度或等分数";
  }
  return "";
}

function transitionReason(d, circleOnTop) {
  if (d.SquareLength <= 0)
    return "矩形长度必须大于0";
  if (d.SquareWidth <= 0)
    return "矩形宽度必须大于0";
  if (d.CircleD <= 0)
    return "圆口内径必须大于0";
  if (d.Height <= 0)
    return "高度必须大于0";
  if (d.Thickness < 0)
    return "板厚不能小于0";
  if (d.Divisions < 1 || d.Divisions > 360)
    return "1/4圆周等分数必须在1到360之间";
  // The seam runs from the circle's point nearest the far side straight down
  // to that side: its foot must lie between the side's two corners.
  if (Math.abs(d.OffsetX) >= d.SquareLength / 2)
    return "长向偏心距的绝对值必须小于矩形长度的一半";
  var reason = fanReason(d, circleOnTop);
  if (reason === "" && outlineCrossesItself(patternOutline(d, circleOnTop)))
    return "展开图自身重叠，无法整张下料：请增大高度或减小偏心距";
  return reason;
}

// The third corner x of the triangle p1, p2, x: a and b the sides that meet
// at p2 (one of them |p1 p2|), c the side from p1 to x; x on the left of the
// line from p1 to p2 when `left`, else on its right. The pattern's own
// construction.
function trianglePoint(p1, p2, a, c, b, left) {
  var cs = (a * a + b * b - c * c) / (2 * a * b);
  var sn = Math.sqrt(Math.max(0, 1 - cs * cs)) * (left ? 1 : -1);
  var dx = p1[0] - p2[0], dy = p1[1] - p2[1], k = a * b / (dx * dx + dy * dy);
  return [p2[0] + k * (cs * dx + sn * dy), p2[1] + k * (cs * dy - sn * dx)];
}

// The pattern's outline, laid out as the unfolding lays it out: the base
// side under (circle on top) or over (rectangle on top) the circle's point
// nearest it at the origin, the four fans and the two side triangles from
// there, then the rectangle edge and the circle edge round to the seams.
function patternOutline(d, circleOnTop) {
  var a = d.SquareLength / 2, b = d.SquareWidth / 2, r = d.CircleD / 2;
  var D = d.OffsetX, G = d.OffsetY, h = d.Height, n = d.Divisions, step = Math.PI / 2 / n;
  var w = Math.PI * (2 * r + d.Thickness) / (4 * n);
  function fan(u, v) {
    var l = Math.sqrt(u * u + v * v), th = Math.atan2(u, v), list = [];
    for (var j = 0; j <= n; j++)
      list.push(Math.sqrt(Math.max(l * l + r * r - 2 * l * r * Math.cos(th - j * step), 0) + h * h));
    return list;
  }
  var Ln, Kn, Mn, Jn, e1, e2, right;
  if (circleOnTop) {
    Ln = fan(a + D, b - G); Kn = fan(a + D, b + G); Mn = fan(a - D, b - G); Jn = fan(a - D, b + G);
    e1 = Math.sqrt((b - G - r) * (b - G - r) + h * h);
    e2 = Math.sqrt((b + G - r) * (b + G - r) + h * h);
    right = a + D;
  } else {
    Ln = fan(a - D, b + G); Kn = fan(a - D, b - G); Mn = fan(a + D, b + G); Jn = fan(a + D, b - G);
    e1 = Math.sqrt((r - b - G) * (r - b - G) + h * h);
    e2 = -Math.sqrt((r + G - b) * (r + G - b) + h * h);
    right = a - D;
  }
  var L = circleOnTop, S1 = [-right, -e2], S2 = [2 * a - right, -e2], P0 = [0, 0];
  var A = [], B = [], C = [], Dp = [], P = P0, j;
  for (j = 1; j <= n; j++)
    A[j] = P = trianglePoint(S1, P, w, Kn[j], Kn[j - 1], L);
  var S3 = trianglePoint(S1, A[n], Ln[n], 2 * b, Kn[n], L);
  for (P = A[n], j = 1; j <= n; j++)
    B[j] = P = trianglePoint(S3, P, w, Ln[n - j], Ln[n - j + 1], L);
  var S5 = trianglePoint(S3, B[n], e1, right, Ln[0], L);
  for (P = P0, j = 1; j <= n; j++)
    Dp[j] = P = trianglePoint(S2, P, w, Jn[j], Jn[j - 1], !L);
  var S4 = trianglePoint(S2, Dp[n], Mn[n], 2 * b, Jn[n], !L);
  for (P = Dp[n], j = 1; j <= n; j++)
    C[j] = P = trianglePoint(S4, P, w, Mn[n - j], Mn[n - j + 1], !L);
  var S6 = trianglePoint(S4, C[n], e1, 2 * a - right, Mn[0], !L);
  var outline = [S5, S3, S1, S2, S4, S6];
  for (j = n; j >= 1; j--) outline.push(C[j]);
  for (j = n; j >= 1; j--) outline.push(Dp[j]);
  outline.push(P0);
  for (j = 1; j <= n; j++) outline.push(A[j]);
  for (j = 1; j <= n; j++) outline.push(B[j]);
  return outline;
}

// Whether two sides of the closed outline pts cross (sides that only touch
// do not count). The sides are swept in the order of their left ends, so
// only sides whose x ranges overlap are compared: a fine division count
// stays quick enough for every keystroke of the dialog.
function outlineCrossesItself(pts) {
  var n = pts.length, sides = [];
  function side(p, q, x) {
    return (q[0] - p[0]) * (x[1] - p[1]) - (q[1] - p[1]) * (x[0] - p[0]);
  }
  for (var i = 0; i < n; i++) {
    var p = pts[i], q = pts[(i + 1) % n];
    sides.push({ i: i, p: p, q: q, x0: Math.min(p[0], q[0]), x1: Math.max(p[0], q[0]),
                 y0: Math.min(p[1], q[1]), y1: Math.max(p[1], q[1]) });
  }
  sides.sort(function (s, t) { return s.x0 - t.x0; });
  for (var a = 0; a < n; a++) {
    var s = sides[a];
    for (var b = a + 1; b < n && sides[b].x0 <= s.x1; b++) {
      var t = sides[b], gap = Math.abs(s.i - t.i);
      if (gap === 1 || gap === n - 1 || t.y1 < s.y0 || t.y0 > s.y1)
        continue;   // neighbours share a corner; the boxes miss each other
      if (side(s.p, s.q, t.p) * side(s.p, s.q, t.q) < 0 && side(t.p, t.q, s.p) * side(t.p, t.q, s.q) < 0)
        return true;
    }
  }
  return false;
}

// ---- the class's own sketch and its annotations (canvas pixels) -----------

var gPreview = null;   // what the last preview showed, with the values and size it belongs to

function previewKey() {
  return JSON.stringify(gDims) + "@" + gCanvasW + "x" + gCanvasH;
}

function pointOf(p) {
  return { X: Number(p.X), Y: Number(p.Y) };
}

// The piece as the class sketches it; its properties are kept for the
// annotations. Values that make no piece draw nothing.
function ownPreview(canvas, width, height) {
  gPreview = null;
  if (invalidReason() !== "")
    return false;
  var u = makeUnfold(gDims), p;
  try {
    canvas.Pen.Color = Graphics.Color("clBlack");
    u.DrawPreview(Graphics, canvas, width, height);
    p = {
      sa: Number(u.PrewSquareA), sb: Number(u.PrewSquareB), cr: Number(u.PrewCircleR),
      ed: Number(u.PrewEccentricD), eg: Number(u.PrewEccentricG),
      circle: pointOf(u.PrewCircleCenter), square: pointOf(u.PrewSquareCenter)
    };
  } finally {
    CAD.FreeAndNilObject(u);
  }
  p.key = previewKey();
  gPreview = p;
  return true;
}

// The properties of the preview of the current values at the size of the
// last preview; the preview is drawn on `canvas` again when the values have
// changed since. Null when the values make no piece.
function previewNow(canvas) {
  if (gPreview === null || gPreview.key !== previewKey())
    ownPreview(canvas, gCanvasW, gCanvasH);
  return gPreview;
}

// A small cross on the pixel point p.
function pxMark(canvas, p) {
  canvas.Pen.Color = Graphics.Color("clBlue");
  canvas.MoveTo(p.X - 3, p.Y);
  canvas.LineTo(p.X + 4, p.Y);
  canvas.MoveTo(p.X, p.Y - 3);
  canvas.LineTo(p.X, p.Y + 4);
}

// The sketch's centres: the lower piece's (low), the upper piece's (high)
// and the upper centre's foot on the lower plane (foot). The sketch draws
// the upper piece the width offset to the left and the length offset plus
// the height higher.
function sketchCentres(p, circleOnTop) {
  var low = circleOnTop ? p.square : p.circle, high = circleOnTop ? p.circle : p.square;
  return { low: low, high: high, foot: { X: low.X - p.eg, Y: low.Y - p.ed } };
}

// The left and right x of the sketch.
function sketchLeft(p) {
  return Math.min(p.square.X - p.sb, p.circle.X - p.cr);
}

function sketchRight(p) {
  return Math.max(p.square.X + p.sb, p.circle.X + p.cr);
}

function tipSquareLength(canvas, text) {
  var p = previewNow(canvas);
  if (p === null)
    return tipNote(canvas, text);
  var s = p.square;
  pxLinear(canvas, text, { X: s.X + p.sb, Y: s.Y - p.sa }, { X: s.X + p.sb, Y: s.Y + p.sa }, sketchRight(p), "right");
}

// side: "below" for the rectangle at the bottom, "above" for it on top.
function tipSquareWidth(canvas, text, side) {
  var p = previewNow(canvas);
  if (p === null)
    return tipNote(canvas, text);
  var s = p.square, y = side === "below" ? s.Y + p.sa : s.Y - p.sa;
  pxLinear(canvas, text, { X: s.X - p.sb, Y: y }, { X: s.X + p.sb, Y: y }, y, side);
}

// side: "above" for the circle on top, "below" for it at the bottom.
function tipCircleD(canvas, text, side) {
  var p = previewNow(canvas);
  if (p === null)
    return tipNote(canvas, text);
  var c = p.circle;
  pxLinear(canvas, text, { X: c.X - p.cr, Y: c.Y }, { X: c.X + p.cr, Y: c.Y },
           side === "above" ? c.Y - p.cr / 2 : c.Y + p.cr / 2, side);
}

// which: "length" (drawn upright), "width" (drawn across) or "height".
function tipCentres(canvas, text, which, circleOnTop) {
  var p = previewNow(canvas);
  if (p === null)
    return tipNote(canvas, text);
  var c = sketchCentres(p, circleOnTop);
  if (which === "height") {
    pxMark(canvas, c.foot);
    pxMark(canvas, c.high);
    pxLinear(canvas, text, c.foot, c.high, sketchLeft(p), "left");
    return;
  }
  pxMark(canvas, c.low);
  pxMark(canvas, c.foot);
  if (which === "length")
    pxLinear(canvas, text, c.low, c.foot, sketchRight(p), "right");
  else
    pxLinear(canvas, text, c.low, c.foot, Math.max(c.low.Y, c.foot.Y), "below");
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

// A note in the preview's top left corner, kept clear of the view below it
// however wide its text, for a dimension no view shows.
function cornerNote(canvas, text) {
  tipLabel(canvas, text, 2, 0, 1, 0);
}

function DrawTips_SquareLength(canvas) {
  tipSquareLength(canvas, "A");
}

function DrawTips_SquareWidth(canvas) {
  tipSquareWidth(canvas, "B", "above");
}

function DrawTips_CircleD(canvas) {
  tipCircleD(canvas, "D", "below");
}

function DrawTips_OffsetX(canvas) {
  tipCentres(canvas, "e1", "length", false);
}

function DrawTips_OffsetY(canvas) {
  tipCentres(canvas, "e2", "width", false);
}

function DrawTips_Height(canvas) {
  tipCentres(canvas, "H", "height", false);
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
