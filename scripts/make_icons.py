#!/usr/bin/env python3
"""Writes the drafting tools' picture bundle: a drawing per tool icon, simple generated dialog
pictures, and the .qrc."""
import math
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
        files.extend(tool_pictures(name))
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


# Tool pictures: each tool icon is a small drawing of what the tool does, drawn on a grid of
# SIZE units with SUPERSAMPLE subpixels a unit (for smooth edges), over a background per
# variant: none for the plain picture, a light and a darker square for hover and down.

SUPERSAMPLE = 4
INK = (30, 30, 30)
BLUE = (30, 90, 200)
RED = (200, 40, 40)
GREEN = (30, 140, 60)
GREY = (140, 140, 140)
ORANGE = (220, 120, 20)
WHITE = (255, 255, 255)
# The sizes of a grading nest: small, base and large.
NEST = (BLUE, INK, RED)
VARIANT_BACKGROUNDS = {"": None, "_hover": (205, 225, 250), "_down": (160, 185, 220)}


class ToolCanvas:
    """Subpixels that a drawing covers, each with its colour; later strokes paint over earlier ones."""

    def __init__(self):
        self.n = SIZE * SUPERSAMPLE
        self.cells = {}

    def _cover(self, box, inside, colour):
        x0, y0, x1, y1 = box
        lo_i = max(0, int(math.floor(x0 * SUPERSAMPLE)))
        hi_i = min(self.n - 1, int(math.ceil(x1 * SUPERSAMPLE)))
        lo_j = max(0, int(math.floor(y0 * SUPERSAMPLE)))
        hi_j = min(self.n - 1, int(math.ceil(y1 * SUPERSAMPLE)))
        for j in range(lo_j, hi_j + 1):
            y = (j + 0.5) / SUPERSAMPLE
            for i in range(lo_i, hi_i + 1):
                x = (i + 0.5) / SUPERSAMPLE
                if inside(x, y):
                    self.cells[(i, j)] = colour

    def segment(self, a, b, width=1.5, colour=INK):
        (ax, ay), (bx, by) = a, b
        half = width / 2.0
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy

        def inside(x, y):
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            px, py = ax + t * dx - x, ay + t * dy - y
            return px * px + py * py <= half * half

        self._cover((min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half), inside, colour)

    def polyline(self, points, width=1.5, colour=INK, closed=False, dash=None):
        pairs = list(zip(points, points[1:] + points[:1] if closed else points[1:]))
        if not dash:
            for a, b in pairs:
                self.segment(a, b, width, colour)
            return
        on, off = dash
        phase = 0.0
        for (ax, ay), (bx, by) in pairs:
            length = math.hypot(bx - ax, by - ay)
            t = 0.0
            while t < length:
                period = phase % (on + off)
                step = min(length - t, (on - period) if period < on else (on + off - period))
                if period < on and step > 0:
                    f0, f1 = t / length, (t + step) / length
                    self.segment((ax + f0 * (bx - ax), ay + f0 * (by - ay)), (ax + f1 * (bx - ax), ay + f1 * (by - ay)),
                                 width, colour)
                t += max(step, 1e-6)
                phase += max(step, 1e-6)

    def fill(self, points, colour):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            crossings = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    crossings = not crossings
            return crossings

        self._cover((min(xs), min(ys), max(xs), max(ys)), inside, colour)

    def disc(self, centre, radius, colour=INK):
        cx, cy = centre
        self._cover((cx - radius, cy - radius, cx + radius, cy + radius),
                    lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius, colour)

    def ellipse(self, centre, rx, ry, width=1.5, colour=INK, start=0.0, span=360.0, steps=48, dash=None):
        cx, cy = centre
        points = [(cx + rx * math.cos(math.radians(start + span * k / steps)),
                   cy - ry * math.sin(math.radians(start + span * k / steps))) for k in range(steps + 1)]
        self.polyline(points, width, colour, dash=dash)
        return points

    def curve(self, p0, p1, p2, p3=None, width=1.5, colour=INK, dash=None, steps=24):
        """A quadratic (three points) or cubic (four points) Bezier curve."""
        points = []
        for k in range(steps + 1):
            t = k / steps
            u = 1 - t
            if p3 is None:
                points.append((u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                               u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]))
            else:
                points.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                               u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
        self.polyline(points, width, colour, dash=dash)
        return points

    def arrow(self, a, b, width=1.5, colour=INK, head=3.5):
        """A line from a to b with a filled head at b."""
        ax, ay = a
        bx, by = b
        length = math.hypot(bx - ax, by - ay)
        ux, uy = (bx - ax) / length, (by - ay) / length
        base = (bx - ux * head, by - uy * head)
        self.segment(a, base, width, colour)
        self.fill([(bx, by), (base[0] - uy * head * 0.55, base[1] + ux * head * 0.55),
                   (base[0] + uy * head * 0.55, base[1] - ux * head * 0.55)], colour)

    def end_point(self, at, colour=INK, radius=1.6):
        """A point of a drawing: a small square."""
        x, y = at
        self.fill([(x - radius, y - radius), (x + radius, y - radius), (x + radius, y + radius),
                   (x - radius, y + radius)], colour)

    def picture(self, background):
        """The drawing as rows of RGBA bytes over the background (transparent without one)."""
        rows = []
        count = SUPERSAMPLE * SUPERSAMPLE
        for y in range(SIZE):
            row = []
            for x in range(SIZE):
                r = g = b = a = 0.0
                for j in range(y * SUPERSAMPLE, (y + 1) * SUPERSAMPLE):
                    for i in range(x * SUPERSAMPLE, (x + 1) * SUPERSAMPLE):
                        colour = self.cells.get((i, j))
                        if colour is None:
                            colour = background
                        if colour is not None:
                            r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
                if background is None:
                    # Straight alpha: the covered subpixels' mean colour, their share as opacity.
                    row.extend((int(r / a), int(g / a), int(b / a), int(255 * a / count)) if a else (0, 0, 0, 0))
                else:
                    row.extend((int(r / count), int(g / count), int(b / count), 255))
            rows.append(row)
        return rows


