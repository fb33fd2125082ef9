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

import argparse
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "data")
COLUMNS, ROWS = 21, 15
CRLF = "\r\n"

LEFT, RIGHT, UP, DOWN = 1, 2, 4, 8
SIDES = {"1": RIGHT | DOWN, "2": LEFT | DOWN, "3": UP | RIGHT, "4": UP | LEFT, "5": UP | DOWN,
         "6": LEFT | RIGHT, "7": LEFT, "8": RIGHT, "9": UP, "0": DOWN}
PIECE = {sides: code for code, sides in SIDES.items()}
STEPS = [(LEFT, RIGHT, -1, 0), (RIGHT, LEFT, 1, 0), (UP, DOWN, 0, -1), (DOWN, UP, 0, 1)]
# The cell codes a maze may hold and what each is, as the game's own table of
# cell codes names them (src/maze/cell_codes.cpp); a test holds the two to
# each other, and "--cell-codes" prints this one.
CELL_CODES = {**{digit: f'wall piece "{digit}"' for digit in "0123456789"},
              **{code: "floor" for code in ":;<=>?@"},
              "A": "a dot", "B": "a power pill", "C": "the ghost start", "D": "empty floor",
              "E": "a tunnel end", "F": "a blood stain", "G": "a block", "H": "the home cell"}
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
           if ch not in CELL_CODES]
    if bad:
        sys.exit(f"{name}: characters that are no cell code: {bad}")
    return ["".join(row) for row in codes]


def write_text(name, lines):
    with open(os.path.join(DATA, name), "w", newline="") as out:
        out.write("".join(line + CRLF for line in lines))


# --------------------------------------------------------------------------
# The levels. Difficulty grows: the first levels are open, with a pill in
# every corner; later ones have fewer pills, longer dead ends, boulders in the
# way and long corridors with no way to turn off.

LEVELS = {}
BACKDROPS = {}

LEVELS[1] = r"""
#####################
#o.................o#
#.##.#-#.#-#.#-#.##.#
#.##.#-#.#-#.#-#.##.#
#...................#
#.##.#-#.#C#.#-#.##.#
#.##.#-#.###.#-#.##.#
#...................#
#.##.#---------#.##.#
#.##.#---------#.##.#
#.........H.........#
#.##.#-#.#-#.#-#.##.#
#.##.#-#.#-#.#-#.##.#
#o.................o#
#####################
"""

LEVELS[2] = r"""
#####################
#o.................o#
#.##.###.#-#.###.##.#
#.##...#.#-#.#...##.#
#....#.#.....#.#....#
#.##.#...#C#...#.##.#
#.##.###.###.###.##.#
E...................E
#.##.#-#.###.#-#.##.#
#.##.|:|..H..|:|.##.#
#....#-#.#-#.#-#....#
#.##.....#-#.....##.#
#.##.###.....###.##.#
#o.................o#
#####################
"""

# The third level's tunnel runs straight through both edges, so a player who
# walks to and fro through it opens the warp room after 16 passages.
LEVELS[3] = r"""
#####################
#o.................o#
#.####.#######.####.#
#.#...............#.#
#.#.##.#.#C#.#.##.#.#
#...##.#.###.#.##...#
####...#.....#...####
E......#..H..#......E
####...#.....#...####
#...##.#.#-#.#.##...#
#.#.##.#.#-#.#.##.#.#
#.#...............#.#
#.####.#######.####.#
#o.................o#
#####################
"""

LEVELS[4] = r"""
#########2:1#########
#o.......|:|.......o#
#.####.#.3-4.#.####.#
#.#....#.....#....#.#
#.#.##.#.#C#.#.##.#.#
#...##...###...##...#
#.#....#.....#....#.#
#.####.#.#-#.#.####.#
#......#.#-#.#......#
#.##.###.....###.##.#
#.##.....#.#.....##.#
#....###.#H#.###....#
#.##...#.#.#.#...##.#
#...........o.......#
#####################
"""

