"""Reads a drawing of the IBA to DXF conversion with ezdxf and compares it with what the IBA
models hold.

Usage: check_iba_dxf.py DRAWING EXPECTED.json

EXPECTED lists, from the IBA models read by their own accessors: the size labels and the base
label, and per piece its block name, boundary corners, notches (point, depth, angle), grain line
ends and attribute points, all in millimetres at the base size. The drawing places each block
where it likes, so positions are compared relative to the block's first boundary vertex.
Exits 0 when everything matches, else prints what does not and exits 1.
"""
import json
import os
import sys

import ezdxf
from ezdxf.audit import AuditError

TOLERANCE = 1e-3
problems = []


def expect(condition, message):
    if not condition:
        problems.append(message)
    return condition


def near(a, b):
    return abs(a - b) <= TOLERANCE


def near_points(got, want):
    return len(got) == len(want) and all(near(g[0], w[0]) and near(g[1], w[1]) for g, w in zip(got, want))


def check_audit(doc):
    auditor = doc.audit()
    expect(not auditor.errors, "audit errors: %s" % [e.message for e in auditor.errors])
    for fix in auditor.fixes:
        # The R12 writer's SEQEND carries no owner; ezdxf drops and rebuilds it.
        expect(fix.code == AuditError.INVALID_OWNER_HANDLE and "SEQEND" in fix.message,
               "audit fix: %s" % fix.message)


def check_block(doc, piece):
    name = piece["block"]
    if not expect(name in doc.blocks, "no block %s" % name):
        return
    block = doc.blocks[name]
    boundary = [e for e in block if e.dxftype() == "POLYLINE" and e.dxf.layer == "1"]
    if not expect(len(boundary) == 1, "%s: %d boundaries on layer 1" % (name, len(boundary))):
        return
    vertices = [tuple(v.dxf.location)[:2] for v in boundary[0].vertices]
    expect(boundary[0].is_closed, "%s: open boundary" % name)
    origin = vertices[0]
    want0 = piece["boundary"][0]

    def moved(point):
        return (point[0] - origin[0] + want0[0], point[1] - origin[1] + want0[1])

    expect(near_points([moved(v) for v in vertices], piece["boundary"]),
           "%s: boundary %s, expected %s" % (name, [moved(v) for v in vertices], piece["boundary"]))
    notches = [e for e in block if e.dxftype() == "POINT" and e.dxf.layer == "4"]
    got = sorted((round(moved(n.dxf.location)[0], 3), round(moved(n.dxf.location)[1], 3),
                  round(n.dxf.location[2], 3), round(n.dxf.get("angle", 0.0), 3)) for n in notches)
    want = sorted(tuple(round(v, 3) for v in n) for n in piece["notches"])
    expect(got == want, "%s: notches %s, expected %s" % (name, got, want))
    grain = [e for e in block if e.dxftype() == "LINE" and e.dxf.layer == "7"]
    got = [[moved(g.dxf.start), moved(g.dxf.end)] for g in grain]
    expect(len(got) == (1 if piece["grain"] else 0) and (not got or near_points(got[0], piece["grain"])),
           "%s: grain %s, expected %s" % (name, got, piece["grain"]))
    attributes = [moved(e.dxf.location) for e in block if e.dxftype() == "POINT" and e.dxf.layer == "13"]
    expect(near_points(sorted(attributes), sorted(map(tuple, piece["attributes"]))),
           "%s: attribute points %s, expected %s" % (name, attributes, piece["attributes"]))
    texts = [e.dxf.text for e in block if e.dxftype() == "TEXT" and e.dxf.layer == "1"]
    expect("Piece Name:%s" % piece["name"] in texts, "%s: no piece name text in %s" % (name, texts))
    inserts = [e for e in doc.modelspace() if e.dxftype() == "INSERT" and e.dxf.name == name]
    expect(len(inserts) == 1, "%s: %d INSERTs" % (name, len(inserts)))


def check_rules(drawing, expected):
    path = os.path.splitext(drawing)[0] + ".RUL"
    if not expect(os.path.exists(path), "no rule file %s" % path):
        return
    lines = open(path, encoding="latin-1").read().splitlines()
    size_list = [l for l in lines if l.startswith("SIZE LIST:")]
    expect(size_list and size_list[0].split(":", 1)[1].split() == expected["sizes"],
           "size list %s, expected %s" % (size_list, expected["sizes"]))
    sample = [l for l in lines if l.startswith("SAMPLE SIZE:")]
    expect(sample and sample[0].split(":", 1)[1].strip() == expected["base"],
           "sample size %s, expected %s" % (sample, expected["base"]))


def main():
    drawing, expected_path = sys.argv[1:3]
    expected = json.load(open(expected_path))
    doc = ezdxf.readfile(drawing)
    check_audit(doc)
    for piece in expected["pieces"]:
        check_block(doc, piece)
    check_rules(drawing, expected)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