def piece_outline(c, offset=(0, 0), colour=INK, width=1.5, dash=None, scale=1.0):
    """A small pattern piece: a block with a curved top."""
    ox, oy = offset
    p = lambda x, y: (ox + x * scale, oy + y * scale)
    c.polyline([p(4, 19), p(4, 8)], width, colour, dash=dash)
    c.curve(p(4, 8), p(11, 2), p(18, 8), width=width, colour=colour, dash=dash)
    c.polyline([p(18, 8), p(18, 19), p(4, 19)], width, colour, dash=dash)


def nest_dots(c, points):
    """One point in each size of a nest: small, base and large."""
    for point, colour in zip(points, NEST):
        c.disc(point, 1.7, colour)


def draw_tool(name):
    c = ToolCanvas()
    d = TOOL_DRAWINGS[name]
    d(c)
    return c


def _addpoints(c):
    c.segment((3, 18), (21, 18))
    for x in (7, 12, 17):
        c.end_point((x, 18), BLUE, 1.4)
    c.segment((12, 3), (12, 11), 2, GREEN)
    c.segment((8, 7), (16, 7), 2, GREEN)


def _addpointsegment(c):
    c.segment((3, 19), (21, 5))
    c.end_point((3, 19))
    c.end_point((21, 5))
    c.disc((12, 12), 2.6, RED)


def _alignpoints_axis(vertical):
    def draw(c):
        line = ((12, 2), (12, 22)) if vertical else ((2, 12), (22, 12))
        c.polyline(list(line), 1.0, GREY, dash=(2, 1.5))
        for k, off in zip((5, 12, 19), (-4, 0, 3)):
            start = (12 + off, k) if vertical else (k, 12 + off)
            if off:
                c.arrow(start, (12 + (1.6 if off < 0 else -1.6), k) if vertical else (k, 12 + (1.6 if off < 0 else -1.6)),
                        1.0, BLUE, 2.2)
            c.end_point((12, k) if vertical else (k, 12), INK, 1.5)
    return draw


def _alignpoints(c):
    c.polyline([(3, 20), (21, 4)], 1.0, GREY, dash=(2, 1.5))
    for k in (0.15, 0.5, 0.85):
        c.end_point((3 + 18 * k, 20 - 16 * k))
    c.arrow((4, 8), (8.5, 13.5), 1.0, BLUE, 2.2)


