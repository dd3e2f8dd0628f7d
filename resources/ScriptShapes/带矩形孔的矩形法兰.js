// 带矩形孔的矩形法兰 - rectangular flange with a rectangular hole: the
// rectangle (0, 0) to (Width, Height) with a corner hole of radius
// CornerHoleRadius HoletoBorder away from both edges of each corner and a
// centred rectangular hole of WidthInner by HeightInner.

function StdType() {
  return 6;
}

function GetTitle(lcid) {
  return lcid == 2052 ? "带矩形孔的矩形法兰" : "Rectangular flange with rectangular hole";
}

function declareDimensions() {
  dimFloat("Height", "高度", 300, 10000, 1);
  dimFloat("Width", "宽度", 400, 10000, 1);
  dimFloat("CornerHoleRadius", "边角孔半径", 10, 1000, 0.5);
  dimFloat("HoletoBorder", "边角孔到边缘距离", 30, 5000, 0.5);
  dimFloat("HeightInner", "矩形孔高度", 150, 10000, 1);
  dimFloat("WidthInner", "矩形孔宽度", 240, 10000, 1);
}

function checkDimensions(d) {
  if (d.Height <= 0)
    return "高度必须大于0";
  if (d.Width <= 0)
    return "宽度必须大于0";
  if (d.CornerHoleRadius <= 0)
    return "边角孔半径必须大于0";
  if (d.HoletoBorder <= d.CornerHoleRadius)
    return "边角孔超出矩形边缘：边角孔到边缘距离必须大于边角孔半径";
  if (Math.min(d.Width, d.Height) - 2 * d.HoletoBorder <= 2 * d.CornerHoleRadius)
    return "边角孔之间互相重叠：矩形太小或边角孔到边缘距离太大";
  if (d.HeightInner <= 0 || d.WidthInner <= 0)
    return "矩形孔的宽度和高度必须大于0";
  if (d.WidthInner >= d.Width || d.HeightInner >= d.Height)
    return "矩形孔超出外框：矩形孔必须小于矩形";
  // The nearest point of the hole to the lower left corner hole's centre.
  var x0 = (d.Width - d.WidthInner) / 2, y0 = (d.Height - d.HeightInner) / 2, e = d.HoletoBorder;
  var dx = Math.max(x0 - e, 0), dy = Math.max(y0 - e, 0);
  if (Math.sqrt(dx * dx + dy * dy) <= d.CornerHoleRadius)
    return "边角孔与矩形孔相交";
  return "";
}

function cornerHoles(d) {
  var e = d.HoletoBorder, r = d.CornerHoleRadius;
  return [{ x: e, y: e, r: r }, { x: d.Width - e, y: e, r: r },
          { x: d.Width - e, y: d.Height - e, r: r }, { x: e, y: d.Height - e, r: r }];
}

function innerBox(d) {
  var x0 = (d.Width - d.WidthInner) / 2, y0 = (d.Height - d.HeightInner) / 2;
  return { x0: x0, y0: y0, x1: x0 + d.WidthInner, y1: y0 + d.HeightInner };
}

function shapeGeometry(d) {
  var b = innerBox(d);
  return { contours: [polygonContour([[0, 0], [d.Width, 0], [d.Width, d.Height], [0, d.Height]]),
                      polygonContour([[b.x0, b.y0], [b.x1, b.y0], [b.x1, b.y1], [b.x0, b.y1]])],
           circles: cornerHoles(d) };
}

function DrawTips_Height(canvas) {
  tipVertical(canvas, 0, 0, 0, gDims.Height, 0, "left");
}

function DrawTips_Width(canvas) {
  tipHorizontal(canvas, 0, 0, gDims.Width, 0, 0, "below");
}

function DrawTips_CornerHoleRadius(canvas) {
  var h = cornerHoles(gDims)[2];
  tipRadius(canvas, h.x, h.y, h.r, 45);
}

