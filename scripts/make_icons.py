#!/usr/bin/env python3
"""Writes the drafting tools' picture bundle: simple generated PNG icons and the .qrc."""
import os
import struct
import sys
import zlib

TOOL_ICONS = """addpoints addpointsegment alignpointsx alignpointsy alignpoints attachsegments copyshape
curve ellipse frame framesegment image nurbs_curve point polygon rectangle segment dart dartpivot
darttransfer digitize dividesegment gralign grcopy grcopypath grdistribute grmanip grparallel grrotate
grsmooth grsymmetry irregscale joinshapes mirror orientx orienty parallellines piecewalking pleat
rotate ruler seamcorner seam segmentangle segmentlength arrow shirring splitshapes symmetry text
zoom""".split()

DIALOG_PICTURES = """box_pleat dart dart_inv dart_wpleat dart_wpleat_inv dart_external_wpleat
dart_external_wpleat_inv indart indart_inv indart_pa indart_pa_inv indart_pb indart_pb_inv
indart_pa_pb indart_pa_pb_inv pleat pleat_inv punch_cross_small punch_left_small punch_right_small
punch_place_holder tool_extension""".split()

SIZE = 24


def png(pixels, width, height):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def icon(name, shade):
    seed = zlib.crc32(name.encode())
    base = [(seed >> s) & 0xFF for s in (0, 8, 16)]
    colour = [min(255, max(0, int(c * 0.6 + 60 + shade))) for c in base]
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            border = x in (0, SIZE - 1) or y in (0, SIZE - 1)
            # a diagonal mark whose slope comes from the name, so icons differ at a glance
            mark = abs((x - 4) * ((seed % 3) + 1) - (y - 4) * 2) < 3 and 4 <= x < SIZE - 4 and 4 <= y < SIZE - 4
            pixel = (40, 40, 40) if border else (255, 255, 255) if mark else tuple(colour)
            row.extend(pixel)
        rows.append(row)
    return png(rows, SIZE, SIZE)


def main(target):
    os.makedirs(target, exist_ok=True)
    files = []
    for name in TOOL_ICONS:
        for suffix, shade in (("", 0), ("_hover", 40), ("_down", -40)):
            files.append(("tool_%s%s.png" % (name, suffix), icon(name, shade)))
    for name in DIALOG_PICTURES:
        files.append(("%s.png" % name, icon(name, 0)))
    for file_name, data in files:
        with open(os.path.join(target, file_name), "wb") as out:
            out.write(data)
    with open(os.path.join(target, "..", "Sketchkit.qrc"), "w") as qrc:
        qrc.write("<RCC>\n  <qresource prefix=\"/images\">\n")
        for file_name, _ in files:
            qrc.write("    <file alias=\"%s\">images/%s</file>\n" % (file_name, file_name))
        qrc.write("  </qresource>\n</RCC>\n")
    print("%d pictures" % len(files))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Source", "Sketchkit", "images"))
