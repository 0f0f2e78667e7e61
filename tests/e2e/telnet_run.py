#!/usr/bin/env python3
"""End-to-end runs of the built program served over telnet by
systemd-socket-activate on 127.0.0.1, as the socket unit serves it.

    telnet_run.py PROGRAM SCENARIO

The callers are the real telnet client (inetutils) in a tmux pane of 80x25,
and a caller of our own that speaks the protocol byte by byte.
"""

import os
import sys
import time

from activated_server import BINARY, DO, ECHO, IAC, IP, NAWS, SB, SGA, TTYPE, WILL, Server, TelnetCaller
from application import FILE_NAME, expected_file, type_application
from run_in_tmux import BREAK_STATUS, HANGUP_STATUS, choose, expect_text, leave_page, reach_menu, wait_menu
from tmux_pane import BLUE, WHITE, Pane, expect, run_scenario

IDLE_STATUS = 124
# How soon a hangup must end the run (see the hangup scenario).
HANGUP_SECONDS = 1.0
OPENING = [(WILL, ECHO), (WILL, SGA), (WILL, BINARY), (DO, BINARY), (DO, NAWS), (DO, TTYPE)]
RULE = "─" * 22  # the greeting's second row


def telnet_pane(server):
    client = os.path.join(server.work, "client.sh")
    with open(client, "w") as f:
        f.write("#!/bin/sh\nexec telnet 127.0.0.1 %d\n" % server.port)
    os.chmod(client, 0o755)
    return Pane(client, nodelist=False)


def scenario_tour(server):
    """The real client: the menu, the information screens, a whole
    application (its file byte for byte), the credits, the client's
    terminal as it was."""
    pane = telnet_pane(server)
    try:
        reach_menu(pane)
        choose(pane, 2)
        expect_text(pane, "│░▒▓█▓▒░ Rules And Regulations ░▒▓█▓▒░│", 18, 4, {WHITE})
        leave_page(pane, "Pause", 18, 21, {WHITE, BLUE})
        leave_page(pane, "Pause", 18, 23, {WHITE, BLUE})
        wait_menu(pane)
        choose(pane, 3)
        expect_text(pane, "│ ! │ General Discussion     │ ZYT-PGEN │", 1, 5, {WHITE})
        leave_page(pane, "Pause", 18, 24, {WHITE, BLUE})
        leave_page(pane, "Pause", 18, 24, {WHITE, BLUE})
        wait_menu(pane)
        choose(pane, 4)
        pane.wait_text(".∙°Pause°∙.", 25, 31)
        pane.keys("Space")
        wait_menu(pane)
        choose(pane, 1)
        type_application(pane)
        pane.keys("Enter")
        wait_menu(pane)
        with open(server.path(FILE_NAME), "rb") as f:
            data = f.read()
        expect(data == expected_file(), "the application file differs from the fixture:\n%r" % data)
        choose(pane, 5)
        leave_page(pane, ".·°Pause°·.", 31, 16, None)
        leave_page(pane, "Shoot! ", 5, 25, None)
        server.expect_status(1, 0)
        pane.wait_text("Connection closed by foreign host.")
        pane.expect_same_modes()
    finally:
        pane.close()


def scenario_window(server):
    """The real client's window smaller than 80x25: the notice; 80x25 again:
    the picture whole. Then the client's own `send ip`: the break, 255."""
    pane = telnet_pane(server)
    try:
        reach_menu(pane)
        before = pane.screen()
        pane.resize(60, 20)
        pane.wait_text("80x25")
        pane.resize(80, 25)
        pane.expect_same_screen(before, "the menu whole at 80x25 again")
        pane.keys("C-]")
        pane.wait_text("telnet>")
        pane.type("send ip")
        pane.keys("Enter")
        server.expect_status(1, BREAK_STATUS)
        pane.wait_text("Connection closed by foreign host.")
        pane.expect_same_modes()
    finally:
        pane.close()


