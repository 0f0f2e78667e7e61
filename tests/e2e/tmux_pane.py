"""A tmux pane of 80x25 with the built program running in it, for the
end-to-end runs: keys typed with send-keys, the screen read back with
capture-pane (glyphs and SGR colours), waits with a timeout.

Each pane has its own tmux server (a private socket), killed at the end. The
program runs under a small bash script (with job control, as in an
interactive shell, so that Ctrl-C and Ctrl-Z reach the program alone) that
records the terminal's modes (stty -g) before and after, every stop by Ctrl-Z,
and the exit status, then leaves an interactive shell whose prompt shows where
the program left the cursor.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# Generous: the tests run beside many others, the program with sanitizers.
WAIT_SECONDS = 60
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROMPT = "e2e$ "


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


# Each record is written whole, then renamed, so a reader never sees half.
# FILE_LIMIT (in KiB) limits the size of the files the program writes.
# The shell survives a hangup (trapped, so the program still gets the default
# disposition) long enough to record how the program ended.
WRAPPER = r"""record() { "${@:2}" > "$1.part" && mv "$1.part" "$1"; }
trap 'true' HUP
set -m
cd "$WORK"
record before stty -g
if [ -n "$FILE_LIMIT" ]; then ulimit -f "$FILE_LIMIT"; fi
if [ -n "$EARLIER_LINES" ]; then seq -f 'earlier line %g' "$EARLIER_LINES"; fi
"$ZYT"
status=$?
stops=0
resume() {
    stops=$((stops + 1))
    record stopped$stops stty -g
    printf '\033[0m\033[H\033[2Jthe shell, between stop and fg\n'
    fg %% > /dev/null
    status=$?
}
# Not a loop: bash leaves a loop when a job in it stops.
[ $status -ne 148 ] || resume
[ $status -ne 148 ] || resume
[ $status -ne 148 ] || resume
# The time first: a reader that saw the status finds the time too.
record ended date +%s.%N
record status echo $status
record after stty -g
export PS1="$PROMPT"
exec bash --norc --noprofile -i
"""


class Cell:
    __slots__ = ("char", "fg", "bg")

    def __init__(self, char, fg, bg):
        self.char, self.fg, self.bg = char, fg, bg

    def __eq__(self, other):
        return (self.char, self.fg, self.bg) == (other.char, other.fg, other.bg)

    def __repr__(self):
        return "%r %s/%s" % (self.char, self.fg, self.bg)


# SGR colours count red before blue, the PC blue before red.
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]
# The VGA palette, for panes that show truecolor.
VGA_RGB = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
           (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHT_GREY = range(8)
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, LIGHT_MAGENTA, YELLOW, WHITE = range(8, 16)


def pc_colour(index):
    return ANSI_TO_PC[index % 8] + (8 if index >= 8 else 0) if index < 16 else ("256", index)


def rgb_colour(rgb):
    return VGA_RGB.index(rgb) if rgb in VGA_RGB else rgb


def parse_screen(text):
    """capture-pane -e output to rows of cells with their colours: a PC
    colour number 0-15 (from SGR or a VGA triple), another triple, or None for
    the terminal's default."""
    rows = []
    fg, bg = None, None  # tmux carries the colours from line to line
    for line in text.split("\n"):
        cells = []
        pos = 0
        while pos < len(line):
            m = re.match(r"\x1b\[([0-9;:]*)m", line[pos:])
            if m:
                params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))]
                i = 0
                while i < len(params):
                    p = params[i]
                    if p == 0:
                        fg, bg = None, None
                    elif 30 <= p <= 37:
                        fg = pc_colour(p - 30)
                    elif 90 <= p <= 97:
                        fg = pc_colour(p - 90 + 8)
                    elif 40 <= p <= 47:
                        bg = pc_colour(p - 40)
                    elif 100 <= p <= 107:
                        bg = pc_colour(p - 100 + 8)
                    elif p == 39:
                        fg = None
                    elif p == 49:
                        bg = None
                    elif p in (38, 48) and i + 1 < len(params):
                        colour = None
                        if params[i + 1] == 5 and i + 2 < len(params):
                            colour = pc_colour(params[i + 2])
                            i += 2
                        elif params[i + 1] == 2 and i + 4 < len(params):
                            colour = rgb_colour(tuple(params[i + 2:i + 5]))
                            i += 4
                        if p == 38:
                            fg = colour
                        else:
                            bg = colour
                    i += 1
                pos += m.end()
                continue
            if line[pos] == "\x1b":  # any other sequence: skipped
                m = re.match(r"\x1b(\[[0-?]*[ -/]*[@-~]|.)", line[pos:])
                pos += m.end() if m else 1
                continue
            cells.append(Cell(line[pos], fg, bg))
            pos += 1
        rows.append(cells)
    return rows