LEVELS[5] = r"""
#####################
#o........G........o#
#.#-#.###...###.#-#.#
#.#-#...#.#.#...#-#.#
#.....G.#.#.#.G.....#
#.###...#...#...###.#
#...#.##.#C#.##.#...#
E.#.#.##.###.##.#.#.E
#.#...............#.#
#.###.#.##-##.#.###.#
#.....#.......#.....#
#.#G#.#.#####.#.#G#.#
#.#.#.....H.....#.#.#
#o.........G........#
#####################
"""

LEVELS[6] = r"""
#####################
#o........H........o#
#.##.##.##.##.##.##.#
#.##.##.##.##.##.##.#
E...................E
#.##.##.##.##.##.##.#
#.##.##.##.##.##.##.#
#...................#
#.##.##.##C##.##.##.#
#.##.##.##.##.##.##.#
#...................#
#.##.##.##.##.##.##.#
#.##.##.##.##.##.##.#
#.........o.........#
#####################
"""

LEVELS[7] = r"""
#####################
#.........H........o#
#.########.########.#
#.................#.#
#.###########.###.#.#
#.#.............#.#.#
#.#.###########.#.#.#
#...#o.......C#.....#
#.#.#.#########.#.#.#
#.#.#...........#.#.#
#.#.###.#########.#.#
#.#...............#.#
#.########.########.#
#o..................#
#####################
"""

LEVELS[8] = r"""
#####################
#o........H........o#
E..#.####.#.####.#..#
#.##.#....#....#.##.#
#....#.##.#.##.#....#
#.##...#.....#...##.#
#.##.#.#.#C#.#.#.##.#
#....#...###...#....#
#.##.###.....###.##.#
#.#.....#.#.#.....#.#
#.#.###.#.#.#.###.#.#
#...#.....#.....#...#
#.###.###.#.###.###.E
#o..................#
#####################
"""

LEVELS[9] = r"""
#####################
#o.................o#
#.#.#.#.#####.#.#.#.#
#.#.#.#.......#.#.#.#
#.###.#.#####.#.###.#
#.....#.......#.....#
#.#####.#.G.#.#####.#
#.......#.C.#.......#
#.#####.#####.#####.#
#.#...#.......#...#.#
#.#.#.#.#####.#.#.#.#
#...#.#...H...#.#...#
#.###.#######.#.###.#
#o..................#
#####################
"""

LEVELS[10] = r"""
##########E##########
#o.......#.#.......o#
#.###.#..#.#..#.###.#
#.#...#.......#...#.#
#.#.###.#.G.#.###.#.#
#.......#.C.#.......#
#.##.##.#####.##.##.#
#.##.#....H....#.##.#
#....#.###.###.#....#
#.##...#.....#...##.#
#.##.#.#.G.G.#.#.##.#
#....#.........#....#
#.##.###.#.#.###.##.#
#o.......#.#........#
##########E##########
"""

# Level 11 is won by eating 20 ghosts: the ghosts leave their start by a
# single cell, close to the home cell, and fourteen pills lie a few steps apart.
LEVELS[11] = r"""
#####################
#o........o........o#
#.###.###...###.###.#
#.#.....#...#.....#.#
#.#.##..o###o..##.#.#
#...##...#C#...##...#
#.o....o.....o....o.#
#.##.#.#.#.#.#.#.##.#
#.##.#.#.###.#.#.##.#
#....#.o..H..o.#....#
#.##.###.#-#.###.##.#
#.||.....#-#.....||.#
#.##.###.....###.##.#
#o........o........o#
#####################
"""

LEVELS[12] = r"""
#####################
#o........G........o#
#.#-#.G.......G.#-#.#
#.#-#...#####...#-#.#
#.....G.......G.....#
#.G.#####.G.#####.G.#
#.......#.C.#.......#
E...G...#...#...G...E
#.......#####.......#
#.G.####..G..####.G.#
#.....G.......G.....#
#.#-#...#####...#-#.#
#.#-#.G...H...G.#-#.#
#o..................#
#####################
"""

LEVELS[13] = r"""
#####################
#o........H........o#
#.##.............##.#
#..##..#.....#..##..#
#...##.##...##.##...#
#.#..#..##.##..#..#.#
#.##...#.#C#.#...##.#
#..#.#.#.###.#.#.#..#
#.##.#.........#.##.#
#....###.#.#.###....#
#.##.....#.#.....##.#
#..##..##...##..##..#
#...#..#..o..#..#...#
#...................#
#####################
"""

