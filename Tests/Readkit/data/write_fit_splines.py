"""Writes a plain DXF drawing of splines given by their fit points only with ezdxf, an
independent DXF library, and the curves ezdxf draws for them, for the DXF-Basic import's tests.

Usage: write_fit_splines.py OUTPUT_FOLDER
Writes, in millimetres:
  fit_splines.dxf   R2000: open splines of 2, 3 and many fit points, with and without end
                    tangents, closed ones (the last fit point on the first), and one whose fit
                    points all lie on one spot;
  fit_splines.json  per spline a piece: its path as ezdxf flattens it (centimetres), whether it
                    is a contour, and how far the import may stray from it (0.01 cm).
"""
import json
import math
import os
import sys

import ezdxf
import ezdxf.math
from ezdxf import path as ezpath

MM_IN_CM = 0.1

MANY = [(x * 40.0, 60.0 * math.sin(x * 0.9) + 8.0 * x) for x in range(12)]
LOOP = [(3000 + 200 * math.cos(a * math.pi / 4), 150 * math.sin(a * math.pi / 4)) for a in range(8)]
LOOP.append(LOOP[0])

# (fit points, start and end tangents or None, closed)
SPLINES = [
    ([(0, 0), (100, 40)], ((0, 1), (1, 0)), False),
    ([(300, 0), (360, 90), (450, 10)], None, False),
    ([(600, 0), (660, 90), (750, 10)], ((1, 1), (0, -1)), False),
    ([(1000 + x, y) for x, y in MANY], None, False),
    ([(1600 + x, y) for x, y in MANY], ((0, 1), (1, -2)), False),
    (LOOP, None, True),
    ([(x + 600, y + 500) for x, y in LOOP], ((0, 1), (0, 1)), True),
]


def draw():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for fits, tangents, closed in SPLINES:
        spline = msp.add_spline(fits)
        if tangents:
            spline.dxf.start_tangent = tangents[0]
            spline.dxf.end_tangent = tangents[1]
        spline.closed = closed
    # No curve can be drawn through one spot: the import keeps its line road and says so.
    msp.add_spline([(5000, 0), (5000, 0)])
    return doc


def expected(path):
    doc = ezdxf.readfile(path)
    pieces = []
    for spline in doc.modelspace().query("SPLINE"):
        if len(set(map(tuple, spline.fit_points))) < 2:
            continue
        points = [[p.x * MM_IN_CM, p.y * MM_IN_CM] for p in ezpath.make_path(spline).flattening(0.0005, segments=64)]
        closed = spline.closed and ezdxf.math.Vec3(spline.fit_points[0]).isclose(spline.fit_points[-1])
        pieces.append({"name": "", "paths": [{"points": points, "closed": bool(closed), "tolerance": 0.01}],
                       "texts": []})
    return pieces


def main():
    folder = sys.argv[1]
    path = os.path.join(folder, "fit_splines.dxf")
    draw().saveas(path)
    with open(os.path.join(folder, "fit_splines.json"), "w") as out:
        json.dump({"pieces": expected(path)}, out, indent=1)


if __name__ == "__main__":
    main()
