#!/usr/bin/python3
"""Writes the VET variant fixtures of the conversion tests, with their IBA piece files beside
them, into the folder given (default: the vet folder here).

A VET file is a chain of big-endian records from the offset in its first word; a record is its
length word and a piece article: three base-40 words of the piece name, two quantity words, a
fabric text of at least 20 bytes and a second text of at least 32, both filled up with NUL.
The article's piece lies in NAME.IBA beside the variant.
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import write_iba_fixtures as iba  # noqa: E402


def text_field(text, minimum):
    raw = text.encode("latin-1")
    return raw.ljust(minimum, b"\0")


def article(name, quantity1, quantity2, fabric=""):
    name = (name + "\0" * 9)[:9]
    body = struct.pack(">HHH", *(iba.base40(name[i:i + 3]) for i in (0, 3, 6)))
    body += struct.pack(">HH", quantity1, quantity2)
    # The fabric runs on while its bytes are not NUL: the second text stays empty.
    body += text_field(fabric, 20) + text_field("", 32)
    return struct.pack(">H", 2 + len(body)) + body


def variant(articles):
    out = struct.pack(">H", 2)
    for a in articles:
        out += article(*a)
    return out + struct.pack(">H", 0)


# Point records: (kind, mode, deltas, attribute, line type). Mode 2 grades from the base to the
# first and to the last size; mode 1 does not grade.
def graded(kind, small, large, attribute=0, line_type=1):
    return (kind, 2, [small, large], attribute, line_type)


def still(kind, attribute=0, line_type=1):
    return (kind, 1, [], attribute, line_type)


def front():
    """A 20 x 30 cm panel over the sizes 34 to 48 (base 40): two notches, a dart line, a punch
    hole, the mirror line on its left edge and a grain line at 90 degrees."""
    points = [
        graded(7, (0, 0), (0, 0)),                      # outline from (0, 0)
        graded(1, (-80, 0), (80, 0)),                   # (20, 0)
        still(6),                                       # notch at (20, 10) pointing left
        still(6, attribute=23),                         # notch of the second kind at (20, 20)
        graded(1, (-80, 60), (80, -60)),                # (20, 30)
        graded(3, (0, 60), (0, -60)),                   # (0, 30), closes the outline
        still(7, line_type=5), still(3, line_type=5),   # internal line (5, 5) to (10, 15)
        still(9, attribute=35),                         # punch hole at (15, 25)
        still(8, line_type=0), still(8, line_type=0),   # mirror line (0, 30) to (0, 0)
        still(8, line_type=84), still(8, line_type=84), # grain line upwards
    ]
    coords = [[(0, 0)], [(2000, 0)], [(2000, 1000), (1900, 1000)], [(2000, 2000), (2000, 2100)],
              [(2000, 3000)], [(0, 3000)],
              [(500, 500)], [(1000, 1500)],
              [(1500, 2500)],
              [(0, 0)], [(0, 3000)],
              [(1000, 500)], [(1000, 2500)]]
    return iba.piece("FRONT", "Front panel", (34, 40, 44, 48, 2, 2, 2), points, iba.coordinate_section(coords))


def back():
    """A 16 x 24 cm panel over the sizes 34 to 42 only (base 40), graded in the four sizes
    below its base."""
    points = [
        (7, 5, [(-30, 0), (-20, 0), (-10, 0), (10, 0)], 0, 1),
        graded(1, (-60, 0), (20, 0)),
        graded(1, (-60, -40), (20, 10)),
        graded(3, (0, -40), (0, 10)),
    ]
    coords = [[(0, 0)], [(1600, 0)], [(1600, 2400)], [(0, 2400)]]
    return iba.piece("BACK", "Back panel", (34, 40, 42, 42, 2, 2, 0), points, iba.coordinate_section(coords))


def write(folder):
    os.makedirs(folder, exist_ok=True)
    files = {
        "FRONT.IBA": front(),
        "BACK.IBA": back(),
        # Front in a pair (2 and 1), the back once in lining, and an article without its file.
        "MODEL.VET": variant([("FRONT", 2, 1, "DENIM"), ("BACK", 1, 0, "LINING"), ("GHOST", 1, 0)]),
        # Only the article whose piece file is missing.
        "LOST.VET": variant([("GHOST", 1, 0)]),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "vet"))
