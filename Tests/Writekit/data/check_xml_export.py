"""Checks the XML exports of qorhost with xmllint and Python's xml.etree against the document
as `summary` and `dump` give it.

Usage:
  check_xml_export.py QORHOST SCRIPT SAMPLE SCHEMAS WORKDIR
      Draws with the line tool from SCRIPT, and imports the DXF-AAMA drawing SAMPLE, through
      QORHOST; exports each document as "QOR System Manager (xml)" and as "Vemx"; checks both
      files with `xmllint --noout` and against the schemas manager_xml.xsd and vemx.xsd in
      SCHEMAS; then compares their pieces, sizes, counts and outlines with the dump.

Exits 0 when everything matches, else prints what does not and exits 1.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

problems = []


def expect(condition, message):
    if not condition:
        problems.append(message)
    return condition


def run(command, config):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=config, XDG_CONFIG_HOME=config,
               LC_ALL="C.UTF-8", LANG="C.UTF-8")
    done = subprocess.run(command, capture_output=True, text=True, env=env, timeout=120)
    expect(done.returncode == 0, "%s failed: %s" % (" ".join(command), done.stderr.strip()))
    return done.stdout


def lint(path, schema, config):
    run(["xmllint", "--noout", path], config)
    run(["xmllint", "--noout", "--schema", schema, path], config)
    with open(path, "rb") as handle:
        expect(handle.read(5) == b"<?xml", "%s does not begin with the XML declaration" % path)


def dumped_pieces(output):
    """Per piece of the dump: size numbers, ring point counts and base positions of the rings."""
    numbers = [int(n) for n in re.findall(r"^  \d+: number (-?\d+) name", output, re.M)]
    pieces = []
    for block in re.split(r"^Piece \d+ ", output, flags=re.M)[1:]:
        positions = {int(n): (float(x), float(y))
                     for n, x, y in re.findall(r"^    #(\d+) \((-?[\d.]+), (-?[\d.]+)\)", block, re.M)}
        rings = [[int(n) for n in ring.split(" #")]
                 for ring in re.findall(r"^    ring #(.*)$", block, re.M)]
        pieces.append({"rings": rings, "positions": positions})
    return numbers, pieces


def check_manager(where, root, summary, numbers, pieces):
    expect(root.tag == "pattern", "%s: root %s" % (where, root.tag))
    expect(root.find("summary") is not None, "%s: no summary" % where)
    nest = root.findall("grading_nest")
    expect([int(n.findtext("size")) for n in nest] == numbers,
           "%s: grading_nest sizes %s, the dump %s" % (where, [n.findtext("size") for n in nest], numbers))
    written = root.findall("piece")
    if not expect(len(written) == len(summary["pieces"]), "%s: %d pieces for %d" %
                  (where, len(written), len(summary["pieces"]))):
        return
    for element, piece, dumped in zip(written, summary["pieces"], pieces):
        name = "%s piece %s" % (where, piece["name"])
        expect(element.findtext("name") == piece["name"], "%s: name %r" % (name, element.findtext("name")))
        notches = sum(int(element.findtext(t)) for t in
                      ("qty_system_notch_1", "qty_system_notch_2", "qty_system_notch_v", "qty_user_notch"))
        holes = sum(int(element.findtext(t)) for t in ("qty_system_punch_hole", "qty_user_punch_hole"))
        expect(notches == piece["notches"], "%s: %d notches, the summary %d" % (name, notches, piece["notches"]))
        expect(holes == piece["drillHoles"], "%s: %d holes, the summary %d" % (name, holes, piece["drillHoles"]))
        sizes = element.findall("size")
        expect([int(s.get("value")) for s in sizes] == numbers,
               "%s: sizes %s, the dump %s" % (name, [s.get("value") for s in sizes], numbers))
        ring_steps = sum(len(ring) for ring in dumped["rings"])
        for size in sizes:
            steps = len(size.findall("image_shape/figure/shape"))
            expect(steps == piece["internalLines"] + ring_steps,
                   "%s size %s: %d steps, not %d lines and %d ring points" %
                   (name, size.get("value"), steps, piece["internalLines"], ring_steps))
        if dumped["rings"] and sizes:
            # The outline starts at the ring's first point; at the base size at its position.
            base_index = summary["sizes"].index(summary["baseSize"]) if summary.get("baseSize") in summary["sizes"] else 0
            figures = sizes[base_index].findall("image_shape/figure")
            outline = figures[len(figures) - len(dumped["rings"])]
            x, y = (float(v) for v in outline.get("start").split(","))
            ex, ey = dumped["positions"][dumped["rings"][0][0]]
            expect(abs(x - ex) < 1e-3 and abs(y - ey) < 1e-3,
                   "%s: outline starts at (%s, %s), the dump (%s, %s)" % (name, x, y, ex, ey))


def check_vemx(where, root, summary, graded, pieces):
    expect(root.tag == "Vemx" and root.get("Version") == "1.2", "%s: root %s %s" % (where, root.tag, root.attrib))
    patterns = root.findall("Pattern")
    if not expect(len(patterns) == len(summary["pieces"]), "%s: %d patterns" % (where, len(patterns))):
        return
    for pattern, piece, dumped in zip(patterns, summary["pieces"], pieces):
        name = "%s piece %s" % (where, piece["name"])
        expect(pattern.find("Instance").get("PatternName") == piece["name"], "%s: PatternName" % name)
        if not graded:
            expect([child.tag for child in pattern] == ["Instance"], "%s: more than its Instance" % name)
            continue
        lines = pattern.findall("BoundaryShape/Line")
        ring_points = sum(len(ring) for ring in dumped["rings"])
        expect(len(lines) == ring_points, "%s: %d boundary lines for %d contour points" %
               (name, len(lines), ring_points))
        if dumped["rings"] and lines:
            first = lines[0].find("Point")
            ex, ey = dumped["positions"][dumped["rings"][0][0]]
            expect(abs(float(first.get("X")) - 10 * ex) < 1e-2 and abs(float(first.get("Y")) - 10 * ey) < 1e-2,
                   "%s: boundary starts at (%s, %s), not ten times (%s, %s)" %
                   (name, first.get("X"), first.get("Y"), ex, ey))


def main(arguments):
    qorhost, script, sample, schemas, workdir = arguments
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    sources = (("drawn", ["tool", "line", script]), ("imported", ["import", "DXF-AAMA", sample]))
    for label, verbs in sources:
        config = os.path.join(workdir, label + "-config")
        os.makedirs(config)
        manager = os.path.join(workdir, label + ".xml")
        vemx = os.path.join(workdir, label + ".vemx.xml")
        output = run([qorhost] + verbs + ["summary", "dump", "export", "QOR System Manager (xml)", manager,
                                          "export", "Vemx", vemx], config)
        if not output:
            continue
        summary = json.loads(output.splitlines()[0])
        numbers, pieces = dumped_pieces(output)
        lint(manager, os.path.join(schemas, "manager_xml.xsd"), config)
        lint(vemx, os.path.join(schemas, "vemx.xsd"), config)
        check_manager(label, ET.parse(manager).getroot(), summary, numbers, pieces)
        check_vemx(label, ET.parse(vemx).getroot(), summary, bool(numbers), pieces)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
