"""Writes a small graded pattern in the TIIP convention with ezdxf, an independent DXF
library, and what ezdxf reads back from it, for the DXF-TIIP import's tests.

Usage: write_tiip_drawing.py OUTPUT_FOLDER
Writes, in inches:
  vest.dxf + vest.rul   two pieces graded by "# n" rule texts and the rule file;
  vest-sizes.dxf        the same pieces drawn once per size, each size its own block;
  expected.json         per drawing: sizes, base size and, per piece, the counts, the single
                        points, the mirror line and the grading (cm) of the first boundary
                        point, as read back by ezdxf.
Each polyline, vertex and line carries its TIIP code as its first XDATA string (APPID
"TIIP"): 1 boundary ("1,2" a curve vertex, "1,9" a vertex that is also a single point),
2 sew line, 3 grain line, 4 mirror line, 5 internal line, 7 grade reference line, 9 an
internal line whose ends are single points. Entities without a code keep their DXF layer: 8 internal lines,
84 the finer curve of a boundary polyline, 100 ignored; POINTs on 3 and 4 mark curve points
and notches, other POINTs are drill holes.
"""
import os
import sys

from graded_drawing import (Grading, add_rule_texts, draw_every_size, expected_rule_drawing, expected_size_drawing,
                            header_texts, new_drawing, outline, same, write_expected, write_rule_table)

SIZES = ["S", "M", "L", "XL"]
BASE = "M"
LAYERS = ("1", "2", "3", "4", "5", "8", "13", "84", "100")
APPID = "TIIP"

# Boundary polylines as (x, y, kind) vertices. Kinds: T plain, C curve point by its vertex
# code, P curve point by a POINT on layer 3, N notch by a POINT on layer 4, S also a single
# point. "curve": a finer layer-84 polyline over the chain of that index (its inner points).
PIECES = [
    {"name": "FRONT",
     "boundary": [[(0, 0, "T"), (5, 0, "N"), (10, 0, "T"), (11, 5, "C"), (11.5, 10, "P"), (11, 15, "C"),
                   (10, 20, "N"), (0, 20, "S")]],
     "curve": None,
     "rules": {(0, 0): 1, (10, 0): 2, (10, 20): 3, (0, 20): 4, (5, 0): 5},
     "internal": [((2, 5), (8, 5))], "uncoded_internal": [((2, 7), (8, 7))], "single_lines": [((3, 16), (6, 16))],
     "holes": [(5, 10)], "grain": ((8, 12), (2, 12)), "sew": [(0.5, 0.5), (9.5, 0.5)],
     "comments": ["CUT 2"], "other_texts": ["LINING"]},
    {"name": "BACK",
     "boundary": [[(0, 0, "T"), (9, 0, "N"), (9, 18, "T")], [(9, 18, "T"), (0, 18, "T"), (0, 0, "T")]],
     "curve": (1, [(6.5, 18.6), (4.5, 18.8), (2.5, 18.6)]),
     "rules": {(0, 0): 1, (9, 0): 2, (9, 18): 3, (0, 18): 4},
     "internal": [], "uncoded_internal": [], "single_lines": [],
     "holes": [(4.5, 9), (2, 2)], "grain": ((7, 9), (2, 9)), "sew": [], "mirror": ((0, 0), (0, 18)),
     "comments": [], "other_texts": []},
]

# Inches per size from the base size, per rule number.
RULES = {1: (-0.1, -0.1), 2: (0.25, 0.0), 3: (0.25, 0.5), 4: (0.0, 0.5), 5: (0.125, 0.0)}

# 2 % per size step.
GRADING = Grading(SIZES, BASE, RULES, 0.02)
graded = GRADING.graded

VERTEX_CODES = {"T": "1", "N": "1", "P": "1", "C": "1,2", "S": "1,9"}


def coded(entity, code):
    entity.set_xdata(APPID, [(1000, code)])
    return entity


