"""Compares the host's dump of a document with the dump of the same document exported and
imported again: the same size numbers, and per piece (in document order) the same numbers of
points, lines, punch holes and texts, and for every point one of the same feature code whose
position (from the piece's lowest point corner) and offsets in every size lie within the
tolerance, under the same name. Prints what differs and exits 1 when anything does.

    compare_dumps.py BEFORE.dump AFTER.dump TOLERANCE_CM
"""
import re
import sys


def parse(path):
    sizes, pieces, piece = [], [], None
    for raw in open(path, encoding="utf-8"):
        m = re.match(r"  \d+: number (\d+) name", raw)
        if m and piece is None:
            sizes.append(int(m.group(1)))
            continue
        m = re.match(r'Piece \d+ "(.*)"', raw)
        if m:
            piece = {"name": m.group(1), "points": [], "Lines": 0, "Texts": 0, "Punch holes": 0}
            pieces.append(piece)
            continue
        if piece is None:
            continue
        m = re.match(r"    #\d+ \((\S+), (\S+)\) type \d+ code (\d+)(.*)$", raw)
        if m:
            rest = m.group(4)
            grading = [(float(x), float(y)) for x, y in re.findall(r"\((\S+), (\S+)\)", rest.split("grading")[1])] \
                if "grading" in rest else []
            piece["points"].append((float(m.group(1)), float(m.group(2)), int(m.group(3)), grading))
            continue
        m = re.match(r"  (Lines|Texts|Punch holes): (\d+)", raw)
        if m:
            piece[m.group(1)] = int(m.group(2))
    return sizes, pieces


def placed(piece):
    points = piece["points"]
    if not points:
        return []
    x0 = min(p[0] for p in points)
    y0 = min(p[1] for p in points)
    return [(p[0] - x0, p[1] - y0, p[2], p[3]) for p in points]


def distance(a, b):
    if a[2] != b[2] or len(a[3]) != len(b[3]):
        return None
    parts = [abs(a[0] - b[0]), abs(a[1] - b[1])]
    parts += [abs(u - v) for g, h in zip(a[3], b[3]) for u, v in zip(g, h)]
    return max(parts)


def main():
    before, after, tolerance = parse(sys.argv[1]), parse(sys.argv[2]), float(sys.argv[3])
    problems = []
    if before[0] != after[0]:
        problems.append("sizes %s became %s" % (before[0], after[0]))
    if len(before[1]) != len(after[1]):
        problems.append("%d pieces became %d" % (len(before[1]), len(after[1])))
    for a, b in zip(before[1], after[1]):
        # A name the document repeats is numbered by the writer ("FRONT 2"), with its warning.
        repeated = [p["name"] for p in before[1]].count(a["name"]) > 1
        renumbered = repeated and re.fullmatch(re.escape(a["name"]) + r" \d+", b["name"])
        if a["name"] != b["name"] and not renumbered:
            problems.append("piece %s came back named %s" % (a["name"], b["name"]))
        for key in ("Lines", "Texts", "Punch holes"):
            if a[key] != b[key]:
                problems.append("%s: %s %d became %d" % (a["name"], key, a[key], b[key]))
        pa, pb = placed(a), placed(b)
        if len(pa) != len(pb):
            problems.append("%s: %d points became %d" % (a["name"], len(pa), len(pb)))
        for point in pa:
            near = [d for d in (distance(point, other) for other in pb) if d is not None]
            # The dumps' decimals differ by whole units; a float's noise is no difference.
            if not near or min(near) > tolerance + 1e-9:
                problems.append("%s: point %s code %d has no match (nearest %s)"
                                % (a["name"], point[:2], point[2], min(near) if near else None))
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