function DrawTips_HoletoBorder(canvas) {
  var e = gDims.HoletoBorder;
  tipHorizontal(canvas, 0, 0, e, e, 0, "below");
}

// Both inner sizes are dimensioned inside the hole.
function DrawTips_HeightInner(canvas) {
  var b = innerBox(gDims);
  tipVertical(canvas, b.x0, b.y0, b.x0, b.y1, b.x0, "right");
}

function DrawTips_WidthInner(canvas) {
  var b = innerBox(gDims);
  tipHorizontal(canvas, b.x0, b.y0, b.x1, b.y0, b.y0, "above");
}

// ---------------------------------------------------------------------------
// What follows is the same in every bundled shape script: the copy of the
// dimension values, the contract functions that work from the shape's
// geometry, the outline writer and the sketch helpers for the preview and
// the dimension annotations. The part above gives what is particular to the
// shape: declareDimensions() (through dimFloat/dimInt), checkDimensions(d)
// (the reason why the values d cannot make the shape, or ""), shapeGeometry(d)
// ({contours: [...], circles: [{x, y, r}, ...]}, the outer outline first)
// and one DrawTips_ function per dimension.
// ---------------------------------------------------------------------------

var gDims = {};          // current value of every declared dimension, by name
var gCaptions = {};      // the captions the script gives them
var gNames = [];         // declared names, in order
var gIntNames = {};      // names of the integer dimensions
var gCanvasW = 190;      // size of the last preview, which the annotations share
var gCanvasH = 185;
var gMargin = 26;        // room around the sketch for the annotations

function dimFloat(name, caption, def, max, min) {
  AddDimFloat(name, caption, def, max, min);
  gDims[name] = def;
  gCaptions[name] = caption;
  gNames.push(name);
}

function dimInt(name, caption, def, max, min) {
  AddDimInt(name, caption, def, max, min);
  gDims[name] = def;
  gCaptions[name] = caption;
  gIntNames[name] = true;
  gNames.push(name);
}

// The declared name that `name` stands for (letter case ignored), or "".
function declaredName(name) {
  var lower = String(name).toLowerCase();
  for (var i = 0; i < gNames.length; i++)
    if (gNames[i].toLowerCase() === lower)
      return gNames[i];
  return "";
}

function DimensionsInitial() {
  declareDimensions();
}

function DimensionsChange(name, value) {
  var key = declaredName(name);
  if (key === "")
    return;
  var v = Number(value);
  if (gIntNames[key] && isFinite(v))
    v = Math.round(v);
  gDims[key] = v;
}

// The reason why the current values cannot make the shape, or "".
function invalidReason() {
  for (var i = 0; i < gNames.length; i++) {
    var v = gDims[gNames[i]];
    if (typeof v !== "number" || !isFinite(v))
      return gCaptions[gNames[i]] + "不是有效的数值";
  }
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
  for (var i = 0; i < g.contours.length; i++)
    writeContour(shapes, g.contours[i]);
  for (var j = 0; j < g.circles.length; j++) {
    var c = g.circles[j];
    shapes.Circle(c.x, c.y, c.r);
  }
}

function DrawPreview(canvas, width, height) {
  gCanvasW = width > 0 ? width : 190;
  gCanvasH = height > 0 ? height : 185;
  var g = shapeGeometry(gDims);
  var v = sketchView(g);
  if (v === null)
    return;
  for (var i = 0; i < g.contours.length; i++)
    drawContour(canvas, v, g.contours[i]);
  for (var j = 0; j < g.circles.length; j++) {
    var c = g.circles[j];
    if (c.r > 0)
      Graphics.DrawCircle(canvas, Math.round(v.px(c.x)), Math.round(v.py(c.y)), Math.max(c.r * v.s, 1));
  }
}

// ---- contours -------------------------------------------------------------
// A contour is a closed list of vertices {x, y, a}: a is the included angle in
// degrees (positive counter-clockwise, 0 for a straight line) of the segment
// that starts at the vertex; the last segment runs back to the first vertex.

