"""Writes a small graded pattern in the ASTM layer convention with ezdxf, an independent
DXF library, and what ezdxf reads back from it, for the DXF-ASTM import's tests.

Usage: write_astm_drawing.py OUTPUT_FOLDER
Writes, in inches ("UNITS: ENGLISH"):
  skirt.dxf + skirt.rul   two pieces as blocks, graded by "# n" rule texts and the rule file;
  skirt-entities.dxf      the same pieces drawn straight in the ENTITIES section, each run
                          of entities starting with its "Piece Name: name" text;
  skirt-sizes.dxf         the same pieces drawn once per size, each size its own block;
  expected.json           per drawing: sizes, base size and, per piece, the counts and the
                          grading (cm) of the first boundary point, as read back by ezdxf.
Layers: 1 boundary, 3 curve points, 4 and 81 notches, 5 grade reference line, 8 internal
lines, 13 drill holes, 15 annotation, 84 quality validation curve of the boundary.
"""
import os
import sys

import ezdxf

from graded_drawing import (Grading, draw_every_size, first_point_grading, header_texts, new_drawing,
                            read_rule_table, same, sample_size, write_expected, write_rule_table)

SIZES = ["S", "M", "L"]
BASE = "M"
LAYERS = ("1", "3", "4", "5", "8", "13", "15", "81", "84")

# The boundary's key points (corners, notches, rule points) and, per edge that is curved,
# the inner points of the finer quality validation curve drawn on layer 84.
PIECES = [
    {"name": "FRONT",
     "boundary": [(12, 0), (12, 16), (0, 16), (0, 0), (6, 0)],
     "curves": {1: [(9, 16.8), (6, 17.1), (3, 16.8)]},  # inner points from vertex 1 to vertex 2
     "notches": {(6, 0): ("4", 1.0, 90.0), (12, 16): ("81", 0.0, None)},
     "marked": [],  # vertices made curve points by layer-3 points
     "rules": {(0, 0): 1, (12, 0): 2, (12, 16): 3, (0, 16): 4, (6, 0): 5},
     "internal": [((3, 4), (9, 4))], "holes": [(6, 8)], "texts": ["CUT 2"]},
    {"name": "BACK",
     "boundary": [(11, 15), (5.5, 15.5), (0, 15), (0, 0), (11, 0)],
     "curves": {},
     "notches": {(11, 0): ("81", 0.0, None)},
     "marked": [(5.5, 15.5)],
     "rules": {(0, 0): 1, (11, 0): 2, (11, 15): 3, (0, 15): 4},
     "internal": [], "holes": [], "texts": []},
]

# Inches per size from the base size, per rule number.
RULES = {1: (-0.1, -0.1), 2: (0.25, 0.0), 3: (0.25, 0.5), 4: (0.0, 0.5), 5: (0.125, 0.0)}


# 3 % per size step.
GRADING = Grading(SIZES, BASE, RULES, 0.03)
graded = GRADING.graded


def curve_vertices(piece):
    """The layer-84 curve: the boundary with the inner points of its curved edges."""
    ring = piece["boundary"]
    points = []
    for i, vertex in enumerate(ring):
        points.append(vertex)
        points += piece["curves"].get(i, [])
    return points