def _attachsegments(c):
    c.segment((2, 19), (10, 12))
    c.segment((14, 12), (22, 5))
    c.end_point((10, 12), BLUE, 1.4)
    c.end_point((14, 12), BLUE, 1.4)
    c.arrow((12, 20), (12, 14), 1.2, GREEN, 2.5)


def _copyshape(c):
    c.polyline([(3, 3), (14, 3), (14, 14), (3, 14)], 1.5, INK, closed=True)
    c.polyline([(10, 10), (21, 10), (21, 21), (10, 21)], 1.5, BLUE, closed=True, dash=(2, 1.5))
    c.segment((17.5, 3.5), (17.5, 7.5), 1.4, GREEN)
    c.segment((15.5, 5.5), (19.5, 5.5), 1.4, GREEN)


def _curve(c):
    c.curve((3, 20), (6, 2), (21, 8))
    c.end_point((3, 20))
    c.end_point((21, 8))


def _ellipse(c):
    c.ellipse((12, 12), 9.5, 6)
    c.disc((12, 12), 1.2, GREY)


def _frame_mark(c, inner):
    for (x, y), (dx, dy) in (((3, 3), (1, 1)), ((21, 3), (-1, 1)), ((3, 21), (1, -1)), ((21, 21), (-1, -1))):
        c.polyline([(x, y + 5 * dy), (x, y), (x + 5 * dx, y)], 1.6, INK)
    inner(c)


def _frame(c):
    _frame_mark(c, lambda c: (c.segment((12, 8), (12, 16), 1.3, RED), c.segment((8, 12), (16, 12), 1.3, RED)))


def _framesegment(c):
    _frame_mark(c, lambda c: (c.segment((7, 16), (17, 8), 1.6, BLUE), c.end_point((7, 16), BLUE, 1.3),
                              c.end_point((17, 8), BLUE, 1.3)))


def _image(c):
    c.polyline([(3, 5), (21, 5), (21, 19), (3, 19)], 1.4, INK, closed=True)
    c.fill([(4, 18), (10, 10), (14, 15), (16, 13), (20, 18)], GREEN)
    c.disc((16.5, 9), 1.8, ORANGE)


def _nurbs_curve(c):
    control = [(3, 20), (6, 4), (17, 4), (21, 19)]
    c.polyline(control, 0.9, GREY, dash=(1.5, 1.2))
    c.curve(*control, width=1.6, colour=INK)
    for point in control:
        c.end_point(point, BLUE, 1.3)


def _point(c):
    c.segment((6, 6), (18, 18), 2.2)
    c.segment((6, 18), (18, 6), 2.2)
    c.disc((12, 12), 2.2, RED)


def _polygon(c):
    points = [(12 + 9 * math.sin(math.radians(a)), 13 - 9 * math.cos(math.radians(a))) for a in range(0, 360, 72)]
    c.polyline(points, 1.5, INK, closed=True)
    for point in points:
        c.end_point(point, BLUE, 1.2)


def _rectangle(c):
    c.polyline([(3, 6), (21, 6), (21, 18), (3, 18)], 1.5, INK, closed=True)
    c.end_point((3, 6), BLUE, 1.3)
    c.end_point((21, 18), BLUE, 1.3)


def _segment(c):
    c.segment((4, 19), (20, 5), 1.6)
    c.end_point((4, 19))
    c.end_point((20, 5))


def _dart_shape(c, tip=(12, 15), colour=INK, base=((7, 5), (17, 5))):
    c.polyline([(2, 5), base[0], tip, base[1], (22, 5)], 1.5, colour)


def _dart(c):
    c.segment((2, 5), (22, 5), 1.0, GREY)
    c.fill([(7, 5), (12, 17), (17, 5)], (235, 200, 200))
    _dart_shape(c, (12, 17))


def _dartpivot(c):
    _dart_shape(c, (12, 14))
    c.ellipse((12, 14), 5, 5, 1.1, BLUE, start=200, span=140)
    c.disc((12, 14), 1.8, RED)
    c.arrow((7.6, 16.6), (7.3, 13.2), 1.1, BLUE, 2.2)


