"""Checks drawings and grade-rule files of the older IBA converter with ezdxf and the host.

Usage:
  check_dxfconv.py TOOL QORHOST WORKDIR
      TOOL builds drawings through the converter's exported functions from a script and saves
      them (Tests/Morphkit/DxfDrawingTool.cpp). Each drawing below is written with rule
      files, with one block per size, and in inches; ezdxf reads every drawing (a clean audit,
      but for the R12 SEQEND owner fix), and its blocks, INSERTs, layers, points, notches, texts
      and "# k" rule texts must be what the model says, as computed here by hand; the rule
      files must list the model's offsets. Then QORHOST imports each metric drawing as
      DXF-AAMA and must find its pieces, sizes, base size, point counts and grading.

Exits 0 when everything matches, else prints what does not and exits 1.
"""
import json
import os
import re
import subprocess
import sys

# The export check's ezdxf reading (its audit, with the R12 SEQEND quirk) and its problem list.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Writekit", "data"))
from check_dxf_export import expect, problems, read_drawing  # noqa: E402

MM_PER_INCH = 25.4
PIECE_GAP = 10.0
TOLERANCE = 1e-4


def near(a, b, tolerance=TOLERANCE):
    return abs(a - b) <= tolerance


# The drawing: sizes S M L with M the sample size, three grade rules in millimetres (one pair a
# size), and two pieces whose points name their rule by index.
SIZES = ["S", "M", "L"]
BASE = 1
RULES = [
    [(-5.0, -5.0), (0.0, 0.0), (5.0, 5.0)],
    [(-10.0, 8.0), (0.0, 0.0), (10.0, -8.0)],
    [(-2.0, -2.0), (0.0, 0.0), (2.0, 2.5)],
]
# name, quantities, fabric, elements (type, closed, points (x, y, layer, curve, notch, depth,
# angle, group 39, rule))
PIECES = [
    ("FRONT", (1, 0), "Denim", [
        (1, 1, [(0, 0, 1, 0, 0, 0, 0, 0, 0), (200, 0, 1, 0, 0, 0, 0, 0, 0),
                (200, 300, 1, 1, 0, 0, 0, 0, 1), (100, 350, 1, 1, 0, 0, 0, 0, 1),
                (0, 300, 1, 0, 1, 6.0, 90.0, 2.0, 0)]),
        (8, 0, [(50, 50, 8, 0, 0, 0, 0, 0, 2), (100, 100, 8, 0, 0, 0, 0, 0, 2),
                (150, 50, 8, 0, 0, 0, 0, 0, 2)]),
    ]),
    ("BACK", (2, 2), "Denim", [
        (1, 1, [(-40, 0, 1, 0, 0, 0, 0, 0, 0), (150, 0, 1, 0, 0, 0, 0, 0, 0),
                (150, 250, 1, 0, 0, 0, 0, 0, 1), (-40, 250, 1, 0, 0, 0, 0, 0, 1)]),
    ]),
]


def write_script(path, base, with_rules, inches):
    lines = ["units %d" % (1 if inches else 0), "set %s base %d" % (" ".join(SIZES), BASE)]
    for rule in RULES:
        lines.append("rule " + " ".join("%r,%r" % pair for pair in rule))
    for name, (q1, q2), fabric, elements in PIECES:
        lines.append("piece %s %d %d %s" % (name, q1, q2, fabric))
        for etype, closed, points in elements:
            lines.append("element %d %d" % (etype, closed))
            for p in points:
                lines.append("point " + " ".join(repr(v) for v in p))
    lines.append("save %s %d" % (base, with_rules))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


# The placement, by hand: graded extents, pieces stacked 10 mm apart from a common x.

def point_extent(p):
    x, y, rule = p[0], p[1], p[8]
    dxs = [d[0] for d in RULES[rule]]
    dys = [d[1] for d in RULES[rule]]
    return x + min(dxs), y + min(dys), x + max(dxs), y + max(dys)


def layout():
    extents = []
    for _, _, _, elements in PIECES:
        boxes = [point_extent(p) for _, _, points in elements for p in points]
        extents.append((min(b[0] for b in boxes), min(b[1] for b in boxes),
                        max(b[2] for b in boxes), max(b[3] for b in boxes)))
    offset_x = min(0.0, min(e[0] for e in extents))
    placed, offset_y = [], None
    for i, e in enumerate(extents):
        offset_y = e[1] if i == 0 else offset_y + (extents[i - 1][3] - extents[i - 1][1]) + PIECE_GAP
        placed.append((e, offset_x, offset_y))
    return placed


def written(p, size, placement, scale):
    (min_x, min_y, _, _), offset_x, offset_y = placement
    dx, dy = RULES[p[8]][size]
    return ((p[0] + dx - min_x + offset_x) / scale, (p[1] + dy - min_y + offset_y) / scale)