def draw_piece(layout, piece, size=None, shift=0.0, rules=True, name_text=None):
    def at(x, y):
        if size is not None:
            x, y = graded(x, y, size)
        return x + shift, y

    if name_text:
        layout.add_text(name_text, dxfattribs={"layer": "1", "height": 0.3, "insert": at(1, 1)})
    layout.add_polyline2d([at(x, y) for x, y in piece["boundary"]], close=True, dxfattribs={"layer": "1"})
    if rules:
        for (x, y), rule in piece["rules"].items():
            layout.add_text("# %d" % rule, dxfattribs={"layer": "1", "height": 0.1, "insert": at(x, y)})
    layout.add_polyline2d([at(x, y) for x, y in curve_vertices(piece)], close=True, dxfattribs={"layer": "84"})
    for x, y in piece["marked"]:
        layout.add_point(at(x, y), dxfattribs={"layer": "3"})
    for (x, y), (layer, value, angle) in piece["notches"].items():
        px, py = at(x, y)
        attribs = {"layer": layer}
        if angle is not None:
            attribs["angle"] = angle
        layout.add_point((px, py, value), dxfattribs=attribs)
    for start, end in piece["internal"]:
        layout.add_line(at(*start), at(*end), dxfattribs={"layer": "8"})
    for x, y in piece["holes"]:
        layout.add_point(at(x, y), dxfattribs={"layer": "13"})
    layout.add_text("CATEGORY: SHELL", dxfattribs={"layer": "1", "height": 0.3, "insert": at(1, 2)})
    for text in piece["texts"]:
        layout.add_text(text, dxfattribs={"layer": "8", "height": 0.3, "insert": at(1, 3)})
    layout.add_text("NM", dxfattribs={"layer": "8", "height": 0.3, "insert": at(1, 4)})
    layout.add_text("drawn by the sample script", dxfattribs={"layer": "15", "height": 0.2, "insert": at(1, 5)})


def rule_header():
    return ["STYLE NAME: SKIRT", "GRADE RULE TABLE: skirt", "SAMPLE SIZE: " + BASE, "Units : ENGLISH"]


def write_rule_drawings(folder):
    doc = new_drawing(LAYERS)
    msp = doc.modelspace()
    header_texts(msp, rule_header())
    for i, piece in enumerate(PIECES):
        draw_piece(doc.blocks.new(piece["name"]), piece)
        msp.add_blockref(piece["name"], (20 * i, 0), dxfattribs={"layer": "1"})
    doc.saveas(os.path.join(folder, "skirt.dxf"))

    doc = new_drawing(LAYERS)
    msp = doc.modelspace()
    header_texts(msp, rule_header())
    for i, piece in enumerate(PIECES):
        draw_piece(msp, piece, shift=20.0 * i, name_text="Piece Name: " + piece["name"])
    doc.saveas(os.path.join(folder, "skirt-entities.dxf"))

    write_rule_table(os.path.join(folder, "skirt.rul"), "skirt", GRADING)


def write_size_drawing(folder):
    doc = new_drawing(LAYERS)
    msp = doc.modelspace()
    header_texts(msp, ["STYLE NAME: SKIRT", "SAMPLE SIZE: " + BASE, "UNITS: ENGLISH"])
    draw_every_size(doc, PIECES, GRADING.sizes, draw_piece, "Size: ")
    doc.saveas(os.path.join(folder, "skirt-sizes.dxf"))


# Reading back with ezdxf: what an independent reader finds in the files.

def read_piece(entities):
    """Counts and outline of one piece in one size from its entities."""
    boundary, curve, points, lines, texts = None, None, [], [], []
    for entity in entities:
        kind = entity.dxftype()
        if kind == "POLYLINE":
            vertices = [(v.dxf.location[0], v.dxf.location[1]) for v in entity.vertices]
            if entity.dxf.layer == "1":
                boundary = vertices
            elif entity.dxf.layer == "84":
                curve = vertices
        elif kind == "POINT":
            points.append((entity.dxf.layer, (entity.dxf.location[0], entity.dxf.location[1])))
        elif kind == "LINE":
            lines.append((entity.dxf.layer, (entity.dxf.start[0], entity.dxf.start[1])))
        elif kind == "TEXT":
            texts.append((entity.dxf.layer, entity.dxf.text, (entity.dxf.insert[0], entity.dxf.insert[1])))
    # The validation curve replaces the boundary.
    ring = curve
    marked = [p for layer, p in points if layer == "3"]
    inner = [v for v in ring if not any(same(v, b) for b in boundary) or any(same(v, m) for m in marked)]
    notches = [p for layer, p in points if layer in ("4", "80", "81", "82", "83")]
    piece_texts = [t for l, t, _ in texts if l != "15" and t != "NM" and not t.startswith("# ")
                   and not (l in ("1", "2", "3") and ":" in t)]
    info = dict((t.split(":", 1)[0].strip().upper(), t.split(":", 1)[1].strip())
                for l, t, _ in texts if l in ("1", "2", "3") and ":" in t)
    summary = {"points": len(ring), "turnPoints": len(ring) - len(inner), "curvePoints": len(inner),
               "notches": len(notches), "drillHoles": len([1 for l, _ in points if l == "13"]),
               "internalLines": len([1 for l, _ in lines if l == "8"]), "texts": len(piece_texts)}
    rules = {tuple(round(c, 6) for c in pos): int(t[2:]) for l, t, pos in texts if t.startswith("# ")}
    reference = [p for l, p in lines if l == "5"]
    return summary, ring, info, rules, reference