def text_at(screen, column, row, length):
    cells = screen[row - 1] if row - 1 < len(screen) else []
    return "".join(cells[i].char if i < len(cells) else " " for i in range(column - 1, column - 1 + length))


def colour_at(screen, column, row):
    cells = screen[row - 1] if row - 1 < len(screen) else []
    return cells[column - 1].fg if column - 1 < len(cells) else None


def colours_along(screen, column, row, length):
    """The foreground colours of the non-blank cells of a stretch of a row."""
    cells = screen[row - 1] if row - 1 < len(screen) else []
    return {c.fg for c in cells[column - 1:column - 1 + length] if c.char != " "}


# A cell that capture-pane leaves out at the end of a row. tmux keeps a row
# that a scroll brings in without cells: it shows it in the background the
# scroll was made in, but capture-pane gives no cells for it, so such a cell
# is only known to be blank.
UNWRITTEN = Cell(" ", None, None)


def padded(screen, width=80, height=25):
    """The screen as exactly height rows of width cells."""
    rows = [list(r[:width]) + [UNWRITTEN] * (width - len(r[:width])) for r in screen[:height]]
    return rows + [[UNWRITTEN] * width for _ in range(height - len(rows))]


def looks_alike(a, b):
    if a.char != " " or b.char != " ":
        return a == b
    # Blank cells show only their background.
    return a is UNWRITTEN or b is UNWRITTEN or a.bg == b.bg


def differences(before, after, skip_rows=()):
    """The cells that look different on two screens, as readable lines, at
    most a few."""
    found = []
    for y, (row_a, row_b) in enumerate(zip(padded(before), padded(after)), start=1):
        if y in skip_rows:
            continue
        for x, (a, b) in enumerate(zip(row_a, row_b), start=1):
            if not looks_alike(a, b):
                found.append("(%d, %d): %r before, %r after" % (x, y, a, b))
    return found[:8]


