#!/usr/bin/env python3
"""End-to-end runs of the built program in a tmux pane of 80x25.

    run_in_tmux.py PROGRAM SCENARIO

The program runs under a small bash script (with job control, as in an
interactive shell, so that Ctrl-C and Ctrl-Z reach the program alone) that
records the terminal's modes (stty -g) before and after and the exit status.
Each run has its own tmux server (a private socket), killed at the end.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

LABELS = ["Apply As Node", "Read The Rules", "Check Out The Subs", "NodeList", "Exit To Dos"]
LABEL_COLUMN = 29
FIRST_LABEL_ROW = 14
BLUE, WHITE = 1, 15
# Generous: the tests run beside many others, the program with sanitizers.
WAIT_SECONDS = 30


class Failure(Exception):
    pass


class Cell:
    __slots__ = ("char", "fg")

    def __init__(self, char, fg):
        self.char = char
        self.fg = fg


# SGR colours count red before blue, the PC blue before red.
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]


def sgr_colour(index):
    return ANSI_TO_PC[index % 8] + (8 if index >= 8 else 0) if index < 16 else ("256", index)


def parse_screen(text):
    """capture-pane -e output to rows of cells with their foreground colour
    (a PC colour number 0-15, an (r, g, b) triple, or None for the default)."""
    rows = []
    fg, bold = None, False  # tmux carries the colours from line to line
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
                        fg, bold = None, False
                    elif p == 1:
                        bold = True
                    elif p == 22:
                        bold = False
                    elif 30 <= p <= 37:
                        fg = sgr_colour(p - 30)
                    elif 90 <= p <= 97:
                        fg = sgr_colour(p - 90 + 8)
                    elif p == 39:
                        fg = None
                    elif p == 38 and i + 1 < len(params):
                        if params[i + 1] == 5 and i + 2 < len(params):
                            fg = sgr_colour(params[i + 2])
                            i += 2
                        elif params[i + 1] == 2 and i + 4 < len(params):
                            fg = tuple(params[i + 2:i + 5])
                            i += 4
                    i += 1
                pos += m.end()
                continue
            if line[pos] == "\x1b":  # any other sequence: skipped
                m = re.match(r"\x1b(\[[0-?]*[ -/]*[@-~]|.)", line[pos:])
                pos += m.end() if m else 1
                continue
            colour = fg + 8 if bold and isinstance(fg, int) and fg < 8 else fg  # bold as bright
            cells.append(Cell(line[pos], colour))
            pos += 1
        rows.append(cells)
    return rows


def is_white(fg):
    return fg == WHITE or fg == (255, 255, 255)


def is_blue(fg):
    return fg == BLUE or fg == (0, 0, 170)


class Pane:
    def __init__(self, program, script):
        self.work = tempfile.mkdtemp(prefix="zyt-e2e-")
        self.socket = "zyt-e2e-%d-%d" % (os.getpid(), int(time.time() * 1000) % 1000000)
        with open(os.path.join(self.work, "run.sh"), "w") as f:
            f.write(script)
        os.chdir(self.work)
        # The pane's processes inherit this from the tmux server it starts.
        self.env = dict(os.environ, LC_ALL="C.UTF-8", ZYT=program, WORK=self.work, ZYT_SOUND_DEVICE="none")
        self.env.pop("COLORTERM", None)
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-s", "e2e",
                  "bash --norc --noprofile run.sh")
        self.tmux("set-option", "-t", "e2e", "status", "off")

    def tmux(self, *args):
        result = subprocess.run(["tmux", "-L", self.socket] + list(args), env=self.env,
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise Failure("tmux %s: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        shutil.rmtree(self.work, ignore_errors=True)

    def keys(self, *keys):
        for key in keys:
            self.tmux("send-keys", "-t", "e2e", key)
            time.sleep(0.05)

    def screen(self):
        return parse_screen(self.tmux("capture-pane", "-p", "-e", "-t", "e2e"))

    def text(self):
        return self.tmux("capture-pane", "-p", "-t", "e2e")

    def cursor(self):
        x, y = self.tmux("display-message", "-p", "-t", "e2e", "#{cursor_x} #{cursor_y}").split()
        return int(x) + 1, int(y) + 1

    def file(self, name):
        path = os.path.join(self.work, name)
        if not os.path.exists(path):
            return None
        with open(path) as f:
            return f.read().strip()

    def wait_for(self, what, predicate, nudge=None):
        """Waits until predicate() holds; nudge() is called now and then
        (to type a key past a screen that waits for one)."""
        deadline = time.time() + WAIT_SECONDS
        last_nudge = time.time()
        while time.time() < deadline:
            if predicate():
                return
            if nudge and time.time() - last_nudge > 0.7:
                nudge()
                last_nudge = time.time()
            time.sleep(0.05)
        raise Failure("waited in vain for %s; the pane shows:\n%s" % (what, self.text()))


def text_at(screen, column, row, length):
    cells = screen[row - 1] if row - 1 < len(screen) else []
    return "".join(cells[i].char if i < len(cells) else " " for i in range(column - 1, column - 1 + length))


def colour_at(screen, column, row):
    cells = screen[row - 1]
    return cells[column - 1].fg if column - 1 < len(cells) else None


def menu_shown(pane):
    screen = pane.screen()
    # Item 4 reads "Nodelist" while highlighted: compare case-blind.
    return all(text_at(screen, LABEL_COLUMN, FIRST_LABEL_ROW + i, len(label)).lower() == label.lower()
               for i, label in enumerate(LABELS))


def check_highlight(pane, item):
    """The label of `item` (1-5) white, all others blue."""
    def right():
        screen = pane.screen()
        for i in range(5):
            fg = colour_at(screen, LABEL_COLUMN, FIRST_LABEL_ROW + i)
            if not (is_white(fg) if i + 1 == item else is_blue(fg)):
                return False
        return True
    pane.wait_for("item %d highlighted" % item, right)


def reach_menu(pane):
    # The welcome waits for keys; a space changes nothing at the menu.
    pane.wait_for("the main menu", lambda: menu_shown(pane), nudge=lambda: pane.keys("Space"))
    check_highlight(pane, 1)


def wait_status(pane, name="status", nudge=None):
    pane.wait_for("the exit status", lambda: pane.file(name) is not None, nudge)
    return int(pane.file(name))


def expect(condition, message):
    if not condition:
        raise Failure(message)


def same_modes(pane, after="after"):
    pane.wait_for("the modes after", lambda: pane.file(after) is not None)
    expect(pane.file("before") == pane.file(after),
           "terminal modes differ:\nbefore %s\nafter  %s" % (pane.file("before"), pane.file(after)))


# Each record is written whole, then renamed, so a reader never sees half.
RECORD = """record() { "${@:2}" > "$1.part" && mv "$1.part" "$1"; }
"""

PLAIN_RUN = RECORD + """set -m
cd "$WORK"
record before stty -g
"$ZYT"
record status echo $?
record after stty -g
exec sleep 3600
"""

# The job is stopped by Ctrl-Z, the modes looked at, and the job continued.
SUSPENDED_RUN = RECORD + """set -m
cd "$WORK"
record before stty -g
"$ZYT"
record suspended echo $?
record stopped stty -g
fg %1 > /dev/null
record status echo $?
record after stty -g
exec sleep 3600
"""


def scenario_break(pane):
    """The highlight follows the arrows; Ctrl-C prints ^C at the cursor, status 255."""
    reach_menu(pane)
    pane.keys("Down")
    check_highlight(pane, 2)
    pane.keys("Up", "Up")
    check_highlight(pane, 5)
    pane.keys("Down")
    check_highlight(pane, 1)
    column, row = pane.cursor()
    pane.keys("C-c")
    expect(wait_status(pane) == 255, "status %s after Ctrl-C" % pane.file("status"))
    expect(text_at(pane.screen(), column, row, 2) == "^C",
           "no ^C at the cursor (%d, %d):\n%s" % (column, row, pane.text()))
    same_modes(pane)


def scenario_exit(pane):
    """Item 5 chosen: the credits play and the run ends with status 0."""
    reach_menu(pane)
    pane.keys("Down", "Down", "Down", "Down")
    check_highlight(pane, 5)
    pane.keys("Enter")
    # The credits may wait for keys too.
    expect(wait_status(pane, nudge=lambda: pane.keys("Space")) == 0, "status %s after Exit To Dos" % pane.file("status"))
    same_modes(pane)


def scenario_suspend(pane):
    """Ctrl-Z gives the shell its modes back; fg repaints and goes on."""
    reach_menu(pane)
    pane.keys("Up")
    check_highlight(pane, 5)
    pane.keys("C-z")
    expect(wait_status(pane, "suspended") == 128 + 20, "status %s at Ctrl-Z" % pane.file("suspended"))
    same_modes(pane, "stopped")
    # Continued by fg: the whole picture again, the same item highlighted.
    pane.wait_for("the menu after fg", lambda: menu_shown(pane))
    check_highlight(pane, 5)
    pane.keys("Down")
    check_highlight(pane, 1)
    pane.keys("C-c")
    expect(wait_status(pane) == 255, "status %s after Ctrl-C" % pane.file("status"))
    same_modes(pane)


SCENARIOS = {
    "break": (scenario_break, PLAIN_RUN),
    "exit": (scenario_exit, PLAIN_RUN),
    "suspend": (scenario_suspend, SUSPENDED_RUN),
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in SCENARIOS:
        sys.exit("usage: run_in_tmux.py PROGRAM {%s}" % ",".join(SCENARIOS))
    program, name = os.path.abspath(sys.argv[1]), sys.argv[2]
    run, script = SCENARIOS[name]
    pane = Pane(program, script)
    try:
        run(pane)
    except Failure as failure:
        print("FAILED %s: %s" % (name, failure), file=sys.stderr)
        sys.exit(1)
    finally:
        pane.close()
    print("passed %s" % name)


if __name__ == "__main__":
    main()
