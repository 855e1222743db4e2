"""Writes a small graded pattern in the AAMA layer convention with ezdxf, an independent
DXF library, and what ezdxf reads back from it, for the DXF-AAMA import's tests and as the
project's sample pattern.

Usage: write_aama_drawing.py OUTPUT_FOLDER
Writes, in inches:
  shirt.dxf + shirt.rul   three pieces graded by "# n" rule texts and the rule file;
  shirt-sizes.dxf         the same pieces drawn once per size, side by side;
  expected.json           per drawing: sizes, base size and, per piece, the counts and the
                          grading (cm) of the first boundary point, as read back by ezdxf.
Layers: 1 boundary, 2 turn points, 3 curve points, 4 notches, 5 grade reference line,
7 grain line, 8 internal lines, 13 drill holes, 15 annotation.
"""
import os
import sys

from graded_drawing import (Grading, add_rule_texts, draw_every_size, expected_rule_drawing, expected_size_drawing,
                            header_texts, new_drawing, outline, same, write_expected, write_rule_table)

SIZES = ["S", "M", "L", "XL"]
BASE = "M"
LAYERS = ("1", "2", "3", "4", "5", "7", "8", "13", "15")

# Outline vertices: T turn point, C curve point, N notch alone, TN turn point with a notch.
# A piece may give its boundary as several polylines (drawn as other programs do).
PIECES = [
    {"name": "FRONT",
     "boundary": [[(0, 0, "T"), (5, 0, "N"), (10, 0, "T"), (11, 5, "C"), (11.5, 10, "C"), (11, 15, "C"),
                   (10, 20, "TN"), (0, 20, "T")]],
     "rules": {(0, 0): 1, (10, 0): 2, (10, 20): 3, (0, 20): 4, (5, 0): 5},
     "internal": [((2, 5), (8, 5))], "holes": [(5, 10)], "grain": ((2, 12), (8, 12)),
     "texts": ["CUT 2"]},
    {"name": "BACK",
     "boundary": [[(0, 0, "T"), (9, 0, "TN"), (9, 18, "T"), (6.5, 18.6, "C"), (4.5, 18.8, "C"), (2.5, 18.6, "C"),
                   (0, 18, "T")]],
     "rules": {(0, 0): 1, (9, 0): 2, (9, 18): 3, (0, 18): 4},
     "internal": [], "holes": [], "grain": ((2, 9), (7, 9)), "texts": []},
    {"name": "SLEEVE",
     "boundary": [[(0, 0, "T"), (3, -0.8, "C"), (6, -1, "C"), (9, -0.8, "C"), (12, 0, "T")],
                  # drawn backwards, so that the reader must turn it round to close the outline
                  [(0, 0, "T"), (0, 8, "T"), (12, 8, "TN"), (12, 0, "T")]],
     "rules": {(0, 0): 1, (12, 0): 2, (12, 8): 3, (0, 8): 4},
     "internal": [((3, 4), (9, 4)), ((6, 1), (6, 7))], "holes": [(3, 6), (9, 6)], "grain": ((1, 4), (11, 4)),
     "texts": ["LINING"]},
]

# Inches per size from the base size, per rule number.
RULES = {1: (-0.1, -0.1), 2: (0.25, 0.0), 3: (0.25, 0.5), 4: (0.0, 0.5), 5: (0.125, 0.0)}


# The rules' growth, spread: 2.5 % per size step.
GRADING = Grading(SIZES, BASE, RULES, 0.025)
graded = GRADING.graded


def draw_piece(block, piece, size=None, shift=0.0, rules=True):
    def at(x, y):
        if size is None:
            return x + shift, y
        gx, gy = graded(x, y, size)
        return gx + shift, gy

    first_notch = True
    for chain in piece["boundary"]:
        block.add_polyline2d([at(x, y) for x, y, _ in chain],
                             close=len(piece["boundary"]) == 1, dxfattribs={"layer": "1"})
        for x, y, kind in chain:
            px, py = at(x, y)
            if kind in ("T", "TN"):
                block.add_point((px, py), dxfattribs={"layer": "2"})
            if kind == "C":
                block.add_point((px, py), dxfattribs={"layer": "3"})
            if kind in ("N", "TN"):
                # One notch with an angle (and a notch value), the others without.
                if first_notch:
                    block.add_point((px, py, 1.0), dxfattribs={"layer": "4", "angle": 90.0})
                    first_notch = False
                else:
                    block.add_point((px, py), dxfattribs={"layer": "4"})
    for start, end in piece["internal"]:
        block.add_line(at(*start), at(*end), dxfattribs={"layer": "8"})
    for x, y in piece["holes"]:
        block.add_point(at(x, y), dxfattribs={"layer": "13"})
    block.add_line(at(*piece["grain"][0]), at(*piece["grain"][1]), dxfattribs={"layer": "7"})
    block.add_text("PIECE NAME: " + piece["name"], dxfattribs={"layer": "1", "height": 0.3, "insert": at(1, 1)})
    for text in piece["texts"]:
        block.add_text(text, dxfattribs={"layer": "8", "height": 0.3, "insert": at(1, 2)})
    block.add_text("drawn by the sample script", dxfattribs={"layer": "15", "height": 0.2, "insert": at(1, 3)})
    if rules:
        add_rule_texts(block, piece, at)


