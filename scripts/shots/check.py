#!/usr/bin/env python3
"""Checks the four road pictures of scripts/shots.sh: each shows the screen it is named after.

  check.py DIR      (DIR holds lobby.png, start.png, level.png, clear.png; any scale of the 720 x 1280 canvas)

A few pixels per picture, no reference images: the current level ball in the lobby, the start popup's
Play button, a board of pieces under an undimmed panel, and the clear popup's Next button with its
lit stars. Exits 1 with a line per failed look.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngread  # noqa: E402
import plan  # noqa: E402


def orange(c):
    r, g, b = c
    return r > 200 and 110 < g < 190 and b < 110


def check(folder):
    problems = []

    def picture(name):
        path = os.path.join(folder, name + ".png")
        if not os.path.exists(path):
            problems.append(name + ".png was not written")
            return None
        return pngread.read(path)

    lobby = picture("lobby")
    if lobby and not orange(lobby.mean(plan.BALL_1[0] - 25, plan.BALL_1[1] + 20, 4)):
        problems.append("lobby.png: the first level ball is not the current (orange) one")
    start = picture("start")
    if start and not plan.is_green_button(start, plan.FACE_PLAY):
        problems.append("start.png: no Play button of the start popup")
    level = picture("level")
    if level:
        rows = plan.read_board(level)
        known = sum(c != "?" for c in "".join(rows))
        if known < 70:
            problems.append("level.png: the board shows %d of 81 pieces:\n  %s" % (known, "\n  ".join(rows)))
        if plan.is_green_button(level, plan.FACE_OK) or sum(level.mean(360, 40, 4)) < 600:
            problems.append("level.png: a popup or a dimmed panel covers the level")
    clear = picture("clear")
    if clear:
        if not plan.is_green_button(clear, plan.FACE_NEXT):
            problems.append("clear.png: no Next button of the clear popup")
        r, g, b = clear.mean(360, 420, 6)  # the middle star, lit
        if not (r > 200 and g > 150 and r - b > 80):
            problems.append("clear.png: the middle star is not lit (%d, %d, %d)" % (r, g, b))
    for p in problems:
        print(p)
    return not problems


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(0 if check(sys.argv[1]) else 1)