class Pane:
    def __init__(self, program, nodelist=True, env=None):
        self.work = tempfile.mkdtemp(prefix="zyt-e2e-")
        self.socket = "zyt-e2e-%d-%d" % (os.getpid(), int(time.time() * 1000) % 1000000)
        with open(os.path.join(self.work, "run.sh"), "w") as f:
            f.write(WRAPPER)
        if nodelist:
            shutil.copy(os.path.join(SOURCE_DIR, "ZYT.004"), self.work)
        # The pane's processes inherit this from the tmux server it starts.
        self.env = dict(os.environ, LC_ALL="C.UTF-8", ZYT=program, WORK=self.work,
                        ZYT_SOUND_DEVICE="none", PROMPT=PROMPT)
        for name in ("COLORTERM", "FILE_LIMIT", "EARLIER_LINES", "TMUX"):
            self.env.pop(name, None)
        self.env.update(env or {})
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-s", "e2e",
                  "bash --norc --noprofile %s/run.sh" % self.work)
        self.tmux("set-option", "-t", "e2e", "status", "off")

    def tmux(self, *args):
        result = subprocess.run(["tmux", "-L", self.socket] + list(args), env=self.env,
                                capture_output=True, text=True, cwd=self.work)
        if result.returncode != 0:
            raise Failure("tmux %s: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        shutil.rmtree(self.work, ignore_errors=True)

    def keys(self, *keys):
        """tmux key names, one after another (Enter, Up, C-c, ...)."""
        for key in keys:
            self.tmux("send-keys", "-t", "e2e", key)
            time.sleep(0.05)

    def type(self, text):
        """Text as typed, one character after another."""
        self.tmux("send-keys", "-t", "e2e", "-l", text)

    def screen(self):
        return parse_screen(self.tmux("capture-pane", "-p", "-e", "-N", "-t", "e2e"))

    def text(self):
        return self.tmux("capture-pane", "-p", "-t", "e2e")

    def cursor(self):
        x, y = self.tmux("display-message", "-p", "-t", "e2e", "#{cursor_x} #{cursor_y}").split()
        return int(x) + 1, int(y) + 1

    def resize(self, width, height):
        self.tmux("resize-window", "-t", "e2e", "-x", str(width), "-y", str(height))

    def hang_up(self):
        """Closes the terminal, as its window is closed."""
        self.tmux("kill-window", "-t", "e2e")

    def program_pid(self):
        shell = int(self.tmux("display-message", "-p", "-t", "e2e", "#{pane_pid}"))
        with open("/proc/%d/task/%d/children" % (shell, shell)) as f:
            children = f.read().split()
        expect(len(children) == 1, "the shell has children %s" % children)
        return int(children[0])

    def path(self, name):
        return os.path.join(self.work, name)

    def record(self, name):
        """What the wrapper recorded under that name, or None (not yet)."""
        if not os.path.exists(self.path(name)):
            return None
        with open(self.path(name)) as f:
            return f.read().strip()

    def file_bytes(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def wait_for(self, what, predicate, nudge=None, seconds=WAIT_SECONDS):
        """Waits until predicate() holds; nudge() is called now and then
        (to type a key past a screen that waits for one)."""
        deadline = time.time() + seconds
        last_nudge = time.time()
        while time.time() < deadline:
            if predicate():
                return
            if nudge and time.time() - last_nudge > 0.7:
                nudge()
                last_nudge = time.time()
            time.sleep(0.05)
        raise Failure("waited in vain for %s; the pane shows:\n%s" % (what, self.text()))

    def wait_text(self, text, row=None, column=None):
        """Waits until the text stands on the pane: anywhere, on a row, or at
        a column of a row."""
        def shown():
            lines = self.text().split("\n")
            if row is None:  # capture-pane drops the blanks at the end of a row
                return any(text.rstrip() in line for line in lines)
            line = lines[row - 1] if row - 1 < len(lines) else ""
            line += " " * 100
            return line[column - 1:column - 1 + len(text)] == text if column else text in line
        where = "" if row is None else " on row %d" % row if column is None else " at (%d, %d)" % (column, row)
        self.wait_for("%r%s" % (text, where), shown)

    def wait_cursor(self, column, row):
        self.wait_for("the cursor at (%d, %d)" % (column, row), lambda: self.cursor() == (column, row))

    def wait_status(self, name="status", nudge=None):
        self.wait_for("the record %s" % name, lambda: self.record(name) is not None, nudge)
        return int(self.record(name))

    def expect_status(self, status, nudge=None):
        got = self.wait_status(nudge=nudge)
        expect(got == status, "exit status %d, not %d; the pane shows:\n%s" % (got, status, self.text()))

    def expect_same_modes(self, after="after"):
        self.wait_for("the record %s" % after, lambda: self.record(after) is not None)
        expect(self.record("before") == self.record(after),
               "terminal modes differ:\nbefore %s\n%-6s %s" % (self.record("before"), after, self.record(after)))

    def expect_same_screen(self, before, what, skip_rows=()):
        """Waits until the pane shows the screen it showed before (a repaint)."""
        found = []

        def same():
            found[:] = differences(before, self.screen(), skip_rows)
            return not found
        try:
            self.wait_for(what, same, seconds=WAIT_SECONDS / 2)
        except Failure as failure:
            raise Failure("%s\ncells that differ: %s" % (failure, "\n  ".join(found)))


def run_scenario(name, start, run):
    """Runs one scenario on the fixture start() makes (a pane, a server;
    anything with close()), which is closed however the scenario ends, and
    prints its verdict; a Failure exits with status 1."""
    started = time.time()
    fixture = start()
    try:
        run(fixture)
    except Failure as failure:
        print("FAILED %s: %s" % (name, failure), file=sys.stderr)
        sys.exit(1)
    finally:
        fixture.close()
    print("passed %s in %.1f s" % (name, time.time() - started))
