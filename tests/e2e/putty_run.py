#!/usr/bin/env python3
"""PuTTY as a BBS caller uses it: under Xvfb, connected by telnet to the
program served by systemd-socket-activate, with its character set CP437 and
its terminal type ANSI, so that the program sends raw CP437. It must show
the menu with its line and shade glyphs right.

    putty_run.py PROGRAM PICTURE

What the menu holds where is read from the real telnet client in a tmux
pane (a UTF-8 caller of the same server); in PuTTY's window each cell that
holds a line or a shade there must look like it, in the VGA font: a
horizontal line is one or more whole rows of the cell in one colour, a
shade is a dot pattern of two colours over every row of the cell. PICTURE is
where PuTTY's window is written as a PNG.
"""

import os
import subprocess
import sys
import tempfile
import time

from activated_server import Server, ended_with_the_test
from run_in_tmux import reach_menu
from telnet_run import telnet_pane
from tmux_pane import Failure

FONT = "client:Px IBM VGA8 12"  # 8x16 cells at Xvfb's 96 dpi: 640x400 for 80x25
WAIT_SECONDS = 60
SHADES = "░▒▓"
LINE = "─"

# A saved session, as PuTTY's dialog writes it. Unix PuTTY turns to UTF-8
# when the locale is UTF-8 unless told not to (UTF8Override).
SESSION = """HostName=127.0.0.1
PortNumber={port}
Protocol=telnet
TerminalType=ANSI
LineCodePage=CP437
UTF8Override=0
TermWidth=80
TermHeight=25
FontName={font}
FontQuality=2
WindowBorder=0
ScrollBar=0
WarnOnClose=0
CloseOnExit=0
BoldAsColour=1
"""


def expected_cells(server):
    """(column, row, glyph) of every line and shade cell of the menu that
    can be seen (a glyph in its own background's colour cannot)."""
    pane = telnet_pane(server)
    try:
        reach_menu(pane)
        rows = pane.screen()[:25]
    finally:
        pane.close()
    return [(x + 1, y + 1, c.char) for y, row in enumerate(rows) for x, c in enumerate(row[:80])
            if (c.char == LINE or c.char in SHADES) and c.fg != c.bg]


def start_display():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=ended_with_the_test)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        raise Failure("Xvfb did not start")
    return xvfb, ":" + number


def capture(display, window):
    """The window's pixels: (width, height, rows of (r, g, b))."""
    ppm = subprocess.run(["import", "-display", display, "-window", window, "-depth", "8", "ppm:-"], capture_output=True,
                         check=True).stdout
    # Binary PPM: "P6\nW H\n255\n" and the pixels.
    header, rest = ppm.split(b"\n", 3)[:3], ppm.split(b"\n", 3)[3]
    width, height = map(int, header[1].split())
    pixels = [[tuple(rest[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)]
    return width, height, pixels


def cell_looks_right(pixels, width, height, column, row, glyph):
    cw, ch = width // 80, height // 25
    cell = [pixels[y][(column - 1) * cw:column * cw] for y in range((row - 1) * ch, row * ch)]
    colours = {}
    for line in cell:
        for p in line:
            colours[p] = colours.get(p, 0) + 1
    if len(colours) != 2:
        return False
    minority = min(colours, key=colours.get)
    if glyph == LINE:
        lit = [all(p == minority for p in line) for line in cell]
        return all(lit[y] or minority not in cell[y] for y in range(ch)) and any(lit)
    # A shade is a dot pattern over the whole cell: both colours on every
    # row. The glyphs of another character set at those bytes (°±² in
    # Latin-1, or pieces of UTF-8 shown as CP437) leave rows blank.
    return all(minority in line and len(set(line)) == 2 for line in cell) and colours[minority] >= cw * ch // 5


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: putty_run.py PROGRAM PICTURE")
    program, picture = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    server = Server(program)
    home = tempfile.mkdtemp(prefix="zyt-putty-")
    xvfb = putty = None
    try:
        cells = expected_cells(server)
        if len(cells) < 20:
            raise Failure("the menu has only %d line and shade cells" % len(cells))
        os.makedirs(os.path.join(home, ".putty", "sessions"))
        with open(os.path.join(home, ".putty", "sessions", "zyt"), "w") as f:
            f.write(SESSION.format(port=server.port, font=FONT))
        xvfb, display = start_display()
        env = dict(os.environ, HOME=home, DISPLAY=display)
        putty = subprocess.Popen(["putty", "-load", "zyt"], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, preexec_fn=ended_with_the_test)
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(putty.pid)], env=env,
                                capture_output=True, text=True, check=True).stdout.split()[0]
        # Space past the welcome's prompts until the menu stands; a space
        # at the menu changes nothing.
        deadline = time.time() + WAIT_SECONDS
        wrong = cells
        while time.time() < deadline:
            width, height, pixels = capture(display, window)
            wrong = [c for c in cells if not cell_looks_right(pixels, width, height, *c)]
            if not wrong:
                break
            # Through the X server's test extension to the focused window:
            # GTK ignores keys sent to a window as events.
            subprocess.run(["xdotool", "windowfocus", window, "key", "space"], env=env, stderr=subprocess.DEVNULL)
            time.sleep(0.7)
        if wrong:
            subprocess.run(["import", "-display", display, "-window", window, "png:" + picture])
            raise Failure("%d of %d line and shade cells look wrong in PuTTY (%dx%d), for example %s"
                          % (len(wrong), len(cells), width, height, wrong[:5]))
        time.sleep(0.5)  # the prompt's animation may still turn; the picture is for people
        subprocess.run(["import", "-display", display, "-window", window, "png:" + picture], check=True)
        print("passed putty: %d line and shade cells right; the window in %s" % (len(cells), picture))
    except Failure as failure:
        print("FAILED putty: %s" % failure, file=sys.stderr)
        sys.exit(1)
    finally:
        for process in (putty, xvfb):
            if process:
                process.terminate()
                process.wait()
        server.close()
        subprocess.run(["rm", "-rf", home])


if __name__ == "__main__":
    main()
