"""Writes a plain DXF drawing of arcs and circles of radii from 0.5 cm to 9000 cm with ezdxf,
an independent DXF library, and the true circles ezdxf draws of them, for the DXF-Basic
import's tests.

Usage: write_basic_arcs.py OUTPUT_FOLDER
Writes, in millimetres:
  arcs.dxf    R2000: per radius an arc of 30, of 100 and of 270 degrees and a circle, in the
              drawing's plane and seen from below (extrusion 0,0,-1);
  arcs.json   per entity a piece as write_basic_curves.py describes it: its points on ezdxf's
              circle in world coordinates (centimetres), and a tolerance of 0.01 cm.
"""
import json
import os
import sys

import ezdxf

MM_IN_CM = 0.1
RADII_CM = (0.5, 3.2, 10, 100, 1000, 9000)


def draw():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    place = 0
    for radius in RADII_CM:
        for extrusion in ((0, 0, 1), (0, 0, -1)):
            for sweep in (30, 100, 270, 360):
                place += 1
                centre = (100.0 * place, -40.0 * place)
                attributes = {"extrusion": extrusion}
                if sweep == 360:
                    msp.add_circle(centre, radius / MM_IN_CM, dxfattribs=attributes)
                else:
                    start = 7.0 * place
                    msp.add_arc(centre, radius / MM_IN_CM, start, start + sweep, dxfattribs=attributes)
    return doc


def expected(path):
    pieces = []
    for entity in ezdxf.readfile(path).modelspace():
        points = [[p.x * MM_IN_CM, p.y * MM_IN_CM] for p in entity.flattening(0.001)]
        pieces.append({"name": "", "texts": [], "paths": [{"points": points, "closed": False, "tolerance": 0.01}]})
    return pieces


def main():
    folder = sys.argv[1]
    path = os.path.join(folder, "arcs.dxf")
    draw().saveas(path)
    with open(os.path.join(folder, "arcs.json"), "w") as out:
        json.dump({"pieces": expected(path)}, out)


if __name__ == "__main__":
    main()