LEVELS[14] = r"""
#####################
#o..................#
#.########.########.#
#...................#
#.####.#######.####.#
#......#..C..#......#
#.####.#.###.#.####.#
E...................E
#.####.#.###.#.####.#
#......#.....#......#
#.####.#######.####.#
#.........H.........#
#.########.########.#
#..................o#
#####################
"""

LEVELS[15] = r"""
#####################
#o..................#
#.#.#.#.#.#.#.#.#.#.#
#.#.#.#.#.#H#.#.#.#.#
#.#.#.#.#.#.#.#.#.#.#
#.#.#.#.#.#.#.#.#.#.#
#.###.###.###.###.#.#
E...................E
#.#.###.###.###.###.#
#.#.#.#.#C#.#.#.#.#.#
#.#.#.#.#.#.#.#.#.#.#
#.#.#.#.#.#.#.#.#.#.#
#.#.#.#.#.#.#.#.#.#.#
#..................o#
#####################
"""

LEVELS[16] = r"""
#####################
#o.................G#
#.G.G.G.G.G.G.G.G.G.#
#...................#
#.G.##.G.#C#.G.##.G.#
#...##...###...##...#
#.G.....G...G.....G.#
E...#-#.......#-#...E
#.G.#-#.G.H.G.#-#.G.#
#...................#
#.G.##.G.#-#.G.##.G.#
#...##...#-#...##...#
#.G.G.G.G.G.G.G.G.G.#
#G.................o#
#####################
"""

LEVELS[17] = r"""
#####################
#o..................#
#.######.####.#####.#
#.#....#....#.#...#.#
#.#.##.####.#.#.#.#.#
#.#..#......#...#...#
#.##.#.####.#####.#.#
#....#.#.C#.......#.#
#.####.#.##.#####.#.#
#.#......#..#.....#.#
#.#.####.#.##.#####.#
#.#.#..#.#....#.....#
#.#...##.####.#.###.#
#.........H.........#
#####################
"""

LEVELS[18] = r"""
#####################
E...................#
####.#####.#####.##.#
#...#.....#.....#...#
#.#.#.###.#.###.#.#.#
#.#...#.......#...#.#
#.#####.#.C.#.#####.#
#.......#...#.......#
#.#####.#####.#####.#
#.#...#.......#...#.#
#.#.#.#.#####.#.#.#.#
#...#.....H.....#...#
#.##.#####.#####.####
#o..................E
#####################
"""

LEVELS[19] = r"""
#####################
#...................#
#.#####.#####.#####.#
#.#...#.#...#.#...#.#
#.#.#.#.#.G.#.#.#.#.#
#...#.......C...#...#
#.###.#######.###...#
#.....#..H..#.......#
#.#.#.#.#-#.#.#.#.#.#
#.#.#.........#.#.#.#
#.#.#########.#.#.#.#
#.#.........#.#...#.#
#.#######...#.#####.#
#o..................#
#####################
"""

LEVELS[20] = r"""
#####################
#G.......o.........G#
#.#####.#.G.#.#####.#
#.#...#.#...#.#...#.#
#.#.#.#.#####.#.#.#.#
#...#.#.......#.#...#
###.#.#.#.C.#.#.#.###
E...#.#.#...#.#.#...E
###.#.#.#####.#.#.###
#...................#
#.#####.#.#.#.#####.#
#.......#.#.#.......#
#.#######.H.#######.#
#G.................G#
#####################
"""


# --------------------------------------------------------------------------
# The backdrops, each fit for its screen: "data001.dat" ending run-in,
# "data002.dat" menus, "data003.dat" title, "data004.dat" transition,
# "data005.dat" behind "The", "data006.dat" warp room.

BACKDROPS[1] = r"""
#####################
#o.................o#
#.#-#.#-#.#.#-#.#-#.#
#.|:|.|:|.|.|:|.|:|.#
#.#-#.#-#.#.#-#.#-#.#
#...................#
3-------7  .........#
           .........#
1--------7 .........#
#...................#
#.#-#.#-#.#.#-#.#-#.#
#.|:|.|:|.|.|:|.|:|.#
#.#-#.#-#.#.#-#.#-#.#
#o.................o#
#####################
"""

