#!/usr/bin/env python3
"""Whole applications through the built program as BBS doors: standard input
and output joined to a pipe, as a caller's connection, in a directory of the
test's own.

    doors.py PROGRAM CASE

unwritable  As nobody in a directory of mode 555: no file can be made there,
            so the run ends by itself at the file name with "Runtime error
            005" and status 5 (and does not ask for a name forever).
fifo-nodelist  A FIFO as ZYT.004, which nobody writes: NodeList ends the run at
            once with "Runtime error 005", never waiting in the open.
same-name   Two callers apply at once under the same name: there are two whole
            files under two names (the second caller was refused the name and
            typed another), never one file of both, and no temporary file.
"""

import os
import select
import shutil
import sys
import tempfile
import time

WAIT_SECONDS = 180
NOBODY = 65534
SKIPPED = 77  # ctest's SKIP_RETURN_CODE for these tests


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def application_keys(handle, names):
    """Every answer typed ahead from the menu on, then the names tried in
    turn; the last key is the closing screen's Enter."""
    keys = b"\ry\r"  # Apply As Node, the agreement, "Enter To Start The Fun"
    for answer in [handle, b"Board", b"5555550142", b"Theme", b"Elite", b"Megs", b"Soft", b"Nets", b"Affs",
                   b"Cosys", b"Where"]:
        keys += answer + b"\r"
    keys += b"nY n"  # two kept yes/no answers, "Whoomp... There It Is!", the reply
    for answer in [b"Vouch", b"One", b"Two", b"Three", b"Nope", b"Why"]:
        keys += answer + b"\r"
    keys += b" "  # "   Slam A Key G!"
    for answer in [b"THC", b"Tone", b"Users", b"root", b"Switch", b"Views"]:
        keys += answer + b"\r"
    keys += b" "  # "Just Bout done man!"
    for answer in [b"Name", b"Addr1", b"Addr2", b"City", b"OH", b"44101", b"5555550177", b"01/02/1970"]:
        keys += answer + b"\r"
    for name in names:
        keys += name + b"\r"
    return keys + b"\r"


RUNNING = []  # every door started, so that none outlives the test


class Door:
    """One run on a pipe pair; the caller's keys and the program's output."""

    def __init__(self, program, work, as_nobody=False):
        RUNNING.append(self)
        keys_read, self.keys = os.pipe()
        self.screen, screen_write = os.pipe()
        self.pid = os.fork()
        if self.pid == 0:
            try:
                os.dup2(keys_read, 0)
                os.dup2(screen_write, 1)
                os.chdir(work)
                if as_nobody:
                    os.setgroups([])
                    os.setgid(NOBODY)
                    os.setuid(NOBODY)
                env = dict(os.environ, LANG="C", ZYT_SOUND_DEVICE="none")
                os.execve(program, [program], env)
            finally:
                os._exit(127)
        os.close(keys_read)
        os.close(screen_write)
        self.output = b""
        self.status = None

    def read(self, seconds):
        ready, _, _ = select.select([self.screen], [], [], seconds)
        if ready:
            chunk = os.read(self.screen, 65536)
            self.output += chunk
            return bool(chunk)
        return True

    def send(self, keys):
        os.write(self.keys, keys)

    def wait_output(self, text):
        deadline = time.time() + WAIT_SECONDS
        while text not in self.output:
            expect(time.time() < deadline, "never shown: %r" % text)
            expect(self.read(0.2), "the output ended before %r" % text)

    def wait_end(self, others=()):
        """The exit status, reading the output of this run and the others
        meanwhile so that none of them waits on a full pipe."""
        deadline = time.time() + WAIT_SECONDS
        while self.status is None:
            expect(time.time() < deadline, "the program did not end")
            for door in (self,) + tuple(others):
                door.read(0.05)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                expect(os.WIFEXITED(status), "ended by signal %d" % os.WTERMSIG(status))
                self.status = os.WEXITSTATUS(status)
        return self.status

    def start_application(self, keys):
        self.send(b"abc")  # past the welcome's three prompts
        self.wait_output(b"Apply As Node")
        self.send(keys)
        os.close(self.keys)  # nothing more: the run ends at the end of the input


def lines_of(data):
    expect(data.endswith(b"\r\n"), "the file does not end with a line end")
    return data[:-2].split(b"\r\n")


def case_unwritable(program, work):
    if os.geteuid() != 0:
        print("not root: cannot run the program as nobody")
        return SKIPPED
    os.chmod(work, 0o555)
    door = Door(program, work, as_nobody=True)
    door.start_application(application_keys(b"Locked Out", [b"LOCKED", b"AGAIN"]))
    expect(door.wait_end() == 5, "exit status %s, not 5" % door.status)
    expect(b"Runtime error 005 at 0000:1C74." in door.output, "no run-time error line")
    expect(os.listdir(work) == [], "files left: %r" % os.listdir(work))
    return 0


def case_same_name(program, work):
    callers = {b"A": None, b"B": None}
    for caller in callers:
        callers[caller] = Door(program, work)
    # Both at the same moment: each types the shared name, then its own
    # second choice (which the caller that got the name types on the closing
    # screen, where it is thrown away).
    for caller, door in callers.items():
        door.send(b"abc")
    for door in callers.values():
        door.wait_output(b"Apply As Node")
    for caller, door in callers.items():
        door.send(application_keys(b"Caller " + caller, [b"SAME", b"OTHER" + caller]))
        os.close(door.keys)
    doors = list(callers.values())
    for door in doors:
        door.wait_end(others=doors)
        expect(door.status == 129, "exit status %s, not 129 (the end of the input)" % door.status)

    names = sorted(os.listdir(work))
    expect(len(names) == 2 and names[1] == "SAME.ZYT" and names[0] in ("OTHERA.ZYT", "OTHERB.ZYT"),
           "not two applications under two names: %r" % names)
    second = names[0][len("OTHER"):-len(".ZYT")].encode()
    first = b"A" if second == b"B" else b"B"
    for name, caller in (("SAME.ZYT", first), (names[0], second)):
        with open(os.path.join(work, name), "rb") as f:
            lines = lines_of(f.read())
        expect(len(lines) == 69, "%s has %d lines, not 69" % (name, len(lines)))
        expect(lines[7] == "└──■".encode("cp437") + b"Caller " + caller,
               "%s is not wholly caller %s's: its handle line is %r" % (name, caller.decode(), lines[7]))
    return 0


def case_fifo_nodelist(program, work):
    os.mkfifo(os.path.join(work, "ZYT.004"))
    door = Door(program, work)
    door.send(b"abc")
    door.wait_output(b"Apply As Node")
    chosen = time.time()
    door.send(b"\x1b[B" * 3 + b"\r")  # NodeList
    expect(door.wait_end() == 5, "exit status %s, not 5" % door.status)
    expect(time.time() - chosen < 5, "the run took %.1f s to end" % (time.time() - chosen))
    expect(b"Runtime error 005 at 0000:0B2E." in door.output, "no run-time error line")
    return 0


CASES = {"unwritable": case_unwritable, "same-name": case_same_name, "fifo-nodelist": case_fifo_nodelist}


def main():
    program, case = os.path.abspath(sys.argv[1]), sys.argv[2]
    work = tempfile.mkdtemp(prefix="zyt-doors-")
    try:
        return CASES[case](program, work)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    finally:
        for door in RUNNING:
            if door.status is None:
                os.kill(door.pid, 9)
                os.waitpid(door.pid, 0)
        os.chmod(work, 0o755)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
