"""Reads the DXF drawing that shapehost writes for every bundled shape with a
second, independent reader (ezdxf) and checks it against the geometry dump
of the same run: the drawing opens without anything for ezdxf's audit to
repair, carries its units, and holds the same shapes in the same order with
the same areas and perimeters.

usage: ezdxf_check.py SHAPEHOST RESOURCES_DIR WORK_DIR
Exits 77 (skipped) when ezdxf is not installed.
"""
import concurrent.futures
import json
import math
import os
import subprocess
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed (Debian package python3-ezdxf)")
    sys.exit(77)

REL_TOL = 1e-5      # flattening of curves stays well inside this
FLATTEN = 1e-6      # largest distance of ezdxf's flattened points from the curve
MM = 4              # $INSUNITS of millimetres


def bulge_segment(p, q, bulge):
    """Length and signed area between chord and arc of one polyline segment."""
    chord = math.dist(p, q)
    if bulge == 0.0 or chord == 0.0:
        return chord, 0.0
    theta = 4.0 * math.atan(bulge)
    radius = chord / (2.0 * math.sin(abs(theta) / 2.0))
    return abs(theta) * radius, math.copysign((abs(theta) - math.sin(abs(theta))) * radius * radius / 2.0, bulge)


def polyline_measures(vertices, closed):
    n = len(vertices)
    length = area = 0.0
    for i in range(n if closed else n - 1):
        (x0, y0, b), (x1, y1, _) = vertices[i], vertices[(i + 1) % n]
        seg, segment_area = bulge_segment((x0, y0), (x1, y1), b)
        length += seg
        area += (x0 * y1 - x1 * y0) / 2.0 + segment_area
    return length, abs(area) if closed else 0.0


def sampled_measures(points, closed):
    length = sum(math.dist(points[i], points[i + 1]) for i in range(len(points) - 1))
    if not closed:
        return length, 0.0
    area = sum(points[i][0] * points[i + 1][1] - points[i + 1][0] * points[i][1] for i in range(len(points) - 1))
    return length, abs(area) / 2.0


def bezier_points(ctrl, steps=200):
    out = []
    for k in range(0, len(ctrl) - 1, 3):
        p0, p1, p2, p3 = ctrl[k:k + 4]
        for s in range(0 if not out else 1, steps + 1):
            t = s / steps
            u = 1 - t
            out.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                             for a, b, c, d in zip(p0, p1, p2, p3)))
    return out


def dump_measures(shape):
    """(kind, length, area) of one shape of the geometry dump."""
    kind = shape["type"]
    if kind == "polyline":
        return ("curve",) + polyline_measures(shape["vertices"], shape["closed"])
    if kind == "circle":
        r = shape["radius"]
        return "curve", 2 * math.pi * r, math.pi * r * r
    if kind == "arc":
        return "curve", abs(shape["sweep"]) * shape["radius"], 0.0
    if kind == "line":
        return "curve", math.dist(shape["start"], shape["end"]), 0.0
    if kind == "ellipse":
        (cx, cy), (mx, my), k = shape["center"], shape["major"], shape["ratio"]
        t0, t1 = shape["start"], shape["end"]
        if t1 <= t0:
            t1 += 2 * math.pi
        steps = 20000
        pts = []
        for s in range(steps + 1):
            t = t0 + (t1 - t0) * s / steps
            pts.append((cx + mx * math.cos(t) - k * my * math.sin(t), cy + my * math.cos(t) + k * mx * math.sin(t)))
        full = abs(t1 - t0 - 2 * math.pi) < 1e-9
        return ("curve",) + sampled_measures(pts, full)
    if kind == "bezier":
        pts = bezier_points(shape["points"])
        return ("curve",) + sampled_measures(pts, shape["closed"])
    if kind == "text":
        return "text", 0.0, 0.0
    raise ValueError("no measures for a dump shape of type " + kind)


def flattened(entity):
    """Points on one DXF entity, as ezdxf computes them from its data."""
    kind = entity.dxftype()
    if kind == "LINE":
        return [(entity.dxf.start.x, entity.dxf.start.y), (entity.dxf.end.x, entity.dxf.end.y)]
    if kind == "LWPOLYLINE":
        # ezdxf's own reading of the bulges: the polyline as lines and arcs.
        chain = []
        for part in entity.virtual_entities():
            pts = flattened(part)
            if chain and math.dist(chain[-1], pts[0]) > math.dist(chain[-1], pts[-1]):
                pts.reverse()   # arcs come counter-clockwise
            chain.extend(pts if not chain else pts[1:])
        return chain
    return [(v.x, v.y) for v in entity.flattening(FLATTEN)]


def dxf_measures(entity):
    """(kind, length, area) of one DXF entity as ezdxf reads it."""
    kind = entity.dxftype()
    if kind in ("TEXT", "MTEXT"):
        return "text", 0.0, 0.0
    pts = flattened(entity)
    closed = kind == "CIRCLE" or (kind == "LWPOLYLINE" and entity.closed) \
        or (kind == "ELLIPSE" and abs(entity.dxf.end_param - entity.dxf.start_param - 2 * math.pi) < 1e-9) \
        or (kind == "SPLINE" and math.dist(pts[0], pts[-1]) < 1e-9)
    if closed and math.dist(pts[0], pts[-1]) > 1e-9:
        pts.append(pts[0])
    return ("curve",) + sampled_measures(pts, closed)


def close(a, b):
    return math.isclose(a, b, rel_tol=REL_TOL, abs_tol=1e-6)


def check(shapehost, shape_file, work_dir, index):
    base = os.path.join(work_dir, "shape%d" % index)
    run = subprocess.run([shapehost, "shape", shape_file, "--json", base + ".json", "--dxf", base + ".dxf"],
                         capture_output=True, text=True)
    if run.returncode != 0:
        return ["shapehost failed (%d): %s" % (run.returncode, run.stderr.strip())]
    with open(base + ".json", encoding="utf-8") as f:
        dump = json.load(f)["shapes"]
    doc = ezdxf.readfile(base + ".dxf")
    problems = []
    auditor = doc.audit()
    for entry in auditor.fixes + auditor.errors:
        problems.append("audit: " + entry.message)
    if doc.header.get("$INSUNITS") != MM:
        problems.append("$INSUNITS is %r, not %d" % (doc.header.get("$INSUNITS"), MM))
    entities = list(doc.modelspace())
    if len(entities) != len(dump):
        problems.append("%d entities in the drawing, %d shapes in the dump" % (len(entities), len(dump)))
        return problems
    for i, (entity, shape) in enumerate(zip(entities, dump)):
        want, got = dump_measures(shape), dxf_measures(entity)
        if want[0] != got[0] or not close(want[1], got[1]) or not close(want[2], got[2]):
            problems.append("shape %d (%s, %s): dump has length %.9g area %.9g, drawing %.9g and %.9g"
                            % (i, shape["type"], entity.dxftype(), want[1], want[2], got[1], got[2]))
    return problems


def main():
    shapehost, resources, work_dir = sys.argv[1:4]
    os.makedirs(work_dir, exist_ok=True)
    shapes = sorted(os.path.join(d, f) for d, _, files in os.walk(resources) for f in files
                    if f.endswith((".js", ".qzv")))
    if not shapes:
        print("no bundled shapes under " + resources)
        return 1
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = pool.map(lambda job: check(shapehost, job[1], work_dir, job[0]), enumerate(shapes))
        for shape_file, problems in zip(shapes, results):
            for problem in problems:
                print("%s: %s" % (os.path.relpath(shape_file, resources), problem))
            failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
