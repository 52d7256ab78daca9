#!/usr/bin/env python3
"""Writes the seed corpus: damaged and odd score files (corpus/files),
typed names (corpus/names) and spawn files of the headless player
(corpus/spawns). Run from anywhere; the files are committed, this
is how they were made."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def record(name: bytes, score: int, level: int) -> bytes:
    return name[:25].ljust(25, b" ") + struct.pack("<ih", score, level)


BLANK = record(b"", 0, 1)
FOUR = [record(b"Ann", 300, 3), record(b"Bob", 900, 7), record(b"Cal", 300, 2), record(b"Dee", 500, 4)]

FILES = {
    "empty": b"",
    "one-byte": b"\x00",
    "thirty-bytes": b"A" * 30,
    "fresh": BLANK,
    "ann-1250-level-3": record(b"Ann", 1250, 3),
    "four-unsorted": b"".join(FOUR),
    "four-and-seven-stray-bytes": b"".join(FOUR[:3]) + b"\xab" * 7,
    "eleven-entries": b"".join(record(b"P%02d" % i, 100 * (i % 6 + 1), i) for i in range(11)),
    "sorted-ten-trailing-zero-slots": b"".join(FOUR[1:2] + [record(b"Bob", 0, 7)] * 9),
    "negative-scores": record(b"Neg", -1, 1) + record(b"Min", -2**31, -32768) + record(b"Pos", 5, 2),
    "extreme-scores": record(b"Max", 2**31 - 1, 32767) + record(b"Max", 2**31 - 1, 1) + BLANK,
    "blank-name-positive-score": record(b"", 700, 2) + record(b"Eve", 600, 3),
    "ten-equal-scores": b"".join(record(b"Tie%d" % i, 800, 1) for i in range(10)),
    "control-and-high-bytes": record(bytes(range(0x80, 0x99)), 42, 9) + record(b"\x00\x01\x1b\x7f" * 6, 43, 9),
    "undefined-code-page-bytes": record(b"\x81\x8d\x8f\x90\x9d" * 5, 900, 4),
    "all-ff": b"\xff" * 62,
    "all-zero": b"\x00" * 93,
    "rich-text-name": record(b"<b>x</b>&amp;", 1000, 3),
}

NAMES = {
    "default": b"Anonymous",
    "forty-characters": b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN",
    "leading-blanks": b"  Ann",
    "only-blanks": b"     ",
    "twenty-five-blanks-then-text": b" " * 25 + b"Zed",
    "empty": b"",
    "outside-code-page": "Zoë 😀 ∑ Ω".encode(),
    "code-page-extras": "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ".encode(),
    "overlong-and-surrogate": b"\xc0\x80\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80",
    "cut-sequence": b"Ann\xe2\x82",
    "one-record-of-bytes": record(b"Ann", 1250, 3),
    "nan-score-bytes": struct.pack("<d", float("nan")) + b"Bob",
    "huge-score-bytes": struct.pack("<d", 1e300) + b"Cal",
    "pasted-controls": b"Ann\tBob\r\n\x1b[31mRed\x00\x7f\xc2\x9b2J\xc2\x85",
    "controls-between-bytes": b"\xc3\x01\xa9\xe2\x1b\x82\xac",
    "latin-1-path": b"/tmp/p/h\xe9me/.local/share/huestack",
    "turned-text-path": "/home/evil\u202etxt.dat\u2028\u2066\\x41".encode(),
}

SPAWNS = {
    "four-spawns": b"0 1\n1 2\n2 3\n3 6\n",
    "carriage-returns": b"0 1\r\n3 6\r\n",
    "no-last-newline": b"2 4\n1 5",
    "blanks-and-tabs": b"  0\t 1  \n\t3 2\n",
    "column-out-of-range": b"0 1\n4 1\n",
    "colour-out-of-range": b"0 0\n",
    "blank-line": b"0 1\n\n1 2\n",
    "escape-sequences": b"0 1\n\x1b]0;title\x07\x1b[2J 1\n",
    "nul": b"0 1\n2 \x00 3\n",
    "long-line": b"0 1\n" + b"7" * 400,
    "huge-number": b"99999999999999999999999 1\n",
}

for folder, table in (("files", FILES), ("names", NAMES), ("spawns", SPAWNS)):
    path = os.path.join(HERE, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    for name, data in table.items():
        with open(os.path.join(path, name), "wb") as out:
            out.write(data)