def draw_piece(block, piece, size=None, shift=0.0, rules=True):
    def at(x, y):
        if size is None:
            return x + shift, y
        gx, gy = graded(x, y, size)
        return gx + shift, gy

    for chain in piece["boundary"]:
        polyline = coded(block.add_polyline2d([at(x, y) for x, y, _ in chain], close=len(piece["boundary"]) == 1,
                                              dxfattribs={"layer": "0"}), "1")
        for vertex, (_, _, kind) in zip(polyline.vertices, chain):
            coded(vertex, VERTEX_CODES[kind])
            if kind == "C":  # the curve values a curve vertex carries
                vertex.dxf.start_width = 0.25
                vertex.dxf.end_width = 0.5
        for x, y, kind in chain:
            if kind == "P":
                block.add_point(at(x, y), dxfattribs={"layer": "3"})
            elif kind == "N":
                block.add_point(at(x, y), dxfattribs={"layer": "4"})
    if piece["curve"]:
        index, inner = piece["curve"]
        chain = piece["boundary"][index]
        # The chain with the inner points after its first vertex.
        points = [chain[0][:2]] + inner + [v[:2] for v in chain[1:]]
        block.add_polyline2d([at(x, y) for x, y in points], dxfattribs={"layer": "84"})
    for start, end in piece["internal"]:
        coded(block.add_line(at(*start), at(*end), dxfattribs={"layer": "0"}), "5")
    for start, end in piece["uncoded_internal"]:
        block.add_line(at(*start), at(*end), dxfattribs={"layer": "8"})
    for start, end in piece["single_lines"]:
        coded(block.add_line(at(*start), at(*end), dxfattribs={"layer": "0"}), "9")
    for x, y in piece["holes"]:
        block.add_point(at(x, y), dxfattribs={"layer": "13"})
    coded(block.add_line(at(*piece["grain"][0]), at(*piece["grain"][1]), dxfattribs={"layer": "0"}), "3")
    if piece.get("mirror"):
        coded(block.add_line(at(*piece["mirror"][0]), at(*piece["mirror"][1]), dxfattribs={"layer": "0"}), "4")
    if piece["sew"]:
        sew = coded(block.add_polyline2d([at(x, y) for x, y in piece["sew"]], dxfattribs={"layer": "0"}), "2")
        for vertex in sew.vertices:
            coded(vertex, "2")
    block.add_line(at(1, 1), at(2, 1), dxfattribs={"layer": "100"})  # ignored
    block.add_text("Piece: " + piece["name"], dxfattribs={"layer": "1", "height": 0.3, "insert": at(1, 1)})
    for text in piece["comments"]:
        block.add_text("COMMENT: " + text, dxfattribs={"layer": "2", "height": 0.3, "insert": at(1, 2)})
    for text in piece["other_texts"]:
        block.add_text(text, dxfattribs={"layer": "5", "height": 0.3, "insert": at(1, 3)})
    block.add_text("A: B: C", dxfattribs={"layer": "3", "height": 0.3, "insert": at(1, 4)})  # dropped
    if rules:
        add_rule_texts(block, piece, at)


def new_tiip_drawing():
    doc = new_drawing(LAYERS)
    doc.appids.new(APPID)
    return doc


def write_rule_drawing(folder):
    doc = new_tiip_drawing()
    msp = doc.modelspace()
    for i, piece in enumerate(PIECES):
        draw_piece(doc.blocks.new(piece["name"]), piece)
        msp.add_blockref(piece["name"], (20 * i, 0), dxfattribs={"layer": "1"})
    header_texts(msp, ["STYLE NAME: VEST", "GRADE RULE TABLE: vest", "SAMPLE SIZE: " + BASE, "UNITS: ENGLISH"])
    doc.saveas(os.path.join(folder, "vest.dxf"))
    write_rule_table(os.path.join(folder, "vest.rul"), "vest", GRADING)


def reference_line(line):
    """The grade reference line by its code, on a layer that says nothing."""
    line.dxf.layer = "0"
    coded(line, "7")


def write_size_drawing(folder):
    doc = new_tiip_drawing()
    msp = doc.modelspace()
    draw_every_size(doc, PIECES, GRADING.sizes, draw_piece, "SIZE: ", reference_line)
    header_texts(msp, ["STYLE NAME: VEST", "SAMPLE SIZE: " + BASE])
    doc.saveas(os.path.join(folder, "vest-sizes.dxf"))


# Reading back with ezdxf: what an independent reader finds in the files.

TABLE = {1: "boundary", 2: "sew", 3: "grain", 4: "mirror", 5: "internal", 6: "internal", 7: "reference",
         8: "internal", 9: "internal", 10: "internal", 11: "internal"}


def codes_of(entity):
    """The numbers of the entity's code text, 0 for an item that is none; [] without code."""
    if not entity.has_xdata(APPID):
        return []
    text = next(value for code, value in entity.get_xdata(APPID) if code == 1000)
    numbers = []
    for item in text.split(","):
        digits = item.strip()
        numbers.append(int(digits) if digits.lstrip("-").isdigit() else 0)
    return numbers