def scenario_hangup(server):
    """The real client killed while the greeting animates: the run ends at
    once, quietly."""
    pane = telnet_pane(server)
    try:
        pane.wait_text(RULE)
        hung_up_at = time.time()
        pane.hang_up()
        server.expect_status(1, HANGUP_STATUS)
        took = float(server.record("ended", 1)) - hung_up_at
        print("the run ended %.3f s after the hangup" % took)
        expect(took < HANGUP_SECONDS, "the run ended %.2f s after the hangup" % took)
    finally:
        pane.close()


def greeting(caller):
    caller.read_until(lambda: RULE.encode("utf-8") in caller.data or RULE.encode("cp437") in caller.data,
                      "the greeting's rule")
    return RULE.encode("utf-8") in caller.data


def check_wire(caller):
    """The opening as a board's; besides the negotiation, only the terminal
    type question, no other command: every 255 of the data came doubled."""
    expect(caller.commands[:6] == OPENING, "the opening was %s" % caller.commands[:6])
    others = [c for c in caller.commands[6:] if c[0] not in (WILL, DO, SB)]
    expect(others == [], "commands among the data: %s" % others)


def scenario_charsets(server):
    """Our own callers: a PC-ANSI type and one that names none get raw
    CP437, another type UTF-8; each can break with IAC IP."""
    cases = [("ANSI", (80, 25), False), ("sYnCtErM", None, False), (None, None, False),
             ("xterm-256color", (80, 25), True)]
    for n, (terminal_type, size, utf8) in enumerate(cases, start=1):
        caller = TelnetCaller(server.port, terminal_type, size)
        try:
            got_utf8 = greeting(caller)
            expect(got_utf8 == utf8, "type %r: %s" % (terminal_type, "UTF-8" if got_utf8 else "CP437"))
            if not utf8:
                expect(b"\xe2\x94" not in caller.data, "type %r: UTF-8 box glyphs in CP437" % terminal_type)
            check_wire(caller)
            caller.send(bytes([IAC, IP]))
            server.expect_status(n, BREAK_STATUS)
            caller.read_until(lambda: caller.closed, "the end of the connection")
            expect(b"^C" in caller.data[-200:], "no ^C at the end")
        finally:
            caller.close()


def scenario_idle(server):
    """ZYT_IDLE_SECONDS=2, the connection on standard input and output
    (inetd's way): a caller who types nothing is ended by itself, 124."""
    caller = TelnetCaller(server.port, "ANSI", (80, 25))
    try:
        greeting(caller)
        started = time.time()
        caller.read_until(lambda: caller.closed, "the idle caller's end")
        server.expect_status(1, IDLE_STATUS)
        print("the idle run ended %.1f s after the greeting" % (time.time() - started))
    finally:
        caller.close()


def scenario_idle_closing(server):
    """The real client applies, then idles on the closing screen: the run
    ends by itself with 124 and the whole file stays."""
    pane = telnet_pane(server)
    try:
        reach_menu(pane)
        choose(pane, 1)
        type_application(pane)
        server.expect_status(1, IDLE_STATUS)
        with open(server.path(FILE_NAME), "rb") as f:
            data = f.read()
        expect(data == expected_file(), "the application file differs from the fixture:\n%r" % data)
    finally:
        pane.close()


# name: (scenario, the server's settings)
SCENARIOS = {
    "tour": (scenario_tour, {}),
    "window": (scenario_window, {}),
    "hangup": (scenario_hangup, {}),
    "charsets": (scenario_charsets, {}),
    "idle": (scenario_idle, {"env": {"ZYT_IDLE_SECONDS": "2"}, "inetd": True}),
    # Long enough for the typing of a whole application on a loaded machine.
    "idle-closing": (scenario_idle_closing, {"env": {"ZYT_IDLE_SECONDS": "15"}}),
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in SCENARIOS:
        sys.exit("usage: telnet_run.py PROGRAM {%s}" % ",".join(SCENARIOS))
    program, name = os.path.abspath(sys.argv[1]), sys.argv[2]
    run, settings = SCENARIOS[name]
    run_scenario(name, lambda: Server(program, **settings), run)


if __name__ == "__main__":
    main()