def check_drawing(path, with_rules, inches):
    scale = MM_PER_INCH if inches else 1.0
    doc = read_drawing(path)
    sizes = [BASE] if with_rules else list(range(len(SIZES)))
    inserts = [e for e in doc.modelspace() if e.dxftype() == "INSERT"]
    expect(len(inserts) == len(PIECES) * len(sizes), "%s: %d INSERTs" % (path, len(inserts)))
    texts = [e.dxf.text for e in doc.modelspace() if e.dxftype() == "TEXT"]
    for (name, (q1, q2), fabric, elements), placement in zip(PIECES, layout()):
        (min_x, min_y, max_x, max_y), offset_x, offset_y = placement
        half = ((max_x - min_x) * 0.5 / scale, (max_y - min_y) * 0.5 / scale)
        for size in sizes:
            block_name = "%s_%s" % (name, SIZES[size])
            where = "%s: block %s" % (path, block_name)
            if not expect(block_name in doc.blocks, where + " missing"):
                continue
            block = doc.blocks[block_name]
            base = block.block.dxf.base_point
            expect(near(base[0], offset_x / scale) and near(base[1], offset_y / scale), where + " base point %s" % (base,))
            refs = [e for e in inserts if e.dxf.name == block_name]
            expect(len(refs) == 1 and near(refs[0].dxf.insert[0], half[0]) and near(refs[0].dxf.insert[1], half[1]),
                   where + ": its INSERT is not at the piece's half size %s" % (half,))
            entities = list(block)
            # The boundary.
            boundaries = [e for e in entities if e.dxftype() == "POLYLINE" and e.dxf.layer == "1"]
            outline = [p for etype, _, points in elements if etype == 1 for p in points]
            if expect(len(boundaries) == 1, where + ": %d boundaries" % len(boundaries)):
                got = [(v.dxf.location[0], v.dxf.location[1]) for v in boundaries[0].vertices]
                want = [written(p, size, placement, scale) for p in outline]
                expect(len(got) == len(want) and all(near(a[0], b[0]) and near(a[1], b[1]) for a, b in zip(got, want)),
                       where + ": boundary %s, expected %s" % (got, want))
            # Turn and curve points, each with its rule text when rules are written.
            everything = [p for _, _, points in elements for p in points]
            for layer, curve in (("2", 0), ("3", 1)):
                want = [written(p, size, placement, scale) for p in everything if (p[3] != 0) == bool(curve)]
                got = [(e.dxf.location[0], e.dxf.location[1]) for e in entities
                       if e.dxftype() == "POINT" and e.dxf.layer == layer]
                expect(len(got) == len(want) and all(near(a[0], b[0]) and near(a[1], b[1]) for a, b in zip(got, want)),
                       where + ": layer %s points %s, expected %s" % (layer, got, want))
                rule_texts = [e.dxf.text for e in entities if e.dxftype() == "TEXT" and e.dxf.layer == layer]
                want_texts = ["# %d" % (p[8] + 1) for p in everything if (p[3] != 0) == bool(curve)] if with_rules else []
                expect(rule_texts == want_texts, where + ": layer %s rule texts %s, expected %s" % (layer, rule_texts, want_texts))
            # Notches: depth as the location's z, group 39 as the thickness, the angle unscaled.
            notches = [e for e in entities if e.dxftype() == "POINT" and e.dxf.layer == "4"]
            want = [p for p in everything if p[4]]
            if expect(len(notches) == len(want), where + ": %d notches" % len(notches)):
                for e, p in zip(notches, want):
                    expect(near(e.dxf.location[2], p[5] / scale) and near(e.dxf.thickness, p[7] / scale)
                           and near(e.dxf.angle, p[6]), where + ": notch values %s" % (e.dxf.location,))
            # Internal lines on their type's layer.
            for etype, closed, points in elements:
                if etype <= 4:
                    continue
                lines = [e for e in entities if e.dxftype() in ("POLYLINE", "LINE") and e.dxf.layer == str(etype)]
                expect(len(lines) == 1 and lines[0].dxftype() == "POLYLINE" and len(list(lines[0].vertices)) == len(points),
                       where + ": internal line of type %d" % etype)
            block_texts = [e.dxf.text for e in entities if e.dxftype() == "TEXT" and e.dxf.layer == "1"]
            for t in ["Piece Name:" + name, "Size:" + SIZES[size], "Quantity: %d,%d" % (q1, q2),
                      "Description: ", "Fabric: " + fabric]:
                expect(t in block_texts, where + ": no text %r" % t)
            flat = 2 if q1 == q2 else 1
            expect(any(t.startswith("ANNOTATION: ") and ("Flat=%d " % flat) in t for t in block_texts),
                   where + ": annotation %s" % block_texts)
        expect(texts.count("Piece Name:" + name) == len(sizes), "%s: reference texts of %s" % (path, name))
    table = os.path.splitext(os.path.basename(path))[0] if with_rules else ""
    for t in ["Sample Size:" + SIZES[BASE], "Units:" + ("ENGLISH" if inches else "METRIC"), "Grade Rule Table:" + table]:
        expect(texts.count(t) == len(sizes) * len(PIECES), "%s: reference text %r %d times" % (path, t, texts.count(t)))


