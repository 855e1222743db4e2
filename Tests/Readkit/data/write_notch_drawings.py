"""Writes small drawings with ezdxf, an independent DXF library, whose notches sit where real
exports put them, and what ezdxf reads back from them, for the graded DXF imports' tests.

Usage: write_notch_drawings.py OUTPUT_FOLDER
Writes, in centimetres:
  notches.aama.dxf   one piece per case: markers after a notch, notches on edges and near a
                     vertex, a coarse validation curve, notches on a finer validation
                     curve, a notch at the junction of two open
                     polylines, notches on internal and sew lines, points before the outline;
  notches.astm.dxf   the cases that the ASTM layers share;
  sizes.aama.dxf     one piece drawn in three sizes, the outline with as many vertices in
                     every size;
  sizes.astm.dxf     its ASTM twin, whose validation curves have other vertex counts per size;
  expected.json      per drawing: per piece its notch positions (from the outline's lower
                     left corner) and angles, the notches on no line (as drawn), its internal
                     lines and, for the sizes drawings, the sizes and every notch's offset per
                     size, as read back by ezdxf.
"""
import math
import os
import sys

import ezdxf

from graded_drawing import Grading, draw_every_size, header_texts, new_drawing, sample_size, write_expected

NOTCH_LAYERS = ("4", "80", "81", "82", "83")
LAYERS = ("1", "2", "3", "4", "5", "8", "14", "81", "84")
RECTANGLE = [(0, 0), (20, 0), (20, 10), (0, 10)]


def polyline(layout, layer, points, closed=False):
    layout.add_polyline2d(points, close=closed, dxfattribs={"layer": layer})


def point(layout, layer, x, y, angle=None):
    attribs = {"layer": layer}
    if angle is not None:
        attribs["angle"] = angle
    layout.add_point((x, y), dxfattribs=attribs)


def marked(layout, notch_layer):
    """Notches and markers left for the block's end at the same vertex: the markers come
    last, as the ends of internal lines and curve points do in real files."""
    polyline(layout, "1", [(0, 0), (10, 0), (20, 0), (20, 5), (20, 10), (0, 10)], closed=True)
    polyline(layout, "8", [(5, 5), (15, 5)])
    polyline(layout, "8", [(10, 0), (10, 3)])  # an internal line from a boundary notch
    for x, y in [(0, 0), (20, 0), (20, 10), (0, 10)]:
        point(layout, "2", x, y)
    point(layout, notch_layer, 10, 0)
    point(layout, "2", 10, 0)
    point(layout, notch_layer, 20, 5)
    point(layout, "3", 20, 5)
    point(layout, notch_layer, 5, 5)  # the end of an internal line


def edges(layout, notch_layer):
    """Notches on edges, not on vertices: one 0.02 mm from a vertex, one on the closing edge,
    one with an angle of its own; and one inside the piece, on no line."""
    polyline(layout, "1", RECTANGLE, closed=True)
    point(layout, notch_layer, 5, 5)
    point(layout, notch_layer, 7, 0)
    point(layout, notch_layer, 20, 0.002)
    point(layout, notch_layer, 0, 5)
    point(layout, notch_layer, 14, 10, angle=90.0)


def coarse(layout, notch_layer):
    """A validation curve that misses two vertices of the outline it validates."""
    polyline(layout, "1", [(0, 0), (5, 0), (10, 0), (15, 0), (20, 0), (20, 10), (0, 10)], closed=True)
    point(layout, notch_layer, 5, 0)
    point(layout, notch_layer, 15, 0)
    polyline(layout, "84", [(0, 0), (10, 0), (20, 0), (20, 10), (0, 10)], closed=True)


def curved(layout, notch_layer):
    """Notches that follow the finer curve of the outline: one on a vertex of the curve
    alone, one on a vertex the curve shares with the outline."""
    polyline(layout, "1", RECTANGLE, closed=True)
    polyline(layout, "84", [(0, 0), (20, 0), (20, 10), (15, 11), (10, 11.5), (5, 11), (0, 10)], closed=True)
    point(layout, notch_layer, 10, 11.5)
    point(layout, notch_layer, 20, 10)


