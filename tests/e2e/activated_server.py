"""The built program served to network callers by systemd-socket-activate on
127.0.0.1, one process per connection, as the socket unit serves it; and a
telnet caller of our own that speaks the protocol byte by byte.

Each connection's run records its exit status and the time it ended in the
server's directory (status.N, ended.N, N counting the connections), which is
also the run's working directory with the nodelist.
"""

import ctypes
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time

from tmux_pane import SOURCE_DIR, Failure, expect

WAIT_SECONDS = 60

# The wrapper keeps the process id the activation named (LISTEN_PID) for the
# program itself, so that the program finds its connection on descriptor 3
# as it would without the wrapper. With --inetd the connection is standard
# input and output and the variable is not set.
WRAPPER = r"""#!/bin/bash
n=$(ls "$WORK" | grep -c '^started\.'); touch "$WORK/started.$n"
if [ -n "$LISTEN_PID" ]; then (export LISTEN_PID=$BASHPID; exec "$ZYT"); else "$ZYT"; fi
status=$?
date +%s.%N > "$WORK/ended.$n.part" && mv "$WORK/ended.$n.part" "$WORK/ended.$n"
echo $status > "$WORK/status.$n.part" && mv "$WORK/status.$n.part" "$WORK/status.$n"
"""

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
IP = 244
ECHO, SGA, BINARY, TTYPE, NAWS = 1, 3, 0, 24, 31


def ended_with_the_test():
    """For a child process: SIGTERM when the test ends however it ends (a
    timeout's kill runs no clean-up)."""
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    def __init__(self, program, env=None, inetd=False):
        self.work = tempfile.mkdtemp(prefix="zyt-net-")
        shutil.copy(os.path.join(SOURCE_DIR, "ZYT.004"), self.work)
        wrapper = os.path.join(self.work, "run.sh")
        with open(wrapper, "w") as f:
            f.write(WRAPPER)
        os.chmod(wrapper, 0o755)
        settings = dict({"ZYT_CONNECTION": "telnet", "ZYT_SOUND_DEVICE": "none", "ZYT": program,
                         "WORK": self.work, "LC_ALL": "C.UTF-8"}, **(env or {}))
        flags = ["--accept"] + (["--inetd"] if inetd else [])
        for _ in range(5):  # another test may take the free port first
            self.port = free_port()
            args = ["systemd-socket-activate"] + flags + ["-l", "127.0.0.1:%d" % self.port]
            for name, value in settings.items():
                args += ["-E", "%s=%s" % (name, value)]
            self.process = subprocess.Popen(args + [wrapper], cwd=self.work, stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                            start_new_session=True, preexec_fn=ended_with_the_test)
            if self.listening():
                return
            self.process.wait()
        raise Failure("systemd-socket-activate did not listen: %s" % self.process.stderr.read())

    def listening(self):
        deadline = time.time() + 10
        while time.time() < deadline and self.process.poll() is None:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                # That probe was a connection too: its run ends at once.
                self.wait_record("status", 0)
                return True
            except OSError:
                time.sleep(0.05)
        return False

    def path(self, name):
        return os.path.join(self.work, name)

    def record(self, name, n):
        try:
            with open(self.path("%s.%d" % (name, n))) as f:
                return f.read().strip()
        except FileNotFoundError:
            return None

    def wait_record(self, name, n, seconds=WAIT_SECONDS):
        deadline = time.time() + seconds
        while time.time() < deadline:
            value = self.record(name, n)
            if value is not None:
                return value
            time.sleep(0.02)
        raise Failure("connection %d left no record %s" % (n, name))

    def expect_status(self, n, status):
        got = int(self.wait_record("status", n))
        expect(got == status, "connection %d ended with status %d, not %d" % (n, got, status))

    def close(self):
        # The whole session: the activation and any run still going.
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self.process.wait()
        shutil.rmtree(self.work, ignore_errors=True)


class TelnetCaller:
    """A caller of our own on a socket: answers the server's questions as
    told, keeps every byte the server sent, and the data among them."""

    def __init__(self, port, terminal_type=None, size=None):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=WAIT_SECONDS)
        self.terminal_type, self.size = terminal_type, size
        self.wire = b""  # every byte the server sent
        self.data = b""  # the data among them, unescaped
        self.commands = []  # (command, option) of each negotiation, IAC command or subnegotiation
        self.closed = False
        self._state, self._sub = "data", b""

    def send(self, data):
        self.sock.sendall(data)

    def window_size(self, columns, rows):
        body = bytes([columns >> 8, columns & 255, rows >> 8, rows & 255]).replace(b"\xff", b"\xff\xff")
        self.send(bytes([IAC, SB, NAWS]) + body + bytes([IAC, SE]))

    def _answer(self, command, option):
        if command == DO and option == TTYPE:
            self.send(bytes([IAC, WILL if self.terminal_type is not None else WONT, TTYPE]))
        elif command == DO and option == NAWS:
            self.send(bytes([IAC, WILL if self.size else WONT, NAWS]))
            if self.size:
                self.window_size(*self.size)
        elif command == DO:
            self.send(bytes([IAC, WILL, option]))
        elif command == WILL:
            self.send(bytes([IAC, DO, option]))

    def _subnegotiation(self, body):
        self.commands.append((SB, body))
        if body == bytes([TTYPE, 1]) and self.terminal_type is not None:
            self.send(bytes([IAC, SB, TTYPE, 0]) + self.terminal_type.encode() + bytes([IAC, SE]))

    def _parse(self, chunk):
        for byte in chunk:
            if self._state == "data":
                if byte == IAC:
                    self._state = "iac"
                else:
                    self.data += bytes([byte])
            elif self._state == "iac":
                if byte == IAC:
                    self.data += b"\xff"
                    self._state = "data"
                elif byte in (WILL, WONT, DO, DONT):
                    self._command, self._state = byte, "option"
                elif byte == SB:
                    self._sub, self._state = b"", "sb"
                else:
                    self.commands.append((byte, None))
                    self._state = "data"
            elif self._state == "option":
                self.commands.append((self._command, byte))
                self._answer(self._command, byte)
                self._state = "data"
            elif self._state == "sb":
                if byte == IAC:
                    self._state = "sb-iac"
                else:
                    self._sub += bytes([byte])
            elif self._state == "sb-iac":
                if byte == SE:
                    self._subnegotiation(self._sub)
                    self._state = "data"
                else:
                    self._sub += bytes([byte])
                    self._state = "sb"

    def read_until(self, predicate, what, seconds=WAIT_SECONDS):
        deadline = time.time() + seconds
        while not predicate():
            if self.closed or time.time() > deadline:
                raise Failure("waited in vain for %s; the caller got %d bytes, the last %r"
                              % (what, len(self.wire), self.wire[-200:]))
            self.sock.settimeout(max(0.01, min(0.2, deadline - time.time())))
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                continue
            except ConnectionResetError:
                chunk = b""
            if not chunk:
                self.closed = True
                continue
            self.wire += chunk
            self._parse(chunk)

    def wait_data(self, pattern, what=None):
        self.read_until(lambda: pattern in self.data, what or repr(pattern))

    def close(self):
        self.sock.close()
