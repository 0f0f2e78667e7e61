#!/usr/bin/env python3
"""The system as installed: its files where Debian puts them, and the
installed program, run in a tmux pane of 80x25 beside the installed sample
nodelist, reaching the menu and showing that nodelist.

    installed.py --install BUILD_DIR CMAKE   install into a temporary DESTDIR first
    installed.py ROOT                        a tree already there (an unpacked .deb)

ROOT is the root the files went under: /usr in it holds bin/, share/, lib/.
"""

import gzip
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

from run_in_tmux import choose, reach_menu  # noqa: E402
from tmux_pane import MAGENTA, SOURCE_DIR, Failure, Pane, colours_along, expect  # noqa: E402

BREAK_STATUS = 255
UNIT_SUFFIXES = (".service", ".socket")


def source(*path):
    with open(os.path.join(SOURCE_DIR, *path), "rb") as f:
        return f.read()


def installed(usr, path, compressed=False):
    full = os.path.join(usr, path)
    expect(os.path.isfile(full), "%s is not installed" % path)
    with (gzip.open if compressed else open)(full, "rb") as f:
        return f.read()


def check_files(usr):
    """Each file in its place with the bytes of its source."""
    same = [
        ("share/man/man1/zyt.1.gz", ("packaging", "zyt.1"), True),
        ("share/doc/zyt/README.md", ("README.md",), False),
        ("share/doc/zyt/ZYT.004", ("ZYT.004",), False),
        ("share/doc/zyt/copyright", ("packaging", "copyright"), False),
        ("share/doc/zyt/changelog.gz", ("packaging", "changelog"), True),
        ("share/zyt/ZYT.004", ("ZYT.004",), False),
    ]
    for path, origin, compressed in same:
        expect(installed(usr, path, compressed) == source(*origin),
               "%s differs from %s" % (path, os.path.join(*origin)))
    program = os.path.join(usr, "bin", "zyt")
    expect(os.access(program, os.X_OK), "bin/zyt is not an installed program")

    units_dir = os.path.join(SOURCE_DIR, "packaging", "systemd")
    units = sorted(n for n in os.listdir(units_dir) if n.endswith(UNIT_SUFFIXES)) if os.path.isdir(units_dir) else []
    unit_dir = os.path.join(usr, "lib", "systemd", "system")
    shipped = sorted(os.listdir(unit_dir)) if os.path.isdir(unit_dir) else []
    expect(shipped == units, "lib/systemd/system holds %s, not the units %s" % (shipped, units))
    for unit in units:
        expect(installed(usr, os.path.join("lib", "systemd", "system", unit)) == source("packaging", "systemd", unit),
               "the unit %s differs from its source" % unit)
    return program


def check_run(usr, program):
    """The installed program reaches the menu and shows the installed
    nodelist (the only one in its directory); Ctrl-C ends it."""
    pane = Pane(program, nodelist=False)
    try:
        shutil.copy(os.path.join(usr, "share", "zyt", "ZYT.004"), pane.work)
        reach_menu(pane)
        choose(pane, 4)
        last = [line for line in source("ZYT.004").split(b"\x1a")[0].decode("ascii").split("\r\n") if line][-1]
        pane.wait_text(last, 24, 1)
        expect(colours_along(pane.screen(), 1, 24, 80) == {MAGENTA},
               "the nodelist's last line is not magenta:\n%s" % pane.text())
        pane.keys("Space")
        reach_menu(pane)
        pane.keys("C-c")
        pane.expect_status(BREAK_STATUS)
        pane.expect_same_modes()
    finally:
        pane.close()


def install(build_dir, cmake, root):
    result = subprocess.run([cmake, "--install", build_dir, "--prefix", "/usr"],
                            env=dict(os.environ, DESTDIR=root), capture_output=True, text=True)
    expect(result.returncode == 0, "cmake --install failed:\n%s%s" % (result.stdout, result.stderr))


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "--install":
        root = tempfile.mkdtemp(prefix="zyt-destdir-")
    elif len(args) == 1:
        root = args[0]
    else:
        sys.exit(__doc__)
    try:
        if len(args) == 3:
            install(args[1], args[2], root)
        usr = os.path.join(root, "usr")
        check_run(usr, check_files(usr))
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        sys.exit(1)
    finally:
        if len(args) == 3:
            shutil.rmtree(root, ignore_errors=True)
    print("the installed tree under %s is whole and its program runs" % root)


if __name__ == "__main__":
    main()
