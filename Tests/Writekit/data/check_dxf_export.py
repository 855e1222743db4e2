"""Checks exported DXF-AAMA and DXF-ASTM drawings with ezdxf, an independent DXF library.

Usage:
  check_dxf_export.py check DUMP DXF [RUL] [--per-size] [--astm] [--sewing-lines]
      DUMP is the document as `qorhost ... dump` prints it. Without --per-size the drawing holds
      one block per piece with "# n" rule texts and RUL is its grade rule table; with it, one block
      per piece and size and no rule texts. --sewing-lines: the seam lines were exported.
      Several checks may follow each other, separated by "+".
  check_dxf_export.py measure DUMP DXF PIECE A B D1 D2 [C D E1 E2]
      Measures the seam lines (layer 14) of the block of piece PIECE (1-based) against its
      contour points #A and #B: some seam line must run outside the edge A-B at an allowance
      growing linearly from D1 at A to D2 at B (extended past the ends). With a second edge C-D,
      a seam line must follow it likewise, and the first seam's end must be the second's start.
  check_dxf_export.py host QORHOST SCRIPT SAMPLE WORKDIR
      Draws with the line tool from SCRIPT, and imports the DXF-AAMA drawing SAMPLE, through
      QORHOST; prints each document's dump and exports it as DXF-AAMA and DXF-ASTM, then checks
      the drawings and their rule tables.

Exits 0 when everything matches, else prints what does not and exits 1.
"""
import os
import re
import subprocess
import sys

import ezdxf
from ezdxf.audit import AuditError

TOLERANCE = 2e-4  # the dump's 4 decimals, the drawing's 6 significant digits
KNOWN_LAYERS = {"1", "2", "3", "4", "5", "7", "8", "9", "11", "13", "14"}
NOTCH_CODES = {2, 3, 4, 10}
PUNCH_CODES = {5, 6}
INNER_TYPE = 3

problems = []


def expect(condition, message):
    if not condition:
        problems.append(message)
    return condition


# The document, from the dump.

class Piece:
    def __init__(self, name):
        self.name = name
        self.points = {}   # number -> (x, y, type, code, [deltas])
        self.ring = []     # point numbers
        self.lines = []    # (kind, [point numbers along the line])
        self.punch_holes = []
        self.texts = []    # the lines of the piece's texts


def numbers(text):
    return [int(n) for n in re.findall(r"#(\d+)", text)]


def pairs(text):
    return [(float(x), float(y)) for x, y in re.findall(r"\((-?[\d.]+), (-?[\d.]+)\)", text)]


def parse_dump(text):
    sizes, base, pieces = [], None, []
    piece, line = None, None
    for raw in text.splitlines():
        m = re.match(r"Sizes: \d+(?:, base \"(.*)\")?$", raw)
        if m:
            base = m.group(1)
            continue
        m = re.match(r"  \d+: number (-?\d+) name \"(.*)\" break", raw)
        if m and piece is None:
            sizes.append((int(m.group(1)), m.group(2)))
            continue
        m = re.match(r"Piece \d+ \"(.*)\" style (\d+)", raw)
        if m:
            piece = Piece(m.group(1))
            pieces.append(piece)
            line = None
            continue
        if piece is None:
            continue
        m = re.match(r"    #(\d+) \((-?[\d.]+), (-?[\d.]+)\) type (\d+) code (\d+)(.*)$", raw)
        if m:
            grading = m.group(6).split(" grading ")
            deltas = pairs(grading[1]) if len(grading) > 1 else []
            piece.points[int(m.group(1))] = (float(m.group(2)), float(m.group(3)), int(m.group(4)),
                                             int(m.group(5)), deltas)
            continue
        m = re.match(r"    ring (.*)$", raw)
        if m:
            piece.ring = numbers(m.group(1))
            continue
        m = re.match(r"    line \d+ kind (\d+) #(\d+)-#(\d+)", raw)
        if m:
            line = [int(m.group(1)), [int(m.group(2)), int(m.group(3))]]
            piece.lines.append(line)
            continue
        m = re.match(r"      curve .* inner \d+(.*)$", raw)
        if m and line is not None:
            line[1][1:1] = numbers(m.group(1))
            continue
        m = re.match(r'    text \d+ "((?:[^"\\]|\\.)*)" at ', raw)
        if m:
            content = re.sub(r"\\(.)", lambda e: "\n" if e.group(1) == "n" else e.group(1), m.group(1))
            piece.texts.extend(line for line in content.split("\n") if line)
            continue
        m = re.match(r"  Punch holes: \d+(.*)$", raw)
        if m:
            piece.punch_holes = numbers(m.group(1))
            continue
    base_index = next((i for i, s in enumerate(sizes) if s[1] == base), 0)
    return sizes, base_index, pieces


