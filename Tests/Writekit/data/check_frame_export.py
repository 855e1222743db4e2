"""Checks frame text files written through the host with Python's csv reader.

Usage:
  check_frame_export.py host QORHOST SCRIPT SAMPLE WORKDIR
      Imports the DXF-AAMA drawing SAMPLE through QORHOST, draws the frames of SCRIPT with the
      frame tool (two sets or more), prints the document's dump and exports it as "Frame": one
      chosen set (frameset), every set (no frameset: one file per set beside the named file)
      and two sets named in reverse order. Each file must end its lines with CR alone, read
      as TAB-separated cells with 4 + n cells on every frame line, and hold every value of the
      dump in centimetres. A Specs export of the drawn document (no specs) must be refused.

Exits 0 when everything matches, else prints what does not and exits 1.
"""
import csv
import os
import re
import shutil
import subprocess
import sys

TOLERANCE = 1.5e-4  # both texts round the same value to 4 decimals
TYPE_WORDS = {1: "Folded", 2: "Opened", 3: "Half"}

problems = []
ENVIRONMENT = dict(os.environ)


def expect(condition, message):
    if not condition:
        problems.append(message)
    return condition


def values(text):
    return [float(v) for v in text.split()]


def parse_dump(text):
    """Sizes (number, break) and frame sets: name -> centres [(name, type, [frames])], links."""
    sizes, sets, current, center = [], {}, None, None
    element = None
    for raw in text.splitlines():
        m = re.match(r"  \d+: number (-?\d+) name \"(.*)\" break (\S+)", raw)
        if m and not sets:
            sizes.append((m.group(1), m.group(3)))
            continue
        m = re.match(r"  Set \d+ \"(.*)\"$", raw)
        if m:
            current = {"centres": [], "links": []}
            sets.setdefault(m.group(1), current)
            continue
        if current is None:
            continue
        m = re.match(r"    Center \"(.*)\" characteristic (\d+)", raw)
        if m:
            center = {"name": m.group(1), "type": int(m.group(2)), "frames": []}
            current["centres"].append(center)
            continue
        m = re.match(r"      Frame \"(.*)\" sides", raw)
        if m:
            element = {"name": m.group(1), "measures": [], "levels": []}
            center["frames"].append(element)
            continue
        m = re.match(r"    Link \"(.*)\" frames", raw)
        if m:
            element = {"name": m.group(1), "measures": [], "levels": []}
            current["links"].append(element)
            continue
        m = re.match(r"\s+(measures|levels) (.*)$", raw)
        if m and element is not None:
            element[m.group(1)] = values(m.group(2))
            continue
        if re.match(r"    \S", raw):
            element = None
    return sizes, sets


def close(a, b):
    return abs(a - b) <= TOLERANCE


def check_values(cells, expected, where):
    if not expect(len(cells) == len(expected), "%s: %d value cells, the dump has %d" %
                  (where, len(cells), len(expected))):
        return
    for i, (cell, value) in enumerate(zip(cells, expected)):
        expect(close(float(cell), value), "%s: size %d is %s, the dump has %.4f" % (where, i + 1, cell, value))


