"""Writes drawings whose seam line (layer 14, with or without its finer curve on layer 87)
has more vertices than the cut line it follows, and expected.json: per drawing its format and
the distinct vertices of its finest seam polyline as ezdxf reads them back."""
import json
import math
import os
import sys

import ezdxf

N = 24


def arc(radius, lift, count):
    return [(100 + radius * math.cos(math.pi * i / (count - 1)), lift + radius * 0.9 * math.sin(math.pi * i / (count - 1)))
            for i in range(count)]


def ring(radius, count):
    return [(100 + radius * math.cos(2 * math.pi * i / count), 100 + radius * math.sin(2 * math.pi * i / count))
            for i in range(count)]


# name: (cut line, closed, seam layers and their vertices)
CASES = {
    "open": (arc(100, 0, 9), False, [("14", arc(90, 10, N))]),
    "open-curve": (arc(100, 0, 9), False, [("14", arc(90, 10, N)), ("87", arc(90, 10, N))]),
    "coarse-fine": (arc(100, 0, 9), False, [("14", arc(90, 10, N)[::3] + [arc(90, 10, N)[-1]]), ("87", arc(90, 10, N))]),
    "closed": (ring(100, 9), True, [("14", ring(90, N))]),
}


def main():
    folder = sys.argv[1]
    expected = {}
    for name, (cut, closed, seams) in CASES.items():
        for fmt, suffix in (("DXF-AAMA", "aama"), ("DXF-ASTM", "astm")):
            doc = ezdxf.new("R12")
            block = doc.blocks.new("PANEL")
            block.add_polyline2d(cut, close=True, dxfattribs={"layer": "1"})
            for layer, points in seams:
                block.add_polyline2d(points, close=closed, dxfattribs={"layer": layer})
            doc.modelspace().add_blockref("PANEL", (0, 0), dxfattribs={"layer": "1"})
            doc.modelspace().add_text("UNITS: METRIC", dxfattribs={"layer": "1", "insert": (0, -20)})
            file = "%s.%s.dxf" % (name, suffix)
            doc.saveas(os.path.join(folder, file))
            back = ezdxf.readfile(os.path.join(folder, file))
            finest = max((len({tuple(v.dxf.location)[:2] for v in e.vertices})
                          for e in back.blocks.get("PANEL") if e.dxftype() == "POLYLINE" and e.dxf.layer in ("14", "87")))
            outline = [e for e in back.blocks.get("PANEL") if e.dxftype() == "POLYLINE" and e.dxf.layer == "1"][0]
            expected[file] = {"format": fmt, "seamVertices": finest, "cutVertices": len(list(outline.vertices))}
    with open(os.path.join(folder, "expected.json"), "w") as out:
        json.dump(expected, out, indent=1, sort_keys=True)


if __name__ == "__main__":
    main()