def early(layout, notch_layer):
    """Turn and notch points before the first polyline; after it, a notch with an angle but
    no notch value (placed as it arrives in the AAMA layers)."""
    point(layout, "2", 0, 0)
    point(layout, notch_layer, 10, 0)
    point(layout, "2", 20, 0)
    polyline(layout, "1", [(0, 0), (10, 0), (20, 0), (20, 10), (0, 10)], closed=True)
    point(layout, notch_layer, 20, 10, angle=45.0)


def junction(layout, notch_layer):
    """An outline of two open polylines; the first ends on a notch, the second starts there
    with a curve point."""
    polyline(layout, "1", [(0, 0), (20, 0), (20, 10)])
    point(layout, notch_layer, 20, 10)
    polyline(layout, "1", [(20, 10), (10, 12), (0, 10), (0, 0)])
    point(layout, "3", 20, 10)
    point(layout, "3", 10, 12)


def sewn(layout, notch_layer):
    """A sew line with a notch, and an internal line drawn along it."""
    polyline(layout, "1", RECTANGLE, closed=True)
    polyline(layout, "14", [(1, 1), (19, 1), (19, 9), (1, 9), (1, 1)])
    point(layout, notch_layer, 19, 9)
    polyline(layout, "8", [(1, 1), (19, 1)])


AAMA_PIECES = {"MARKED": marked, "EDGES": edges, "COARSE": coarse, "CURVED": curved, "EARLY": early,
               "JUNCTION": junction, "SEWN": sewn}
ASTM_PIECES = {"MARKED": marked, "EDGES": edges, "COARSE": coarse, "CURVED": curved, "EARLY": early}


def write_pieces(path, pieces, notch_layer, header):
    doc = new_drawing(LAYERS)
    msp = doc.modelspace()
    for i, (name, draw) in enumerate(pieces.items()):
        block = doc.blocks.new(name)
        draw(block, notch_layer)
        msp.add_blockref(name, (30 * i, 0), dxfattribs={"layer": "1"})
    header_texts(msp, header)
    doc.saveas(path)


# One piece in three sizes, 4 % larger per size step.
GRADING = Grading(["S", "M", "L"], "M", {}, 0.04)
PANEL = [(0, 0), (10, 0), (20, 0), (20, 10), (0, 10)]
PANEL_NOTCHES = [(10, 0), (20, 10)]


def draw_panel(layout, piece, size=None, shift=0.0, rules=False):
    def at(x, y):
        gx, gy = GRADING.graded(x, y, size)
        return gx + shift, gy

    polyline(layout, "1", [at(x, y) for x, y in PANEL], closed=True)
    for x, y in PANEL_NOTCHES:
        point(layout, piece["notch layer"], *at(x, y))
    if piece["curves"]:
        # The top edge as a finer curve with another number of inner points in every size,
        # too far apart in the smaller sizes to be matched along the curve.
        inner = {"S": 9, "M": 3, "L": 1}[size]
        top = [(20 - 20.0 * k / (inner + 1), 10 + 1.5 * (1 - (2.0 * k / (inner + 1) - 1) ** 2))
               for k in range(1, inner + 1)]
        polyline(layout, "84", [at(x, y) for x, y in PANEL[:4] + top + PANEL[4:]], closed=True)


def write_sizes(path, notch_layer, curves, size_label):
    doc = new_drawing(LAYERS)
    draw_every_size(doc, [{"name": "PANEL", "notch layer": notch_layer, "curves": curves}], GRADING.sizes,
                    draw_panel, size_label)
    header_texts(doc.modelspace(), ["STYLE NAME: PANEL", "SAMPLE SIZE: " + GRADING.base])
    doc.saveas(path)


# Reading back with ezdxf: what an independent reader finds in the files.

