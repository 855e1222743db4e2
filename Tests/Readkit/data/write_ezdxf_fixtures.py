"""Writes DXF drawings with ezdxf, an independent DXF library, and what ezdxf reads back
from them, for the reader's tests.

Usage: write_ezdxf_fixtures.py OUTPUT_FOLDER
Writes r12.dxf, r2000.dxf and, for each, NAME.json with the entities per block.
"""
import json
import os
import sys

import ezdxf


def draw(doc, lightweight):
    for name in ("1", "2", "4", "8", "13", "14"):
        doc.layers.add(name)
    front = doc.blocks.new("FRONT")
    front.add_polyline2d([(0, 0), (10, 0), (10, 20), (0, 20)], close=True, dxfattribs={"layer": "1"})
    front.add_line((0, 0), (10, 20), dxfattribs={"layer": "8"})
    front.add_point((10, 0), dxfattribs={"layer": "4", "angle": 30.0})
    front.add_point((0, 20), dxfattribs={"layer": "2"})
    front.add_text("SIZE: M", dxfattribs={"layer": "1", "height": 0.3, "insert": (1, 2)})
    front.add_text("# 12", dxfattribs={"layer": "2", "height": 0.1, "insert": (0, 20)})
    front.add_arc((5, 5), 2, 0, 90, dxfattribs={"layer": "8"})
    front.add_circle((3, 3), 1, dxfattribs={"layer": "13"})
    front.add_attdef("LINK", (1, 1), dxfattribs={"layer": "1"})
    if lightweight:
        front.add_lwpolyline([(0, 0), (5, 5), (6, 0)], dxfattribs={"layer": "14"})
    back = doc.blocks.new("BACK")
    back.add_polyline2d([(0, 0), (8, 0), (8, 16)], dxfattribs={"layer": "1"})
    back.add_polyline2d([(1, 1), (2, 2)], dxfattribs={"layer": "Sewing"})
    msp = doc.modelspace()
    msp.add_text("SAMPLE SIZE: M", dxfattribs={"layer": "1", "insert": (0, 0)})
    msp.add_text("UNITS: METRIC", dxfattribs={"layer": "1", "insert": (0, 0.3)})
    msp.add_blockref("FRONT", (5, 0), dxfattribs={"layer": "1"})
    msp.add_blockref("BACK", (20, 0), dxfattribs={"layer": "1"})
    msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "7"})


def describe(entities):
    content = {"polylines": [], "lines": 0, "points": [], "texts": [], "arcs": 0, "attdefs": 0, "inserts": 0}
    for entity in entities:
        kind = entity.dxftype()
        if kind == "POLYLINE":
            vertices = [v.dxf.location for v in entity.vertices]
            content["polylines"].append({"layer": entity.dxf.layer, "vertices": len(vertices),
                                         "closed": entity.is_closed,
                                         "first": [vertices[0][0], vertices[0][1]]})
        elif kind == "LWPOLYLINE":
            points = entity.get_points("xy")
            content["polylines"].append({"layer": entity.dxf.layer, "vertices": len(points),
                                         "closed": entity.closed, "first": list(points[0])})
        elif kind == "LINE":
            content["lines"] += 1
        elif kind == "POINT":
            content["points"].append({"layer": entity.dxf.layer, "angle": entity.dxf.get("angle", None)})
        elif kind == "TEXT":
            content["texts"].append(entity.dxf.text)
        elif kind in ("ARC", "CIRCLE"):
            content["arcs"] += 1
        elif kind == "ATTDEF":
            content["attdefs"] += 1
        elif kind == "INSERT":
            content["inserts"] += 1
    return content


def main():
    folder = sys.argv[1]
    for name, version in (("r12", "R12"), ("r2000", "R2000")):
        path = os.path.join(folder, name + ".dxf")
        doc = ezdxf.new(version)
        draw(doc, lightweight=version != "R12")
        doc.saveas(path)
        read = ezdxf.readfile(path)
        blocks = {block.name: describe(block) for block in read.blocks
                  if not block.block_record.is_any_layout}
        expected = {"blocks": blocks, "entities": describe(read.modelspace()),
                    "acadver": read.header["$ACADVER"]}
        with open(os.path.join(folder, name + ".json"), "w") as out:
            json.dump(expected, out, indent=1)


if __name__ == "__main__":
    main()
