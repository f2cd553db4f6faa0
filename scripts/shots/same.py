#!/usr/bin/env python3
"""Checks that pictures of two folders are the same, byte for byte once decoded.

  same.py DIR_A DIR_B NAME...     (compares DIR_A/NAME.png with DIR_B/NAME.png)

For each pair that differs, says how many pixels differ, by how much at most, in which channels and
where. Exits 1 when any pair differs or is missing.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngread  # noqa: E402


def difference(a, b):
    """None when the pictures are the same, else a line saying how they differ."""
    if (a.width, a.height) != (b.width, b.height):
        return "%dx%d against %dx%d" % (a.width, a.height, b.width, b.height)
    if a.rgba == b.rgba:
        return None
    count, worst, channels = 0, 0, set()
    box = [a.width, a.height, -1, -1]
    for i in range(0, len(a.rgba), 4):
        d = [abs(a.rgba[i + k] - b.rgba[i + k]) for k in range(4)]
        if not any(d):
            continue
        count += 1
        worst = max(worst, max(d))
        channels.update("RGBA"[k] for k in range(4) if d[k])
        x, y = (i // 4) % a.width, (i // 4) // a.width
        box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
    return "%d pixels differ, by up to %d, in %s, within (%d,%d)-(%d,%d)" % (
        count, worst, "".join(sorted(channels)), *box)


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    first, second, names = argv[1], argv[2], argv[3:]
    problems = []
    for name in names:
        paths = [os.path.join(folder, name + ".png") for folder in (first, second)]
        missing = [p for p in paths if not os.path.exists(p)]
        if missing:
            problems.append(name + ".png: not written: " + ", ".join(missing))
            continue
        why = difference(pngread.read(paths[0]), pngread.read(paths[1]))
        if why:
            problems.append(name + ".png: " + why)
    for p in problems:
        print("same: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
