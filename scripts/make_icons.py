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


def png(pixels, width, height, alpha=False):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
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


class Canvas:
    """A transparent RGBA drawing of one-pixel lines."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0, 0, 0, 0] * width for _ in range(height)]

    def dot(self, x, y, colour=(0, 0, 0)):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][4 * x:4 * x + 4] = list(colour) + [255]

    def line(self, a, b, dotted=False, colour=(0, 0, 0)):
        steps = int(max(abs(b[0] - a[0]), abs(b[1] - a[1]))) or 1
        for i in range(steps + 1):
            if dotted and (i // 3) % 2:
                continue
            self.dot(a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps, colour)

    def polyline(self, points, dotted=False):
        for a, b in zip(points, points[1:]):
            self.line(a, b, dotted)

    def place(self, x, y, size=9):
        """Marks a button's place: a grey square around its 9 x 9 area."""
        grey = (150, 150, 150)
        x0, y0, x1, y1 = x - 1, y - 1, x + size, y + size
        self.line((x0, y0), (x1, y0), colour=grey)
        self.line((x1, y0), (x1, y1), colour=grey)
        self.line((x1, y1), (x0, y1), colour=grey)
        self.line((x0, y1), (x0, y0), colour=grey)

    def png(self):
        return png(self.pixels, self.width, self.height, alpha=True)


# Button places (left, top) on the preview frames of the dart dialogs.
CONTOUR_DART_PLACES = [(80, 46), (175, 26), (175, 46), (175, 66), (242, 12), (242, 46), (242, 80),
                       (305, 12), (305, 46), (305, 80)]
EXTERNAL_DART_PLACES = [(80, 45), (145, 28), (145, 45), (145, 63), (180, 22), (180, 45), (180, 70),
                        (242, 14), (242, 45), (242, 79), (305, 8), (305, 45), (305, 84)]
INTERNAL_DART_PLACES = [(45, 61), (100, 40), (100, 61), (100, 82), (140, 25), (140, 61), (140, 97),
                        (180, 25), (180, 61), (180, 97), (220, 25), (220, 61), (220, 97), (260, 40), (260, 61),
                        (260, 82), (315, 61)]


def contour_dart(inverted, pleat, external):
    """A contour dart on its 371 x 101 frame: apex on the left, mouth on the right edge, the
    closing leg solid and the other dotted (swapped when inverted), a pleat fold when asked."""
    c = Canvas(371, 101)
    apex, top, bottom = (70, 50), (340, 8), (340, 92)
    closing, other = (bottom, top) if inverted else (top, bottom)
    c.line(apex, closing)
    c.line(apex, other, dotted=True)
    c.line((340, 0), (340, 100))
    if pleat:
        c.line((250, 8), (340, 8))
        c.line((250, 92), (340, 92))
        c.line((250, 8), (250, 92), dotted=True)
    if external:
        c.line((200, 50), (340, 50), dotted=True)
    for x, y in (EXTERNAL_DART_PLACES if external else CONTOUR_DART_PLACES):
        c.place(x, y)
    return c.png()


def internal_dart(inverted, pleat_a, pleat_b):
    """The internal dart of its dialog, 362 x 119: a diamond, tip A left and tip B right, the
    middle line solid on side A and dotted on side B, the width line across the middle solid
    below and dotted above (the reverse when inverted); a pleat flattens its side next to the
    width line."""
    c = Canvas(362, 119)
    left, right, mid, top, bottom = (20, 59), (342, 59), 181, 9, 109
    flat = 25
    a_top = [(left[0], left[1]), (mid - flat, top), (mid, top)] if pleat_a else [left, (mid, top)]
    a_bottom = [(left[0], left[1]), (mid - flat, bottom), (mid, bottom)] if pleat_a else [left, (mid, bottom)]
    b_top = [(mid, top), (mid + flat, top), right] if pleat_b else [(mid, top), right]
    b_bottom = [(mid, bottom), (mid + flat, bottom), right] if pleat_b else [(mid, bottom), right]
    for outline in (a_top, a_bottom, b_top, b_bottom):
        c.polyline(outline)
    c.line(left, (mid, 59))
    c.line((mid, 59), right, dotted=True)
    c.line((mid, 59), (mid, bottom), dotted=inverted)
    c.line((mid, 59), (mid, top), dotted=not inverted)
    # The frame (371 x 131) shows the drawing centred.
    for x, y in INTERNAL_DART_PLACES:
        c.place(x - 4, y - 6)
    return c.png()


# The pleat dialog's twelve buttons on its 331 x 101 frame: four columns of three.
PLEAT_BUTTONS = [(x, y) for x in (30, 90, 232, 292) for y in (15, 46, 78)]


def pleat(inverted, box):
    """A pleat on a 331 x 101 frame: the outer ends of sides A and B at the outer button
    columns, the fold lines at the inner ones, the closing fold solid and the other dotted
    (swapped when inverted); a box pleat has both folds solid and a dotted middle."""
    c = Canvas(331, 101)
    for x in (34, 296):
        c.line((x, 5), (x, 95))
    if box:
        c.line((94, 5), (94, 95))
        c.line((236, 5), (236, 95))
        c.line((165, 5), (165, 95), dotted=True)
    else:
        c.line((94, 5), (94, 95), dotted=inverted)
        c.line((236, 5), (236, 95), dotted=not inverted)
    for x, y in PLEAT_BUTTONS:
        c.place(x, y)
    return c.png()


def punch(kind):
    """The 9 x 9 punch and notch icons."""
    c = Canvas(9, 9)
    if kind == "place_holder":
        for i in range(0, 9, 2):
            for x, y in ((i, 0), (i, 8), (0, i), (8, i)):
                c.dot(x, y, (120, 120, 120))
    elif kind == "cross_small":
        for x in range(9):
            for y in range(9):
                if abs(((x - 4) ** 2 + (y - 4) ** 2) ** 0.5 - 3.6) < 0.55:
                    c.dot(x, y)
        c.line((2, 2), (6, 6))
        c.line((2, 6), (6, 2))
    else:
        tip = 1 if kind == "left_small" else 7
        base = 7 if kind == "left_small" else 1
        c.line((base, 1), (tip, 4))
        c.line((tip, 4), (base, 7))
        c.line((base, 1), (base, 7))
    return c.png()


def dialog_picture(name):
    if name.startswith("indart"):
        return internal_dart("_inv" in name, "_pa" in name, "_pb" in name)
    if name.startswith("dart"):
        return contour_dart("_inv" in name, "wpleat" in name, "external" in name)
    if name in ("pleat", "pleat_inv", "box_pleat"):
        return pleat(name.endswith("_inv"), name == "box_pleat")
    if name.startswith("punch_"):
        return punch(name[len("punch_"):])
    return icon(name, 0)


def main(target):
    os.makedirs(target, exist_ok=True)
    files = []
    for name in TOOL_ICONS:
        for suffix, shade in (("", 0), ("_hover", 40), ("_down", -40)):
            files.append(("tool_%s%s.png" % (name, suffix), icon(name, shade)))
    for name in DIALOG_PICTURES:
        files.append(("%s.png" % name, dialog_picture(name)))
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