def _darttransfer(c):
    c.polyline([(2, 4), (5, 4), (8, 12), (11, 4), (22, 4)], 1.3, GREY, dash=(1.5, 1.2))
    c.polyline([(2, 21), (13, 21), (16, 13), (19, 21), (22, 21)], 1.5, INK)
    c.arrow((8, 14), (13.5, 16.5), 1.2, GREEN, 2.5)


def _digitize(c):
    c.polyline([(4, 9), (20, 9), (20, 21), (4, 21)], 1.4, INK, closed=True)
    c.ellipse((12, 6), 4, 4, 1.3, BLUE)
    c.segment((12, 1), (12, 11), 1.0, BLUE)
    c.segment((7, 6), (17, 6), 1.0, BLUE)
    for x in (8, 12, 16):
        c.disc((x, 16), 1.3, GREY)


def _dividesegment(c):
    c.segment((3, 12), (21, 12), 1.6)
    for x in (3, 9, 15, 21):
        c.segment((x, 7), (x, 17), 1.4, RED if x in (9, 15) else INK)


def _gralign(c):
    c.polyline([(2, 12), (22, 12)], 1.0, GREY, dash=(2, 1.5))
    nest_dots(c, [(6, 12), (12, 12), (18, 12)])
    c.arrow((6, 5), (6, 9.2), 1.0, BLUE, 2.0)
    c.arrow((18, 19), (18, 14.8), 1.0, RED, 2.0)


def _grcopy(c):
    nest_dots(c, [(3.5, 5), (6, 8), (8.5, 11)])
    c.arrow((9, 6), (15, 6), 1.2, GREEN, 2.5)
    for point, colour in zip([(15.5, 13), (18, 16), (20.5, 19)], NEST):
        c.ellipse(point, 1.8, 1.8, 1.0, colour)


def _grcopypath(c):
    path = c.curve((3, 20), (8, 2), (21, 6), width=1.0, colour=GREY, dash=(1.5, 1.2))
    for k in (0, 12, 24):
        x, y = path[k]
        nest_dots(c, [(x - 2.5, y + 2.5), (x, y), (x + 2.5, y - 2.5)])


def _grdistribute(c):
    c.segment((2, 12), (22, 12), 1.0, GREY)
    nest_dots(c, [(5, 12), (12, 12), (19, 12)])
    c.arrow((9, 6), (5.5, 6), 1.0, INK, 2.0)
    c.arrow((15, 6), (18.5, 6), 1.0, INK, 2.0)
    c.segment((12, 4), (12, 8), 1.0, INK)


def _grmanip(c):
    nest_dots(c, [(4, 4), (8, 6), (12, 8)])
    # a hand: palm and four fingers, the thumb aside
    c.fill([(9, 22), (8, 16), (9, 13), (19, 13), (20, 17), (18, 22)], (250, 215, 180))
    for x, top in ((10, 8), (12.5, 7), (15, 7.5), (17.5, 9)):
        c.segment((x, 14), (x, top), 2.2, (250, 215, 180))
        c.segment((x, 14), (x, top), 0.7, (190, 130, 90))
    c.segment((8.5, 17), (6, 13.5), 2.2, (250, 215, 180))
    c.polyline([(9, 22), (8, 16), (9, 13.5)], 0.8, (190, 130, 90))
    c.polyline([(19, 13), (20, 17), (18, 22)], 0.8, (190, 130, 90))


def _grparallel(c):
    c.segment((2, 16), (22, 6), 1.0, GREY)
    c.segment((2, 21), (22, 11), 1.0, GREY)
    nest_dots(c, [(5, 14.5), (12, 11), (19, 7.5)])
    c.arrow((16, 9), (16.8, 14.5), 1.0, INK, 2.0)


def _grrotate(c):
    arc = c.ellipse((12, 13), 8, 8, 1.2, INK, start=30, span=260)
    c.arrow(arc[-3], arc[-1], 1.2, INK, 2.8)
    c.disc((12, 13), 1.5, GREY)
    nest_dots(c, [(7, 9), (12, 5), (17, 9)])


