"""Checks that the "Illustrator(TM)" and Vemx exports of qorhost draw every contour through
the points of the document: each point of a contour's ring (curve points included) lies
within 0.01 cm of the path that ghostscript draws, and of the lines and quadratics of the
Vemx file; and that Illustrator draws each punch hole as its symbol with the sizes the
document gives it.

Usage: check_curve_export.py QORHOST SAMPLE WORKDIR
Documents: an S-shaped edge written with ezdxf (an independent DXF library) and imported as
DXF-AAMA, the sample pattern SAMPLE, and the sample with an ellipse drawn by the "ellipse"
tool. The document's points come from `dump`. Exits 0 when every point is on its path.
"""
import math
import os
import re
import shutil
import sys
import xml.etree.ElementTree as ET

import ezdxf

from hostcheck import expect, problems, run_ghostscript, run_host

TOLERANCE_CM = 0.01
CM_PER_POINT = 2.5396825396825 / 72

# Paths as ghostscript builds them, printed flattened: "M x y", "L x y", "Z" per element.
PROLOG = b"""
/m {moveto} def /L {lineto} def /C {curveto} def /V {currentpoint 6 2 roll curveto} def
/emit { flattenpath {(M ) print exch =only ( ) print =} {(L ) print exch =only ( ) print =} {}
        {(Z) =} pathforall (E) = newpath } def
/S {emit} def /s {closepath emit} def /k {pop pop pop pop} def /K {pop pop pop pop} def
/d {pop pop} def /i {pop 0.001 setflat} def /J {pop} def /j {pop} def /w {pop} def /M {pop} def
/u {} def /U {} def /e {pop} def /z {pop pop pop pop pop} def /t {pop pop} def /T {} def
"""


def write_s_curve(path):
    """A piece whose top edge is an S through nine curve points, in inches."""
    doc = ezdxf.new("R12")
    for layer in ("1", "2", "3"):
        doc.layers.add(layer)
    block = doc.blocks.new("CAP")
    top = [(10 - 10 * i / 10.0, 3 + 1.5 * math.sin(2 * math.pi * i / 10.0)) for i in range(1, 10)]
    ring = [(0, 0, "T"), (10, 0, "T"), (10, 3, "T")] + [(x, y, "C") for x, y in top] + [(0, 3, "T")]
    block.add_polyline2d([(x, y) for x, y, _ in ring], close=True, dxfattribs={"layer": "1"})
    for x, y, kind in ring:
        block.add_point((x, y), dxfattribs={"layer": "2" if kind == "T" else "3"})
    block.add_text("PIECE NAME: CAP", dxfattribs={"layer": "1", "height": 0.3, "insert": (1, 1)})
    msp = doc.modelspace()
    msp.add_blockref("CAP", (0, 0), dxfattribs={"layer": "1"})
    for i, line in enumerate(["STYLE NAME: S", "SAMPLE SIZE: M", "UNITS: ENGLISH"]):
        msp.add_text(line, dxfattribs={"layer": "1", "height": 0.2, "insert": (0, -2 - 0.3 * i)})
    doc.saveas(path)


def dumped_contours(dump, wanted):
    """Per piece of the style wanted, its contours as lists of points (cm) in ring order."""
    pieces, points, style = [], {}, None
    for line in dump.splitlines():
        piece = re.match(r'Piece \d+ ".*" style (\d+)', line)
        if piece:
            style = int(piece.group(1))
            points = {}
            pieces.append((style, []))
            continue
        point = re.match(r"\s+(#\d+) \((-?[\d.]+), (-?[\d.]+)\)", line)
        if point and pieces:
            points[point.group(1)] = (float(point.group(2)), float(point.group(3)))
        ring = re.match(r"\s+ring ((?:#\d+ ?)+)$", line)
        if ring and pieces:
            pieces[-1][1].append([points[n] for n in ring.group(1).split()])
    return [contours for style, contours in pieces if style == wanted]


def dumped_punch_holes(dump, wanted):
    """The punch holes of the pieces of the style wanted: position and symbol sizes (cm)."""
    holes, style = [], None
    for line in dump.splitlines():
        piece = re.match(r'Piece \d+ ".*" style (\d+)', line)
        if piece:
            style = int(piece.group(1))
        hole = re.match(r"\s+#\d+ \((-?[\d.]+), (-?[\d.]+)\) type \d+ code [56] punch rotation \S+((?: [a-z]+ [\d.]+)*)",
                        line)
        if hole and style == wanted:
            words = hole.group(3).split()
            holes.append(((float(hole.group(1)), float(hole.group(2))), dict(zip(words[::2], map(float, words[1::2])))))
    return holes


def check_punch_holes(name, holes, paths, offset):
    """Each hole drawn as its symbol: the plus cross's four arm ends and the octagon's corner
    (-b, -a) with a = size / 5 and b = size / 2 are points of drawn paths."""
    drawn = [point for path in paths for point in path]
    for (x, y), sizes in holes:
        x, y = x + offset[0], y + offset[1]
        wanted = []
        if "plus" in sizes:
            c = sizes["plus"] / 2
            wanted += [(x - c, y), (x + c, y), (x, y - c), (x, y + c)]
        if "octagon" in sizes:
            wanted.append((x - sizes["octagon"] / 2, y - sizes["octagon"] / 5))
        expect(wanted, "%s: the hole at (%.4f, %.4f) has no plus cross or octagon" % (name, x, y))
        for px, py in wanted:
            gap = min(math.hypot(px - qx, py - qy) for qx, qy in drawn) if drawn else float("inf")
            expect(gap <= TOLERANCE_CM, "%s: the hole at (%.4f, %.4f) draws nothing at (%.4f, %.4f)" % (name, x, y, px, py))


