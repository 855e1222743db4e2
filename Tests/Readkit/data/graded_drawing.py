"""What the scripts that write graded test drawings with ezdxf share: the grading of the
sizes, the rule file, the drawing's header texts, and reading rule files and drawn sizes
back."""
import json
import os

import ezdxf

INCH_IN_CM = 2.5396825396825


class Grading:
    """Sizes around a base size, graded by rule numbers (inches per size step) and drawn by
    a uniform growth per size step."""

    def __init__(self, sizes, base, rules, growth):
        self.sizes = sizes
        self.base = base
        self.rules = rules
        self.growth = growth

    def size_step(self, size):
        return self.sizes.index(size) - self.sizes.index(self.base)

    def rule_offsets(self, rule):
        dx, dy = self.rules[rule]
        return [(dx * self.size_step(s), dy * self.size_step(s)) for s in self.sizes]

    def graded(self, x, y, size):
        """A point of the base-size drawing in another size."""
        step = self.size_step(size)
        return x + self.growth * step * x, y + self.growth * step * y


def new_drawing(layers):
    doc = ezdxf.new("R12")
    for name in layers:
        doc.layers.add(name)
    return doc


def header_texts(msp, lines):
    for i, line in enumerate(lines):
        msp.add_text(line, dxfattribs={"layer": "1", "height": 0.2, "insert": (0, -2 - 0.3 * i)})


def draw_every_size(doc, pieces, sizes, draw_piece, size_label, mark_reference=None):
    """Every piece in every size as its own block "NAME_SIZE", the sizes side by side, each
    with its grade reference line (on layer 5, or as `mark_reference` makes it) and its size
    text (`size_label` and the size)."""
    msp = doc.modelspace()
    for i, piece in enumerate(pieces):
        for j, size in enumerate(sizes):
            name = "%s_%s" % (piece["name"], size)
            block = doc.blocks.new(name)
            shift = 30.0 * j
            draw_piece(block, piece, size=size, shift=shift, rules=False)
            reference = block.add_line((shift, -2), (shift, -1), dxfattribs={"layer": "5"})
            if mark_reference:
                mark_reference(reference)
            block.add_text(size_label + size, dxfattribs={"layer": "1", "height": 0.3, "insert": (shift + 1, 0.5)})
            msp.add_blockref(name, (0, 40 * i), dxfattribs={"layer": "1"})


def add_rule_texts(block, piece, at):
    """A "# n" text at each boundary vertex (x, y, kind) of the piece that has a rule, once."""
    seen = set()
    for chain in piece["boundary"]:
        for x, y, _ in chain:
            rule = piece["rules"].get((x, y))
            if rule and (x, y) not in seen:
                seen.add((x, y))
                block.add_text("# %d" % rule, dxfattribs={"layer": "1", "height": 0.1, "insert": at(x, y)})


def write_rule_table(path, name, grading):
    with open(path, "w", newline="\r\n") as out:
        out.write("ASTM/D13 Proposal 1 VERSION: 1.0\n")
        out.write("AUTHOR: sample script\nCREATION DATE: 2024-01-01\nCREATION TIME: 12:00\nUNITS: ENGLISH\n")
        out.write("GRADE RULE TABLE: %s\nSAMPLE SIZE: %s\nNUMBER OF SIZES: %d\nSIZE LIST: %s\n"
                  % (name, grading.base, len(grading.sizes), " ".join(grading.sizes)))
        for rule in sorted(grading.rules):
            out.write("RULE: DELTA %d\n" % rule)
            out.write("  ".join("%.4f,%.4f" % pair for pair in grading.rule_offsets(rule)) + "\n")
        out.write("END\n")


# Reading back with ezdxf: what an independent reader finds in the files.

def same(a, b):
    return abs(a[0] - b[0]) < 1e-9 and abs(a[1] - b[1]) < 1e-9


