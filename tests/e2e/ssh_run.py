#!/usr/bin/env python3
"""End to end over SSH: Debian's OpenSSH server on 127.0.0.1 with a
configuration, a host key and a client key of its own in a temporary
directory, set up as the README describes (a Match User block with a
ForceCommand, no forwarding of any kind); the OpenSSH client in a tmux pane
of 80x25 reaches the menu and leaves through Exit To Dos, with the
terminal's modes as they were.

    ssh_run.py PROGRAM

The account is the one the tests run as (root on CI), allowed in by the
test's own key only and only to the forced command, so that the test
creates no user on the machine; the README's set-up has an account of its
own for the callers.
"""

import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

from activated_server import ended_with_the_test, free_port
from run_in_tmux import choose, leave_page, reach_menu
from tmux_pane import SOURCE_DIR, Failure, Pane, expect, run_scenario

CONFIG = """Port {port}
ListenAddress 127.0.0.1
HostKey {dir}/host_key
PidFile {dir}/sshd.pid
AuthorizedKeysFile {dir}/authorized_keys
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
UsePAM no
# The keys lie in the test's own directory (0700), under /tmp, which any
# user may write: the modes of the path are not the server's to check here.
StrictModes no
LogLevel ERROR

Match User {user}
    ForceCommand cd {work} && exec {program}
    SetEnv LANG=C.UTF-8 ZYT_SOUND_DEVICE=none
    PermitTTY yes
    AllowTcpForwarding no
    AllowStreamLocalForwarding no
    AllowAgentForwarding no
    X11Forwarding no
    PermitTunnel no
    PermitUserRC no
    PermitListen none
    PermitOpen none
"""


class SshServer:
    def __init__(self, program):
        self.dir = tempfile.mkdtemp(prefix="zyt-ssh-")
        self.work = os.path.join(self.dir, "work")
        os.mkdir(self.work)
        shutil.copy(os.path.join(SOURCE_DIR, "ZYT.004"), self.work)
        for key in ("host_key", "client_key"):
            subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", os.path.join(self.dir, key)],
                           check=True)
        shutil.copy(os.path.join(self.dir, "client_key.pub"), os.path.join(self.dir, "authorized_keys"))
        # The server's privilege separation needs its directory.
        os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
        self.user = pwd.getpwuid(os.getuid()).pw_name
        config = os.path.join(self.dir, "sshd_config")
        for _ in range(5):  # another test may take the free port first
            self.port = free_port()
            with open(config, "w") as f:
                f.write(CONFIG.format(port=self.port, dir=self.dir, user=self.user, work=self.work, program=program))
            self.process = subprocess.Popen(["/usr/sbin/sshd", "-D", "-e", "-f", config], stderr=subprocess.PIPE,
                                            text=True, start_new_session=True, preexec_fn=ended_with_the_test)
            if self.listening():
                return
        raise Failure("sshd did not start: %s" % self.process.stderr.read())

    def listening(self):
        deadline = time.time() + 10
        while time.time() < deadline and self.process.poll() is None:
            with open("/proc/net/tcp") as f:
                if any((":%04X " % self.port) in line and line.split()[3] == "0A" for line in f):
                    return True
            time.sleep(0.05)
        return False

    def client(self):
        """The command line of a caller, as a script for the pane."""
        script = os.path.join(self.dir, "client.sh")
        with open(script, "w") as f:
            f.write("#!/bin/sh\nexec ssh -F /dev/null -i %s/client_key -o IdentitiesOnly=yes "
                    "-o UserKnownHostsFile=%s/known_hosts -o StrictHostKeyChecking=accept-new "
                    "-o LogLevel=ERROR -p %d -t %s@127.0.0.1\n" % (self.dir, self.dir, self.port, self.user))
        os.chmod(script, 0o755)
        return script

    def close(self):
        try:
            os.killpg(self.process.pid, 15)
        except ProcessLookupError:
            pass
        self.process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def scenario(server):
    pane = Pane(server.client(), nodelist=False)
    try:
        reach_menu(pane)
        choose(pane, 5)
        leave_page(pane, ".·°Pause°·.", 31, 16, None)
        leave_page(pane, "Shoot! ", 5, 25, None)
        pane.expect_status(0)
        pane.wait_text("Peace!", 1, 35)
        pane.expect_same_modes()
        # The forced command was all the caller had.
        expect(os.listdir(server.work) == ["ZYT.004"], "files left: %s" % os.listdir(server.work))
    finally:
        pane.close()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: ssh_run.py PROGRAM")
    run_scenario("ssh", lambda: SshServer(os.path.abspath(sys.argv[1])), scenario)


if __name__ == "__main__":
    main()