def write_rule_drawing(folder):
    doc = new_drawing(LAYERS)
    msp = doc.modelspace()
    for i, piece in enumerate(PIECES):
        block = doc.blocks.new(piece["name"])
        draw_piece(block, piece)
        msp.add_blockref(piece["name"], (20 * i, 0), dxfattribs={"layer": "1"})
    header_texts(msp, ["STYLE NAME: SHIRT", "GRADE RULE TABLE: shirt", "SAMPLE SIZE: " + BASE,
                      "NUMBER OF SIZES: %d" % len(SIZES), "UNITS: ENGLISH"])
    doc.saveas(os.path.join(folder, "shirt.dxf"))
    write_rule_table(os.path.join(folder, "shirt.rul"), "shirt", GRADING)


def write_size_drawing(folder):
    doc = new_drawing(LAYERS)
    msp = doc.modelspace()
    draw_every_size(doc, PIECES, GRADING.sizes, draw_piece, "SIZE: ")
    header_texts(msp, ["STYLE NAME: SHIRT", "SAMPLE SIZE: " + BASE])
    doc.saveas(os.path.join(folder, "shirt-sizes.dxf"))


# Reading back with ezdxf: what an independent reader finds in the files.

def read_block(block):
    polylines, points, lines, texts = [], [], [], []
    for entity in block:
        kind = entity.dxftype()
        if kind == "POLYLINE" and entity.dxf.layer == "1":
            polylines.append([(v.dxf.location[0], v.dxf.location[1]) for v in entity.vertices])
        elif kind == "POINT":
            points.append((entity.dxf.layer, (entity.dxf.location[0], entity.dxf.location[1])))
        elif kind == "LINE":
            lines.append((entity.dxf.layer, (entity.dxf.start[0], entity.dxf.start[1])))
        elif kind == "TEXT":
            texts.append((entity.dxf.layer, entity.dxf.text, (entity.dxf.insert[0], entity.dxf.insert[1])))
    ring = outline(polylines)
    marks = {layer: [p for l, p in points if l == layer] for layer in ("2", "3", "4", "13")}
    notch = [any(same(v, p) for p in marks["4"]) for v in ring]
    curve = [any(same(v, p) for p in marks["3"]) and not n for v, n in zip(ring, notch)]
    piece_texts = [t for l, t, _ in texts
                   if l != "15" and not t.startswith("#") and not (l in ("1", "2", "3") and t.count(":") == 1)]
    info = dict(t.split(":", 1) for l, t, _ in texts if l in ("1", "2", "3") and t.count(":") == 1)
    grain = [p for l, p in lines if l == "7"]
    reference = [p for l, p in lines if l == "5"]
    summary = {"name": info["PIECE NAME"].strip(), "points": len(ring),
               "turnPoints": len(ring) - sum(curve), "curvePoints": sum(curve),
               "notches": len(marks["4"]), "drillHoles": len(marks["13"]),
               "internalLines": len([1 for l, _ in lines if l == "8"]) + max(len(grain) - 1, 0),
               "texts": len(piece_texts)}
    rules = {tuple(round(c, 6) for c in pos): int(t[1:]) for l, t, pos in texts if t.startswith("#")}
    return summary, ring, info, rules, reference


def main():
    folder = sys.argv[1]
    write_rule_drawing(folder)
    write_size_drawing(folder)
    expected = {"shirt.dxf": expected_rule_drawing(os.path.join(folder, "shirt.dxf"),
                                                   os.path.join(folder, "shirt.rul"), read_block),
                "shirt-sizes.dxf": expected_size_drawing(os.path.join(folder, "shirt-sizes.dxf"), read_block)}
    write_expected(folder, expected)


if __name__ == "__main__":
    main()
