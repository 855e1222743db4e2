#!/usr/bin/python3
"""Writes the IBA piece fixtures of the reader tests into the folder given (default: here).

Written from the byte layout alone, apart from the tests' own writer, so that both can be
read and compared: big-endian words, a 74-byte header, the point-record chain ending with a
length word whose bit 15 is set, then dimension, size-name and coordinate records.
"""
import os
import struct
import sys

ALPHABET = "\0ABCDEFGHIJKLMNOPQRSTUVWXYZ$._0123456789"


def base40(three):
    value = 0
    for ch in three:
        value = value * 40 + ALPHABET.index(ch)
    return value


def header(name, text, last_offset, sizes):
    first, base, brk, last, below, above, after_break = sizes
    name = (name + "\0" * 9)[:9]
    words = [base40(name[i:i + 3]) for i in (0, 3, 6)]
    out = struct.pack(">HHH", 0, last_offset, 0)
    out += struct.pack(">HHH", *words)
    out += b"\0" * 14
    out += text.encode("latin-1").ljust(31, b" ")[:31]
    out += b"\0"
    out += struct.pack(">BBHHHHH", above, below, after_break, first, base, brk, last)
    out += b"\0" * 4
    assert len(out) == 74
    return out


def point_record(kind, mode, deltas, attribute, line_type, last):
    n = len(deltas)
    length = 6 + 4 * n + 10 + 2
    out = struct.pack(">HHBB", 0, (0x8000 | length) if last else length, kind, mode)
    for dx, dy in deltas:
        out += struct.pack(">hh", dx, dy)
    out += struct.pack(">BB3sB2sH", 0, attribute, b"\0" * 3, line_type, b"\0" * 2, 0)
    out += struct.pack(">H", 6 + 4 * n)
    return out


def dimension_record(names, sizes, grades):
    first, base, brk, last, below, above, after_break = sizes
    body = b"".join(n.encode("latin-1").ljust(4, b" ")[:4] for n in names)
    body += struct.pack(">BBBBHHHH", above, below, 4, after_break, first, base, brk, last)
    body += b"\0" * 4
    for kind, mode, deltas in grades:
        body += struct.pack(">HhBB", 0, 6 + 4 * len(deltas), kind, mode)
        for dx, dy in deltas:
            body += struct.pack(">hh", dx, dy)
    return struct.pack(">HH", 4 + len(body), 2 + 4 * len(names)) + body


def size_name_table(names):
    body = b"".join(n.encode("latin-1").ljust(6, b" ")[:6] for n in names)
    return struct.pack(">HH", 4 + len(body) + 1, len(body)) + body + b"\x06"


def coordinate_section(records, terminated=True):
    out = struct.pack(">HH", 0, 0)
    for pairs in records:
        out += struct.pack(">H", 2 + 4 * len(pairs))
        for x, y in pairs:
            out += struct.pack(">hh", x, y)
    if terminated:
        out += struct.pack(">H", 0)
    return out


def piece(name, text, sizes, points, tail):
    chain = b""
    for i, p in enumerate(points):
        chain += point_record(*p, last=(i + 1 == len(points)))
    last_offset = 74 + len(chain) - 2
    return header(name, text, last_offset, sizes) + chain + tail


def write(folder):
    sizes = (34, 40, 48, 48, 2, 4, 0)
    points = [
        (7, 2, [(-30, -20), (0, 0), (30, 20)], 0, 1),
        (6, 2, [(-9, 0), (12, 3), (0, 0)], 23, 2),
        (8, 1, [], 0, 3),
    ]
    tail = dimension_record(["S", "M", "L"], (0, 1, 2, 2, 1, 1, 0),
                            [(7, 2, [(-5, 0), (5, 2)]), (6, 1, []), (8, 1, [])])
    tail += size_name_table(["XS", "S", "M", "L", "XL", "XXL"])
    tail += coordinate_section([[(100, 200)], [(-300, 400), (-310, 420)], [(32767, -32768)]])
    # A graded outline: plain coordinates after its first corner, a mode-1 half circle about
    # (200, 0) after its second, a graded kind-3 corner at the end.
    curve_points = [
        (7, 2, [(-10, 0), (10, 0)], 0, 1),
        (1, 1, [], 0, 1),
        (3, 2, [(-20, 0), (20, 0)], 0, 1),
    ]
    curve_tail = coordinate_section([[(0, 0), (25, 0), (50, 0)], [(100, 0), (200, 100), (300, 0)], [(400, 0)]])
    files = {
        "iba_curves.iba": piece("CURVES", "Curves", (1, 2, 3, 3, 1, 1, 0), curve_points, curve_tail),
        "iba_sleeve.iba": piece("SLEEVE_2", "Sleeve front", sizes, points, tail),
        # A point record whose length word is 0: the chain does not move on.
        "iba_zero_length.iba": header("LOOP", "", 90, sizes) + struct.pack(">HHBB", 0, 0, 1, 0) + b"\0" * 30,
        # Coordinates running to the end of the file without their zero word.
        "iba_open_coords.iba": piece("OPEN", "x", sizes, points[:1],
                                     coordinate_section([[(1, 2)], [(3, 4), (5, 6)]], terminated=False)),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    write(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