BACKDROPS[2] = r"""
#####################
#o........C........o#
#.                 .#
#.                 .#
#.                 .#
#.                 .#
#.                 .#
#G                 G#
#.                 .#
#.                 .#
#.                 .#
#.                 .#
#.                 .#
#o........C........o#
#####################
"""

BACKDROPS[3] = r"""
#####################
#o.................o#
#. 862 162 0 0 0 0 .#
#.  14 5 5 514 5 5 .#
#.  5  5 5 55  5 5 .#
#. 14  5 5 532 5 5 .#
#. 367 364 9 9 9 9 .#
#........   ........#
#.#-#.#-#   #-#.#-#.#
#.#-#.#-#   #-#.#-#.#
#........   ........#
#.#######.#.#######.#
#.........#.........#
#o.................o#
#####################
"""

BACKDROPS[4] = r"""
#####################
#...................#
#.#-#.#-#.#.#-#.#-#.#
#.|:|.|:|.|.|:|.|:|.#
#.#-#.#-#.#.#-#.#-#.#
#...................#
3-------------------4
                     
1-------------------2
#...................#
#.#-#.#-#.#.#-#.#-#.#
#.|:|.|:|.|.|:|.|:|.#
#.#-#.#-#.#.#-#.#-#.#
#...................#
#####################
"""

BACKDROPS[5] = r"""
#########  ##########
#........  .........#
#...................#
#..1667 12  0 162 ..#
#..5    532 5 5 32..#
#..5    5 5 5 5  5..#
#..367  5 325 5  5..#
#..0    5  55 5  5..#
#..5    5  55 5 14..#
#..3667 9  34 364 ..#
#...................#
#.#-#.#-#.#.#-#.#-#.#
#.#-#.#-#.#.#-#.#-#.#
#o.................o#
#####################
"""

BACKDROPS[6] = r"""
                     
     1-2 1-2 1-2     
     | | | | | |     
     | | | | | |     
1----4 3-4 3-4 3----2
|...................|
9...##....G....##...|
 ...##.........##...|
0...................|
|......G.....G......|
|...................|
|..#-#...#-#...#-#..|
|..#-#...#-#...#-#..|
|...................|
3-------------------4
"""


# --------------------------------------------------------------------------
# The pictures, 50 x 50 in the 16 colours.

SIZE = 50
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHT_GREY = range(8)
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, LIGHT_MAGENTA, YELLOW, WHITE = range(8, 16)


def blank_picture():
    return [[BLACK] * SIZE for _ in range(SIZE)]  # [y][x], from 0


