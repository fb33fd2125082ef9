#!/usr/bin/env python3
"""The game's window for a new player, in a virtual X display (under_xvfb.sh),
with real key presses (xdotool) and grabs of the window's pixels (xwd):

- a first start shows the hint of the window's keys in the status band, and
  writes the preferences, so that the next start shows none;
- the title bar reads the level, the lives and the dots during play;
- F1's panel shows over a game in play, and the game stands still under it:
  two grabs apart in time are equal, while the ghosts move before and after;
  F3 pauses the same way, "Paused (F3)" over the picture, until Pause;
- the window comes back at the size and place it was left at (its full screen
  and scaling kept with them), and a size that no longer fits the screen gives
  way to the largest whole scale that does;
- the preferences go to $ZOKII_CONFIG_DIR when it is set.

usage: window_test.py GAME DATA_DIR
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

GAME, DATA = sys.argv[1], sys.argv[2]
WAIT_S = 10          # seconds at most for the window and each change looked for
TITLE_S = 4          # seconds for the title screen to wait for its key
FRAME = 0x55FFFF     # palette colour 11: the frame of the panel and of the pause
PANEL_FRAME = (68, 52, 572, 54)   # pixels: the top edge of the game window's panel of eighteen lines
PAUSE_FRAME = (260, 212, 372, 214)  # pixels: the top edge of the pause's box
HINT = 0xAAAAAA      # palette colour 7: the hint's text
DASH = "\u2013"


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


class Game:
    """The game running in a directory of its own, and its window."""

    def __init__(self, directory, env=None):
        self.log = open(os.path.join(directory, "game.log"), "w")
        self.process = subprocess.Popen([GAME], cwd=directory, env={**os.environ, **(env or {})},
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.window = None
        for _ in range(WAIT_S * 20):
            found = xdotool("search", "--onlyvisible", "--name", "^ZOKII")
            if found:
                self.window = found.split()[0]
                break
            if self.process.poll() is not None:
                self.log.close()
                with open(os.path.join(directory, "game.log")) as log:
                    said = log.read().strip()
                fail(f"the game ended before its window showed (status {self.process.returncode}: {said!r})")
            time.sleep(0.05)
        if not self.window:
            fail("no game window")
        xdotool("windowfocus", "--sync", self.window)

    def press(self, key, wait=0.3):
        xdotool("key", "--clearmodifiers", key)
        time.sleep(wait)

    def name(self):
        return xdotool("getwindowname", self.window)

    def geometry(self):
        lines = xdotool("getwindowgeometry", self.window).splitlines()
        position = lines[1].split()[1].split(",")
        size = lines[2].split()[1].split("x")
        return int(size[0]), int(size[1]), int(position[0]), int(position[1])

    def grab(self):
        """The window's pixels, as rows of 0xRRGGBB, and its size."""
        dump = subprocess.run(["xwd", "-silent", "-id", self.window], capture_output=True, check=True).stdout
        header = struct.unpack(">25I", dump[:100])
        header_size, width, height = header[0], header[4], header[5]
        byte_order, bits, bytes_per_line, colours = header[7], header[11], header[12], header[19]
        if bits != 32:
            fail(f"a grab of {bits} bits per pixel")
        start = header_size + colours * 12
        order = "<" if byte_order == 0 else ">"
        rows = []
        for y in range(height):
            line = dump[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
            rows.append([p & 0xFFFFFF for p in struct.unpack(f"{order}{width}I", line)])
        return rows

    def close(self):
        """Ends the game as a closed window would; its exit status."""
        self.process.terminate()
        try:
            return self.process.wait(WAIT_S)
        finally:
            self.log.close()


def picture(rows, game_width=640, game_height=480):
    """The screen's pixels out of a grab: at scale 1, centred in the window."""
    top = (len(rows) - game_height) // 2
    left = (len(rows[0]) - game_width) // 2
    return [row[left:left + game_width] for row in rows[top:top + game_height]]


def save_png(screen, name):
    """The grab as a PNG in the temporary directory, for a failing check; its path."""
    path = os.path.join(tempfile.gettempdir(), f"zokii-window-test-{os.getpid()}-{name}")
    raw = b"".join(b"\0" + b"".join(struct.pack(">I", p)[1:] for p in row) for row in screen)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", len(screen[0]), len(screen), 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    return path


def count(screen, colour, left, top, right, bottom):
    return sum(1 for row in screen[top:bottom] for pixel in row[left:right] if pixel == colour)


def until(what, condition):
    for _ in range(WAIT_S * 20):
        if condition():
            return
        time.sleep(0.05)
    fail(what)


def read(directory, name):
    with open(os.path.join(directory, name)) as file:
        return file.read()


def fresh_dir(parent, name):
    directory = os.path.join(parent, name)
    shutil.copytree(DATA, directory)
    return directory


def stands_still(game, what):
    """Two grabs apart in time are equal; the grab."""
    first = picture(game.grab())
    time.sleep(0.8)
    if picture(game.grab()) != first:
        fail(f"the window changed under {what}")
    return first


def moves(game, what):
    first = picture(game.grab())
    for _ in range(WAIT_S * 4):
        time.sleep(0.25)
        if picture(game.grab()) != first:
            return
    fail(f"the ghosts did not move {what}")


def first_start_and_play(work):
    played = fresh_dir(work, "played")
    game = Game(played)
    time.sleep(1)
    band = count(picture(game.grab()), HINT, 0, 464, 640, 480)
    if band == 0:
        fail("a first start showed no hint in the status band")
    if not os.path.exists(os.path.join(played, "preferences.txt")):
        fail("a first start wrote no preferences")
    print(f"- a first start: the hint ({band} pixels) and the preferences written")
    if game.name() != "ZOKII":
        fail(f"the title screen's window is named {game.name()!r}")
    until("the hint did not go", lambda: count(picture(game.grab()), HINT, 0, 464, 640, 480) == 0)
    game.press("x", 2.5)
    game.press("Return", 1.5)
    until(f"the title bar never told the level: {game.name()!r}",
          lambda: game.name().startswith(f"ZOKII {DASH} Level 001"))
    if game.name() != f"ZOKII {DASH} Level 001 {DASH} Lives 3 {DASH} Dots 0":
        fail(f"the title bar reads {game.name()!r}")
    print(f"- the title bar in play: {game.name()}")

    moves(game, "before F1")
    game.press("F1", 0.5)
    shown = stands_still(game, "F1's panel")
    if count(shown, FRAME, *PANEL_FRAME) != 2 * (572 - 68):
        fail(f"F1 showed no panel (the grab: {save_png(shown, 'no-panel.png')})")
    game.press("Escape", 0.5)
    after = picture(game.grab())
    if count(after, FRAME, *PANEL_FRAME) == 2 * (572 - 68):
        fail("Esc left the panel")
    moves(game, "after F1's panel")
    print("- F1's panel: the game stood still under it, and moves before and after")

    game.press("F3", 0.5)
    paused = stands_still(game, "F3's pause")
    if count(paused, FRAME, *PAUSE_FRAME) != 2 * (372 - 260):
        fail(f"F3 showed no pause (the grab: {save_png(paused, 'no-pause.png')})")
    game.press("Pause", 0.5)
    moves(game, "after the pause")
    print("- F3 paused and Pause went on")
    game.press("Escape", 0.8)
    game.press("y", 0.5)
    until(f"back on the main menu, the title bar reads {game.name()!r}", lambda: game.name() == "ZOKII")
    print("- back on the main menu, the title bar reads ZOKII")
    status = game.close()
    if status != 0:
        fail(f"the game ended with status {status}")

    # The next start is no first start.
    game = Game(played)
    time.sleep(1)
    if count(picture(game.grab()), HINT, 0, 464, 640, 480) != 0:
        fail("the hint showed again")
    game.close()
    print("- the next start shows no hint")


def window_remembered(work):
    kept = fresh_dir(work, "kept")
    game = Game(kept)
    xdotool("windowsize", "--sync", game.window, "900", "700")
    xdotool("windowmove", "--sync", game.window, "40", "30")
    time.sleep(0.5)
    left = game.geometry()
    game.close()
    text = read(kept, "preferences.txt")
    if any(line not in text for line in ("window-size 900x700\n", "full-screen off\n", "whole-number-scaling off\n")):
        fail(f"the window's size was not kept:\n{text}")
    game = Game(kept)
    back = game.geometry()
    game.close()
    if back != left or back[:2] != (900, 700):
        fail(f"the window came back as {back}, not as {left}")
    print(f"- the window came back at {back[0]} x {back[1]} at {back[2]}, {back[3]}")

    # Full screen: F11, then a start that opens full screen and ends so.
    for start in ("F11", None):
        game = Game(kept)
        if start:
            game.press(start, 0.5)
        game.close()
        if "full-screen on\n" not in read(kept, "preferences.txt"):
            fail(f"full screen was not kept ({start or 'opened full screen'})")
    print("- full screen was kept, and the window came back full screen")

    with open(os.path.join(kept, "preferences.txt"), "w") as file:
        file.write("window-size 3000x2000\nwindow-position 40,30\n")
    game = Game(kept)
    size = game.geometry()[:2]
    game.close()
    if size != (640, 480):
        fail(f"a size too large for the screen opened at {size}")
    print("- a size too large for the screen gave way to the largest whole scale")


def config_dir(work):
    played = fresh_dir(work, "configured")
    config = os.path.join(work, "config")
    os.mkdir(config)
    game = Game(played, {"ZOKII_CONFIG_DIR": config})
    time.sleep(0.5)
    game.close()
    if not os.path.exists(os.path.join(config, "preferences.txt")):
        fail("no preferences in ZOKII_CONFIG_DIR")
    if os.path.exists(os.path.join(played, "preferences.txt")):
        fail("preferences in the game directory though ZOKII_CONFIG_DIR was set")
    print("- the preferences went to ZOKII_CONFIG_DIR")


def main():
    for tool in ("xdotool", "xwd"):
        if not shutil.which(tool):
            print(f"skipped: {tool} is not installed")
            sys.exit(77)
    work = tempfile.mkdtemp(prefix="zokii-window-test.")
    try:
        first_start_and_play(work)
        window_remembered(work)
        config_dir(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("the window: all checks passed")


main()
