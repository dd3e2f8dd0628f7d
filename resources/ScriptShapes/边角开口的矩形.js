// 边角开口的矩形 - rectangle with corner notches: the rectangle (0, 0) to
// (Width, Height) with a rectangular notch of CornerX by CornerY cut out of
// each of its four corners (0 by 0: no notches).

function StdType() {
  return 7;
}

function GetTitle(lcid) {
  return lcid == 2052 ? "边角开口的矩形" : "Rectangle with corner notches";
}

function DimensionsInitial() {
  dimFloat("Height", "高度", 200, 10000, 1);
  dimFloat("Width", "宽度", 300, 10000, 1);
  dimFloat("CornerX", "边角开口宽度", 40, 5000, 0);
  dimFloat("CornerY", "边角开口高度", 30, 5000, 0);
}

function checkDimensions(d) {
  if (d.Height <= 0)
    return "高度必须大于0";
  if (d.Width <= 0)
    return "宽度必须大于0";
  if (d.CornerX < 0 || d.CornerY < 0)
    return "边角开口的宽度和高度不能小于0";
  if ((d.CornerX > 0) != (d.CornerY > 0))
    return "边角开口的宽度和高度必须同时大于0或同时为0";
  if (2 * d.CornerX >= d.Width)
    return "边角开口宽度必须小于宽度的一半";
  if (2 * d.CornerY >= d.Height)
    return "边角开口高度必须小于高度的一半";
  return "";
}

function shapeGeometry(d) {
  var W = d.Width, H = d.Height, x = d.CornerX, y = d.CornerY;
  return { contours: [polygonContour([
    [x, 0], [W - x, 0], [W - x, y], [W, y], [W, H - y], [W - x, H - y], [W - x, H],
    [x, H], [x, H - y], [0, H - y], [0, y], [x, y]])], circles: [] };
}

function DrawTips_Height(canvas) {
  tipLinear(canvas, "H", gDims.CornerX, 0, gDims.CornerX, gDims.Height, 0, "left");
}

function DrawTips_Width(canvas) {
  tipLinear(canvas, "W", 0, gDims.CornerY, gDims.Width, gDims.CornerY, 0, "below");
}

function DrawTips_CornerX(canvas) {
  tipLinear(canvas, "X", 0, gDims.CornerY, gDims.CornerX, 0, 0, "below");
}

function DrawTips_CornerY(canvas) {
  tipLinear(canvas, "Y", 0, gDims.CornerY, gDims.CornerX, 0, 0, "left");
}

// ---------------------------------------------------------------------------
// The rest is the same in every bundled shape script, except that each
// script ends with only those contour helpers (...Contour) and annotation
// helpers (tip...) that it uses. What comes before is particular to the
// shape: DimensionsInitial (through dimFloat and dimInt), checkDimensions(d)
// (why the values d cannot make the shape, or ""), shapeGeometry(d)
// ({contours: [...], circles: [{x, y, r}, ...]}, the outer outline first)
// and one DrawTips_ function per dimension, which labels what it draws.
//
// A contour is a closed list of vertices {x, y, a}: a is the included angle
// in degrees (positive counter-clockwise, 0 for a straight line) of the
// segment from this vertex to the next; the last segment runs back to the
// first vertex.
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

// Why the current values cannot make the shape, or "".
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

// Values that cannot make the shape give no shapes at all.
function CalcGksShapes(shapes) {
  if (invalidReason() !== "")
    return;
  var g = shapeGeometry(gDims);
  for (var i = 0; i < g.contours.length; i++) {
    var c = g.contours[i];
    shapes.Go(c[0].x, c[0].y);
    for (var k = 0; k < c.length; k++) {
      var p = c[k], q = c[(k + 1) % c.length];
      if (p.a)
        shapes.Round(q.x, q.y, p.a);
      else
        shapes.Line(q.x, q.y);
    }
    shapes.ClosePoly();
  }
  for (var j = 0; j < g.circles.length; j++)
    shapes.Circle(g.circles[j].x, g.circles[j].y, g.circles[j].r);
}

function DrawPreview(canvas, width, height) {
  gCanvasW = width > 0 ? width : 190;
  gCanvasH = height > 0 ? height : 185;
  var g = shapeGeometry(gDims), v = sketchView(g);
  if (v === null)
    return;
  for (var i = 0; i < g.contours.length; i++) {
    var pts = contourPoints(g.contours[i]), list = CAD.NewPoints();
    for (var k = 0; k < pts.length; k++)
      list.Add(Math.round(v.px(pts[k][0])), Math.round(v.py(pts[k][1])));
    Graphics.DrawPolygon(canvas, list);
    CAD.FreeAndNilObject(list);
  }
  for (var j = 0; j < g.circles.length; j++) {
    var c = g.circles[j];
    if (c.r > 0)
      Graphics.DrawCircle(canvas, Math.round(v.px(c.x)), Math.round(v.py(c.y)), Math.max(c.r * v.s, 1));
  }
}

// The contour's vertices with points along its arcs, [[x, y], ...].
function contourPoints(c) {
  var out = [];
  for (var i = 0; i < c.length; i++) {
    var p = c[i], q = c[(i + 1) % c.length];
    out.push([p.x, p.y]);
    if (!p.a)
      continue;
    // The arc's centre lies on the perpendicular bisector of the chord.
    var a = p.a * Math.PI / 180, k = 0.5 / Math.tan(a / 2);
    var cx = (p.x + q.x) / 2 - k * (q.y - p.y), cy = (p.y + q.y) / 2 + k * (q.x - p.x);
    for (var s = 1; s < 24; s++) {
      var cos = Math.cos(a * s / 24), sin = Math.sin(a * s / 24);
      out.push([cx + (p.x - cx) * cos - (p.y - cy) * sin, cy + (p.x - cx) * sin + (p.y - cy) * cos]);
    }
  }
  return out;
}

// The mapping of the geometry onto the preview, centred, y axis up, with
// room around it for the annotations; null when there is nothing finite to
// show.
function sketchView(g) {
  var x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  function take(x, y, r) {
    x0 = Math.min(x0, x - r); x1 = Math.max(x1, x + r);
    y0 = Math.min(y0, y - r); y1 = Math.max(y1, y + r);
  }
  for (var i = 0; i < g.contours.length; i++) {
    var pts = contourPoints(g.contours[i]);
    for (var k = 0; k < pts.length; k++)
      take(pts[k][0], pts[k][1], 0);
  }
  for (var j = 0; j < g.circles.length; j++)
    take(g.circles[j].x, g.circles[j].y, g.circles[j].r);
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
  return sketchView(shapeGeometry(gDims));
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

// ---- the contour and annotation helpers this shape uses --------------------

// A straight-edged contour through the points [[x, y], ...]; a point on top
// of the one before it (where a cut of size 0 would be) is left out.
function polygonContour(pts) {
  var c = [];
  for (var i = 0; i < pts.length; i++) {
    var p = pts[i], q = pts[(i + pts.length - 1) % pts.length];
    if (Math.abs(p[0] - q[0]) > 1e-9 || Math.abs(p[1] - q[1]) > 1e-9)
      c.push({ x: p[0], y: p[1], a: 0 });
  }
  return c;
}

// The distance between the model points (x1, y1) and (x2, y2) along x, with
// its dimension line "below" or "above" the model level `edge`, or along y,
// "left" or "right" of the model x `edge`; labelled `text` on the middle of
// the dimension line, or past its end when the line is too short.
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
