#!/usr/bin/env python3
"""Makes the game's data files in data/: the twenty levels, the six backdrops,
the title and ending pictures, the level titles, the settings and the high
scores.

Mazes are drawn below as 15 lines of 21 characters:

  #        a wall; its piece is the one that joins every wall next to it
  0 to 9   a wall piece given as it is (where two walls touch but must not join)
  | -      the straight pieces "5" (up to down) and "6" (left to right)
  .        a dot             o  a power pill        (blank)  empty floor
  C        the ghost start   E  a tunnel end        G  a solid block
  H        the home cell     :  floor with no role (a room's inside)

A "#" joins a neighbouring "#" and any given piece that runs towards it. The
script stops on a "#" that would join three or four sides (walls cannot fork)
or none (a lone wall cell must be a block, "G").

Run it from anywhere; then check the result with zokii-level check.
"""

import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
COLUMNS, ROWS = 21, 15
CRLF = "\r\n"

LEFT, RIGHT, UP, DOWN = 1, 2, 4, 8
SIDES = {"1": RIGHT | DOWN, "2": LEFT | DOWN, "3": UP | RIGHT, "4": UP | LEFT, "5": UP | DOWN,
         "6": LEFT | RIGHT, "7": LEFT, "8": RIGHT, "9": UP, "0": DOWN}
PIECE = {sides: code for code, sides in SIDES.items()}
STEPS = [(LEFT, RIGHT, -1, 0), (RIGHT, LEFT, 1, 0), (UP, DOWN, 0, -1), (DOWN, UP, 0, 1)]
PLAIN = {".": "A", "o": "B", " ": "D", "C": "C", "E": "E", "G": "G", "H": "H", ":": ":", "D": "D",
         "|": "5", "-": "6"}


def maze_codes(name, art):
    """The 15 rows of 21 cell codes of a maze drawing."""
    rows = art.strip("\n").split("\n")
    if len(rows) != ROWS or any(len(row) != COLUMNS for row in rows):
        sys.exit(f"{name}: the drawing must be 15 lines of 21 characters: "
                 + ", ".join(str(len(row)) for row in rows))
    given = [[PLAIN.get(ch, ch) for ch in row] for row in rows]

    def at(c, r):
        return given[r][c] if 0 <= c < COLUMNS and 0 <= r < ROWS else " "

    codes = [row[:] for row in given]
    for r in range(ROWS):
        for c in range(COLUMNS):
            if given[r][c] != "#":
                continue
            sides = 0
            for side, opposite, dc, dr in STEPS:
                other = at(c + dc, r + dr)
                if other == "#" or SIDES.get(other, 0) & opposite:
                    sides |= side
            if sides not in PIECE:
                joined = [word for bit, word in zip((LEFT, RIGHT, UP, DOWN), ("left", "right", "up", "down"))
                          if sides & bit]
                sys.exit(f"{name}: line {r + 1}, column {c + 1}: no wall piece joins "
                         + (", ".join(joined) if joined else "nothing (use \"G\" for a lone block)"))
            codes[r][c] = PIECE[sides]
    bad = [(r + 1, c + 1, ch) for r, row in enumerate(codes) for c, ch in enumerate(row)
           if not ("0" <= ch <= "H")]
    if bad:
        sys.exit(f"{name}: characters that are no cell code: {bad}")
    return ["".join(row) for row in codes]


def write_text(name, lines):
    with open(os.path.join(DATA, name), "w", newline="") as out:
        out.write("".join(line + CRLF for line in lines))


# --------------------------------------------------------------------------
# The levels. Difficulty grows: the first levels are open with pills in every
# corner; later ones have fewer pills, long dead ends, boulders in the way and
# the ghost start close to the player's way.

LEVELS = {}
BACKDROPS = {}
