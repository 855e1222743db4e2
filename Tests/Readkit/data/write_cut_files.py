#!/usr/bin/python3
"""Writes STD plot files and cut files from a plain description of pieces, and expected.json:
for every file the pieces the import must build, in order, worked out here from the
description alone.

A piece: its number, its outline (closed), its internal lines (two points each), texts and
punch holes. Commands, one a line: "P n" (what follows belongs to piece n), "M x,y" (move),
"D x,y" (draw to), "T x,y,text", "H x,y". A numbered file states a number before each piece;
an unnumbered one states none, so that every item goes by where it lies.

STD files are written in millimetres (1 mm = 0.1 cm), cut files in hundredths of an inch
(2.5396825396825 / 100 cm)."""
import json
import os
import sys

MM = 0.1
CUT = 2.5396825396825 / 100.0


def rectangle(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


PIECES = [
    {"number": 4, "outline": [(0, 0), (300, 0), (300, 200), (150, 260), (0, 200)],
     "lines": [((20, 20), (280, 20)), ((150, 40), (150, 180))],
     "texts": [((30, 100), "FRONT")], "holes": [(100, 100), (200, 100)]},
    {"number": 2, "outline": rectangle(400, 0, 200, 120),
     "lines": [((420, 60), (580, 60))], "texts": [((450, 30), "BACK"), ((500, 90), "S2")], "holes": []},
    {"number": 9, "outline": rectangle(700, 0, 100, 100), "lines": [], "texts": [], "holes": [(750, 50)]},
]


def commands(pieces, numbered):
    lines = []
    for piece in pieces:
        if numbered:
            lines.append("P %d" % piece["number"])
        outline = piece["outline"] + [piece["outline"][0]]
        lines.append("M %d,%d" % outline[0])
        lines += ["D %d,%d" % p for p in outline[1:]]
        for start, end in piece["lines"]:
            lines += ["M %d,%d" % start, "D %d,%d" % end]
        lines += ["T %d,%d,%s" % (at[0], at[1], text) for at, text in piece["texts"]]
        lines += ["H %d,%d" % hole for hole in piece["holes"]]
    return "\r\n".join(lines) + "\r\n"


def expected(pieces, factor, numbered):
    """Numbered cut files build their pieces by ascending number, the others in drawing order;
    every item here lies inside its own piece's outline, so owners agree either way."""
    ordered = sorted(pieces, key=lambda p: p["number"]) if numbered else pieces
    result = []
    for piece in ordered:
        xs = [x * factor for x, _ in piece["outline"]]
        ys = [y * factor for _, y in piece["outline"]]
        result.append({
            "outline": [[x * factor, y * factor] for x, y in piece["outline"]],
            "bbox": [min(xs), min(ys), max(xs), max(ys)],
            "lines": [[s[0] * factor, s[1] * factor, e[0] * factor, e[1] * factor] for s, e in piece["lines"]],
            "texts": [text for _, text in piece["texts"]],
            "holes": [[x * factor, y * factor] for x, y in piece["holes"]],
        })
    return result


def main(folder):
    files = {
        "numbered.txt": ("Cut File ANSI", CUT, True),
        "unnumbered.txt": ("Cut File ANSI", CUT, False),
        "plot.std": ("Plot File STD", MM, False),
    }
    result = {}
    for name, (format_name, factor, numbered) in files.items():
        with open(os.path.join(folder, name), "w", newline="") as out:
            out.write(commands(PIECES, numbered))
        result[name] = {"format": format_name, "pieces": expected(PIECES, factor, numbered and format_name != "Plot File STD")}
    with open(os.path.join(folder, "expected.json"), "w") as out:
        json.dump(result, out, indent=1)


if __name__ == "__main__":
    main(sys.argv[1])
