#!/usr/bin/env python3
"""Writes the input script of the road shots (scripts/shots/road.input).

The road: launch, tap the first level ball, read the start popup, play the shipped level 1 to a win,
see the level clear popup. The game is seeded (--seed) and starts from a fresh data folder, so the same
input gives the same boards. This planner finds that input by running the game headless (fixed frame
time) over and over: after each step it reads the screenshots, finds when the screen has settled, reads
the board's pieces by colour and picks the next swap. Every event is written at a frame number; with an
input script the game advances every frame by the fixed frame time in a window as headless, so the
window run meets the same screens at the same frames.

Run it again when the lobby, the level flow or level 1 change:  scripts/shots/plan.py [--zoble PATH]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngread  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SEED = 7

# Canvas points (720 x 1280, y down) of the road.
BALL_1 = (120, 420)
# Below the daily spin that a fresh player meets in the lobby: a tap on the blocker closes it.
SPIN_BLOCKER = (360, 1160)
# Between December 20 and 30 the calendar pack follows the spin; a tap below the lobby's rows closes it
# and does nothing on other days.
CALENDAR_BLOCKER = (360, 1240)
BUTTON_PLAY = (360, 840)
BUTTON_OK = (360, 905)
BOARD_SKIP = (360, 540)
BUTTON_NEXT = (360, 930)
# Points of those buttons' green face beside their labels.
FACE_PLAY = (260, 865)
FACE_OK = (275, 915)
FACE_NEXT = (240, 945)
GOAL_DONE_BADGE = (594, 166)
SKIP_TEXT = (360, 1060)

# The 9 x 9 board of level 1: cell (i, j), j = 0 the top row.
def cell(i, j):
    return 60.8 + 74.8 * i, 350.8 + 74.8 * j

PIECES = {"R": (234, 95, 92), "O": (252, 161, 48), "Y": (254, 223, 93), "G": (101, 177, 105),
          "B": (66, 165, 245), "P": (171, 71, 188)}
GOAL = "R"


class Game:
    def __init__(self, zoble):
        self.zoble = zoble
        self.work = tempfile.mkdtemp(prefix="zoble_plan_")
        self.runs = 0

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def run(self, events, frames):
        """Runs the game headless with the script lines `events`; returns {frame: Image}."""
        self.runs += 1
        data = os.path.join(self.work, "data%d" % self.runs)
        os.makedirs(data)
        script = os.path.join(self.work, "in.txt")
        with open(script, "w") as f:
            f.write("\n".join(events) + "\n")
        args = [self.zoble, "--headless", "--seed", str(SEED), "--data-dir", data, "--input-script", script,
                "--frames", str(max(frames) + 1)]
        for fr in frames:
            args += ["--screenshot", os.path.join(self.work, "s%d.png" % fr), "--at-frame", str(fr)]
        env = dict(os.environ, ZOBLE_NET="offline")
        subprocess.run(args, check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shutil.rmtree(data, ignore_errors=True)
        out = {}
        for fr in frames:
            path = os.path.join(self.work, "s%d.png" % fr)
            out[fr] = pngread.read(path)
            os.remove(path)
        return out


def near(c, ref, tolerance=60):
    return sum(abs(a - b) for a, b in zip(c, ref)) <= tolerance


def is_green_button(im, at):
    r, g, b = im.mean(at[0], at[1], 6)
    return g > r + 40 and g > b + 40


def skip_prompt(im):
    """The white "Tap to skip" line under the board."""
    whites = 0
    for y in range(SKIP_TEXT[1] - 12, SKIP_TEXT[1] + 13, 2):
        for x in range(SKIP_TEXT[0] - 100, SKIP_TEXT[0] + 101, 4):
            whites += min(im.canvas(x, y)[:3]) > 230
    return whites >= 40


def goal_done(im):
    greens = 0
    for dy in range(-8, 9, 2):
        for dx in range(-8, 9, 2):
            r, g, b, _ = im.canvas(GOAL_DONE_BADGE[0] + dx, GOAL_DONE_BADGE[1] + dy)
            greens += g > r + 50 and g > b + 30
    return greens >= 12


def read_board(im):
    rows = []
    for j in range(9):
        row = ""
        for i in range(9):
            c = im.mean(*cell(i, j), 6)
            name, d = min(((k, sum((a - b) ** 2 for a, b in zip(c, v))) for k, v in PIECES.items()),
                          key=lambda t: t[1])
            row += name if d < 600 else "?"
        rows.append(row)
    return rows


def matched(rows):
    out = set()
    for j in range(9):
        for i in range(7):
            if rows[j][i] != "?" and rows[j][i] == rows[j][i + 1] == rows[j][i + 2]:
                out |= {(i, j), (i + 1, j), (i + 2, j)}
    for i in range(9):
        for j in range(7):
            if rows[j][i] != "?" and rows[j][i] == rows[j + 1][i] == rows[j + 2][i]:
                out |= {(i, j), (i, j + 1), (i, j + 2)}
    return out


def swaps(rows):
    """Swaps that match, best first: most goal pieces, then most pieces, then lowest on the board."""
    found = []
    for j in range(9):
        for i in range(9):
            for di, dj in ((1, 0), (0, 1)):
                i2, j2 = i + di, j + dj
                if i2 > 8 or j2 > 8 or "?" in (rows[j][i], rows[j2][i2]):
                    continue
                g = [list(r) for r in rows]
                g[j][i], g[j2][i2] = g[j2][i2], g[j][i]
                m = matched(["".join(r) for r in g])
                if m:
                    goal = sum(1 for (x, y) in m if g[y][x] == GOAL)
                    found.append((-goal, -len(m), -max(j, j2), (i, j), (i2, j2)))
    found.sort()
    return [(a, b) for *_, a, b in found]


def first_settled(shots, test):
    """The first frame of `shots` whose picture passes `test` and looks the same in the next one."""
    frames = sorted(shots)
    for a, b in zip(frames, frames[1:]):
        if test(shots[a]) and test(shots[b]) and same_screen(shots[a], shots[b]):
            return a
    return None


def wait_settled(game, events, frames, test, failure):
    """Runs the events and takes `frames`; the first settled frame passing `test`, with its pictures."""
    got = game.run(events, frames)
    ready = first_settled(got, test)
    if ready is None:
        sys.exit(failure)
    return ready, got


def same_screen(a, b):
    return all(a.canvas(x, y) == b.canvas(x, y) for x in range(20, 720, 40) for y in range(20, 1280, 40))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--zoble", default=os.path.join(ROOT, "build", "release", "zoble"))
    ap.add_argument("--out", default=os.path.join(ROOT, "scripts", "shots", "road.input"))
    opt = ap.parse_args()
    game = Game(opt.zoble)
    try:
        events, shots = plan(game)
    finally:
        game.close()
    with open(opt.out, "w") as f:
        f.write("# The road of the first level, for scripts/shots.sh (written by scripts/shots/plan.py): a fresh\n"
                "# data folder, offline. '# seed N' is the game's seed; '# shot NAME FRAME' names a picture to take.\n")
        f.write("# seed %d\n" % SEED)
        for name, fr in shots:
            f.write("# shot %s %d\n" % (name, fr))
        f.write("\n".join(events) + "\n")
    print("wrote %s (%d headless runs)" % (opt.out, game.runs))


def click(fr, at):
    return "f%d click %d %d" % (fr, at[0], at[1])


def plan(game):
    events = []
    shots = []
    # The lobby is still from its first frames; give it a moment for the episode row to open.
    lobby = 60
    events.append(click(40, SPIN_BLOCKER))
    events.append(click(55, CALENDAR_BLOCKER))
    shots.append(("lobby", lobby))
    events.append(click(lobby + 10, BALL_1))
    base = lobby + 10

    # The start popup slides in.
    ready, _ = wait_settled(game, events, range(base + 10, base + 150, 5), lambda im: is_green_button(im, FACE_PLAY),
                            "the start popup did not open")
    shots.append(("start", ready + 5))
    base = ready + 10
    events.append(click(base, BUTTON_PLAY))

    # The level opens; the goal banner passes and the first level's how-to-play page waits for OK.
    ready, _ = wait_settled(game, events, range(base + 20, base + 900, 10), lambda im: is_green_button(im, FACE_OK),
                            "the how-to-play page did not show")
    base = ready + 10
    events.append(click(base, BUTTON_OK))

    # The board waits for the first swap.
    def board_ready(im):
        return "?" not in "".join(read_board(im)) and not is_green_button(im, FACE_OK)

    ready, got = wait_settled(game, events, range(base + 10, base + 300, 5), board_ready, "the board did not settle")
    rows = read_board(got[ready])
    at = ready + 5
    moves = 0
    while True:
        if moves >= 18:
            sys.exit("no win within 18 swaps")
        for a, b in swaps(rows):
            drag = "f%d drag %d %d %d %d 10" % ((at,) + cell(*a) + cell(*b))
            got = game.run(events + [drag], range(at + 30, at + 400, 5))
            frames = sorted(got)
            if read_board(got[frames[0]]) == rows and read_board(got[frames[2]]) == rows:
                continue  # refused: try the next swap on the same board
            settled = None
            for x, y in zip(frames, frames[1:]):
                if same_screen(got[x], got[y]) and read_board(got[x]) != rows:
                    settled = x
                    break
            if settled is None:
                continue
            break
        else:
            sys.exit("no swap is taken on\n" + "\n".join(rows))
        events.append(drag)
        moves += 1
        im = got[settled]
        if moves == 1:
            shots.append(("level", settled + 5))
        if goal_done(im):
            end = settled
            break
        # Special pieces read as unknown ('?') and are left standing.
        rows = read_board(im)
        at = settled + 10

    # Won: the moves left turn into bombs until a tap skips them; then the clear popup counts the score up.
    got = game.run(events, range(end + 10, end + 600, 10))
    ready = next((f for f in sorted(got) if skip_prompt(got[f])), None)
    if ready is None:
        sys.exit("no prompt to skip the end bonus")
    end = ready + 5
    events.append(click(end, BOARD_SKIP))
    ready, _ = wait_settled(game, events, range(end + 10, end + 600, 10), lambda im: is_green_button(im, FACE_NEXT),
                            "the clear popup did not show")
    # The score has counted up and the stars have landed.
    shots.append(("clear", ready + 100))
    return events, shots


if __name__ == "__main__":
    main()