// Appends a vertex; one on top of the previous vertex replaces it.
function addVertex(c, x, y, a) {
  if (c.length > 0) {
    var p = c[c.length - 1];
    if (Math.abs(p.x - x) < 1e-9 && Math.abs(p.y - y) < 1e-9) {
      p.a = a || 0;
      return;
    }
  }
  c.push({ x: x, y: y, a: a || 0 });
}

// Drops a last vertex that repeats the first.
function closeContour(c) {
  while (c.length > 1) {
    var p = c[c.length - 1], q = c[0];
    if (Math.abs(p.x - q.x) < 1e-9 && Math.abs(p.y - q.y) < 1e-9)
      c.pop();
    else
      break;
  }
  return c;
}

// A straight-edged contour through the points [[x, y], ...].
function polygonContour(pts) {
  var c = [];
  for (var i = 0; i < pts.length; i++)
    addVertex(c, pts[i][0], pts[i][1], 0);
  return closeContour(c);
}

// A full circle as a contour of two half arcs.
function circleContour(cx, cy, r) {
  return [{ x: cx + r, y: cy, a: 180 }, { x: cx - r, y: cy, a: 180 }];
}

// The polygon [[x, y], ...] with the corner i rounded by radii[i] (0: sharp).
// c.fillets[i] keeps the centre and radius of each rounding, for annotations.
function filletContour(pts, radii) {
  var n = pts.length, c = [];
  c.fillets = [];
  for (var i = 0; i < n; i++) {
    var p = pts[i], q = pts[(i + n - 1) % n], s = pts[(i + 1) % n];
    var r = radii[i] || 0;
    if (r <= 0) {
      addVertex(c, p[0], p[1], 0);
      c.fillets.push({ x: p[0], y: p[1], r: 0 });
      continue;
    }
    var d1x = p[0] - q[0], d1y = p[1] - q[1], l1 = Math.sqrt(d1x * d1x + d1y * d1y);
    var d2x = s[0] - p[0], d2y = s[1] - p[1], l2 = Math.sqrt(d2x * d2x + d2y * d2y);
    d1x /= l1; d1y /= l1; d2x /= l2; d2y /= l2;
    var turn = Math.atan2(d1x * d2y - d1y * d2x, d1x * d2x + d1y * d2y);
    var t = r * Math.tan(Math.abs(turn) / 2);
    var sx = p[0] - d1x * t, sy = p[1] - d1y * t;
    addVertex(c, sx, sy, turn * 180 / Math.PI);
    addVertex(c, p[0] + d2x * t, p[1] + d2y * t, 0);
    var side = turn > 0 ? 1 : -1;
    c.fillets.push({ x: sx - d1y * r * side, y: sy + d1x * r * side, r: r });
  }
  closeContour(c);
  return c;
}

// Writes one contour through the agent as a closed polyline with true arcs.
function writeContour(shapes, c) {
  if (c.length < 2)
    return;
  shapes.Go(c[0].x, c[0].y);
  for (var i = 1; i <= c.length; i++) {
    var p = c[i - 1], q = c[i % c.length];
    if (p.a !== 0)
      shapes.Round(q.x, q.y, p.a);
    else
      shapes.Line(q.x, q.y);
  }
  shapes.ClosePoly();
}