def title_picture():
    """The game's emblem at 1 x: the yellow figure, mouth open, chasing a
    ghost past a trail of dots, in a blue frame."""
    pic = blank_picture()
    radius = 6.0  # pixels, the rounding of the frame's corners
    for y in range(SIZE):
        for x in range(SIZE):
            qx = max(radius - x, 0.0, x - (SIZE - 1 - radius))
            qy = max(radius - y, 0.0, y - (SIZE - 1 - radius))
            if qx > 0 and qy > 0:
                inset = radius - math.hypot(qx, qy)
            else:
                inset = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
            if -0.5 <= inset < 1.5:
                pic[y][x] = BLUE
            elif 1.5 <= inset < 2.5:
                pic[y][x] = LIGHT_BLUE
    # the figure: a disc with its mouth open to the right
    cx, cy, r = 17.0, 25.0, 12.5
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            if dx * dx + dy * dy > r * r:
                continue
            angle = math.degrees(math.atan2(-dy, dx))
            if abs(angle) < 32:
                continue
            shade = dx * dx + dy * dy > (r - 1.6) ** 2 and dy > 2
            pic[y][x] = BROWN if shade else YELLOW
    for y, x in ((17, 17), (17, 18), (18, 17), (18, 18)):
        pic[y][x] = BLACK
    pic[17][18] = WHITE
    # the ghost: round head, wavy hem, white eyes looking back at the figure
    gx0, gy0 = 33, 17
    ghost = [
        "....#####....",
        "..#########..",
        ".###########.",
        ".###########.",
        "#############",
        "#############",
        "#############",
        "#############",
        "#############",
        "#############",
        "#############",
        "#############",
        "##.###.###.##",
        "#...#...#...#",
    ]
    for dy, row in enumerate(ghost):
        for dx, ch in enumerate(row):
            if ch == "#":
                pic[gy0 + dy][gx0 + dx] = LIGHT_MAGENTA
    for y in range(SIZE):  # outline the ghost in magenta
        for x in range(SIZE):
            if pic[y][x] == LIGHT_MAGENTA:
                near = [pic[y + a][x + b] for a, b in ((-1, 0), (1, 0), (0, -1), (0, 1))]
                if BLACK in near:
                    pic[y][x] = MAGENTA
    for ex in (gx0 + 2, gx0 + 7):
        for dy in range(3):
            for dx in range(3):
                pic[gy0 + 4 + dy][ex + dx] = WHITE
        pic[gy0 + 5][ex] = BLUE
        pic[gy0 + 6][ex] = BLUE
    # a trail of dots behind the figure and under it
    for x0 in (8, 17, 26, 35):
        for dy, half in enumerate((0, 1, 2, 1, 0)):
            for dx in range(-half, half + 1):
                left = dx <= 0
                top = dy < 2
                colour = (BLUE if left else CYAN) if top else (LIGHT_BLUE if left else LIGHT_CYAN)
                pic[41 + dy][x0 + dx] = colour
    return pic


# The ending picture is shown with every pixel 5 wide and 10 tall, 250 x 500
# screen pixels in all: it is drawn here on that tall canvas and sampled.
WIDE, TALL = 5, 10


def ending_picture():
    """A golden cup on a plinth, the yellow figure on the cup, confetti all
    round: drawn for a screen 250 wide and 500 tall."""
    W, H = SIZE * WIDE, SIZE * TALL

    def colour_at(px, py):
        cx = W / 2
        # the cup's bowl: a half ellipse from y 120 to 300
        if 120 <= py <= 300:
            half = 82 * math.sqrt(max(0.0, 1 - ((py - 120) / 180.0) ** 2))
            if abs(px - cx) <= half:
                if py < 132:
                    return WHITE if abs(px - cx) < half - 4 else YELLOW
                rel = (px - cx) / max(half, 1)
                if rel < -0.62:
                    return WHITE if rel < -0.8 else YELLOW
                if rel > 0.55:
                    return BROWN
                return YELLOW
        # the handles: rings either side of the bowl
        for side in (-1, 1):
            hx, hy = cx + side * 84, 180
            d = math.hypot((px - hx) / 1.0, (py - hy) / 1.6)
            if 26 <= d <= 40 and side * (px - hx) >= -6:
                return BROWN if side > 0 else YELLOW
        # the stem and its knot
        if 300 <= py <= 372:
            half = 14 if not (326 <= py <= 344) else 26
            if abs(px - cx) <= half:
                return BROWN if px - cx > half * 0.45 else YELLOW
        # the foot
        if 372 <= py <= 392 and abs(px - cx) <= 62:
            return BROWN if px - cx > 36 else YELLOW
        # the plinth with its plate
        if 392 <= py <= 470 and abs(px - cx) <= 86:
            if 412 <= py <= 450 and abs(px - cx) <= 56:
                return YELLOW if not (422 <= py <= 440 and abs(px - cx) <= 40) else BROWN
            return DARK_GREY if px - cx > 60 else LIGHT_GREY
        return None

    pic = blank_picture()  # confetti first, so that the cup covers it
    rng = random.Random(2024)
    confetti = [(rng.randrange(2, 48), rng.randrange(3, 48),
                 rng.choice((LIGHT_RED, LIGHT_GREEN, LIGHT_CYAN, LIGHT_MAGENTA, LIGHT_BLUE, WHITE, YELLOW)))
                for _ in range(70)]
    for x, y, colour in confetti:
        pic[y][x] = colour
    for y in range(SIZE):
        for x in range(SIZE):
            colour = colour_at((x + 0.5) * WIDE, (y + 0.5) * TALL)
            if colour is not None:
                pic[y][x] = colour
    # the figure on the bowl, facing right, mouth open
    fx, fy, fr = W / 2 - 4, 205, 40
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = (x + 0.5) * WIDE - fx, (y + 0.5) * TALL - fy
            if dx * dx + dy * dy <= fr * fr:
                angle = math.degrees(math.atan2(-dy, dx))
                pic[y][x] = BLACK if abs(angle) < 30 else BROWN if dx * dx + dy * dy > (fr - 9) ** 2 else YELLOW
    ex, ey = int((fx + 4) / WIDE), int((fy - 20) / TALL)
    pic[ey][ex] = BLACK
    pic[ey][ex + 1] = BLACK
    # the top two rows fall off the screen: keep them black
    for y in range(2):
        pic[y] = [BLACK] * SIZE
    return pic

