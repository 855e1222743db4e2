"""Renders the Illustrator 88 exports of qorhost with ghostscript and compares the drawn
extent with the file's %%BoundingBox.

Usage:
  check_illustrator_export.py QORHOST SCRIPT SAMPLE WORKDIR
      Draws with the line tool from SCRIPT, and imports the DXF-AAMA drawing SAMPLE, through
      QORHOST; exports each document as "Illustrator(TM)" with pieces, with plan and grading
      nest, with every piece detail and at half scale.

The file has no prolog; a test-only one defining its operators is put before it and showpage
after it. Exits 0 when every file renders without error inside its box, else prints what does
not and exits 1.
"""
import os
import re
import shutil
import sys

from hostcheck import DRAWING_PROLOG, expect, problems, run_ghostscript, run_host

NOTCH_CM = 0.5
CM_TO_POINTS = 72 / 2.5396825396825

def declared_box(data):
    match = re.search(rb"%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+)\r", data)
    return [int(v) for v in match.groups()] if match else None


def rendered_box(path, workdir):
    with open(path, "rb") as f:
        data = f.read()
    wrapped = os.path.join(workdir, os.path.basename(path) + ".ps")
    run = run_ghostscript(data, wrapped, DRAWING_PROLOG, b"\nshowpage\n",
                          ["-sDEVICE=bbox", "-dDEVICEWIDTHPOINTS=20000", "-dDEVICEHEIGHTPOINTS=20000",
                           "-dFIXEDMEDIA"])
    if not expect(run.returncode == 0 and "Error" not in run.stdout + run.stderr,
                  "%s: ghostscript failed: %s" % (path, (run.stdout + run.stderr).strip()[:400])):
        return None
    match = re.search(r"%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+)", run.stderr)
    return [int(v) for v in match.groups()] if match else None


def check_file(path, factor, every_size, workdir):
    with open(path, "rb") as f:
        data = f.read()
    expect(b"\n" not in data, "%s: holds a line feed" % path)
    expect(data.endswith(b"%%EOF\r"), "%s: does not end with %%%%EOF and a CR" % path)
    lines = data.split(b"\r")
    expect(lines.count(b"u") == lines.count(b"U"), "%s: u and U do not balance" % path)
    declared = declared_box(data)
    rendered = rendered_box(path, workdir)
    if not expect(declared is not None, "%s: no bounding box" % path) or rendered is None:
        return declared
    # The box spans every size; only the grading nest draws them all.
    reach = NOTCH_CM * CM_TO_POINTS * factor + 2
    inside = all(rendered[i] >= declared[i] - reach for i in (0, 1)) and \
        all(rendered[i] <= declared[i] + reach for i in (2, 3))
    expect(inside, "%s: rendered box %s is outside declared box %s" % (path, rendered, declared))
    if every_size:
        expect(all(abs(declared[i] - rendered[i]) <= reach for i in range(4)),
               "%s: rendered box %s is not declared box %s within %.1f" % (path, rendered, declared, reach))
    return declared


def main(qorhost, script, sample, workdir):
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    sources = (("drawn", ["tool", "line", script]), ("imported", ["import", "DXF-AAMA", sample]))
    variants = (("pieces", "2", "1"), ("plan-nest", "34", "1"), ("details", "94", "1"), ("nest-details", "126", "1"), ("half", "2", "0.5"))
    for name, verbs in sources:
        config = os.path.join(workdir, name + "-config")
        os.makedirs(config)
        boxes = {}
        for variant, bits, factor in variants:
            path = os.path.join(workdir, "%s-%s.ai" % (name, variant))
            run_host(qorhost, ["option", "Illustrator_export_options", bits,
                               "option", "Illustrator_export_factor", factor], config)
            run_host(qorhost, verbs + ["export", "Illustrator(TM)", path], config)
            if expect(os.path.exists(path), "%s: not written" % path):
                boxes[variant] = check_file(path, float(factor), int(bits) & 32, workdir)
        full, half = boxes.get("pieces"), boxes.get("half")
        if full and half:
            expect(all(abs(full[i] / 2 - half[i]) <= 1 for i in range(4)),
                   "%s: half-scale box %s is not half of %s" % (name, half, full))
            expect(full[2] > 0 and full[3] > 0, "%s: empty box %s" % (name, full))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