def kind_of(entity):
    codes = codes_of(entity)
    if codes and codes[0] >= 1:
        return TABLE.get(codes[0], "internal")
    return {"1": "boundary", "8": "internal", "84": "curve", "100": "ignored", "5": "reference", "6": "mirror"}.get(
        entity.dxf.layer, "internal")


def read_block(block):
    chains, curves, points, line_ends, texts = [], [], [], [], []
    internal, singles, grains, reference, mirrors = 0, 0, [], [], 0
    for entity in block:
        kind = entity.dxftype()
        if kind == "POLYLINE":
            what = kind_of(entity)
            vertices = [(v.dxf.location[0], v.dxf.location[1], codes_of(v)) for v in entity.vertices]
            singles += sum(1 for v in vertices if v[2] and v[2][0] >= 1 and len(v[2]) > 1 and 9 <= v[2][1] <= 11)
            if what == "boundary":
                chains.append(vertices)
            elif what == "curve":
                curves.append(vertices)
            elif what == "internal":
                internal += 1
        elif kind == "LINE":
            what = kind_of(entity)
            start = (entity.dxf.start[0], entity.dxf.start[1])
            end = (entity.dxf.end[0], entity.dxf.end[1])
            codes = codes_of(entity)
            if codes and 9 <= codes[0] <= 11:
                singles += 2
            if what == "internal":
                internal += 1
                line_ends += [start, end]
            elif what == "grain":
                grains.append((start, end))
            elif what == "reference":
                reference.append(start)
            elif what == "mirror":
                mirrors += 1
        elif kind == "POINT":
            points.append((entity.dxf.layer, (entity.dxf.location[0], entity.dxf.location[1])))
        elif kind == "TEXT":
            texts.append((entity.dxf.layer, entity.dxf.text, (entity.dxf.insert[0], entity.dxf.insert[1])))
    # A finer curve takes the place of the chain with its ends; its other vertices are curve points.
    curve_points = set()
    for curve in curves:
        for i, chain in enumerate(chains):
            if same(chain[0], curve[0]) and same(chain[-1], curve[-1]):
                for x, y, _ in curve:
                    if not any(same((x, y), v) for v in chain):
                        curve_points.add((round(x, 6), round(y, 6)))
                chains[i] = curve
    ring = outline(chains)
    key = lambda p: (round(p[0], 6), round(p[1], 6))
    notch = [any(layer == "4" and same(v, p) for layer, p in points) for v in ring]
    curve = [not n and (key(v) in curve_points or (v[2] and v[2][0] >= 1 and len(v[2]) > 1 and v[2][1] == 2)
                        or any(layer == "3" and same(v, p) for layer, p in points))
             for v, n in zip(ring, notch)]
    marked = [(layer, p) for layer, p in points
              if (layer == "4" and (any(same(v, p) for v in ring) or any(same(e, p) for e in line_ends)))
              or (layer == "3" and any(same(v, p) for v in ring))]
    holes = len(points) - len(marked)
    # A grain line's angle runs from its end to its start: one drawn right to left has none,
    # so that it turns nothing and leaves the next grain line to set the angle.
    angled = [g for g in grains if abs(g[0][1] - g[1][1]) > 1e-12 or g[0][0] <= g[1][0]]
    assert not angled, "the drawings keep their pieces unturned"
    labels = [(l, t.split(":")) for l, t, _ in texts if l in ("1", "2", "3") and not t.startswith("# ")]
    info = {parts[0].upper(): parts[1].strip() for l, parts in labels if len(parts) == 2}
    piece_texts = len([1 for l, parts in labels if len(parts) == 2 and parts[0].upper() == "COMMENT"])
    piece_texts += len([1 for l, t, _ in texts if l not in ("1", "2", "3") and not t.startswith("# ")])
    summary = {"name": info["PIECE"], "points": len(ring), "turnPoints": len(ring) - sum(curve),
               "curvePoints": sum(curve), "notches": sum(notch), "drillHoles": holes,
               "internalLines": internal, "texts": piece_texts,
               "singlePoints": singles, "mirrorLine": mirrors > 0}
    rules = {key(pos): int(t[2:]) for l, t, pos in texts if t.startswith("# ")}
    return summary, [v[:2] for v in ring], info, rules, reference


def main():
    folder = sys.argv[1]
    write_rule_drawing(folder)
    write_size_drawing(folder)
    expected = {"vest.dxf": expected_rule_drawing(os.path.join(folder, "vest.dxf"),
                                                  os.path.join(folder, "vest.rul"), read_block),
                "vest-sizes.dxf": expected_size_drawing(os.path.join(folder, "vest-sizes.dxf"), read_block)}
    write_expected(folder, expected)


if __name__ == "__main__":
    main()
