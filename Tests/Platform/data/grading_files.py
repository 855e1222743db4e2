"""What the grading checks read: offsets in dumps, and grade rules of exported DXF-AAMA drawings."""
import re

import ezdxf

TOLERANCE = 2e-4  # the dump's 4 decimals


def pairs(text):
    return [(float(x), float(y)) for x, y in re.findall(r"\((-?[\d.]+), (-?[\d.]+)\)", text)]


def close(a, b, tolerance):
    return len(a) == len(b) and all(abs(p[0] - q[0]) <= tolerance and abs(p[1] - q[1]) <= tolerance
                                    for p, q in zip(a, b))


def read_rules(path):
    """{rule number: offsets} and the table's unit per centimetre (METRIC: mm, ENGLISH: inches)."""
    rules, current, factor = {}, None, None
    for line in open(path, encoding="latin-1").read().splitlines():
        m = re.match(r"UNITS: (\w+)", line)
        if m:
            factor = {"METRIC": 10.0, "ENGLISH": 1 / 2.54}.get(m.group(1))
        m = re.match(r"RULE: DELTA (\d+)", line)
        if m:
            current = int(m.group(1))
            rules[current] = []
        elif line.startswith("END"):
            current = None
        elif current is not None:
            rules[current] += [(float(x), float(y)) for x, y in re.findall(r"(-?[\d.]+),\s*(-?[\d.]+)", line)]
    return rules, factor


def rule_points(path):
    """Per block, in drawing order, the offsets of each point that carries a rule text; and the
    table's unit per centimetre. The rule table lies beside the drawing (same name, .rul)."""
    rules, factor = read_rules(re.sub(r"\.dxf$", ".rul", path))
    blocks = []
    for block in ezdxf.readfile(path).blocks:
        if block.name.startswith("*"):
            continue
        found = []
        for e in block:
            if e.dxftype() == "TEXT":
                m = re.match(r"# (\d+)$", e.dxf.text)
                if m:
                    found.append(rules.get(int(m.group(1)), []))
        blocks.append(found)
    return blocks, factor