def check_rule_file(path, inches):
    scale = MM_PER_INCH if inches else 1.0
    with open(path) as f:
        text = f.read()
    lines = text.split("\n")
    expect(lines[0] == "ANSI/AAMA VERSION: 1.0.0" and lines[1] == "AUTHOR: QORFileConv", path + ": header")
    expect(re.match(r"CREATION DATE: \d\d\.\d\d\.\d{4}$", lines[2]) is not None, path + ": " + lines[2])
    expect(re.match(r"CREATION TIME: \d\d:\d\d$", lines[3]) is not None, path + ": " + lines[3])
    expect("UNITS: %s\n" % ("ENGLISH" if inches else "METRIC") in text, path + ": units")
    expect("SIZE LIST: %s \n" % " ".join(SIZES) in text, path + ": size list")
    expect("SAMPLE SIZE: %s\n" % SIZES[BASE] in text, path + ": sample size")
    rules = re.split(r"RULE: DELTA (\d+)\n", text)[1:]
    expect(len(rules) == 2 * len(RULES), path + ": %d rules" % (len(rules) // 2))
    for k, body in zip(rules[0::2], rules[1::2]):
        values = [float(v) for v in re.findall(r"-?\d+\.\d+", body)]
        want = [v / scale for pair in RULES[int(k) - 1] for v in pair]
        expect(len(values) == len(want) and all(near(a, b) for a, b in zip(values, want)),
               path + ": rule %s %s, expected %s" % (k, values, want))


def check_import(qorhost, path):
    # The option is saved: keep it in a settings folder of the check's own.
    config = os.path.join(os.path.dirname(path), "config")
    env = dict(os.environ, HOME=config, XDG_CONFIG_HOME=config)
    run = subprocess.run([qorhost, "option", "aama_import_options", "2,1,0,0", "import", "DXF-AAMA", path,
                          "summary", "dump"], capture_output=True, text=True, timeout=120, env=env)
    if not expect(run.returncode == 0, "%s: import failed: %s" % (path, run.stderr.strip())):
        return
    summary = json.loads(run.stdout.splitlines()[0])
    expect(summary["sizes"] == SIZES, "%s: sizes %s" % (path, summary["sizes"]))
    expect(summary["baseSize"] == SIZES[BASE], "%s: base size %s" % (path, summary["baseSize"]))
    # The import lists its pieces by name.
    infos = {p["name"]: p for p in summary["pieces"]}
    dumps = {m.group(1): m.group(2) for m in re.finditer(r'\nPiece \d+ "([^"]*)"(.*?)(?=\nPiece \d+ |\Z)', run.stdout, re.S)}
    expect(sorted(infos) == sorted(p[0] for p in PIECES) and sorted(dumps) == sorted(infos),
           "%s: pieces %s" % (path, sorted(infos)))
    for name, _, _, elements in PIECES:
        if name not in infos or name not in dumps:
            continue
        info, dump = infos[name], dumps[name]
        outline = [p for etype, _, points in elements if etype == 1 for p in points]
        expect(info["points"] == len(outline), "%s: %s has %d points" % (path, name, info["points"]))
        points = re.findall(r"#\d+ \((-?[\d.]+), (-?[\d.]+)\).*?grading((?: \(-?[\d.]+, -?[\d.]+\))+)", dump)
        for i, p in enumerate(outline[:len(points)]):
            got = [tuple(float(v) for v in pair) for pair in re.findall(r"\((-?[\d.]+), (-?[\d.]+)\)", points[i][2])]
            want = [(dx / 10.0, dy / 10.0) for dx, dy in RULES[p[8]]]  # millimetres to centimetres
            expect(len(got) == len(want) and all(near(a[0], b[0]) and near(a[1], b[1]) for a, b in zip(got, want)),
                   "%s: %s point %d grading %s, expected %s" % (path, name, i + 1, got, want))
            first = outline[0]
            rel = (float(points[i][0]) - float(points[0][0]), float(points[i][1]) - float(points[0][1]))
            expect(near(rel[0], (p[0] - first[0]) / 10.0) and near(rel[1], (p[1] - first[1]) / 10.0),
                   "%s: %s point %d at %s from the first" % (path, name, i + 1, rel))


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    tool, qorhost, workdir = sys.argv[1:]
    os.makedirs(workdir, exist_ok=True)
    for label, with_rules, inches in (("rules", 1, False), ("blocks", 0, False), ("inches", 1, True)):
        base = os.path.join(workdir, label)
        for old in (base + ".dxf", base + ".RUL"):
            if os.path.exists(old):
                os.remove(old)
        script = base + ".txt"
        write_script(script, base, with_rules, inches)
        run = subprocess.run([tool, script], capture_output=True, text=True, timeout=60)
        if not expect(run.returncode == 0, "%s: the tool failed: %s" % (label, run.stderr.strip())):
            continue
        check_drawing(base + ".dxf", with_rules, inches)
        expect(os.path.exists(base + ".RUL") == bool(with_rules), label + ": rule file present or absent")
        if with_rules:
            check_rule_file(base + ".RUL", inches)
        if not inches:
            check_import(qorhost, base + ".dxf")
    for problem in problems:
        print(problem)
    print("%s: %d problems" % ("FAILED" if problems else "OK", len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