def _grsmooth(c):
    c.polyline([(2, 8), (6, 4), (9, 10), (13, 3), (16, 9), (22, 5)], 1.0, GREY, dash=(1.5, 1.2))
    c.curve((2, 18), (12, 10), (22, 18), width=1.5, colour=INK)
    nest_dots(c, [(6, 15.2), (12, 14), (18, 15.2)])


def _grsymmetry(c):
    c.polyline([(12, 2), (12, 22)], 1.1, GREEN, dash=(3, 1.5))
    nest_dots(c, [(4, 6), (6, 11), (8, 16)])
    for point, colour in zip([(20, 6), (18, 11), (16, 16)], NEST):
        c.ellipse(point, 1.7, 1.7, 1.0, colour)


def _irregscale(c):
    c.polyline([(3, 10), (10, 10), (10, 21), (3, 21)], 1.1, GREY, closed=True, dash=(1.5, 1.2))
    c.polyline([(3, 6), (18, 6), (18, 21), (3, 21)], 1.5, INK, closed=True)
    c.arrow((11, 13), (21.5, 13), 1.0, BLUE, 2.2)
    c.arrow((6.5, 12), (6.5, 2.5), 1.0, RED, 2.2)


def _two_halves(c, right, gap):
    """Two halves of a shape either side of a dashed middle line, `gap` apart."""
    left_edge, right_edge = 12 - gap / 2.0, 12 + gap / 2.0
    c.polyline([(left_edge, 4), (2, 4), (2, 20), (left_edge, 20)], 1.5, INK)
    c.polyline([(right_edge, 4), (22, 4), (22, 20), (right_edge, 20)], 1.5, right)


def _joinshapes(c):
    _two_halves(c, BLUE, 2)
    c.polyline([(12, 2), (12, 22)], 1.2, GREEN, dash=(2, 1.5))
    c.arrow((6, 12), (10, 12), 1.0, INK, 2.0)
    c.arrow((18, 12), (14, 12), 1.0, BLUE, 2.0)


def _mirror(c):
    c.polyline([(12, 2), (12, 22)], 1.3, (150, 40, 150), dash=(3, 1.2))
    c.polyline([(12, 4), (5, 6), (3, 13), (6, 20), (12, 20)], 1.5, INK)
    c.polyline([(12, 4), (19, 6), (21, 13), (18, 20), (12, 20)], 1.1, GREY, dash=(1.5, 1.2))


def _orient_axis(vertical):
    def draw(c):
        if vertical:
            c.arrow((5, 21), (5, 3), 1.3, RED, 3.0)
        else:
            c.arrow((3, 19), (21, 19), 1.3, RED, 3.0)
        c.polyline([(10, 4), (19, 8), (16, 15), (8, 12)] if not vertical else [(9, 9), (19, 5), (21, 13), (11, 16)],
                   1.5, INK, closed=True)
    return draw


def _parallellines(c):
    c.segment((2, 15), (16, 3), 1.6)
    c.polyline([(8, 21), (22, 9)], 1.6, BLUE, dash=(2.5, 1.5))
    c.arrow((9, 9), (13.5, 14.5), 1.0, GREEN, 2.2)


def _piecewalking(c):
    c.polyline([(2, 21), (22, 21)], 1.5, INK)
    c.polyline([(3, 21), (3, 13), (9, 13), (9, 21)], 1.3, GREY, dash=(1.5, 1.2))
    c.polyline([(13, 21), (13, 13), (19, 13), (19, 21)], 1.5, BLUE)
    arc = c.ellipse((11, 12), 6, 6, 1.1, GREEN, start=160, span=-140)
    c.arrow(arc[-3], arc[-1], 1.1, GREEN, 2.4)


def _pleat(c):
    c.segment((2, 5), (22, 5), 1.5)
    c.segment((2, 20), (22, 20), 1.5)
    for x, dash in ((6, None), (10, (1.6, 1.2)), (14, None), (18, (1.6, 1.2))):
        c.polyline([(x, 5), (x, 20)], 1.2, INK if dash is None else BLUE, dash=dash)
    c.arrow((6, 12.5), (9.5, 12.5), 1.0, RED, 2.0)
    c.arrow((14, 12.5), (17.5, 12.5), 1.0, RED, 2.0)