def check_file(path, style_file, sizes, frame_set, set_name):
    where = os.path.basename(path)
    if not expect(os.path.isfile(path), "%s was not written" % where):
        return
    kind = subprocess.run(["file", path], capture_output=True, text=True).stdout
    expect("with CR line terminators" in kind, "%s: file says %r" % (where, kind.strip()))
    with open(path, "rb") as handle:
        expect(b"\n" not in handle.read(), "%s holds a line feed" % where)
    with open(path, newline="", encoding="utf-8") as handle:
        rows = list(csv.reader(handle, delimiter="\t"))
    n = len(sizes)
    expect(rows[0] == ["Style File:", style_file], "%s: line 1 is %r" % (where, rows[0]))
    expect(rows[1] == [], "%s: line 2 is %r" % (where, rows[1]))
    expect(rows[2] == ["Number of Sizes:", str(n)], "%s: line 3 is %r" % (where, rows[2]))
    expect(rows[3] == ["", "", "", ""] + [b for _, b in sizes], "%s: line 4 is %r" % (where, rows[3]))
    expect(rows[4] == ["Center Name", "Type", "Formula", "Name"] + [s for s, _ in sizes],
           "%s: line 5 is %r" % (where, rows[4]))
    body = rows[5:]
    for row_number, row in enumerate(body, 6):
        expect(len(row) == 4 + n, "%s: line %d has %d cells, not %d" % (where, row_number, len(row), 4 + n))

    expected = []
    for centre in frame_set["centres"]:
        for frame in centre["frames"]:
            expected.append((centre["name"], TYPE_WORDS[centre["type"]], frame))
    expect(not frame_set["links"], "%s: the drawn set has links, which the check does not know" % where)
    expect(len(body) == 2 * len(expected), "%s: %d element lines for %d frames of %s" %
           (where, len(body), len(expected), set_name))
    for index, (centre, type_word, frame) in enumerate(expected):
        if 2 * index + 1 >= len(body):
            break
        measure, level = body[2 * index], body[2 * index + 1]
        label = "%s, frame %s" % (where, frame["name"])
        expect(measure[:4] == [centre, type_word, "", frame["name"]], "%s: measure line %r" % (label, measure[:4]))
        zero = all(close(v, 0.0) for v in frame["levels"])
        expect(level[:4] == ["", "", "", "Origin Level" if zero else "Level"], "%s: level line %r" % (label, level[:4]))
        check_values(measure[4:], frame["measures"], label + " measures")
        check_values(level[4:], frame["levels"], label + " levels")


def run(qorhost, arguments, expect_success=True):
    result = subprocess.run([qorhost] + arguments, capture_output=True, text=True, env=ENVIRONMENT, timeout=120)
    if expect_success and result.returncode != 0:
        problems.append("qorhost %s failed: %s" % (" ".join(arguments), result.stderr.strip()))
    return result


def host(qorhost, script, sample, work):
    # The host's saved options in a folder of the check's own, so that none from elsewhere apply.
    shutil.rmtree(work, ignore_errors=True)
    workdir = os.path.join(work, "files")
    config = os.path.join(work, "config")
    os.makedirs(workdir)
    os.makedirs(config)
    ENVIRONMENT.update(QT_QPA_PLATFORM="offscreen", HOME=config, XDG_CONFIG_HOME=config)
    drawn = ["import", "DXF-AAMA", sample, "tool", "frame", script]
    dump = run(qorhost, drawn + ["dump"]).stdout
    sizes, sets = parse_dump(dump)
    names = list(sets)
    if not expect(len(names) >= 2, "the script drew %d frame sets, not two or more" % len(names)):
        return
    style = os.path.basename(sample)

    one = os.path.join(workdir, "one.txt")
    run(qorhost, drawn + ["frameset", names[1], "export", "Frame", one])
    check_file(one, style, sizes, sets[names[1]], names[1])

    every = os.path.join(workdir, "every.txt")
    run(qorhost, drawn + ["export", "Frame", every])
    for name in names:
        check_file(os.path.join(workdir, "every-%s.txt" % name), style, sizes, sets[name], name)

    two = os.path.join(workdir, "two.txt")
    run(qorhost, drawn + ["frameset", names[1], "frameset", names[0], "export", "Frame", two])
    for name in names[:2]:
        check_file(os.path.join(workdir, "two-%s.txt" % name), style, sizes, sets[name], name)
    expect(sorted(os.listdir(workdir)) == sorted(["one.txt", "two-%s.txt" % names[0], "two-%s.txt" % names[1]] +
                                                 ["every-%s.txt" % n for n in names]),
           "files written: %s" % sorted(os.listdir(workdir)))

    refused = run(qorhost, drawn + ["export", "Specs", os.path.join(workdir, "specs.txt")], False)
    expect(refused.returncode == 1 and "cannot be exported as Specs" in refused.stderr,
           "a Specs export without specs: exit %d, %r" % (refused.returncode, refused.stderr.strip()))


def main(argv):
    if len(argv) == 6 and argv[1] == "host":
        host(*argv[2:])
    else:
        print(__doc__)
        return 2
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
