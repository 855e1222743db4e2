"""Writes plain DXF drawings with ezdxf, an independent DXF library, and what ezdxf reads back
from them, for the DXF-Basic import's tests.

Usage: write_basic_drawing.py OUTPUT_FOLDER
Writes, in millimetres:
  plain-r12.dxf     R12: POLYLINE entities;
  plain-r2000.dxf   R2000: LWPOLYLINE entities;
  expected.json     per drawing, the pieces a plain import makes of what ezdxf reads back,
                    in centimetres and in import order: one per block that draws a polyline,
                    line, arc or circle (named after it), then one unnamed piece per text,
                    polyline of two vertices or more, line, and arc or circle of the model
                    space. Per piece: its contours (vertex lists), straight lines, arcs
                    (centre, radius, the angles as read, whether it is a full turn, and the
                    number of curves: the fewest equal ones over 45 degrees at most that stay
                    within 0.005 cm of the circle, found by sampling them) and texts.
Both drawings hold blocks and loose entities of every kind, a block of texts only (no piece)
and a block whose only polyline has one vertex; all polylines closed and straight.
"""
import json
import math
import os
import sys

import ezdxf

MM_IN_CM = 0.1


def add_polyline(layout, version, points, closed, bulges=None):
    if version == "R12":
        polyline = layout.add_polyline2d(points, close=closed)
        if bulges:
            for vertex, bulge in zip(polyline.vertices, bulges):
                vertex.dxf.bulge = bulge
    else:
        rows = [(x, y, 0, 0, bulge) for (x, y), bulge in zip(points, bulges or [0] * len(points))]
        layout.add_lwpolyline(rows, format="xyseb", close=closed)


def draw(version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()

    front = doc.blocks.new("FRONT")
    add_polyline(front, version, [(0, 0), (200, 0), (200, 300), (0, 300)], True)
    front.add_circle((100, 150), 20)
    front.add_text("CUT 2", dxfattribs={"insert": (20, 20), "height": 5})
    front.add_line((20, 250), (180, 250))

    sleeve = doc.blocks.new("SLEEVE")
    add_polyline(sleeve, version, [(0, 0), (120, -8), (240, 0), (240, 160), (0, 160)], True)
    sleeve.add_arc((120, 80), 30, 10, 100)
    sleeve.add_arc((120, 80), 45.5, 300, 30)
    sleeve.add_text("LINING", dxfattribs={"insert": (10, 10), "height": 4})

    notes = doc.blocks.new("NOTES")
    notes.add_text("ONLY TEXT", dxfattribs={"insert": (0, 0), "height": 3})

    yoke = doc.blocks.new("YOKE")
    add_polyline(yoke, version, [(5, 5)], False)
    yoke.add_text("YOKE", dxfattribs={"insert": (1, 2), "height": 3})

    msp.add_text("LOOSE", dxfattribs={"insert": (500, -40), "height": 6})
    msp.add_line((500, 0), (700, 0))
    add_polyline(msp, version, [(500, 50), (600, 50), (600, 120), (500, 120)], True)
    msp.add_arc((800, 100), 60, 0, 359.9)
    msp.add_circle((950, 100), 40)
    msp.add_arc((1100, 100), 25, 90, 450)
    msp.add_arc((1200, 100), 12.5, 350, 10)
    msp.add_line((500, 200), (500, 260))
    return doc


def vertices(entity):
    if entity.dxftype() == "LWPOLYLINE":
        return [(x, y) for x, y in entity.get_points("xy")]
    return [(v.dxf.location.x, v.dxf.location.y) for v in entity.vertices]


def cm(x, y):
    return [x * MM_IN_CM, y * MM_IN_CM]


def stray(radius, sweep):
    """How far a quadratic over `sweep` degrees of the circle, its control where the tangents
    at its ends meet, comes from the circle, sampled."""
    h = math.radians(sweep) / 2
    a, b, c = (math.cos(h), -math.sin(h)), (math.cos(h), math.sin(h)), (1 / math.cos(h), 0.0)
    worst = 0.0
    for i in range(201):
        s = i / 200
        x = (1 - s) ** 2 * a[0] + 2 * s * (1 - s) * c[0] + s * s * b[0]
        y = (1 - s) ** 2 * a[1] + 2 * s * (1 - s) * c[1] + s * s * b[1]
        worst = max(worst, radius * abs(math.hypot(x, y) - 1))
    return worst


def fewest_curves(radius, sweep):
    curves = 1
    while sweep / curves > 45 or stray(radius, sweep / curves) > 0.005:
        curves += 1
    return curves


def arc_record(entity):
    centre = entity.dxf.center
    if entity.dxftype() == "CIRCLE":
        start, end = 0.0, 360.0
    else:
        start, end = entity.dxf.start_angle, entity.dxf.end_angle
    full = abs(abs(end - start) - 360.0) <= 1e-12
    sweep = (end - start) % 360.0
    radius = entity.dxf.radius * MM_IN_CM
    curves = fewest_curves(radius, 360.0 if full else sweep)
    return {"centre": cm(centre.x, centre.y), "radius": radius, "start": start, "end": end,
            "full": full, "curves": curves}


def text_record(entity):
    insert = entity.dxf.insert
    return {"text": entity.dxf.text, "at": cm(insert.x, insert.y)}


def collect(layout):
    """The layout's texts, polylines of two vertices or more, lines and arcs, in file order,
    and whether it draws anything that makes a piece."""
    found = {"texts": [], "contours": [], "lines": [], "arcs": []}
    draws = False
    for entity in layout:
        kind = entity.dxftype()
        if kind == "TEXT":
            found["texts"].append(text_record(entity))
        elif kind in ("POLYLINE", "LWPOLYLINE"):
            draws = True
            points = vertices(entity)
            if len(points) >= 2:
                found["contours"].append([cm(x, y) for x, y in points])
        elif kind == "LINE":
            draws = True
            found["lines"].append(cm(entity.dxf.start.x, entity.dxf.start.y) + cm(entity.dxf.end.x, entity.dxf.end.y))
        elif kind in ("ARC", "CIRCLE"):
            draws = True
            found["arcs"].append(arc_record(entity))
    return found, draws


def piece(name, texts=(), contours=(), lines=(), arcs=()):
    return {"name": name, "texts": list(texts), "contours": list(contours), "lines": list(lines), "arcs": list(arcs)}


def expected_pieces(path):
    doc = ezdxf.readfile(path)
    pieces = []
    for block in doc.blocks:
        if block.block_record.is_any_layout:
            continue
        found, draws = collect(block)
        if draws:
            pieces.append(piece(block.name, **found))
    found, draws = collect(doc.modelspace())
    if draws:
        pieces += [piece("", texts=[t]) for t in found["texts"]]
        pieces += [piece("", contours=[c]) for c in found["contours"]]
        pieces += [piece("", lines=[l]) for l in found["lines"]]
        pieces += [piece("", arcs=[a]) for a in found["arcs"]]
    return pieces


def main():
    folder = sys.argv[1]
    expected = {}
    for version, name in (("R12", "plain-r12.dxf"), ("R2000", "plain-r2000.dxf")):
        path = os.path.join(folder, name)
        draw(version).saveas(path)
        expected[name] = {"pieces": expected_pieces(path)}
    with open(os.path.join(folder, "expected.json"), "w") as out:
        json.dump(expected, out, indent=1)


if __name__ == "__main__":
    main()