def _rotate(c):
    c.polyline([(10, 12), (19, 12), (19, 17), (10, 17)], 1.1, GREY, closed=True, dash=(1.5, 1.2))
    arc = c.ellipse((10, 12), 8.5, 8.5, 1.4, INK, start=0, span=150)
    c.arrow(arc[-3], arc[-1], 1.4, INK, 3.0)
    c.disc((10, 12), 1.8, RED)


def _ruler(c):
    c.fill([(1, 16), (16, 1), (23, 8), (8, 23)], (245, 215, 120))
    c.polyline([(1, 16), (16, 1), (23, 8), (8, 23)], 1.1, INK, closed=True)
    for k in range(1, 7):
        x, y = 1 + 15 * k / 7.0, 16 - 15 * k / 7.0
        length = 3.5 if k % 2 == 0 else 2.2
        c.segment((x, y), (x + length * 0.707, y + length * 0.707), 0.9, INK)


def _seamcorner(c):
    c.polyline([(4, 22), (4, 4), (22, 4)], 1.6, INK)
    c.polyline([(8, 22), (8, 8), (22, 8)], 1.2, BLUE, dash=(2, 1.2))
    c.polyline([(4, 4), (1, 1)], 1.0, RED)
    c.polyline([(1, 8), (1, 1), (8, 1)], 1.3, RED)


def _seam(c):
    c.polyline([(6, 19), (6, 8), (18, 8), (18, 19)], 1.6, INK, closed=True)
    c.polyline([(3, 22), (3, 5), (21, 5), (21, 22)], 1.1, BLUE, closed=True, dash=(2, 1.3))


def _segmentangle(c):
    c.segment((4, 19), (21, 19), 1.6)
    c.segment((4, 19), (17, 5), 1.6)
    c.ellipse((4, 19), 9, 9, 1.1, RED, start=0, span=47)
    c.disc((4, 19), 1.5, INK)


def _segmentlength(c):
    c.segment((3, 16), (21, 16), 1.6)
    c.end_point((3, 16), INK, 1.3)
    c.end_point((21, 16), INK, 1.3)
    c.arrow((12, 8), (3.5, 8), 1.0, RED, 2.4)
    c.arrow((12, 8), (20.5, 8), 1.0, RED, 2.4)
    c.segment((3, 5), (3, 11), 0.8, RED)
    c.segment((21, 5), (21, 11), 0.8, RED)


def _arrow(c):
    tip = [(6, 2), (6, 19), (10, 15), (13, 21.5), (15.5, 20.3), (12.5, 14), (18, 14)]
    c.fill(tip, INK)
    c.polyline(tip, 0.8, WHITE, closed=True)


def _shirring(c):
    wave = [(2 + k * 0.5, 12 + 3.5 * math.sin(k * 0.5 * 1.6)) for k in range(41)]
    c.polyline(wave, 1.5, INK)
    c.segment((2, 20), (22, 20), 1.0, GREY)
    c.arrow((2, 4), (9, 4), 1.0, BLUE, 2.0)
    c.arrow((22, 4), (15, 4), 1.0, BLUE, 2.0)


def _splitshapes(c):
    _two_halves(c, INK, 4)
    c.polyline([(12, 1), (12, 23)], 1.3, RED, dash=(2, 1.3))
    # scissors
    c.ellipse((8, 12), 2, 2, 1.0, RED)
    c.ellipse((8, 17), 2, 2, 1.0, RED)
    c.segment((9.5, 13), (14, 15.5), 1.0, RED)
    c.segment((9.5, 16), (14, 13.5), 1.0, RED)


def _symmetry(c):
    c.polyline([(3, 21), (21, 3)], 1.1, GREEN, dash=(2.5, 1.3))
    c.polyline([(3, 4), (10, 4), (10, 9)], 1.5, INK, closed=True)
    c.polyline([(20, 21), (20, 14), (15, 14)], 1.5, BLUE, closed=True, dash=(1.5, 1.0))


def _text(c):
    c.segment((5, 4), (19, 4), 2.6)
    c.segment((12, 4), (12, 20), 2.6)
    c.segment((9, 20), (15, 20), 1.6)