def read_rule_table(path):
    """The sizes, the base size and, per rule number, each size's offset in centimetres."""
    with open(path) as table:
        lines = [line.strip() for line in table if line.strip()]
    sizes = next(l.split(":", 1)[1].split() for l in lines if l.upper().startswith("SIZE LIST"))
    base = next(l.split(":", 1)[1].strip() for l in lines if l.upper().startswith("SAMPLE SIZE"))
    deltas = {}
    for i, line in enumerate(lines):
        if line.upper().startswith("RULE:"):
            numbers = [float(n) for n in lines[i + 1].replace(",", " ").split()]
            deltas[int(line.split()[-1])] = [[numbers[2 * k] * INCH_IN_CM, numbers[2 * k + 1] * INCH_IN_CM]
                                             for k in range(len(sizes))]
    return sizes, base, deltas


def sample_size(doc):
    """The base size the drawing's "SAMPLE SIZE" text names."""
    return next(e.dxf.text.split(":", 1)[1].strip() for e in doc.modelspace()
                if e.dxftype() == "TEXT" and e.dxf.text.startswith("SAMPLE SIZE"))


def outline(polylines):
    """The outline's vertices once, chaining polylines (lists of vertices that start with x
    and y) end to end."""
    chains = [list(p) for p in polylines]
    ring = chains.pop(0)
    while chains:
        for chain in chains:
            if same(ring[-1], chain[0]):
                ring += chain[1:]
            elif same(ring[-1], chain[-1]):
                ring += list(reversed(chain))[1:]
            else:
                continue
            chains.remove(chain)
            break
        else:
            raise ValueError("the outline does not close")
    if len(ring) > 1 and same(ring[0], ring[-1]):
        ring.pop()
    return ring


def expected_rule_drawing(path, rule_path, read_block):
    """Sizes, base size and pieces of a drawing of blocks graded by its rule file.
    `read_block` gives a block's summary, outline, texts by key, rules by place and grade
    reference line starts."""
    doc = ezdxf.readfile(path)
    sizes, base, deltas = read_rule_table(rule_path)
    pieces = []
    for block in doc.blocks:
        if block.block_record.is_any_layout:
            continue
        summary, ring, _, rules, _ = read_block(block)
        rule = rules.get(tuple(round(c, 6) for c in ring[0][:2]))
        summary["firstPointGrading"] = deltas[rule] if rule else [[0, 0]] * len(sizes)
        pieces.append(summary)
    return {"sizes": sizes, "baseSize": base, "pieces": pieces}


def expected_size_drawing(path, read_block):
    """Sizes, base size and pieces of a drawing of every size, one block per piece and size
    with its "SIZE" text; the pieces are graded from the base size's block."""
    doc = ezdxf.readfile(path)
    base = sample_size(doc)
    sizes, groups = [], {}
    for block in doc.blocks:
        if block.block_record.is_any_layout:
            continue
        summary, ring, info, _, reference = read_block(block)
        size = info["SIZE"].strip()
        if size not in sizes:
            sizes.append(size)
        groups.setdefault(summary["name"], {})[size] = (summary, ring, reference[0])
    pieces = []
    for name, drawn in groups.items():
        summary, ring, reference = drawn[base]
        summary["firstPointGrading"] = first_point_grading(ring, reference, [drawn[size][1:] for size in sizes])
        pieces.append(summary)
    return {"sizes": sizes, "baseSize": base, "pieces": pieces}


def first_point_grading(ring, reference, sized):
    """Per size, the offset in centimetres of the first point of its outline from the base
    size's, both laid over by the start of their grade reference lines. `sized` holds each
    size's outline and reference line start, in size order."""
    return [[((other[0][0] - other_reference[0]) - (ring[0][0] - reference[0])) * INCH_IN_CM,
             ((other[0][1] - other_reference[1]) - (ring[0][1] - reference[1])) * INCH_IN_CM]
            for other, other_reference in sized]


def write_expected(folder, expected):
    """What ezdxf read back, per drawing, as the folder's expected.json."""
    with open(os.path.join(folder, "expected.json"), "w") as out:
        json.dump(expected, out, indent=1)
