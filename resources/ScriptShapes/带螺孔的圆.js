// 带螺孔的圆 - circle with bolt holes: a disc of radius RadiusOuter with
// HoleCount holes of radius HoleRadius evenly spaced on the circle of radius
// RadiusCenter, the first on the positive x direction from the centre. The
// disc's centre is at (RadiusOuter, RadiusOuter).

function StdType() {
  return 2;
}

function GetTitle(lcid) {
  return lcid == 2052 ? "带螺孔的圆" : "Circle with bolt holes";
}

function DimensionsInitial() {
  dimFloat("RadiusOuter", "外圆半径", 150, 5000, 1);
  dimFloat("RadiusCenter", "螺孔圆周半径", 110, 5000, 0);
  dimFloat("HoleRadius", "螺孔半径", 12, 1000, 0.5);
  dimInt("HoleCount", "螺孔个数", 8, 360, 2);
}

function checkDimensions(d) {
  if (d.RadiusOuter <= 0)
    return "外圆半径必须大于0";
  if (d.RadiusCenter < 0)
    return "螺孔圆周半径不能小于0";
  if (d.HoleRadius <= 0)
    return "螺孔半径必须大于0";
  if (d.HoleCount < 2)
    return "螺孔个数不能少于2个";
  if (d.RadiusCenter + d.HoleRadius >= d.RadiusOuter)
    return "螺孔超出外圆：螺孔圆周半径加螺孔半径必须小于外圆半径";
  if (2 * d.RadiusCenter * Math.sin(Math.PI / d.HoleCount) <= 2 * d.HoleRadius)
    return "螺孔之间互相重叠：请增大螺孔圆周半径或减小螺孔半径";
  return "";
}

function boltHoles(d) {
  var R = d.RadiusOuter, holes = [];
  for (var i = 0; i < d.HoleCount; i++) {
    var a = 2 * Math.PI * i / d.HoleCount;
    holes.push({ x: R + d.RadiusCenter * Math.cos(a), y: R + d.RadiusCenter * Math.sin(a), r: d.HoleRadius });
  }
  return holes;
}

function shapeGeometry(d) {
  var R = d.RadiusOuter;
  return { contours: [circleContour(R, R, R)], circles: boltHoles(d) };
}

// Between the first two bolt holes, where nothing else is drawn.
function freeAngle() {
  return 180 / Math.max(gDims.HoleCount, 1);
}

function DrawTips_RadiusOuter(canvas) {
  tipRadius(canvas, "R1", gDims.RadiusOuter, gDims.RadiusOuter, gDims.RadiusOuter, freeAngle(), 1);
}

function DrawTips_RadiusCenter(canvas) {
  tipRadius(canvas, "R2", gDims.RadiusOuter, gDims.RadiusOuter, gDims.RadiusCenter, 0, 0.4);
}

function DrawTips_HoleRadius(canvas) {
  var h = boltHoles(gDims)[0];
  tipRadius(canvas, "r", h.x, h.y, h.r, 90, 1);
}

function DrawTips_HoleCount(canvas) {
  tipCircles(canvas, "N", boltHoles(gDims), gDims.RadiusOuter, gDims.RadiusOuter);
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

// A full circle as a contour of two half arcs.
function circleContour(cx, cy, r) {
  return [{ x: cx + r, y: cy, a: 180 }, { x: cx - r, y: cy, a: 180 }];
}

// A radius: a line from the model centre (cx, cy) at `angle` degrees with an
// arrow at the circle, labelled `text` beside the line (on its upper side) at
// the fraction `at` of the radius, or just past the arrow for an `at` of 1.
// A circle too small for a line gets an arrow pointing at it along the line
// from outside, or from inside for an `at` of -1, at the end of a leader that
// the label follows.
function tipRadius(canvas, text, cx, cy, r, angle, at) {
  var v = tipView();
  if (v === null)
    return;
  var x = v.px(cx), y = v.py(cy), len = r * v.s;
  var ux = Math.cos(angle * Math.PI / 180), uy = -Math.sin(angle * Math.PI / 180);
  var tx = x + len * ux, ty = y + len * uy;
  if (len >= 15) {
    Graphics.DrawRadiusLine(canvas, x, y, len, angle);
    var side = ux > 1e-9 || (ux > -1e-9 && uy > 0) ? 1 : -1;   // the normal pointing up, or right
    var nx = side * uy, ny = -side * ux;
    if (at < 1)
      tipLabel(canvas, text, x + at * len * ux + 2 * nx, y + at * len * uy + 2 * ny, nx, ny);
    else
      tipLabel(canvas, text, tx + 2 * ux, ty + 2 * uy, ux, uy);
    return;
  }
  if (at < 0) {
    ux = -ux;
    uy = -uy;
    tx = x - len * ux;
    ty = y - len * uy;
  }
  Graphics.DrawArrow(canvas, tx, ty, Math.atan2(uy, -ux) * 180 / Math.PI);
  canvas.MoveTo(tx, ty);
  canvas.LineTo(tx + 18 * ux, ty + 18 * uy);
  tipLabel(canvas, text, tx + 18 * ux, ty + 18 * uy, ux, uy);
}

// Arrows from the model point (cx, cy) towards each of the circles
// [{x, y, r}, ...], pointing at the circle's near side, and the label `text`
// on (cx, cy).
function tipCircles(canvas, text, circles, cx, cy) {
  var v = tipView();
  if (v === null)
    return;
  for (var i = 0; i < circles.length; i++) {
    var c = circles[i];
    var a = c.x === cx && c.y === cy ? Math.PI / 4 : Math.atan2(c.y - cy, c.x - cx);
    var ux = Math.cos(a), uy = -Math.sin(a), d = c.r * v.s + 1;
    var tx = v.px(c.x) - d * ux, ty = v.py(c.y) - d * uy;
    Graphics.DrawArrow(canvas, tx, ty, a * 180 / Math.PI);
    canvas.MoveTo(tx, ty);
    canvas.LineTo(tx - 10 * ux, ty - 10 * uy);
  }
  tipLabel(canvas, text, v.px(cx), v.py(cy));
}