# --------------------------------------------------------------------------
# Texts and tables.

TITLES = [
    "Level 1: First Steps",
    "Level 2: Through the Tunnel",
    "Level 3: The Restless Tunnel",
    "Level 4: Crooked Corners",
    "Level 5: Boulder Alley",
    "Level 6: Crossroads",
    "Level 7: The Spiral",
    "Level 8: Twin Halls",
    "Level 9: Pockets",
    "Level 10: The Long Drop",
    "Level 11: Ghost Feast",
    "Level 12: Rubble",
    "Level 13: Zig Zag",
    "Level 14: Long Halls",
    "Level 15: The Comb",
    "Level 16: Boulder Field",
    "Level 17: Labyrinth",
    "Level 18: Far Corners",
    "Level 19: The Cage",
    "Level 20: The Last Maze",
]
TITLE_ROOM = 61  # characters: row 12 between text columns 10 and 70

SETTINGS = "0,1,3,4,0"  # blood off, sound on, three lives, four ghosts, turbo off

HIGH_SCORES = [  # modest results that a first game beats
    ("Chomper", 240, 6), ("Dotty", 210, 5), ("Pellet Pete", 180, 4), ("Maze Maven", 150, 4),
    ("Night Owl", 120, 3), ("Wall Hugger", 100, 2), ("Tunnel Rat", 80, 2), ("Lucky Dip", 60, 1),
    ("Slowcoach", 40, 1), ("Newcomer", 20, 0),
]


def picture_lines(pic):
    """One line per picture column, top to bottom: number k of the file is
    x = k div 50 + 1, y = k mod 50 + 1."""
    return [",".join(str(pic[y][x]) for y in range(SIZE)) for x in range(SIZE)]


def main():
    parser = argparse.ArgumentParser(prog="tools/data/make_data.py",
                                     description="Writes the game's data files in data/ anew from the drawings "
                                                 "in this script.")
    parser.add_argument("--cell-codes", action="store_true",
                        help="print the cell codes the mazes may hold, one a line: the code, a tab, its name; "
                             "write nothing")
    if parser.parse_args().cell_codes:
        for code, name in CELL_CODES.items():
            print(f"{code}\t{name}")
        return
    os.makedirs(DATA, exist_ok=True)
    for number, art in sorted(LEVELS.items()):
        write_text(f"level{number:03d}.zml", maze_codes(f"level{number:03d}", art))
    for number, art in sorted(BACKDROPS.items()):
        write_text(f"data{number:03d}.dat", maze_codes(f"data{number:03d}", art))
    write_text("datae04.dat", picture_lines(title_picture()))
    write_text("datae05.dat", picture_lines(ending_picture()))
    assert set(PLAIN.values()) <= set(CELL_CODES)
    assert len(TITLES) == 20 and all(len(title) <= TITLE_ROOM and '"' not in title for title in TITLES)
    write_text("datae02.dat", [f'"{title}"' for title in TITLES])
    write_text("datae01.dat", [SETTINGS])
    assert all(1 <= len(name) <= 19 for name, _, _ in HIGH_SCORES)
    write_text("hs.dat", [f'"{name}",{score},{ghosts}' for name, score, ghosts in HIGH_SCORES])


if __name__ == "__main__":
    main()
