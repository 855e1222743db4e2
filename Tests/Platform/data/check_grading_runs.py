"""Checks a grading edit of several points of one piece in the dumps and exported DXF-AAMA drawings.

Usage:
  check_grading_runs.py BEFORE_DUMP AFTER_DUMP BEFORE_DXF AFTER_DXF PIECE EDIT

The dumps are what `qorhost ... dump` prints before and after the edit; each drawing has its
grade rule table beside it (same name, ending .rul), read here with ezdxf and a small parser.
EDIT says what the per-size offsets of the piece's points became, from the first dump:
  copy:S:T           point #T takes the offsets of #S
  add:S:T            point #T takes its offsets plus those of #S
  distribute:A:B     the inner points of the ring run from #A to #B take, size by size, the
                     blend of the ends' offsets by arc length along the run
  parallel:A:B:D,..  every point of the ring run from #A to #B takes, size by size, the
                     distance D (cm) along the outward normal of the straight run
Several edits joined by "+" apply together, each read from the first dump. Every other point
keeps its offsets. In the drawing, the rules that changed are those of the
points that changed, in the table's unit (METRIC: mm, ENGLISH: inches). Exits 0 when all holds.
"""
import math
import re
import sys

from grading_files import TOLERANCE, close, pairs, rule_points

problems = []


def expect(condition, message):
    if not condition:
        problems.append(message)


def read_dump(path, wanted_piece):
    """{number: (position, deltas)} and the ring of the piece's first contour."""
    points, ring, piece = {}, [], None
    for raw in open(path, encoding="utf-8").read().splitlines():
        m = re.match(r"Piece \d+ \"(.*)\" style", raw)
        if m:
            piece = m.group(1)
        if piece != wanted_piece:
            continue
        m = re.match(r"    #(\d+) (\(-?[\d.]+, -?[\d.]+\)) .* grading (.*)$", raw)
        if m:
            points[int(m.group(1))] = (pairs(m.group(2))[0], pairs(m.group(3).split(" irregular ")[0]))
        m = re.match(r"    ring (.*)$", raw)
        if m and not ring:
            ring = [int(n) for n in re.findall(r"#(\d+)", m.group(1))]
    return points, ring


def ring_run(ring, a, b):
    i = ring.index(a)
    run = [ring[i]]
    while run[-1] != b:
        i = (i + 1) % len(ring)
        run.append(ring[i])
    return run


def wanted_deltas(edits, points, ring):
    result = {}
    for edit in edits.split("+"):
        result.update(one_edit(edit, points, ring))
    return result


def one_edit(edit, points, ring):
    kind, *args = edit.split(":")
    if kind in ("copy", "add"):
        s, t = int(args[0]), int(args[1])
        source, target = points[s][1], points[t][1]
        if kind == "copy":
            return {t: list(source)}
        return {t: [(a[0] + b[0], a[1] + b[1]) for a, b in zip(target, source)]}
    run = ring_run(ring, int(args[0]), int(args[1]))
    places = [points[n][0] for n in run]
    if kind == "distribute":
        lengths = [0.0]
        for p, q in zip(places, places[1:]):
            lengths.append(lengths[-1] + math.dist(p, q))
        first, last = points[run[0]][1], points[run[-1]][1]
        result = {}
        for n, length in zip(run[1:-1], lengths[1:-1]):
            t = length / lengths[-1]
            result[n] = [(a[0] * (1 - t) + b[0] * t, a[1] * (1 - t) + b[1] * t) for a, b in zip(first, last)]
        return result
    # The ring turns counter-clockwise: the outward normal is the run's direction turned right.
    dx, dy = places[-1][0] - places[0][0], places[-1][1] - places[0][1]
    length = math.hypot(dx, dy)
    normal = (dy / length, -dx / length)
    distances = [float(d) for d in args[2].split(",")]
    return {n: [(d * normal[0], d * normal[1]) for d in distances] for n in run}


def main(before_dump, after_dump, before_dxf, after_dxf, piece, edit):
    before, ring = read_dump(before_dump, piece)
    after, _ = read_dump(after_dump, piece)
    expect(bool(before), "no piece %s in the dump" % piece)
    if problems:
        return
    wanted = wanted_deltas(edit, before, ring)
    for n in before:
        deltas = wanted.get(n, before[n][1])
        expect(close(after[n][1], deltas, TOLERANCE), "dump: #%d is %s, not %s" % (n, after[n][1], deltas))
    # A change below the dump's precision may or may not reach the rule table's.
    changed_points = [n for n in wanted if not close(wanted[n], before[n][1], 1e-9)]
    clearly_changed = [n for n in wanted if not close(wanted[n], before[n][1], TOLERANCE)]

    old_blocks, factor = rule_points(before_dxf)
    old = [rule for block in old_blocks for rule in block]
    new = [rule for block in rule_points(after_dxf)[0] for rule in block]
    expect(len(old) == len(new), "the drawings hold different points")
    changed = [n_rule for o, n_rule in zip(old, new) if not close(o, n_rule, 1e-9)]
    expect(len(clearly_changed) <= len(changed) <= len(changed_points),
           "%d rules changed in the drawing, not %d to %d"
           % (len(changed), len(clearly_changed), len(changed_points)))
    for rule in changed:
        scaled = [(x / factor, y / factor) for x, y in rule]
        expect(any(close(scaled, wanted[n], 1e-3) for n in changed_points),
               "rule %s is no point's new offsets %s" % (scaled, [wanted[n] for n in changed_points]))


if __name__ == "__main__":
    if len(sys.argv) != 7:
        print(__doc__)
        sys.exit(2)
    main(*sys.argv[1:])
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)
