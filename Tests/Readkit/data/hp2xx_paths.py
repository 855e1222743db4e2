#!/usr/bin/python3
"""Reads the DXF that hp2xx writes for a HPGL file (hp2xx -t -m dxf -S 1) and prints, as JSON,
what the pens drew: per pen (the LINE colour) the chains of lines that run end to start, in
drawing order, each a list of [x, y] in millimetres; and the dots, lines shorter than 0.01 mm,
which is how hp2xx draws a pen that goes down and up without moving."""
import json
import sys

import ezdxf

JOIN = 1e-6
DOT = 0.01


def main(path):
    chains = {}
    dots = []
    last = {}
    for line in ezdxf.readfile(path).modelspace().query("LINE"):
        start = [line.dxf.start.x, line.dxf.start.y]
        end = [line.dxf.end.x, line.dxf.end.y]
        pen = str(line.dxf.color)
        if abs(start[0] - end[0]) < DOT and abs(start[1] - end[1]) < DOT:
            dots.append(end)
            last.pop(pen, None)
            continue
        chain = last.get(pen)
        if chain is not None and abs(chain[-1][0] - start[0]) < JOIN and abs(chain[-1][1] - start[1]) < JOIN:
            chain.append(end)
        else:
            chain = [start, end]
            chains.setdefault(pen, []).append(chain)
        last[pen] = chain
    json.dump({"pens": chains, "dots": dots}, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