def read_block(block):
    outline, notches, internal, sew, lines = [], [], [], [], []
    reference = None
    for entity in block:
        kind = entity.dxftype()
        layer = entity.dxf.layer
        if kind == "POLYLINE":
            vertices = [(v.dxf.location[0], v.dxf.location[1]) for v in entity.vertices]
            closed = vertices + vertices[:1] if entity.is_closed else vertices
            lines.append(closed)
            if layer in ("1", "84"):
                outline += vertices
            elif layer == "8":
                internal.append(vertices)
            elif layer == "14":
                sew.append(vertices)
        elif kind == "POINT" and layer in NOTCH_LAYERS:
            angle = entity.dxf.angle if entity.dxf.hasattr("angle") else None
            notches.append((entity.dxf.location[0], entity.dxf.location[1], angle))
        elif kind == "LINE" and layer == "5":
            reference = (entity.dxf.start[0], entity.dxf.start[1])
    corner = (min(x for x, _ in outline), min(y for _, y in outline))
    # An internal line drawn along a sew line is that sew line; a notch on no line is none.
    internal = [line for line in internal if not any(all(on_polyline(p, seam, 1e-4) for p in line) for seam in sew)]
    loose = [n for n in notches if not any(on_polyline(n, line, 0.01) for line in lines)]
    notches = [n for n in notches if n not in loose]
    return corner, notches, internal, reference, loose


def on_polyline(p, vertices, reach):
    for (ax, ay), (bx, by) in zip(vertices, vertices[1:]):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / (dx * dx + dy * dy)))
        if math.hypot(ax + t * dx - p[0], ay + t * dy - p[1]) <= reach:
            return True
    return False


def relative(notches, corner):
    """Each notch from the outline's lower left corner, with its angle (null for none)."""
    return [[x - corner[0], y - corner[1], angle] for x, y, angle in notches]


def expected_pieces(path):
    doc = ezdxf.readfile(path)
    pieces = []
    for block in doc.blocks:
        if block.block_record.is_any_layout:
            continue
        corner, notches, internal, _, loose = read_block(block)
        pieces.append({"name": block.name, "notches": relative(notches, corner),
                       "internalLines": sum(len(line) - 1 for line in internal),
                       "loose": [[x, y] for x, y, _ in loose]})
    return {"pieces": pieces}


def expected_sizes(path):
    doc = ezdxf.readfile(path)
    base = sample_size(doc)
    drawn = {}
    for block in doc.blocks:
        if block.block_record.is_any_layout:
            continue
        drawn[block.name.rsplit("_", 1)[1]] = read_block(block)
    corner, notches, _, reference, _ = drawn[base]
    grading = []
    for i, (x, y, _) in enumerate(notches):
        offsets = []
        for size in GRADING.sizes:
            _, other, _, other_reference, _ = drawn[size]
            offsets.append([(other[i][0] - other_reference[0]) - (x - reference[0]),
                            (other[i][1] - other_reference[1]) - (y - reference[1])])
        grading.append(offsets)
    return {"sizes": GRADING.sizes, "baseSize": base,
            "pieces": [{"name": "PANEL_" + base, "internalLines": 0,
                        "notches": relative(notches, corner), "notchGrading": grading}]}


def main():
    folder = sys.argv[1]
    path = lambda name: os.path.join(folder, name)
    write_pieces(path("notches.aama.dxf"), AAMA_PIECES, "4", ["STYLE NAME: NOTCHES"])
    write_pieces(path("notches.astm.dxf"), ASTM_PIECES, "81", ["STYLE NAME: NOTCHES", "UNITS: METRIC"])
    write_sizes(path("sizes.aama.dxf"), "4", False, "SIZE: ")
    write_sizes(path("sizes.astm.dxf"), "81", True, "Size: ")
    write_expected(folder, {"notches.aama.dxf": expected_pieces(path("notches.aama.dxf")),
                            "notches.astm.dxf": expected_pieces(path("notches.astm.dxf")),
                            "sizes.aama.dxf": expected_sizes(path("sizes.aama.dxf")),
                            "sizes.astm.dxf": expected_sizes(path("sizes.astm.dxf"))})


if __name__ == "__main__":
    main()
