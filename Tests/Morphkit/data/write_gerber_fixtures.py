#!/usr/bin/python3
"""Writes the Gerber archive fixtures of the reader tests into the folder given (default: here).

Written from the record layout alone, apart from the tests' own writer: each ".tmp" entry is a
54-byte header (name at 21, kind at 42, little-endian body length at 46) and a body; piece
records (kind 20) hold sizes, grade rules, the piece's points and its lines, model records
(kind 12) the quantities and fabric of the pieces.
"""
import os
import struct
import sys
import zipfile

DATE = (2023, 11, 2, 8, 30, 0)


def text(value, width):
    return value.encode("latin-1")[:width].ljust(width, b"\0")


def header(name, kind, body_length):
    out = bytearray(54)
    out[21:41] = text(name, 20)
    out[42] = kind
    out[46:50] = struct.pack("<i", body_length)
    return bytes(out)


def dot(x, y, rule=0, interpolated=0, flags=0, attribute=b""):
    out = struct.pack("<HiiBBH", 0, x, y, interpolated, flags, len(attribute))
    if flags & 8:
        out += struct.pack("<ii", 0, 0)
    if interpolated == 0:
        out += struct.pack("<HHH", rule, 0, 0)
    return out + attribute


def piece_body(category, description, sizes, base, rules, points, lines, stated_dots=None):
    """sizes: list of (name, break); rules: list of (number, [(dx, dy) per break interval])."""
    out = bytearray(98)
    out[0:20] = text(category, 20)
    out[20:40] = text(description, 20)
    out[42:44] = struct.pack("<H", len(sizes))
    out[54:56] = struct.pack("<H", base)
    out[56] = 1  # sizes are 6-character names
    out[80:82] = struct.pack("<H", len(rules))
    out[84:86] = struct.pack("<H", len(points) if stated_dots is None else stated_dots)
    out[88:90] = struct.pack("<H", len(lines))
    for name, brk in sizes:
        out += name.encode("latin-1").ljust(6, b" ") + b"\0\0" + bytes([1 if brk else 0]) + b"\0"
    for number, intervals in rules:
        out += struct.pack("<H", number) + bytes(24)
        for dx, dy in intervals:
            out += struct.pack("<ii", dx, dy)
    if rules:
        out += bytes(8)
    for p in points:
        out += dot(*p)
    for line_id, kind, line_points in lines:
        out += struct.pack("<HHHI", line_id, kind, len(line_points), 0)
        for p in line_points:
            out += dot(*p)
    return bytes(out)


def model_body(entries):
    """entries: (name, (q0, q1, q2, q3), fabric) or (name, None) for the short form."""
    out = bytearray(100)
    out[80:82] = struct.pack("<H", len(entries))
    for entry in entries:
        out += bytes(9) + text(entry[0], 20)
        if entry[1] is None:
            out += bytes([3])
        else:
            out += bytes([0]) + struct.pack("<bbbb", *entry[1]) + bytes(3) + text(entry[2], 4)
    return bytes(out)


def record(name, kind, body):
    return header(name, kind, len(body)) + body


SIZES = [("S", True), ("M", False), ("L", True)]
# Rule 1 grows x by 40 units a size, rule 2 grows x and y by 40 units a size.
RULES = [(1, [(40, 0)]), (2, [(40, 40)])]
# A 20 x 10 cm rectangle (file units: 3937.5 a centimetre), its right side graded.
OUTLINE = [(0, 0, 0), (78750, 0, 1), (78750, 39375, 2), (0, 39375, 0), (0, 0, 0)]
SEWING_LEFT = (10, ord("S"), [(3937, 3937, 0), (39375, 3937, 0)])
SEWING_RIGHT = (11, ord("S"), [(39375, 3937, 0), (74813, 3937, 1), (74813, 35438, 2)])
DRILLS = (12, ord("D"), [(19687, 19687, 0), (59062, 19687, 0)])


def write_jacket(path):
    front = piece_body("JACKET", "front panel", SIZES, 1, RULES, OUTLINE, [SEWING_LEFT, SEWING_RIGHT, DRILLS])
    back = piece_body("JACKET", "back panel", SIZES, 1, RULES, OUTLINE, [])
    model = model_body([("FRONT", (2, 1, 0, 0), "AB"), ("BACK", None)])
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        first = zipfile.ZipInfo("JACKET/FRONT.TMP", DATE)
        first.comment = b"jacket"
        first.compress_type = zipfile.ZIP_DEFLATED
        archive.writestr(first, record("FRONT", 20, front))
        archive.writestr(zipfile.ZipInfo("back.Tmp", DATE), record("BACK", 20, back))
        archive.writestr(zipfile.ZipInfo("model.tmp", DATE), record("MODEL", 12, model))
        archive.writestr(zipfile.ZipInfo("notes.txt", DATE), b"not a record")


def write_hostile(path):
    good = piece_body("JACKET", "back panel", SIZES, 1, RULES, OUTLINE, [])
    # A point count of 40000 in a body that holds five points.
    many = piece_body("JACKET", "many", SIZES, 1, RULES, OUTLINE, [], stated_dots=40000)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as archive:
        archive.writestr(zipfile.ZipInfo("negative.tmp", DATE), header("NEGATIVE", 20, -1) + good)
        archive.writestr(zipfile.ZipInfo("huge.tmp", DATE), header("HUGE", 20, 0x7FFFFFFF) + good)
        archive.writestr(zipfile.ZipInfo("many.tmp", DATE), record("MANY", 20, many))
        archive.writestr(zipfile.ZipInfo("back.tmp", DATE), record("BACK", 20, good))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_jacket(os.path.join(folder, "gerber_jacket.zip"))
    write_hostile(os.path.join(folder, "gerber_hostile.zip"))


if __name__ == "__main__":
    main()
