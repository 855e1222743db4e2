"""Reads the column text exports of qorhost with Python's csv module and compares them with the
document as `summary` and `dump` give it.

Usage:
  check_text_export.py QORHOST SCRIPT SAMPLE WORKDIR
      Draws with the line tool from SCRIPT, and imports the DXF-AAMA drawing SAMPLE, through
      QORHOST; exports each document as "QOR System Manager (txt)" and as "Text File" with the
      column dialog taken as it stands (every column, piece information first), one line per
      size, once with TAB and once with ";" between the fields.

Exits 0 when everything matches, else prints what does not and exits 1.
"""
import csv
import json
import os
import re
import shutil
import sys

from hostcheck import expect, problems, run_host

GROUP = "\x1d"
# Column numbers of the default order of the column dialog: 11-32, 0-6, 7-10, 33-37.
DEFAULT_ORDER = list(range(11, 33)) + list(range(0, 7)) + list(range(7, 11)) + list(range(33, 38))


def read_table(path, delimiter):
    with open(path, encoding="utf-8", newline="") as handle:
        text = handle.read()
    expect(text == "" or text.endswith("\n"), "%s does not end with a line feed" % path)
    expect("\r" not in text, "%s holds a carriage return" % path)
    # Not splitlines(): it also breaks at 0x1D, the separator of the values of the sizes.
    lines = text.split("\n")[:-1] if text else []
    return list(csv.reader(lines, delimiter=delimiter, quoting=csv.QUOTE_NONE))


def document_of(output):
    """The summary's pieces and the dump's size numbers."""
    summary = json.loads(output.splitlines()[0])
    numbers = [int(n) for n in re.findall(r"^  \d+: number (-?\d+) name", output, re.M)]
    return summary["pieces"], numbers


def check_piece_fields(where, fields, column, piece):
    expect(fields[column(12)] == piece["name"], "%s: name %r, not %r" % (where, fields[column(12)], piece["name"]))
    notches = sum(int(fields[column(c)]) for c in (19, 20, 21, 22))
    holes = sum(int(fields[column(c)]) for c in (23, 24))
    expect(notches == piece["notches"], "%s: %d notches, the summary %d" % (where, notches, piece["notches"]))
    expect(holes == piece["drillHoles"], "%s: %d punch holes, the summary %d" % (where, holes, piece["drillHoles"]))


def check_manager(where, rows, pieces, numbers):
    expect(len(rows) == len(pieces), "%s: %d lines for %d pieces" % (where, len(rows), len(pieces)))
    sizes = GROUP.join(str(n) for n in numbers)
    for index, (fields, piece) in enumerate(zip(rows, pieces)):
        line = "%s line %d" % (where, index + 1)
        if not expect(len(fields) == 39 and fields[38] == "", "%s: %d fields" % (line, len(fields))):
            continue
        check_piece_fields(line, fields, lambda c: c, piece)
        expect(fields[7] == str(len(numbers)), "%s: %s sizes" % (line, fields[7]))
        expect(fields[8] == sizes and fields[32] == sizes, "%s: sizes %r and %r, not %r"
               % (line, fields[8], fields[32], sizes))
        expect(fields[9] == fields[33] and fields[10] == fields[34], "%s: breaks or specials differ" % line)
        for column in (35, 36, 37):
            entries = fields[column].split(GROUP)
            expect(len(entries) == max(len(numbers), 1), "%s: column %d has %d entries" % (line, column, len(entries)))


def check_text_file(where, rows, pieces, numbers):
    lines_per_piece = max(len(numbers), 1)
    expect(len(rows) == len(pieces) * lines_per_piece, "%s: %d lines for %d pieces in %d sizes"
           % (where, len(rows), len(pieces), len(numbers)))
    column = DEFAULT_ORDER.index
    for index, fields in enumerate(rows):
        line = "%s line %d" % (where, index + 1)
        if not expect(len(fields) == 39 and fields[38] == "", "%s: %d fields" % (line, len(fields))):
            continue
        piece = pieces[min(index // lines_per_piece, len(pieces) - 1)]
        check_piece_fields(line, fields, column, piece)
        size = str(numbers[index % lines_per_piece]) if numbers else ""
        expect(fields[column(8)] == size, "%s: size %r, not %r" % (line, fields[column(8)], size))
        expect(fields[column(7)] == str(len(numbers)), "%s: %s sizes" % (line, fields[column(7)]))
        for c in (33, 34, 35, 36, 37):
            expect(GROUP not in fields[column(c)], "%s: column %d holds more than its size" % (line, c))


def host(qorhost, script, sample, workdir):
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    sources = (("drawn", ["tool", "line", script]), ("imported", ["import", "DXF-AAMA", sample]))
    for source, verbs in sources:
        config = os.path.join(workdir, source + "-settings")
        manager = os.path.join(workdir, source + "-manager.txt")
        output = run_host(qorhost, verbs + ["summary", "dump", "export", "QOR System Manager (txt)", manager], config)
        if problems:
            continue
        pieces, numbers = document_of(output)
        expect(len(pieces) > 0, "%s: no pieces" % source)
        check_manager(source + " manager", read_table(manager, "\t"), pieces, numbers)
        for name, delimiter, fields in (("tab", "\t", []),
                                        ("semicolon", ";", ["radioFiledOther=true", "editFiledOther=;"])):
            sizes = os.path.join(workdir, "%s-sizes-%s.txt" % (source, name))
            run_host(qorhost, ["panel", "export", "Text File", "checkOneLine=true"] + fields, config)
            run_host(qorhost, verbs + ["export", "Text File", sizes], config)
            if os.path.exists(sizes):
                check_text_file("%s Text File (%s)" % (source, name), read_table(sizes, delimiter), pieces, numbers)


def main(arguments):
    if len(arguments) == 4:
        host(*arguments)
    else:
        print(__doc__)
        return 2
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
