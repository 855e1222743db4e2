"""Writes a plain DXF drawing of curves, planes, paper space and block references with ezdxf,
an independent DXF library, and what ezdxf reads back from it, for the DXF-Basic import's tests.

Usage: write_basic_curves.py OUTPUT_FOLDER
Writes, in millimetres:
  curves.dxf     R2000: bulged polylines (a circle of two bulges, an open one), an ELLIPSE, a
                 SPLINE, a mirrored ARC and CIRCLE, an ARC on a plane a hair off the z axis and a mirrored LWPOLYLINE (extrusion 0,0,-1),
                 an MTEXT, a block inserted twice (turned and scaled, mirrored), paper-space
                 entities and a 3DFACE (a kind the import does not take);
  curves.json    the pieces ezdxf's own reading makes of the model space: per piece its name,
                 its paths flattened by ezdxf in world coordinates (centimetres) with whether
                 each is a contour and how far the import may stray from it, and its texts
                 with their places.
"""
import json
import os
import sys

import ezdxf
from ezdxf import path as ezpath

MM_IN_CM = 0.1


def flattened(entity):
    """The entity's points as ezdxf draws them (an arc or circle: points of the true circle),
    whether the import makes it a contour (closed polylines and full ellipses; arcs and
    circles are internal lines), and how far the import may stray: 0.01 cm."""
    kind = entity.dxftype()
    if kind in ("ARC", "CIRCLE"):
        drawn = entity.flattening(0.0005)
    else:
        drawn = ezpath.make_path(entity).flattening(0.0005, segments=64)
    points = [[p.x * MM_IN_CM, p.y * MM_IN_CM] for p in drawn]
    closed = ((kind == "LWPOLYLINE" and entity.closed)
              or (kind == "ELLIPSE" and abs(abs(entity.dxf.end_param - entity.dxf.start_param) - 6.283185307179586) < 1e-9))
    return {"points": points, "closed": bool(closed), "tolerance": 0.01}


def draw():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    # A circle of two bulged vertices, and an open polyline with one bulged edge.
    msp.add_lwpolyline([(0, 0, 0, 0, 1), (100, 0, 0, 0, 1)], format="xyseb", close=True)
    msp.add_lwpolyline([(200, 0, 0, 0, 0), (300, 0, 0, 0, -0.4), (300, 100, 0, 0, 0)], format="xyseb")
    msp.add_ellipse((500, 50), major_axis=(80, 20), ratio=0.4, start_param=0.3, end_param=4.0)
    msp.add_ellipse((700, 50), major_axis=(0, 60), ratio=0.5)
    msp.add_open_spline([(900, 0), (950, 120), (1020, -40), (1100, 80), (1150, 0)], degree=3)
    # Mirrored by their plane: seen from below.
    msp.add_arc((-1300, 50), 40, 10, 100, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_circle((-1450, 50), 25, dxfattribs={"extrusion": (0, 0, -1)})
    # A plane a hair off the z axis, its x axis taken from the world's y axis.
    msp.add_arc((-3000, 50), 40, 10, 200, dxfattribs={"extrusion": (0.015, 0.005, 1)})
    msp.add_lwpolyline([(1500, 0), (1600, 0), (1600, 60)], dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_mtext("FIRST\\PSECOND {\\fArial|b1;BOLD}", dxfattribs={"insert": (2000, 100), "char_height": 5})

    pocket = doc.blocks.new("POCKET", base_point=(10, 10))
    pocket.add_lwpolyline([(10, 10), (70, 10), (70, 50), (10, 50)], close=True)
    pocket.add_arc((40, 30), 10, 0, 180)
    pocket.add_line((20, 20), (60, 20))
    msp.add_blockref("POCKET", (2500, 0), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2})
    msp.add_blockref("POCKET", (2800, 0), dxfattribs={"xscale": -1})

    msp.add_3dface([(3000, 0), (3010, 0), (3010, 10)])
    paper = doc.layouts.get("Layout1")
    paper.add_line((0, 0), (50, 50))
    paper.add_circle((0, 0), 5)
    return doc


def expected(path):
    doc = ezdxf.readfile(path)
    pieces = []
    for entity in doc.modelspace():
        kind = entity.dxftype()
        if kind in ("LWPOLYLINE", "ELLIPSE", "SPLINE", "ARC", "CIRCLE"):
            pieces.append({"name": "", "paths": [flattened(entity)], "texts": []})
        elif kind == "MTEXT":
            insert = entity.dxf.insert
            pieces.append({"name": "", "paths": [], "texts": [
                {"text": entity.plain_text(split=False).replace("\r", ""), "at": [insert.x * MM_IN_CM, insert.y * MM_IN_CM]}]})
        elif kind == "INSERT":
            piece = {"name": entity.dxf.name, "paths": [], "texts": []}
            for part in entity.virtual_entities():
                if part.dxftype() == "LINE":
                    piece["paths"].append({"points": [[part.dxf.start.x * MM_IN_CM, part.dxf.start.y * MM_IN_CM],
                                                      [part.dxf.end.x * MM_IN_CM, part.dxf.end.y * MM_IN_CM]],
                                           "closed": False, "tolerance": 0.01})
                else:
                    piece["paths"].append(flattened(part))
            pieces.append(piece)
    return pieces


def main():
    folder = sys.argv[1]
    path = os.path.join(folder, "curves.dxf")
    draw().saveas(path)
    with open(os.path.join(folder, "curves.json"), "w") as out:
        json.dump({"pieces": expected(path)}, out, indent=1)


if __name__ == "__main__":
    main()