// Points along the segment from p to q that turns through p.a degrees.
function segmentPoints(p, q, out) {
  if (p.a === 0) {
    out.push([q.x, q.y]);
    return;
  }
  var a = p.a * Math.PI / 180;
  var dx = q.x - p.x, dy = q.y - p.y, chord = Math.sqrt(dx * dx + dy * dy);
  if (chord === 0) {
    out.push([q.x, q.y]);
    return;
  }
  var off = (chord / 2) * Math.cos(a / 2) / Math.sin(a / 2);
  var cx = (p.x + q.x) / 2 - dy / chord * off, cy = (p.y + q.y) / 2 + dx / chord * off;
  var r = Math.sqrt((p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy));
  var a0 = Math.atan2(p.y - cy, p.x - cx);
  var steps = Math.max(4, Math.ceil(Math.abs(p.a) / 5));
  for (var k = 1; k < steps; k++) {
    var t = a0 + a * k / steps;
    out.push([cx + r * Math.cos(t), cy + r * Math.sin(t)]);
  }
  out.push([q.x, q.y]);
}

function contourPoints(c) {
  var out = [[c[0].x, c[0].y]];
  for (var i = 1; i <= c.length; i++)
    segmentPoints(c[i - 1], c[i % c.length], out);
  out.pop();
  return out;
}

// ---- sketch ---------------------------------------------------------------

function geometryBox(g) {
  var b = { x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity };
  function take(x, y) {
    if (x < b.x0) b.x0 = x;
    if (x > b.x1) b.x1 = x;
    if (y < b.y0) b.y0 = y;
    if (y > b.y1) b.y1 = y;
  }
  for (var i = 0; i < g.contours.length; i++) {
    var pts = contourPoints(g.contours[i]);
    for (var k = 0; k < pts.length; k++)
      take(pts[k][0], pts[k][1]);
  }
  for (var j = 0; j < g.circles.length; j++) {
    var c = g.circles[j];
    take(c.x - c.r, c.y - c.r);
    take(c.x + c.r, c.y + c.r);
  }
  return b;
}

// The mapping of the geometry onto the preview, centred, y axis up; null when
// there is nothing finite to show.
function sketchView(g) {
  var b = geometryBox(g);
  if (!isFinite(b.x0) || !isFinite(b.x1) || !isFinite(b.y0) || !isFinite(b.y1))
    return null;
  var bw = Math.max(b.x1 - b.x0, 1e-6), bh = Math.max(b.y1 - b.y0, 1e-6);
  // Thumbnails keep a thinner border.
  var m = Math.min(gMargin, Math.floor(Math.min(gCanvasW, gCanvasH) / 8));
  var s = Math.min((gCanvasW - 2 * m) / bw, (gCanvasH - 2 * m) / bh);
  if (!(s > 0))
    s = 1e-6;
  var ox = (gCanvasW - bw * s) / 2, oy = (gCanvasH + bh * s) / 2;
  return {
    s: s,
    px: function (x) { return ox + (x - b.x0) * s; },
    py: function (y) { return oy - (y - b.y0) * s; }
  };
}

// The view of the current values at the size of the last preview.
function tipView() {
  return sketchView(shapeGeometry(gDims));
}

function drawContour(canvas, v, c) {
  if (c.length < 2)
    return;
  var pts = contourPoints(c);
  var list = CAD.NewPoints();
  for (var i = 0; i < pts.length; i++)
    list.Add(Math.round(v.px(pts[i][0])), Math.round(v.py(pts[i][1])));
  Graphics.DrawPolygon(canvas, list);
  CAD.FreeAndNilObject(list);
}

var gTipGap = 14;   // from the shape's edge to the dimension line, pixels
var gTipEnd = 4;    // extension lines go this far past the dimension line

// Horizontal distance between the model points (x1, y1) and (x2, y2), with
// its dimension line below the model level `edgeY` (direction "below") or
// above it ("above").
function tipHorizontal(canvas, x1, y1, x2, y2, edgeY, direction) {
  var v = tipView();
  if (v === null)
    return;
  var ax = v.px(x1), ay = v.py(y1), bx = v.px(x2), by = v.py(y2), e = v.py(edgeY);
  var below = direction !== "above";
  // The point farther in the direction of the extension lines goes first.
  if (below ? by > ay : by < ay) {
    var tx = ax, ty = ay;
    ax = bx; ay = by; bx = tx; by = ty;
  }
  var len = Math.round(Math.abs(e - ay)) + gTipGap + gTipEnd;
  Graphics.DrawTipsLine(canvas, ax, ay, bx, by, len, gTipEnd, below ? 270 : 90);
}