def position(point, size=None):
    x, y, _, _, deltas = point
    if size is not None and size < len(deltas):
        return (x + deltas[size][0], y + deltas[size][1])
    return (x, y)


def lower_left(pieces):
    xs, ys = [], []
    for piece in pieces:
        for point in piece.points.values():
            for size in [None] + list(range(len(point[4]))):
                x, y = position(point, size)
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys)) if xs else (0.0, 0.0)


# The drawing, through ezdxf.

def near(a, b):
    return abs(a[0] - b[0]) <= TOLERANCE * max(1.0, abs(b[0])) and \
        abs(a[1] - b[1]) <= TOLERANCE * max(1.0, abs(b[1]))


def read_drawing(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    for error in auditor.errors:
        expect(False, "%s: audit error %s: %s" % (path, error.code, error.message))
    for fix in auditor.fixes:
        # ezdxf reports this one on the R12 polylines it writes itself: no handles, so no owners.
        quirk = fix.code == AuditError.INVALID_OWNER_HANDLE and "SEQEND" in fix.message
        expect(quirk, "%s: audit fix %s: %s" % (path, fix.code, fix.message))
    return doc


def entities(block, kind, layer):
    return [e for e in block if e.dxftype() == kind and e.dxf.layer == layer]


def xy(vector):
    return (vector[0], vector[1])


def check_layers(doc, path):
    for layout in list(doc.blocks) + [doc.modelspace()]:
        for entity in layout:
            expect(entity.dxf.layer in KNOWN_LAYERS,
                   "%s: %s on unknown layer %s" % (path, entity.dxftype(), entity.dxf.layer))


def check_block(block, piece, offset, size, with_rules, sewing, label):
    # Positions as the drawing holds them: base (or de-sized) position moved by the offset.
    def at(number):
        x, y = position(piece.points[number], size)
        return (x + offset[0], y + offset[1])

    texts = [e.dxf.text for e in entities(block, "TEXT", "1")]
    expect(any(t.startswith("PIECE NAME: " + " ".join(piece.name.split())) for t in texts),
           "%s: no PIECE NAME text for %r in %s" % (label, piece.name, texts[:1]))
    for line in piece.texts:
        expect(line in texts, "%s: piece text %r not on layer 1" % (label, line))

    boundaries = entities(block, "POLYLINE", "1")
    if expect(len(boundaries) == 1, "%s: %d boundaries" % (label, len(boundaries))):
        vertices = [xy(v.dxf.location) for v in boundaries[0].vertices]
        expect(boundaries[0].is_closed, "%s: boundary not closed" % label)
        expect(len(vertices) == len(piece.ring),
               "%s: %d boundary vertices, the contour has %d" % (label, len(vertices), len(piece.ring)))
        for number in piece.ring:
            expect(any(near(v, at(number)) for v in vertices),
                   "%s: contour point #%d at %s is not a vertex" % (label, number, at(number)))

    on_lines = {n for _, points in piece.lines for n in points}
    inner = [n for n in piece.ring if piece.points[n][2] == INNER_TYPE]
    inner += [n for kind, points in piece.lines if kind in (0, 20) for n in points[1:-1]]
    turns = [n for n in piece.ring if piece.points[n][2] != INNER_TYPE]
    turns += [n for kind, points in piece.lines if kind in (0, 20) for n in (points[0], points[-1])]
    free = [n for n in piece.points if n not in piece.ring and n not in on_lines]
    turns += free
    seams = [points for kind, points in piece.lines if kind == 11]
    expect(len(entities(block, "LINE", "14")) + len(entities(block, "POLYLINE", "14")) == (len(seams) if sewing else 0),
           "%s: seam lines on layer 14 do not match the %d of the document" % (label, len(seams)))
    if sewing:
        turns += [n for points in seams for n in (points[0], points[-1])]
        inner += [n for points in seams for n in points[1:-1]]
    expected = {"2": turns, "3": inner,
                "4": [n for n in piece.ring if piece.points[n][3] in NOTCH_CODES],
                "13": [n for n in piece.points if piece.points[n][3] in PUNCH_CODES]}
    found = {}
    for layer, wanted in expected.items():
        points = [xy(e.dxf.location) for e in entities(block, "POINT", layer)]
        found[layer] = points
        expect(len(points) == len(wanted),
               "%s: %d points on layer %s, the document has %d" % (label, len(points), layer, len(wanted)))
        for number in wanted:
            expect(any(near(p, at(number)) for p in points),
                   "%s: point #%d at %s missing on layer %s" % (label, number, at(number), layer))

    internal = [kind for kind, _ in piece.lines if kind in (0, 20)]
    drawn = entities(block, "LINE", "11") + entities(block, "POLYLINE", "11")
    expect(len(drawn) == len(internal), "%s: %d internal lines, the document has %d"
           % (label, len(drawn), len(internal)))
    expect(len(entities(block, "LINE", "7")) == 1, "%s: no grain line" % label)

    rules = {}
    for layer in ("2", "3"):
        texts = [(e.dxf.text, xy(e.dxf.insert)) for e in entities(block, "TEXT", layer)]
        if not with_rules:
            expect(not texts, "%s: rule texts on layer %s without a rule table" % (label, layer))
            continue
        expect(len(texts) == len(found[layer]),
               "%s: %d rule texts for %d points on layer %s" % (label, len(texts), len(found[layer]), layer))
        for text, where in texts:
            m = re.match(r"# (\d+)$", text)
            if not expect(m, "%s: text %r on layer %s is no rule text" % (label, text, layer)):
                continue
            expect(any(near(where, p) for p in found[layer]),
                   "%s: rule text %s stands on no point" % (label, text))
            number = next((n for n in (expected[layer]) if near(where, at(n))), None)
            if number is not None:
                rules.setdefault(int(m.group(1)), []).append(piece.points[number][4])
    return rules


def read_rule_table(path):
    with open(path, encoding="latin-1") as handle:
        lines = handle.read().split("\n")
    header, rules, current = {}, {}, None
    for line in lines:
        m = re.match(r"RULE: DELTA (\d+)$", line)
        if m:
            current = int(m.group(1))
            rules[current] = []
            continue
        if current is not None and line.strip() and line != "END":
            rules[current] += [(float(x), float(y)) for x, y in re.findall(r"(-?[\d.]+),\s*(-?[\d.]+)", line)]
            continue
        m = re.match(r"([A-Z ]+): (.*)$", line)
        if m and current is None:
            header[m.group(1)] = m.group(2)
    expect(lines[-2:] == ["END", ""], "%s: does not end with END" % path)
    return header, rules


def check(dump_path, dxf_path, rul_path, per_size, astm, sewing=False):
    with open(dump_path, encoding="utf-8") as handle:
        sizes, base_index, pieces = parse_dump(handle.read())
    doc = read_drawing(dxf_path)
    check_layers(doc, dxf_path)
    lower = lower_left(pieces)
    offset = (-lower[0], -lower[1])

    size_passes = list(range(len(sizes))) if per_size and sizes else [None]
    blocks = [b for b in doc.blocks if not b.name.startswith("*")]
    expect([b.name for b in blocks] == [str(i + 1) for i in range(len(pieces) * len(size_passes))],
           "%s: blocks %s for %d pieces" % (dxf_path, [b.name for b in blocks], len(pieces)))
    inserts = [e.dxf.name for e in doc.modelspace() if e.dxftype() == "INSERT"]
    expect(inserts == [b.name for b in blocks], "%s: inserts %s" % (dxf_path, inserts))

    used = {}
    for index, piece in enumerate(pieces):
        for k, size in enumerate(size_passes):
            block_index = index * len(size_passes) + k
            if block_index >= len(blocks):
                break
            label = "%s block %s" % (os.path.basename(dxf_path), blocks[block_index].name)
            found = check_block(blocks[block_index], piece, offset, size, not per_size, sewing, label)
            for number, gradings in found.items():
                used.setdefault(number, []).extend(gradings)
            if size is not None:
                texts = [e.dxf.text for e in entities(blocks[block_index], "TEXT", "1")]
                expect("SIZE: %d" % sizes[size][0] in texts, "%s: no SIZE text of %d" % (label, sizes[size][0]))

    header = {e.dxf.text.split(": ")[0].upper(): e.dxf.text.split(": ", 1)[-1]
              for e in doc.modelspace() if e.dxftype() == "TEXT"}
    expect(header.get("UNITS") == "METRIC", "%s: units %s" % (dxf_path, header.get("UNITS")))
    if astm:
        expect(header.get("ASTM/D13 PROPOSAL 1 VERSION") == "D 6963", "%s: no ASTM version text" % dxf_path)
    if per_size or not rul_path:
        return

    stem = os.path.splitext(os.path.basename(rul_path))[0]
    expect(header.get("GRADE RULE TABLE") == stem, "%s: names the table %s" % (dxf_path, header.get("GRADE RULE TABLE")))
    table, rules = read_rule_table(rul_path)
    expect(int(table.get("NUMBER OF SIZES", "-1")) == len(sizes), "%s: number of sizes" % rul_path)
    expect(table.get("SIZE LIST", "").split() == [str(n) for n, _ in sizes], "%s: size list" % rul_path)
    if sizes:
        expect(table.get("SAMPLE SIZE") == str(sizes[base_index][0]), "%s: sample size" % rul_path)
    expect(sorted(rules) == list(range(1, len(rules) + 1)), "%s: rules not numbered 1 to n" % rul_path)
    expect(set(used) == set(rules), "%s: rules used %s, listed %s" % (rul_path, sorted(used), sorted(rules)))
    for number, gradings in used.items():
        deltas = rules.get(number)
        if deltas is None:
            continue
        expect(len(deltas) == len(sizes), "%s: rule %d has %d offsets" % (rul_path, number, len(deltas)))
        for grading in gradings:
            for s, delta in enumerate(deltas):
                wanted = (0.0, 0.0) if s == base_index or s >= len(grading) else \
                    (grading[s][0] * 10.0, grading[s][1] * 10.0)
                expect(abs(delta[0] - wanted[0]) <= 2e-3 and abs(delta[1] - wanted[1]) <= 2e-3,
                       "%s: rule %d size %d is %s, a point of it grades %s mm" % (rul_path, number, s, delta, wanted))


def seam_vertices(entity):
    if entity.dxftype() == "LINE":
        return [xy(entity.dxf.start), xy(entity.dxf.end)]
    return [xy(v.dxf.location) for v in entity.vertices]


# The seam line of the block whose every vertex lies at the allowance that runs linearly from
# d1 at a to d2 at b, on the side away from the piece's inside (`inside`).
def seam_along(seams, a, b, d1, d2, inside):
    ax, ay = b[0] - a[0], b[1] - a[1]
    length = (ax * ax + ay * ay) ** 0.5
    def rule(v):
        t = ((v[0] - a[0]) * ax + (v[1] - a[1]) * ay) / length ** 2
        side = ((v[0] - a[0]) * ay - (v[1] - a[1]) * ax) / length
        return abs(side) - (d1 + (d2 - d1) * t), side * inside
    for vertices in seams:
        checks = [rule(v) for v in vertices]
        if all(abs(miss) <= TOLERANCE * 10 and outside < 0 for miss, outside in checks):
            return vertices
    return None


def measure(dump_path, dxf_path, piece_number, edges):
    with open(dump_path, encoding="utf-8") as handle:
        _, _, pieces = parse_dump(handle.read())
    doc = read_drawing(dxf_path)
    offset = lower_left(pieces)
    piece = pieces[piece_number - 1]
    block = [b for b in doc.blocks if not b.name.startswith("*")][piece_number - 1]
    seams = [seam_vertices(e) for e in entities(block, "LINE", "14") + entities(block, "POLYLINE", "14")]
    def at(number):
        x, y = position(piece.points[number])
        return (x - offset[0], y - offset[1])
    ring = [at(n) for n in piece.ring]
    cx, cy = sum(p[0] for p in ring) / len(ring), sum(p[1] for p in ring) / len(ring)
    found = []
    for a, b, d1, d2 in edges:
        pa, pb = at(a), at(b)
        inside = (cx - pa[0]) * (pb[1] - pa[1]) - (cy - pa[1]) * (pb[0] - pa[0])
        line = seam_along(seams, pa, pb, d1, d2, 1.0 if inside > 0 else -1.0)
        expect(line is not None, "%s: no seam line along #%d-#%d at %g to %g in %s" % (dxf_path, a, b, d1, d2, seams))
        found.append(line)
    if len(found) == 2 and all(found):
        expect(near(found[0][-1], found[1][0]), "%s: the seams end at %s and start at %s"
               % (dxf_path, found[0][-1], found[1][0]))


def host(qorhost, script, sample, workdir):
    os.makedirs(workdir, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=workdir, XDG_CONFIG_HOME=workdir)
    sources = (("drawn", ["tool", "line", script]), ("imported", ["import", "DXF-AAMA", sample]))
    for source, verbs in sources:
        for fmt, astm in (("DXF-AAMA", False), ("DXF-ASTM", True)):
            target = os.path.join(workdir, "%s-%s.dxf" % (source, fmt[4:].lower()))
            run = subprocess.run([qorhost] + verbs + ["dump", "export", fmt, target],
                                 capture_output=True, text=True, env=env, timeout=120)
            if not expect(run.returncode == 0, "qorhost %s %s failed: %s" % (source, fmt, run.stderr.strip())):
                continue
            dump = target + ".dump"
            with open(dump, "w", encoding="utf-8") as handle:
                handle.write(run.stdout)
            check(dump, target, os.path.splitext(target)[0] + ".rul", False, astm)


def main(arguments):
    if len(arguments) >= 3 and arguments[0] == "check":
        jobs = [[]]
        for argument in arguments[1:]:
            if argument == "+":
                jobs.append([])
            else:
                jobs[-1].append(argument)
        for job in jobs:
            files = [a for a in job if not a.startswith("--")]
            check(files[0], files[1], files[2] if len(files) > 2 else None,
                  "--per-size" in job, "--astm" in job, "--sewing-lines" in job)
    elif len(arguments) in (8, 12) and arguments[0] == "measure":
        numbers = arguments[4:]
        edges = [(int(numbers[i]), int(numbers[i + 1]), float(numbers[i + 2]), float(numbers[i + 3]))
                 for i in range(0, len(numbers), 4)]
        measure(arguments[1], arguments[2], int(arguments[3]), edges)
    elif len(arguments) == 5 and arguments[0] == "host":
        host(arguments[1], arguments[2], arguments[3], arguments[4])
    else:
        print(__doc__)
        return 2
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
