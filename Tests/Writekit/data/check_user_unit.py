"""Checks that the Frame, Specs and "Text File" exports of qorhost write lengths in the user's
unit that the `unit` verb sets, read with Python's csv module.

Usage: check_user_unit.py QORHOST FRAMES SAMPLE WORKDIR
One run imports the DXF-AAMA drawing SAMPLE, draws the frames of the tool script FRAMES,
gives the set "Body" the spec "Across" typed in centimetres with the `spec` verb, and exports
the three formats once in each of cm, inch and mm. The inch and mm files must hold the
centimetre file's values divided by 2.5396825396825 (the system's inch) and times 10; areas
by the square. Exits 0 when every value matches.
"""
import csv
import io
import os
import shutil
import sys

from hostcheck import expect, problems, run_host

INCH_CM = 2.5396825396825
FACTORS = {"cm": 1.0, "inch": 1.0 / INCH_CM, "mm": 10.0}
SPEC_CM = [40.0, 42.5, 45.0, 47.5]
# "Text File" columns: Piece Area, Straight Perimeter, Curved Perimeter, Width, Height.
MEASURE_COLUMNS = "33,34,35,36,37"
AREA_COLUMN = 0


def table(path, line_end):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    lines = text.split(line_end)
    return [next(csv.reader(io.StringIO(line), delimiter="\t", quoting=csv.QUOTE_NONE), []) for line in lines if line]


def numbers_of(rows, first_column):
    """Each row's values from `first_column` on, as (column, number or None); a cell holds one
    value per size apart by 0x1D in the column text."""
    result = []
    for row in rows:
        cells = []
        for column, cell in enumerate(row[first_column:]):
            for part in cell.split("\x1d"):
                try:
                    cells.append((column, float(part)))
                except ValueError:
                    cells.append((column, None))
        result.append(cells)
    return result


def compare(name, cm_rows, unit_rows, factor, area_column=None, tolerance=2e-3):
    expect(len(cm_rows) == len(unit_rows), "%s: %d rows, the cm file has %d" % (name, len(unit_rows), len(cm_rows)))
    checked = 0
    for cm_row, unit_row in zip(cm_rows, unit_rows):
        if not expect(len(cm_row) == len(unit_row), "%s: a row of %d cells, not %d" % (name, len(unit_row), len(cm_row))):
            continue
        for (i, cm), (_, value) in zip(cm_row, unit_row):
            if cm is None or value is None:
                expect(cm is None and value is None, "%s: cell %d is %s in cm and %s here" % (name, i, cm, value))
                continue
            f = factor * factor if i == area_column else factor
            expect(abs(cm * f - value) <= tolerance * max(1.0, abs(value)),
                   "%s: %s where %.4f cm make %.4f" % (name, value, cm, cm * f))
            checked += 1
    expect(checked > 0, "%s: no value compared" % name)


def main(qorhost, frames, sample, workdir):
    shutil.rmtree(workdir, ignore_errors=True)
    config = os.path.join(workdir, "config")
    os.makedirs(config)
    verbs = ["option", "text_export_columns", MEASURE_COLUMNS, "import", "DXF-AAMA", sample, "tool", "frame", frames,
             "unit", "cm", "spec", "Body", "Across", ",".join(str(v) for v in SPEC_CM), "frameset", "Body"]
    for unit in FACTORS:
        verbs += ["unit", unit]
        for kind, form in (("frame", "Frame"), ("specs", "Specs"), ("text", "Text File")):
            verbs += ["export", form, os.path.join(workdir, "%s-%s.txt" % (kind, unit))]
    run_host(qorhost, verbs, config)

    def path(kind, unit):
        return os.path.join(workdir, "%s-%s.txt" % (kind, unit))

    if not all(expect(os.path.exists(path(k, u)), "%s not written" % path(k, u))
               for k in ("frame", "specs", "text") for u in FACTORS):
        return 1
    specs_cm = table(path("specs", "cm"), "\r")
    across = [row for row in specs_cm if row and row[0] == "Across"]
    if expect(across, "specs-cm: no line for the spec Across"):
        expect([float(v) for v in across[0][1:]] == SPEC_CM, "specs-cm: Across is %s" % across[0][1:])
    def body(kind, unit):
        """The element lines after the title row ("Center Name" or "Name")."""
        rows = table(path(kind, unit), "\r")
        titles = [i for i, row in enumerate(rows) if row and row[0] in ("Center Name", "Name")]
        return rows[titles[0] + 1:] if titles else []

    for unit, factor in FACTORS.items():
        if unit == "cm":
            continue
        # Frame lines hold their values from column 4, spec lines from column 1.
        compare("frame-" + unit, numbers_of(body("frame", "cm"), 4), numbers_of(body("frame", unit), 4), factor)
        compare("specs-" + unit, numbers_of(body("specs", "cm"), 1), numbers_of(body("specs", unit), 1), factor)
        compare("text-" + unit, numbers_of(table(path("text", "cm"), "\n"), 0),
                numbers_of(table(path("text", unit), "\n"), 0), factor, AREA_COLUMN)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