// Vertical distance between two model points with its dimension line left
// of the model x `edgeX` (direction "left") or right of it ("right").
function tipVertical(canvas, x1, y1, x2, y2, edgeX, direction) {
  var v = tipView();
  if (v === null)
    return;
  var ax = v.px(x1), ay = v.py(y1), bx = v.px(x2), by = v.py(y2), e = v.px(edgeX);
  var left = direction !== "right";
  if (left ? bx < ax : bx > ax) {
    var tx = ax, ty = ay;
    ax = bx; ay = by; bx = tx; by = ty;
  }
  var len = Math.round(Math.abs(e - ax)) + gTipGap + gTipEnd;
  Graphics.DrawTipsLine(canvas, ax, ay, bx, by, len, gTipEnd, left ? 180 : 0);
}

// A radius: a line from the model centre (cx, cy) at `angle` degrees with an
// arrow at the circle; a circle too small for that gets an arrow pointing at
// it from outside with a leader line.
function tipRadius(canvas, cx, cy, r, angle) {
  var v = tipView();
  if (v === null)
    return;
  var x = v.px(cx), y = v.py(cy), len = r * v.s;
  if (len >= 15) {
    Graphics.DrawRadiusLine(canvas, x, y, len, angle);
    return;
  }
  var a = angle * Math.PI / 180;
  var tx = x + len * Math.cos(a), ty = y - len * Math.sin(a);
  Graphics.DrawArrow(canvas, tx, ty, angle + 180);
  tipLine(canvas, tx, ty, tx + 18 * Math.cos(a), ty - 18 * Math.sin(a));
}

// A straight line in canvas pixels, in the colour of the annotation that
// drew last (the arrows set the pen).
function tipLine(canvas, x0, y0, x1, y1) {
  var list = CAD.NewPoints();
  list.Add(Math.round(x0), Math.round(y0));
  list.Add(Math.round(x1), Math.round(y1));
  Graphics.DrawPolygon(canvas, list);
  CAD.FreeAndNilObject(list);
}

// Arrows pointing at each of the circles [{x, y, r}, ...] from outside,
// along the direction from (cx, cy) to the circle: how many there are.
function tipCircles(canvas, circles, cx, cy) {
  var v = tipView();
  if (v === null)
    return;
  for (var i = 0; i < circles.length; i++) {
    var c = circles[i];
    var a = Math.atan2(c.y - cy, c.x - cx);
    if (c.x === cx && c.y === cy)
      a = Math.PI / 4;
    var tx = v.px(c.x) + (c.r * v.s + 1) * Math.cos(a), ty = v.py(c.y) - (c.r * v.s + 1) * Math.sin(a);
    Graphics.DrawArrow(canvas, tx, ty, a * 180 / Math.PI + 180);
    tipLine(canvas, tx, ty, tx + 10 * Math.cos(a), ty - 10 * Math.sin(a));
  }
}

// An angle from the direction 0 to `angle` degrees about the model point.
function tipAngle(canvas, x, y, angle, radiusPixels) {
  var v = tipView();
  if (v === null)
    return;
  Graphics.DrawTipsAngWithArrow(canvas, v.px(x), v.py(y), angle, Math.max(Math.round(radiusPixels), 8));
}

// The length of the slanted model segment (x1, y1) to (x2, y2), with its
// dimension line to the left of the direction from the first point to the
// second.
function tipSlanted(canvas, x1, y1, x2, y2) {
  var v = tipView();
  if (v === null)
    return;
  Graphics.DrawTipsSlantedLine(canvas, v.px(x1), v.py(y1), v.px(x2), v.py(y2), gCanvasH / 2, gTipGap, 6);
}
