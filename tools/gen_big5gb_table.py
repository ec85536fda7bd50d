#!/usr/bin/python3
"""Generates conversion/Big5GBTable.cpp, the Big5-to-GB2312 lookup table.

Each Big5 position of the symbol range A140-A3BF and the two character ranges
A440-C67E and C940-F9D5 is read as a character of code page 950 (Python's
cp950 codec).  Its value is, in this order:
  1. the GB2312 code of the same character;
  2. the GB2312 code of its simplified form (ICU Traditional-Simplified);
  3. 0x2020 (no counterpart).
Every other position holds 0x2020.  The fixed values of big5gb_departures.txt
then take precedence.  Where the steps above leave 0x2020 and the departures
name nothing, two fills apply:
  - a small form (U+FE50-FE6F) at a symbol position takes the GB2312 code of
    its full-width form;
  - a character takes the GB2312 code of a Unihan variant (kZVariant, then
    kSemanticVariant), directly or through the simplified form.
  A fill never gives a code that already stands at three positions.

Needs Debian's python3-icu and unicode-data.

  gen_big5gb_table.py [--departures FILE] [--unihan FILE] [-o OUT] [--stats]

--stats prints the counts of the plain rule per range and of the result, and
exits non-zero when the rule's counts are not the expected ones.
"""

import argparse
import bz2
import collections
import sys
import unicodedata

import icu

POSITIONS = 94 * 157
SYMBOLS = (0, 407)             # A140-A3BF
FREQUENT = (471, 5871)         # A440-C67E
LESS_FREQUENT = (6280, 13931)  # C940-F9D5
RANGES = {"A140-A3BF": SYMBOLS, "A440-C67E": FREQUENT, "C940-F9D5": LESS_FREQUENT}
NONE = 0x2020

# What the plain rule must give per range: same character, simplified form,
# no counterpart.
EXPECTED_RULE = {
    "A140-A3BF": (262, 0, 146),
    "A440-C67E": (3328, 1875, 198),
    "C940-F9D5": (1055, 549, 6048),
}

VARIANT_FIELDS = ("kZVariant", "kSemanticVariant")
MAX_SHARED = 3  # positions a filled code may reach


def big5_of(pos):
    lead = 0xA1 + pos // 157
    r = pos % 157
    trail = 0x40 + r if r < 63 else 0xA1 + (r - 63)
    return lead, trail


def position_of(code):
    lead, trail = code >> 8, code & 0xFF
    if 0x40 <= trail <= 0x7E:
        return (lead - 0xA1) * 157 + (trail - 0x40)
    if 0xA1 <= trail <= 0xFE:
        return (lead - 0xA1) * 157 + 63 + (trail - 0xA1)
    raise ValueError("not a Big5 code: %04X" % code)


def range_of(pos):
    for name, (lo, hi) in RANGES.items():
        if lo <= pos <= hi:
            return name
    return None


def gb2312_codes():
    """Character -> code over GB2312 proper: rows A1-A9 and B0-F7, cells A1-FE."""
    codes = {}
    rows = list(range(0xA1, 0xAA)) + list(range(0xB0, 0xF8))
    for a in rows:
        for b in range(0xA1, 0xFF):
            try:
                ch = bytes([a, b]).decode("gb2312")
            except UnicodeDecodeError:
                continue
            if len(ch) == 1:
                codes.setdefault(ch, (a << 8) | b)
    return codes


def cp950_char(pos):
    try:
        ch = bytes(big5_of(pos)).decode("cp950")
    except UnicodeDecodeError:
        return None
    return ch if len(ch) == 1 else None


def load_variants(path):
    variants = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cp, field, value = line.rstrip("\n").split("\t")
            if field not in VARIANT_FIELDS:
                continue
            chars = [chr(int(v.split("<")[0][2:], 16)) for v in value.split()]
            variants.setdefault(chr(int(cp[2:], 16)), {})[field] = chars
    return variants


