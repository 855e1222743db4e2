"""Writes, with ezdxf (an independent DXF library), a graded drawing in the layout of the
older converter's AAMA DXF files, and what ezdxf reads back from it.

Usage: write_dxfconv_drawing.py OUTPUT_FOLDER
Writes, in inches:
  every-size.dxf  one block per piece and size with its "Piece Name:" and "Size:" texts, one
                  closed boundary on layer 1, turn points on layer 2, curve points on layer 3,
                  notches on layer 4 and an internal line on layer 8; the sizes drawn in
                  place, so that a point's offset in a size is its move from the sample size;
  expected.json   the sizes, the sample size and, per piece, the boundary's point count, its
                  curve points and notches and the offsets (mm) of its vertices per size.
"""
import json
import os
import sys

import ezdxf

SIZES = ["S", "M", "L", "XL"]
SAMPLE = "M"
GROWTH = 0.03  # per size step

# Vertices: T turn point, C curve point, N turn point with a notch.
PIECES = [
    ("FRONT", [(0, 0, "T"), (5, 0, "N"), (10, 0, "T"), (11, 5, "C"), (11.5, 10, "C"), (10, 20, "N"), (0, 20, "T")]),
    ("BACK", [(0, 0, "T"), (9, 0, "N"), (9, 18, "T"), (4.5, 18.8, "C"), (0, 18, "T")]),
    ("SLEEVE", [(0, 0, "T"), (6, -1, "C"), (12, 0, "T"), (12, 8, "N"), (0, 8, "T")]),
]


def graded(x, y, size):
    step = SIZES.index(size) - SIZES.index(SAMPLE)
    return x * (1 + GROWTH * step), y * (1 + GROWTH * step)


def write_drawing(path):
    doc = ezdxf.new("R12")
    for layer in ("1", "2", "3", "4", "8"):
        doc.layers.add(layer)
    msp = doc.modelspace()
    for i, (name, ring) in enumerate(PIECES):
        for size in SIZES:
            block = doc.blocks.new("%s_%s" % (name, size))
            at = [graded(x, y, size) for x, y, _ in ring]
            block.add_polyline2d(at, close=True, dxfattribs={"layer": "1"})
            for (x, y), (_, _, kind) in zip(at, ring):
                block.add_point((x, y), dxfattribs={"layer": "3" if kind == "C" else "2"})
                if kind == "N":
                    block.add_point((x, y, 0.25), dxfattribs={"layer": "4", "angle": 90.0})
            block.add_line(graded(2, 5, size), graded(8, 5, size), dxfattribs={"layer": "8"})
            block.add_text("Piece Name: " + name, dxfattribs={"layer": "1", "height": 0.3, "insert": (1, 1)})
            block.add_text("Size: " + size, dxfattribs={"layer": "1", "height": 0.3, "insert": (1, 2)})
            block.add_text("Quantity: 2,0", dxfattribs={"layer": "1", "height": 0.3, "insert": (1, 3)})
            msp.add_blockref(block.name, (0, 30 * i), dxfattribs={"layer": "1"})
    for i, line in enumerate(["Sample Size: " + SAMPLE, "Units: ENGLISH"]):
        msp.add_text(line, dxfattribs={"layer": "1", "height": 0.2, "insert": (0, -2 - 0.3 * i)})
    doc.saveas(path)


def text_value(block, prefix):
    for entity in block.query("TEXT"):
        if entity.dxf.text.upper().startswith(prefix.upper()):
            return entity.dxf.text[len(prefix):].strip()
    return None


def read_back(path):
    doc = ezdxf.readfile(path)
    drawn = {}
    sizes = []
    for block in doc.blocks:
        name = text_value(block, "Piece Name:")
        if name is None:
            continue
        size = text_value(block, "Size:")
        if not drawn:
            first = name
        if name == first:
            sizes.append(size)
        boundary = [e for e in block if e.dxftype() == "POLYLINE" and e.dxf.layer == "1"][0]
        ring = [(v.dxf.location[0], v.dxf.location[1]) for v in boundary.vertices]
        points = [(e.dxf.layer, (e.dxf.location[0], e.dxf.location[1])) for e in block.query("POINT")]
        drawn.setdefault(name, {})[size] = (ring, points)
    sample = [e.dxf.text.split(":", 1)[1].strip() for e in doc.modelspace().query("TEXT")
              if e.dxf.text.upper().startswith("SAMPLE SIZE:")][0]
    pieces = []
    for name, by_size in drawn.items():
        ring, points = by_size[sample]
        offsets = [[[(q[0] - p[0]) * 25.4, (q[1] - p[1]) * 25.4] for p, q in zip(ring, by_size[s][0])] for s in sizes]
        pieces.append({"name": name, "points": len(ring),
                       "curvePoints": sum(1 for v in ring if ("3", v) in points),
                       "notches": sum(1 for v in ring if ("4", v) in points),
                       "offsets": offsets})
    return {"sizes": sizes, "sample": sample, "pieces": pieces}


def main():
    folder = sys.argv[1]
    path = os.path.join(folder, "every-size.dxf")
    write_drawing(path)
    with open(os.path.join(folder, "expected.json"), "w") as out:
        json.dump(read_back(path), out, indent=1)


if __name__ == "__main__":
    main()
