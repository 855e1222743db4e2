"""Writes graded DXF drawings that state their unit in each way a producer does (the "UNITS:"
text, the rule file's UNITS line, the header's $INSUNITS or $MEASUREMENT, or nothing), each a
rectangle 12 cm wide and 8 cm high written in that unit, and expected.json: per drawing its
format, its true width and height in cm and its rule offset of the size after the base size
in cm (read back with ezdxf), the unit the numbers are in, and the notches it has."""
import json
import os
import sys

import ezdxf

INCH_IN_CM = 2.5396825396825
CM_PER_UNIT = {"mm": 0.1, "cm": 1.0, "inch": INCH_IN_CM}
WIDTH_CM, HEIGHT_CM = 12.0, 8.0
# The offset of the corner opposite the origin in the size after the base size, in cm.
GRADE_CM = 0.5

# name: (format, DXF version, unit of the numbers, UNITS text, $INSUNITS, $MEASUREMENT,
#        rule file UNITS line or None, rule unit of the offsets)
CASES = {
    "metric.aama.dxf": ("DXF-AAMA", "R12", "mm", "UNITS: METRIC", None, None, None),
    "english.aama.dxf": ("DXF-AAMA", "R12", "inch", "UNITS: ENGLISH", None, None, None),
    "metric.astm.dxf": ("DXF-ASTM", "R12", "mm", "Units: METRIC", None, None, None),
    "insunits-mm.aama.dxf": ("DXF-AAMA", "R2000", "mm", None, 4, None, None),
    "insunits-mm.astm.dxf": ("DXF-ASTM", "R2000", "mm", None, 4, None, None),
    # $INSUNITS 4 is read before an imperial $MEASUREMENT that says otherwise.
    "insunits-mm-measurement-english.aama.dxf": ("DXF-AAMA", "R2000", "mm", None, 4, 0, None),
    "metric-cm.aama.dxf": ("DXF-AAMA", "R2000", "cm", "UNITS: METRIC", 5, 1, None),
    "measurement.aama.dxf": ("DXF-AAMA", "R2000", "mm", None, 0, 1, None),
    "rules-metric.aama.dxf": ("DXF-AAMA", "R12", "mm", None, None, None, "METRIC"),
    "nothing.aama.dxf": ("DXF-AAMA", "R12", "inch", None, None, None, None),
}


def write_rules(path, stem, units, per_unit):
    offset = GRADE_CM / (0.1 if units == "METRIC" else INCH_IN_CM)
    with open(path, "w") as out:
        out.write("ASTM/D13 Proposal 1 VERSION: 1.0\nUNITS: %s\nGRADE RULE TABLE: %s\n" % (units, stem))
        out.write("SAMPLE SIZE: M\nNUMBER OF SIZES: 3\nSIZE LIST: S M L\n\n")
        out.write("RULE: DELTA 1\n0,0 0,0 0,0\n")
        out.write("RULE: DELTA 2\n%.4f,%.4f 0,0 %.4f,%.4f\nEND\n" % (-offset, -offset, offset, offset))


def write(folder, name, case):
    fmt, version, unit, units_text, insunits, measurement, rule_units = case
    doc = ezdxf.new(version)
    per_unit = CM_PER_UNIT[unit]
    if version != "R12":
        doc.header["$INSUNITS"] = insunits if insunits is not None else 0
        if measurement is not None:
            doc.header["$MEASUREMENT"] = measurement
    per_unit = CM_PER_UNIT[unit]
    w, h = WIDTH_CM / per_unit, HEIGHT_CM / per_unit
    block = doc.blocks.new("PANEL")
    corners = [(0, 0), (w, 0), (w, h), (0, h)]
    block.add_polyline2d(corners, close=True, dxfattribs={"layer": "1"})
    for x, y in corners:
        block.add_point((x, y), dxfattribs={"layer": "2"})
    block.add_line((w * 0.25, h / 2), (w * 0.75, h / 2), dxfattribs={"layer": "7"})
    # A notch 0.005 mm beside a corner is on it, compared within 0.01 mm in the file's unit
    # from the header's statement on.
    header_stated = insunits in (4, 5) or (insunits == 0 and measurement == 1)
    if fmt == "DXF-AAMA" and header_stated:
        block.add_point((w + 0.0005 / per_unit, 0), dxfattribs={"layer": "4"})
    block.add_text("Piece Name: PANEL", dxfattribs={"layer": "1", "insert": (1, 1), "height": 0.2})
    msp = doc.modelspace()
    msp.add_blockref("PANEL", (0, 0), dxfattribs={"layer": "1"})
    texts = [units_text] if units_text else []
    if rule_units:
        stem = name.split(".")[0]
        write_rules(os.path.join(folder, stem + ".rul"), stem, rule_units, per_unit)
        texts.append("GRADE RULE TABLE: %s" % stem)
        # The corner opposite the origin takes rule 2.
        block.add_text("# 2", dxfattribs={"layer": "1", "insert": (w, h), "height": 0.2})
    for i, text in enumerate(texts):
        msp.add_text(text, dxfattribs={"layer": "1", "insert": (0, -2 - i), "height": 0.2})
    path = os.path.join(folder, name)
    doc.saveas(path)

    # Read back: the width and height in the file's numbers, at the true size in cm.
    back = ezdxf.readfile(path)
    outline = [e for e in back.blocks.get("PANEL") if e.dxftype() == "POLYLINE"][0]
    xs = [v.dxf.location[0] for v in outline.vertices]
    ys = [v.dxf.location[1] for v in outline.vertices]
    return {
        "format": fmt,
        "unit": unit,
        "numbersWide": max(xs) - min(xs),
        "numbersHigh": max(ys) - min(ys),
        "width": (max(xs) - min(xs)) * per_unit,
        "height": (max(ys) - min(ys)) * per_unit,
        "grade": GRADE_CM if rule_units else None,
        "notches": 1 if fmt == "DXF-AAMA" and header_stated else 0,
    }


def main():
    folder = sys.argv[1]
    expected = {name: write(folder, name, case) for name, case in CASES.items()}
    with open(os.path.join(folder, "expected.json"), "w") as out:
        json.dump(expected, out, indent=1, sort_keys=True)


if __name__ == "__main__":
    main()