def load_departures(path):
    fixed = {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            text = line.split("#", 1)[0].split()
            if not text:
                continue
            if len(text) != 2:
                sys.exit("%s:%d: expected 'BIG5 VALUE'" % (path, n))
            pos = position_of(int(text[0], 16))
            value = int(text[1], 16)
            if pos in fixed and fixed[pos] != value:
                sys.exit("%s:%d: %s named twice with different values" % (path, n, text[0]))
            fixed[pos] = value
    return fixed


class Rule:
    def __init__(self):
        self.gb = gb2312_codes()
        self.simplify = icu.Transliterator.createInstance("Traditional-Simplified")

    def simplified(self, ch):
        s = self.simplify.transliterate(ch)
        return self.gb.get(s) if len(s) == 1 else None

    def value(self, pos):
        """(value, class): class is 'same', 'simplified' or 'none'."""
        if range_of(pos) is None:
            return NONE, None
        ch = cp950_char(pos)
        if ch is not None and ch in self.gb:
            return self.gb[ch], "same"
        if ch is not None:
            code = self.simplified(ch)
            if code is not None:
                return code, "simplified"
        return NONE, "none"


def small_form_fill(rule, ch):
    if not ("\ufe50" <= ch <= "\ufe6f"):
        return None
    n = unicodedata.normalize("NFKC", ch)
    if len(n) == 1 and "!" <= n <= "~":
        n = chr(ord(n) - 0x21 + 0xFF01)
    return rule.gb.get(n)


def variant_fill(rule, variants, ch, usable):
    for field in VARIANT_FIELDS:
        for v in variants.get(ch, {}).get(field, []):
            code = rule.gb.get(v) or rule.simplified(v)
            if code is not None and code >= 0xB0A1 and usable(code):
                return code
    return None


def build(departures, unihan):
    rule = Rule()
    variants = load_variants(unihan)
    fixed = load_departures(departures)
    table, classes, open_positions = [], [], []
    for pos in range(POSITIONS):
        value, cls = rule.value(pos)
        classes.append(cls)
        if pos in fixed:
            value = fixed[pos]
        elif cls == "none" and cp950_char(pos) is not None:
            open_positions.append(pos)
        table.append(value)

    # A fill never brings a code to a fourth position.
    uses = collections.Counter(table)
    usable = lambda code: uses[code] < MAX_SHARED
    fills = {"symbol": 0, "variant": 0}
    for pos in open_positions:
        ch = cp950_char(pos)
        if range_of(pos) == "A140-A3BF":
            code, kind = small_form_fill(rule, ch), "symbol"
            if code is not None and not usable(code):
                code = None
        else:
            code, kind = variant_fill(rule, variants, ch, usable), "variant"
        if code is not None:
            table[pos] = code
            uses[code] += 1
            fills[kind] += 1
    return rule, table, classes, fixed, fills


def check_table(rule, table):
    valid = set(rule.gb.values())
    for pos, v in enumerate(table):
        if v == NONE:
            continue
        where = range_of(pos)
        if v not in valid:
            sys.exit("%02X%02X: %04X is no GB2312 character" % (*big5_of(pos), v))
        row = v >> 8
        if where == "A140-A3BF" and row not in (0xA1, 0xA2, 0xA3, 0xA6, 0xA8, 0xA9):
            sys.exit("%02X%02X: %04X outside the symbol rows" % (*big5_of(pos), v))
        if where != "A140-A3BF" and not 0xB0 <= row <= 0xF7:
            sys.exit("%02X%02X: %04X outside the character rows" % (*big5_of(pos), v))


def print_stats(rule, table, classes, fixed, fills):
    ok = True
    print("rule per range: same / simplified / none (expected)")
    for name, (lo, hi) in RANGES.items():
        got = tuple(sum(1 for p in range(lo, hi + 1) if classes[p] == c)
                    for c in ("same", "simplified", "none"))
        mark = "ok" if got == EXPECTED_RULE[name] else "DIFFERS"
        ok = ok and got == EXPECTED_RULE[name]
        print("  %s: %d / %d / %d  (%d / %d / %d) %s" % (name, *got, *EXPECTED_RULE[name], mark))
    ruled = [rule.value(p)[0] for p in range(POSITIONS)]
    named = sum(1 for p, v in fixed.items() if ruled[p] != v)
    print("named values: %d, of which %d differ from the rule" % (len(fixed), named))
    print("filled: %d small forms, %d characters through Unihan variants"
          % (fills["symbol"], fills["variant"]))
    print("result per range: GB codes / 0x2020")
    bounds = [(0, 407), (408, 470), (471, 5871), (5872, 6279), (6280, 13931),
              (13932, 13972), (13973, 14757)]
    for lo, hi in bounds:
        codes = sum(1 for p in range(lo, hi + 1) if table[p] != NONE)
        print("  %02X%02X-%02X%02X: %d / %d" % (*big5_of(lo), *big5_of(hi), codes,
                                                hi - lo + 1 - codes))
    codes = [v for v in table if v != NONE]
    print("total: %d GB codes, %d x 0x2020, %d distinct codes"
          % (len(codes), POSITIONS - len(codes), len(set(codes))))
    return ok


def write_cpp(table, out):
    lines = [
        "// Generated by tools/gen_big5gb_table.py from code page 950, GB2312, ICU's",
        "// Traditional-Simplified transform, Unihan variants and",
        "// tools/big5gb_departures.txt. Do not edit by hand.",
        "#include \"conversion/CVCode.h\"",
        "",
        "namespace cvcode {",
        "",
        "// clang-format off",
        "const std::array<std::uint16_t, kBig5Positions> Big5GBTable = {",
    ]
    for i in range(0, len(table), 16):
        row = ",".join("0x%04X" % v for v in table[i:i + 16])
        lines.append("    %s,  // %02X%02X" % (row, *big5_of(i)))
    lines += ["};", "// clang-format on", "", "}  // namespace cvcode", ""]
    with open(out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    here = __file__.rsplit("/", 1)[0] if "/" in __file__ else "."
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--departures", default=here + "/big5gb_departures.txt")
    ap.add_argument("--unihan", default="/usr/share/unicode/Unihan_Variants.txt.bz2")
    ap.add_argument("-o", "--output")
    ap.add_argument("--stats", action="store_true")
    args = ap.parse_args()

    rule, table, classes, fixed, fills = build(args.departures, args.unihan)
    check_table(rule, table)
    ok = True
    if args.stats:
        ok = print_stats(rule, table, classes, fixed, fills)
    if args.output:
        write_cpp(table, args.output)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
