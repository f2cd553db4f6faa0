#!/usr/bin/env python3
"""Checks that games saved in data folders are the same: the prefs.db of each, key by key.

  saved.py DIR...     (compares DIR/prefs.db of the first folder with each of the others)

Keys holding the wall clock (their names say Date, Time or Tick: login and session times, the install
tick) are left out: they follow the player's clock, not the game. Exits 1 with a line per difference.
"""
import os
import re
import sqlite3
import sys

WALL_CLOCK = re.compile(r"Date|Time|Tick")


def saved(folder):
    path = os.path.join(folder, "prefs.db")
    if not os.path.exists(path):
        return None
    db = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
    try:
        rows = db.execute("SELECT key, kind, ivalue, fvalue, svalue FROM prefs").fetchall()
    finally:
        db.close()
    return {r[0]: r[1:] for r in rows if not WALL_CLOCK.search(r[0])}


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    first = saved(argv[1])
    problems = []
    if not first:
        problems.append(argv[1] + ": no saved game")
    for folder in argv[2:]:
        other = saved(folder)
        if not other:
            problems.append(folder + ": no saved game")
            continue
        for key in sorted(set(first or {}) | set(other)):
            a, b = (first or {}).get(key), other.get(key)
            if a != b:
                problems.append("%s: %s is %r, in %s %r" % (folder, key, b, argv[1], a))
    for p in problems:
        print("saved: " + p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