def _zoom(c):
    c.ellipse((10, 10), 6.5, 6.5, 1.8, INK)
    c.segment((14.8, 14.8), (21, 21), 3.0, INK)
    c.segment((7, 10), (13, 10), 1.4, BLUE)
    c.segment((10, 7), (10, 13), 1.4, BLUE)


TOOL_DRAWINGS = {
    "addpoints": _addpoints, "addpointsegment": _addpointsegment,
    "alignpointsx": _alignpoints_axis(False), "alignpointsy": _alignpoints_axis(True), "alignpoints": _alignpoints,
    "attachsegments": _attachsegments, "copyshape": _copyshape, "curve": _curve, "ellipse": _ellipse,
    "frame": _frame, "framesegment": _framesegment, "image": _image, "nurbs_curve": _nurbs_curve, "point": _point,
    "polygon": _polygon, "rectangle": _rectangle, "segment": _segment, "dart": _dart, "dartpivot": _dartpivot,
    "darttransfer": _darttransfer, "digitize": _digitize, "dividesegment": _dividesegment, "gralign": _gralign,
    "grcopy": _grcopy, "grcopypath": _grcopypath, "grdistribute": _grdistribute, "grmanip": _grmanip,
    "grparallel": _grparallel, "grrotate": _grrotate, "grsmooth": _grsmooth, "grsymmetry": _grsymmetry,
    "irregscale": _irregscale, "joinshapes": _joinshapes, "mirror": _mirror, "orientx": _orient_axis(False),
    "orienty": _orient_axis(True), "parallellines": _parallellines, "piecewalking": _piecewalking, "pleat": _pleat,
    "rotate": _rotate, "ruler": _ruler, "seamcorner": _seamcorner, "seam": _seam, "segmentangle": _segmentangle,
    "segmentlength": _segmentlength, "arrow": _arrow, "shirring": _shirring, "splitshapes": _splitshapes,
    "symmetry": _symmetry, "text": _text, "zoom": _zoom,
}


def tool_pictures(name):
    """The plain, hover and down pictures of a tool icon: (file name, PNG bytes)."""
    missing = [n for n in TOOL_ICONS if n not in TOOL_DRAWINGS]
    if missing:
        raise SystemExit("no drawing for the tool icons: " + ", ".join(missing))
    canvas = draw_tool(name)
    return [("tool_%s%s.png" % (name, suffix), png(canvas.picture(background), SIZE, SIZE, alpha=True))
            for suffix, background in VARIANT_BACKGROUNDS.items()]


RUFFLE_SIZE = 22


def ruffle_picture(colour):
    """The ruffle tool's motif: concentric rings crossed by radial strokes, 22 x 22 RGBA."""
    rows = []
    centre = (RUFFLE_SIZE - 1) / 2.0
    for y in range(RUFFLE_SIZE):
        row = []
        for x in range(RUFFLE_SIZE):
            dx, dy = x - centre, y - centre
            radius = math.hypot(dx, dy)
            angle = math.degrees(math.atan2(dy, dx)) % 45.0
            ring = radius <= 10.5 and min(abs(radius - r) for r in (3.0, 6.0, 9.5)) < 0.6
            stroke = 2.0 < radius <= 10.0 and min(angle, 45.0 - angle) * math.pi / 180.0 * radius < 0.5
            row.extend(list(colour) + [255] if ring or stroke else [0, 0, 0, 0])
        rows.append(row)
    return png(rows, RUFFLE_SIZE, RUFFLE_SIZE, alpha=True)


def ruffle_icons(target):
    """The ruffle tool's plain (black), hover and down (blue) icons."""
    os.makedirs(target, exist_ok=True)
    for suffix, colour in (("", (0, 0, 0)), ("_hover", BLUE), ("_down", BLUE)):
        with open(os.path.join(target, "tool_ruffled_collar%s.png" % suffix), "wb") as out:
            out.write(ruffle_picture(colour))


if __name__ == "__main__" and sys.argv[1:2] == ["--ruffle"]:
    ruffle_icons(sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "Source", "Extrakit", "images"))
elif __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Source", "Sketchkit", "images"))