def distance_to_polyline(p, polyline):
    best = float("inf")
    for (ax, ay), (bx, by) in zip(polyline, polyline[1:]):
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        t = 0.0 if length == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / length))
        best = min(best, math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy))
    return best


def rendered_paths(path, workdir):
    with open(path, "rb") as f:
        data = f.read()
    wrapped = os.path.join(workdir, os.path.basename(path) + ".ps")
    run = run_ghostscript(data, wrapped, PROLOG, b"\n", ["-dNODISPLAY"])
    if not expect(run.returncode == 0 and "Error" not in run.stdout + run.stderr,
                  "%s: ghostscript failed: %s" % (path, (run.stdout + run.stderr).strip()[:400])):
        return [], []
    paths, current, closed = [], [], []
    for line in run.stdout.splitlines():
        parts = line.split()
        if parts and parts[0] in ("M", "L"):
            if parts[0] == "M" and current:
                paths.append(current)
                current = []
            current.append((float(parts[1]) * CM_PER_POINT, float(parts[2]) * CM_PER_POINT))
        elif parts == ["Z"] and current:
            current.append(current[0])
            closed.append(len(paths))
        elif parts == ["E"] and current:
            paths.append(current)
            current = []
    # Outlines are the closed paths.
    return paths, [paths[i] for i in closed]


def check_points_on(name, contours, polylines, offset):
    """Every contour point, moved by offset, within the tolerance of one of the polylines."""
    worst = 0.0
    for contour in contours:
        for x, y in contour:
            p = (x + offset[0], y + offset[1])
            worst = max(worst, min(distance_to_polyline(p, polyline) for polyline in polylines))
    expect(worst <= TOLERANCE_CM, "%s: a contour point lies %.4f cm from the drawn path" % (name, worst))


def illustrator_offset(contours, paths):
    """The one translation that brings a document point onto the start of every drawn path
    that starts at one: the writer moves the pieces, never turns them."""
    counts = {}
    for path in paths[:50]:
        start = path[0]
        for contour in contours:
            for x, y in contour:
                key = (round(start[0] - x, 2), round(start[1] - y, 2))
                counts[key] = counts.get(key, 0) + 1
    return max(counts, key=counts.get) if counts else (0.0, 0.0)


def vemx_polylines(path):
    """Each Line of each BoundaryShape, in cm: straight, or its quadratic in 32 steps."""
    lines = [line for boundary in ET.parse(path).getroot().iter("BoundaryShape") for line in boundary.iter("Line")]
    polylines = []
    for line in lines:
        points = [(float(p.get("X")) / 10, float(p.get("Y")) / 10) for p in line.findall("Point")]
        if line.get("Type") == "1" and len(points) == 3:
            (ax, ay), (cx, cy), (bx, by) = points
            points = [((1 - t) ** 2 * ax + 2 * t * (1 - t) * cx + t * t * bx,
                       (1 - t) ** 2 * ay + 2 * t * (1 - t) * cy + t * t * by)
                      for t in (i / 32.0 for i in range(33))]
        polylines.append(points)
    return polylines


def main(qorhost, sample, workdir):
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    s_curve = os.path.join(workdir, "s-curve.dxf")
    write_s_curve(s_curve)
    ellipse = os.path.join(workdir, "ellipse.txt")
    with open(ellipse, "w") as f:
        # An ellipse beside the shirt's pieces: four curves.
        f.write("press 80 0\nmove 86 4\nrelease 86 4\n")
    # Pattern pieces (style 2) with "Pieces", the drawn plan piece (style 1) with "Plan";
    # Vemx writes the pattern pieces alone.
    documents = (("s-curve", ["import", "DXF-AAMA", s_curve], 2),
                 ("sample", ["import", "DXF-AAMA", sample], 2),
                 ("sample-ellipse", ["import", "DXF-AAMA", sample, "tool", "ellipse", ellipse], 1))
    config = os.path.join(workdir, "config")
    os.makedirs(config)
    vemx_checked = punch_holes_checked = 0
    for name, verbs, style in documents:
        run_host(qorhost, ["option", "Illustrator_export_options", str(style),
                           "option", "Illustrator_export_factor", "1"], config)
        ai = os.path.join(workdir, name + ".ai")
        vemx = os.path.join(workdir, name + ".xml")
        dump = run_host(qorhost, verbs + ["dump", "export", "Illustrator(TM)", ai, "export", "Vemx", vemx], config)
        contours = [contour for piece in dumped_contours(dump, style) for contour in piece]
        if not expect(contours, "%s: no contour in the dump" % name):
            continue
        if expect(os.path.exists(ai), "%s: not written" % ai):
            paths, outlines = rendered_paths(ai, workdir)
            if expect(outlines, "%s: nothing drawn" % ai):
                offset = illustrator_offset(contours, paths)
                check_points_on(ai, contours, outlines, offset)
                holes = dumped_punch_holes(dump, style)
                check_punch_holes(ai, holes, paths, offset)
                punch_holes_checked += len(holes)
        # An ungraded piece has no boundary in Vemx.
        if style == 2 and expect(os.path.exists(vemx), "%s: not written" % vemx) and \
                "<BoundaryShape>" in open(vemx).read():
            vemx_checked += 1
            polylines = vemx_polylines(vemx)
            expect(len(polylines) == sum(len(c) for c in contours),
                   "%s: %d lines for %d contour points" % (vemx, len(polylines), sum(len(c) for c in contours)))
            check_points_on(vemx, contours, polylines, (0.0, 0.0))
    expect(punch_holes_checked >= 3, "only %d punch holes checked" % punch_holes_checked)
    expect(vemx_checked >= 1, "only %d Vemx files with a boundary" % vemx_checked)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
