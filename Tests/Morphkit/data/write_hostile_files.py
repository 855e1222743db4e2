#!/usr/bin/python3
"""Writes hostile and damaged foreign files into the folder given, from the byte layouts alone
(through the fixture writers beside this script, not through the project's readers):

IBA pieces: amplify.iba (sizes 0 to 65535 and 4000 intermediate coordinates), graded_1000.iba
and graded_1001.iba (1000 sizes and 1000 or 1001 points), arcs_100.iba and arcs_400.iba (one
record of 100 or 400 arc pairs of radius 30000 units, each pair two quarter circles).
VET variants over AB.IBA, CD.IBA and EF.IBA: whole.vet, cut_texts.vet (cut inside the last
article's fabric text), cut_name.vet (cut inside the last article's name) and beside.vet
(one article, FIFO).
Gerber archives: bomb.zip (an entry of 17 MiB of zeros beside a good piece) and far.zip (a
piece near 2e9 file units whose grading sums pass the 32-bit range).
"""
import os
import struct
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import write_gerber_fixtures as gerber  # noqa: E402
import write_iba_fixtures as iba  # noqa: E402
import write_vet_fixtures as vet  # noqa: E402


def one_record_piece(name, sizes, coords, arcs=False):
    """One point record (kind 7) whose coordinate record holds all of `coords`: arc pairs in
    grading mode 1, else plain coordinates in mode 2 (its two deltas 0)."""
    record = (7, 1, [], 0, 1) if arcs else (7, 2, [(0, 0), (0, 0)], 0, 1)
    return iba.piece(name, name, sizes, [record], iba.coordinate_section([coords]))


def circle_pairs(pairs, radius=30000):
    """The start and `pairs` (middle, end) pairs, each a half circle about the origin."""
    coords = [(-radius, 0)]
    for i in range(pairs):
        up = i % 2 == 0
        coords += [(0, radius if up else -radius), (radius if up else -radius, 0)]
    return coords


def square(side):
    return [(0, 0), (side, 0), (side, side), (0, side)]


def write_iba(folder):
    one_size = (40, 40, 40, 40, 0, 0, 0)
    thousand = (0, 999, 999, 999, 1, 0, 0)
    line = [(i, 0) for i in range(4000)]
    files = {
        "amplify.iba": one_record_piece("AMPLIFY", (0, 65535, 65535, 65535, 1, 1, 1), line),
        "graded_1000.iba": one_record_piece("GRADED", thousand, [(i, 0) for i in range(1000)]),
        "graded_1001.iba": one_record_piece("GRADED", thousand, [(i, 0) for i in range(1001)]),
        "arcs_100.iba": one_record_piece("ARCS", one_size, circle_pairs(100), arcs=True),
        "arcs_400.iba": one_record_piece("ARCS", one_size, circle_pairs(400), arcs=True),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


def square_piece(name):
    """A 10 x 10 cm piece in one size: four corner records closing the outline."""
    points = [(7, 1, [], 0, 1), (1, 1, [], 0, 1), (1, 1, [], 0, 1), (3, 1, [], 0, 1)]
    coords = [[p] for p in square(1000)]
    return iba.piece(name, name, (40, 40, 40, 40, 0, 0, 0), points, iba.coordinate_section(coords))


def write_vet(folder):
    for name in ("AB", "CD", "EF"):
        with open(os.path.join(folder, name + ".IBA"), "wb") as out:
            out.write(square_piece(name))
    whole = vet.variant([("AB", 1, 0, "DENIM"), ("CD", 1, 0), ("EF", 2, 0, "LINING")])
    # The last article starts where the two before it end: 2 + 2 * (2 + 10 + 20 + 32).
    last = 2 + 2 * 64
    # The one article of beside.vet names FIFO.IBA, which the test makes a FIFO.
    cuts = {"beside.vet": vet.variant([("FIFO", 1, 0)]), "whole.vet": whole, "cut_texts.vet": whole[:last + 2 + 10 + 5], "cut_name.vet": whole[:last + 2 + 3]}
    for name, data in cuts.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


def dot(x, y, rule, reference=0):
    return struct.pack("<HiiBBH", 0, x, y, 0, 0, 0) + struct.pack("<HHH", rule, reference, 0)


def write_gerber(folder):
    good = gerber.piece_body("JACKET", "back panel", gerber.SIZES, 1, gerber.RULES, gerber.OUTLINE, [])
    date = gerber.DATE
    with zipfile.ZipFile(os.path.join(folder, "bomb.zip"), "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(zipfile.ZipInfo("big.tmp", date), gerber.header("BIG", 20, 17 << 20) + bytes(17 << 20),
                         compress_type=zipfile.ZIP_DEFLATED)
        archive.writestr(zipfile.ZipInfo("back.tmp", date), gerber.record("BACK", 20, good))
    # Five sizes, base 0, breaks on the first and last: one interval, its pair (2e9, 0) used for
    # every step, so size 4 sums 8e9. The points turn their rule by line 10, from (-2e9, 0) to
    # (2e9, 0): the unit vector (1, 0), whose difference passes the 32-bit range.
    sizes = [("XS", True), ("S", False), ("M", False), ("L", False), ("XL", True)]
    far = 2000000000
    body = bytearray(gerber.piece_body("FAR", "far", sizes, 0, [(1, [(far, 0)])], [], []))
    outline = [(-far, 0), (far, 0), (far, far), (-far, 0)]
    body[84:86] = struct.pack("<H", len(outline))
    body[88:90] = struct.pack("<H", 1)
    body += b"".join(dot(x, y, 1, 10) for x, y in outline)
    reference = [(-far, 0), (far, 0)]
    body += struct.pack("<HHHI", 10, ord("G"), len(reference), 0) + b"".join(dot(x, y, 0) for x, y in reference)
    with zipfile.ZipFile(os.path.join(folder, "far.zip"), "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(zipfile.ZipInfo("far.tmp", date), gerber.record("FAR", 20, bytes(body)))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_iba(folder)
    write_vet(folder)
    write_gerber(folder)


if __name__ == "__main__":
    main()
