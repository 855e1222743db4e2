"""Reads the exports of a document whose names and texts hold TAB, CR, LF, ( ) \\, ]]> and
non-ASCII letters with independent readers, and checks that every file still parses.

Usage: check_hostile_texts.py FOLDER
Files, by name:
  *.tab.txt / *.semicolon.txt  column text: every line has the first line's columns (csv)
  *.frame.txt                  frame-family text, CR line ends: from the title row on
                               ("Name" or "Center Name") every row has its columns (csv)
  *.xml                        well formed (xmllint)
  *.ai                         Illustrator 88: every header line is a comment, and ghostscript
                               (with a prolog of operators) draws it without an error
  *.dxf                        read by ezdxf
Exits 0 when every file passes, else prints what does not and exits 1.
"""
import csv
import io
import os
import re
import subprocess
import sys

from hostcheck import DRAWING_PROLOG, expect, problems, run_ghostscript

def rows(text, delimiter):
    return list(csv.reader(io.StringIO(text, newline=""), delimiter=delimiter, quoting=csv.QUOTE_NONE))


def check_columns(path, delimiter):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    table = rows(text, delimiter)
    expect(len(table) >= 1, "%s: empty" % path)
    widths = set(len(row) for row in table)
    expect(len(widths) == 1, "%s: rows of %s columns" % (path, sorted(widths)))


def check_frame_text(path):
    with open(path, "rb") as f:
        data = f.read()
    expect(b"\n" not in data, "%s: holds a line feed" % path)
    lines = data.decode("utf-8").split("\r")
    table = [next(csv.reader([line], delimiter="\t", quoting=csv.QUOTE_NONE), []) for line in lines if line]
    titles = [i for i, row in enumerate(table) if row and row[0] in ("Name", "Center Name")]
    if not expect(titles, "%s: no title row" % path):
        return
    width = len(table[titles[0]])
    wrong = [row for row in table[titles[0]:] if len(row) != width]
    expect(not wrong, "%s: rows without the title's %d columns: %s" % (path, width, wrong[:3]))


def check_xml(path):
    run = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True, timeout=60)
    expect(run.returncode == 0, "%s: xmllint: %s" % (path, run.stderr.strip()[:400]))


def check_illustrator(path):
    with open(path, "rb") as f:
        data = f.read()
    expect(b"\n" not in data, "%s: holds a line feed" % path)
    header = data.split(b"%%EndComments")[0].split(b"\r")
    expect(all(line.startswith(b"%") for line in header if line),
           "%s: a header line is not a comment: %s" % (path, [l for l in header if not l.startswith(b"%")][:2]))
    # A text line stays whole: its length, the string and "t" on one line.
    broken = [line for line in data.split(b"\r") if line.endswith(b"t") and not re.match(rb"^\d+ \(.*\)t$", line)]
    broken += [line for line in data.split(b"\r") if re.match(rb"^\d+ \(", line) and not line.endswith(b")t")]
    expect(not broken, "%s: text lines broken: %s" % (path, broken[:3]))
    wrapped = path + ".ps"
    run = run_ghostscript(data, wrapped, DRAWING_PROLOG, b"\nshowpage\n", ["-sDEVICE=bbox"])
    output = run.stdout + run.stderr
    expect(run.returncode == 0 and "Error" not in output, "%s: ghostscript: %s" % (path, output.strip()[:400]))
    expect("%%BoundingBox: 0 0 0 0" not in output, "%s: ghostscript drew nothing" % path)


def check_dxf(path):
    import ezdxf
    try:
        doc = ezdxf.readfile(path)
        expect(len(doc.blocks) > 0, "%s: no blocks" % path)
    except Exception as error:  # what ezdxf refuses, whatever its kind
        expect(False, "%s: ezdxf: %s" % (path, error))


def main(folder):
    names = sorted(os.listdir(folder))
    expect(names, "%s: no files" % folder)
    for name in names:
        path = os.path.join(folder, name)
        if name.endswith(".tab.txt"):
            check_columns(path, "\t")
        elif name.endswith(".semicolon.txt"):
            check_columns(path, ";")
        elif name.endswith(".frame.txt"):
            check_frame_text(path)
        elif name.endswith(".xml"):
            check_xml(path)
        elif name.endswith(".ai"):
            check_illustrator(path)
        elif name.endswith(".dxf"):
            check_dxf(path)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
