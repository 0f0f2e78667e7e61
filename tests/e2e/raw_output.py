#!/usr/bin/env python3
"""The program's own bytes on a terminal, by locale and colour setting.

    raw_output.py PROGRAM CASE

The program runs on a pseudo-terminal of 80x25 of this script's own (no tmux
between, which would translate); everything it writes until the greeting
page's spinner turns is kept, then Ctrl-C ends the run (status 255). The case
says which bytes must be there and which must not: raw code page 437 in a
locale that is not UTF-8, the VGA colours as 24-bit SGR with
COLORTERM=truecolor, the 16 SGR colours otherwise.
"""

import os
import pty
import re
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import fcntl
import time

WAIT_SECONDS = 60
SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

UTF8_LOCALE = {"LC_ALL": "C.UTF-8"}
RULE = "─" * 22  # the greeting's second row
LEAD_IN = ".·°"  # the spinner prompt's lead-in, each glyph in its own colour


def coloured(glyphs, encoding):
    """A pattern for the glyphs written one after another, colour changes between."""
    return b"(?:\x1b\\[[0-9;]*m)*".join(re.escape(g.encode(encoding)) for g in glyphs)


def foregrounds(output):
    """Every foreground colour that the SGR sequences set: 30-37 and 90-97 as
    numbers, 24-bit colours as (r, g, b) triples."""
    found = set()
    for params in re.findall(rb"\x1b\[([0-9;]*)m", output):
        values = [int(p) if p else 0 for p in params.split(b";")]
        i = 0
        while i < len(values):
            p = values[i]
            if p in (38, 48) and i + 1 < len(values) and values[i + 1] == 2:
                if p == 38:
                    found.add(tuple(values[i + 2:i + 5]))
                i += 5
                continue
            if p in (38, 48) and i + 1 < len(values) and values[i + 1] == 5:
                i += 3
                continue
            if 30 <= p <= 37 or 90 <= p <= 97:
                found.add(p)
            i += 1
    return found


# name: (environment, patterns that must match the output, byte strings that
# must not appear, foreground colours that must be set, whether 16-colour SGR
# may be)
CASES = {
    "cp437": ({"LC_ALL": "C", "LANG": "C"},
              [coloured(RULE, "cp437"), coloured(LEAD_IN, "cp437")],
              [g.encode("utf-8") for g in "─·°"],
              {31, 91}, True),
    "truecolor": (dict(UTF8_LOCALE, COLORTERM="truecolor"),
                  [coloured(RULE, "utf-8"), coloured(LEAD_IN, "utf-8")], [b"\xc4\xc4"],
                  {(170, 0, 0), (255, 85, 85)}, False),
    "sixteen-colours": (UTF8_LOCALE,
                        [coloured(RULE, "utf-8"), coloured(LEAD_IN, "utf-8")], [b"\x1b[38;2"],
                        {31, 91}, True),
}


def run(program, env):
    """Runs the program in a pty until the spinner shows, then Ctrl-C; returns
    (output, exit status)."""
    work = tempfile.mkdtemp(prefix="zyt-pty-")
    shutil.copy(os.path.join(SOURCE_DIR, "ZYT.004"), work)
    environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k not in ("LANG", "COLORTERM")}
    environment.update(env, TERM="xterm-256color", ZYT_SOUND_DEVICE="none")
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(work)
        os.execve(program, [program], environment)
    output = b""
    deadline = time.time() + WAIT_SECONDS
    interrupted = False
    try:
        while time.time() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                try:
                    chunk = os.read(fd, 65536)
                except OSError:  # the program has gone: the pty's other side closed
                    break
                if not chunk:
                    break
                output += chunk
            # The spinner has turned once the first bar after "Shoot " came.
            if not interrupted and re.search(rb"Shoot .*[-\\|/]", output):
                os.write(fd, b"\x03")
                interrupted = True
        else:
            os.kill(pid, signal.SIGKILL)
            raise SystemExit("no end within %d s; the output so far:\n%r" % (WAIT_SECONDS, output[-2000:]))
        _, status = os.waitpid(pid, 0)
    finally:
        os.close(fd)
        shutil.rmtree(work, ignore_errors=True)
    return output, os.waitstatus_to_exitcode(status)


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        sys.exit("usage: raw_output.py PROGRAM {%s}" % ",".join(CASES))
    program, name = os.path.abspath(sys.argv[1]), sys.argv[2]
    env, present, absent, colours, sixteen = CASES[name]
    output, status = run(program, env)
    faults = []
    if status != 255:
        faults.append("exit status %d after Ctrl-C, not 255" % status)
    faults += ["%r missing" % p for p in present if not re.search(p, output)]
    faults += ["%r there" % b for b in absent if b in output]
    found = foregrounds(output)
    if not colours <= found:
        faults.append("foregrounds %s missing (set: %s)" % (colours - found, found))
    if not sixteen and any(isinstance(c, int) for c in found):
        faults.append("16-colour foregrounds %s among the 24-bit ones" % {c for c in found if isinstance(c, int)})
    if faults:
        print("FAILED %s:\n  %s\nthe output began:\n%r" % (name, "\n  ".join(faults), output[:1500]), file=sys.stderr)
        sys.exit(1)
    print("passed %s" % name)


if __name__ == "__main__":
    main()
