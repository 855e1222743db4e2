"""Checks a grading edit of one point in the dumps and in exported DXF-AAMA drawings.

Usage:
  check_grading_rules.py BEFORE_DUMP AFTER_DUMP BEFORE_DXF AFTER_DXF PIECE POINT EDIT

The dumps are what `qorhost ... dump` prints before and after the edit; each drawing has its
grade rule table beside it (same name, ending .rul), read here with ezdxf and a small parser.
EDIT is what was done to the per-size offsets of point #POINT of PIECE:
  alignx       every y becomes 0
  mirrory      every x changes sign
  turn90       (a, b) becomes (-b, a)
  drag:DX,DY   the last size takes (DX, DY) in centimetres and each size its share by its
               steps from the base size (the base size is given by the dump)
Every other point keeps its offsets. Exits 0 when all holds, else prints what does not.
"""
import re
import sys

from grading_files import TOLERANCE, close, pairs, rule_points

problems = []


def expect(condition, message):
    if not condition:
        problems.append(message)


def read_dump(path):
    """Sizes, base index and {(piece, number): [deltas]}."""
    sizes, base, points, piece = [], None, {}, None
    for raw in open(path, encoding="utf-8").read().splitlines():
        m = re.match(r"Sizes: \d+, base \"(.*)\"$", raw)
        if m:
            base = m.group(1)
        m = re.match(r"  \d+: number -?\d+ name \"(.*)\" break", raw)
        if m and piece is None:
            sizes.append(m.group(1))
        m = re.match(r"Piece \d+ \"(.*)\" style", raw)
        if m:
            piece = m.group(1)
        m = re.match(r"    #(\d+) .* grading (.*)$", raw)
        if m and piece is not None:
            points[(piece, int(m.group(1)))] = pairs(m.group(2).split(" irregular ")[0])
    return sizes, sizes.index(base), points


def edited(deltas, edit, shares):
    if edit == "alignx":
        return [(x, 0.0) for x, y in deltas]
    if edit == "mirrory":
        return [(-x, y) for x, y in deltas]
    if edit == "turn90":
        return [(-y, x) for x, y in deltas]
    dx, dy = (float(v) for v in edit.split(":")[1].split(","))
    return [(x + dx * s, y + dy * s) for (x, y), s in zip(deltas, shares)]


def main(before_dump, after_dump, before_dxf, after_dxf, piece, number, edit):
    sizes, base, before = read_dump(before_dump)
    _, _, after = read_dump(after_dump)
    last = len(sizes) - 1
    shares = [(i - base) / float(last - base) for i in range(len(sizes))]
    key = (piece, int(number))
    expect(key in before, "no point %s #%s in the dump" % key)
    if problems:
        return
    wanted = edited(before[key], edit, shares)
    expect(close(after[key], wanted, TOLERANCE), "dump: %s #%s is %s, not %s" % (key + (after[key], wanted)))
    for other in before:
        if other != key:
            expect(close(before[other], after[other], 1e-9), "dump: %s #%s changed" % other)

    old, new = rule_points(before_dxf)[0], rule_points(after_dxf)[0]
    expect(len(old) == len(new), "the drawings hold different blocks")
    changed = []
    for b, (old_points, new_points) in enumerate(zip(old, new)):
        expect(len(old_points) == len(new_points), "block %d holds other points" % b)
        for i, (o, n) in enumerate(zip(old_points, new_points)):
            if not close(o, n, 1e-9):
                changed.append((o, n))
    expect(len(changed) == 1, "%d points changed their rule in the drawing, not 1" % len(changed))
    if len(changed) != 1:
        return
    o, n = changed[0]
    # The rule table's unit over the dump's centimetres, from the point's first offsets.
    big = max(range(len(o)), key=lambda i: abs(o[i][0]) + abs(o[i][1]))
    component = 0 if abs(before[key][big][0]) >= abs(before[key][big][1]) else 1
    factor = o[big][component] / before[key][big][component]
    expect(close(o, [(x * factor, y * factor) for x, y in before[key]], 1e-3 * abs(factor)),
           "rule before %s is not the dump's %s" % (o, before[key]))
    expect(close(n, [(x * factor, y * factor) for x, y in wanted], 1e-3 * abs(factor)),
           "rule after %s is not %s times %s" % (n, factor, wanted))


if __name__ == "__main__":
    if len(sys.argv) != 8:
        print(__doc__)
        sys.exit(2)
    main(*sys.argv[1:])
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)