def graded_by_rules(summary, ring, rules, deltas, sizes):
    rule = rules.get(tuple(round(c, 6) for c in ring[0]))
    summary["firstPointGrading"] = deltas[rule] if rule else [[0, 0]] * len(sizes)
    return summary


def expected_rule_drawing(folder):
    sizes, base, deltas = read_rule_table(os.path.join(folder, "skirt.rul"))
    doc = ezdxf.readfile(os.path.join(folder, "skirt.dxf"))
    pieces = []
    for block in doc.blocks:
        if block.block_record.is_any_layout:
            continue
        summary, ring, _, rules, _ = read_piece(block)
        summary["name"] = block.name
        pieces.append(graded_by_rules(summary, ring, rules, deltas, sizes))
    return {"sizes": sizes, "baseSize": base, "pieces": pieces}


def expected_entities_drawing(folder):
    sizes, base, deltas = read_rule_table(os.path.join(folder, "skirt.rul"))
    doc = ezdxf.readfile(os.path.join(folder, "skirt-entities.dxf"))
    runs = []
    for entity in doc.modelspace():
        if entity.dxftype() == "TEXT" and entity.dxf.text.split(":")[0].strip() == "Piece Name":
            runs.append((entity.dxf.text.split(":", 1)[1].strip(), []))
        elif runs:
            runs[-1][1].append(entity)
    pieces = []
    for name, entities in runs:
        summary, ring, _, rules, _ = read_piece(entities)
        summary["name"] = name
        pieces.append(graded_by_rules(summary, ring, rules, deltas, sizes))
    return {"sizes": sizes, "baseSize": base, "pieces": pieces}


def expected_size_drawing(folder):
    doc = ezdxf.readfile(os.path.join(folder, "skirt-sizes.dxf"))
    base = sample_size(doc)
    sizes, groups, order = [], {}, []
    for block in doc.blocks:
        if block.block_record.is_any_layout:
            continue
        summary, ring, info, _, reference = read_piece(block)
        size = info["SIZE"]
        if size not in sizes:
            sizes.append(size)
        piece = block.name.rsplit("_", 1)[0]
        if piece not in groups:
            order.append(piece)
        groups.setdefault(piece, {})[size] = (block.name, summary, ring, reference[0])
    pieces = []
    for piece in order:
        drawn = groups[piece]
        name, summary, ring, reference = drawn[base]
        summary["name"] = name  # a graded piece is named after its base-size block
        summary["firstPointGrading"] = first_point_grading(ring, reference, [drawn[size][2:] for size in sizes])
        pieces.append(summary)
    return {"sizes": sizes, "baseSize": base, "pieces": pieces}


def main():
    folder = sys.argv[1]
    write_rule_drawings(folder)
    write_size_drawing(folder)
    expected = {"skirt.dxf": expected_rule_drawing(folder),
                "skirt-entities.dxf": expected_entities_drawing(folder),
                "skirt-sizes.dxf": expected_size_drawing(folder)}
    write_expected(folder, expected)


if __name__ == "__main__":
    main()
