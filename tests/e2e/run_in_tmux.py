#!/usr/bin/env python3
"""End-to-end runs of the built program in a tmux pane of 80x25.

    run_in_tmux.py PROGRAM SCENARIO

Each scenario types at the program as a person would, reads the screen back
(glyphs and colours) and checks how the run ends: the exit status, the
terminal's modes (stty -g) against those before, the files written.
"""

import os
import signal
import sys
import time

from application import FILE_NAME, expected_file, type_answers, type_application
from tmux_pane import (BLUE, DARK_GREY, GREEN, LIGHT_GREEN, LIGHT_GREY, LIGHT_RED, MAGENTA, PROMPT,
                       RED, SOURCE_DIR, WHITE, Pane, colour_at, colours_along, expect, run_scenario, text_at)

LABELS = ["Apply As Node", "Read The Rules", "Check Out The Subs", "NodeList", "Exit To Dos"]
LABEL_COLUMN = 29
FIRST_LABEL_ROW = 14
BREAK_STATUS, HANGUP_STATUS = 255, 129
# How soon a hangup must end the run: well under what the animation it
# interrupts has left to play (a few seconds), generous for a loaded machine.
HANGUP_SECONDS = 3.0


def menu_shown(pane):
    screen = pane.screen()
    # Item 4 reads "Nodelist" while highlighted: compare case-blind.
    return all(text_at(screen, LABEL_COLUMN, FIRST_LABEL_ROW + i, len(label)).lower() == label.lower()
               for i, label in enumerate(LABELS))


def check_highlight(pane, item):
    """The label of `item` (1-5) white, all others blue."""
    def right():
        screen = pane.screen()
        return all(colour_at(screen, LABEL_COLUMN, FIRST_LABEL_ROW + i) == (WHITE if i + 1 == item else BLUE)
                   for i in range(5))
    pane.wait_for("item %d highlighted" % item, right)


def wait_menu(pane):
    pane.wait_for("the main menu", lambda: menu_shown(pane))
    check_highlight(pane, 1)


def reach_menu(pane):
    # The welcome waits for keys; a space changes nothing at the menu.
    pane.wait_for("the main menu", lambda: menu_shown(pane), nudge=lambda: pane.keys("Space"))
    check_highlight(pane, 1)


def choose(pane, item):
    """From the menu on item 1, down to `item` and Enter."""
    for _ in range(item - 1):
        pane.keys("Down")
    check_highlight(pane, item)
    pane.keys("Enter")


def expect_text(pane, text, column, row, colours=None):
    """The text at its place, and the colours of its non-blank cells among
    `colours`."""
    pane.wait_text(text, row, column)
    if colours is not None:
        found = colours_along(pane.screen(), column, row, len(text))
        expect(found <= set(colours), "%r in colours %s, not %s" % (text, found, colours))


def leave_page(pane, prompt, column, row, colours):
    """A page that ends at an animated prompt: the prompt in its colours, then a key."""
    expect_text(pane, prompt, column, row, colours)
    pane.keys("Space")


def expect_hangup_end(pane, hung_up_at):
    expect(pane.wait_status() == HANGUP_STATUS, "status %s after the hangup" % pane.record("status"))
    # The wrapper records the end just after the status: wait for it too.
    pane.wait_for("the record ended", lambda: pane.record("ended") is not None)
    took = float(pane.record("ended")) - hung_up_at
    expect(took < HANGUP_SECONDS, "the run ended %.1f s after the hangup" % took)
    print("the run ended %.2f s after the hangup" % took)


# --- the scenarios ---------------------------------------------------------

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
    pane.expect_status(BREAK_STATUS)
    expect(text_at(pane.screen(), column, row, 2) == "^C",
           "no ^C at the cursor (%d, %d):\n%s" % (column, row, pane.text()))
    pane.expect_same_modes()


def scenario_earlier_screen(pane):
    """The welcome's wipe scrolls away what the terminal showed: the shell's
    last lines move up a row a step, never a blank screen in between."""
    # seq prints 30 lines: rows 1-24 show lines 7-30, row 25 has the cursor.
    pane.wait_for("the shell's lines", lambda: "earlier line 30" in pane.text())
    seen_moved = False
    deadline = time.time() + 20
    while True:
        rows = pane.text().split("\n")[:25]
        if "Welcome to ZYT Network" in rows[0]:
            break
        expect(time.time() < deadline, "no greeting; the pane shows:\n%s" % "\n".join(rows))
        # Blank at the last step only: it leaves the old row 25 on row 1.
        shown = [row.rstrip() for row in rows if row.strip()]
        if shown:
            first = int(shown[0].split()[-1]) if shown[0].startswith("earlier line ") else 0
            expect(rows[0].rstrip() == shown[0] and shown == ["earlier line %d" % n for n in range(first, 31)],
                   "not the shell's lines as one run from row 1:\n%s" % "\n".join(rows))
            seen_moved = seen_moved or first > 7
        time.sleep(0.01)
    expect(seen_moved, "the shell's lines were never seen moving up")
    expect_text(pane, "Welcome to ZYT Network", 25, 1, {RED})
    pane.keys("C-c")
    pane.expect_status(BREAK_STATUS)


def scenario_tour(pane):
    """The welcome, every information screen and the credits, status 0."""
    # The greeting page in red, its spinner prompt; the title page.
    expect_text(pane, "Welcome to ZYT Network", 25, 1, {RED})
    expect_text(pane, "Iron Lotus TorQ @ ", 1, 7, {RED})
    leave_page(pane, "Shoot ", 5, 20, {LIGHT_RED})
    expect_text(pane, "ZYT The Net Of The 90's", 29, 11, {LIGHT_GREY})
    expect_text(pane, "By [QoX]", 36, 12, {DARK_GREY})
    expect_text(pane, "─" * 25, 28, 13, {LIGHT_GREY})
    leave_page(pane, ".·°Pause°·.", 35, 19, {MAGENTA, LIGHT_GREEN})
    wait_menu(pane)

    choose(pane, 2)  # the rules, two pages
    expect_text(pane, "│░▒▓█▓▒░ Rules And Regulations ░▒▓█▓▒░│", 18, 4, {WHITE})
    leave_page(pane, "Pause", 18, 21, {WHITE, BLUE})
    expect_text(pane, "-Milo Quarry", 13, 21, {WHITE})
    leave_page(pane, "Pause", 18, 23, {WHITE, BLUE})
    wait_menu(pane)

    choose(pane, 3)  # the echo listing, two pages
    expect_text(pane, "│ ! │ General Discussion     │ ZYT-PGEN │", 1, 5, {WHITE})
    leave_page(pane, "Pause", 18, 24, {WHITE, BLUE})
    expect_text(pane, "│ ¿ │ Hacking                │ ZYT-HACK │", 1, 5, {WHITE})
    leave_page(pane, "Pause", 18, 24, {WHITE, BLUE})
    wait_menu(pane)

    choose(pane, 4)  # the nodelist: it scrolls, its last 24 lines stay
    with open(os.path.join(SOURCE_DIR, "ZYT.004"), "rb") as f:
        lines = f.read().split(b"\x1a")[0].decode("ascii").split("\r\n")
    lines = [line for line in lines if line][-24:]
    expect_text(pane, ".∙°Pause°∙.", 31, 25, {GREEN, BLUE})
    screen = pane.screen()
    for row, line in ((1, lines[0]), (24, lines[-1])):
        expect(text_at(screen, 1, row, len(line)) == line and colours_along(screen, 1, row, 80) == {MAGENTA},
               "row %d is not %r in magenta:\n%s" % (row, line, pane.text()))
    pane.keys("Space")
    wait_menu(pane)

    choose(pane, 5)  # the credits: thanks, staff, farewell
    expect_text(pane, "│░▒▓█▓▒░  Shouts And Greets  ░▒▓█▓▒░│", 19, 4, {WHITE})
    leave_page(pane, ".·°Pause°·.", 31, 16, {LIGHT_RED, RED})
    expect_text(pane, "The Staƒƒ:", 35, 12, {DARK_GREY})
    leave_page(pane, "Shoot! ", 5, 25, {LIGHT_RED})
    pane.expect_status(0)
    screen = pane.screen()
    expect_text(pane, "Peace!", 35, 1, {DARK_GREY})
    name = "Zephyr Yonder Talkline Net"
    expect(text_at(screen, 26, 4, len(name)) == name, "no name in the box:\n%s" % pane.text())
    colours = [colour_at(screen, 26 + i, 4) for i in range(len(name))]
    expect(colours == [DARK_GREY] * 24 + [WHITE, DARK_GREY], "the name in colours %s" % colours)
    expect_text(pane, PROMPT, 1, 24)  # the shell's prompt where the program left the cursor
    pane.expect_same_modes()


def scenario_refusal(pane):
    """No to the agreement: the refusal line, status 0, no credits."""
    reach_menu(pane)
    choose(pane, 1)
    pane.wait_text("any way for illegal activity?", 4, 1)
    pane.type("n")
    pane.expect_status(0)
    expect_text(pane, 'Look Lamer, this "NET" does not support any criminal activity!', 1, 5, {LIGHT_GREY})
    expect_text(pane, PROMPT, 1, 6)
    pane.expect_same_modes()


def scenario_no_nodelist(pane):
    """The nodelist missing: the run-time error line, status 2."""
    reach_menu(pane)
    choose(pane, 4)
    pane.expect_status(2)
    pane.wait_text("Runtime error 002 at ", 1, 1)
    pane.expect_same_modes()


def scenario_application(pane):
    """One whole application; the file byte for byte; back at the menu."""
    reach_menu(pane)
    choose(pane, 1)
    type_application(pane)
    pane.type("typed, thrown away")
    pane.keys("Enter")
    wait_menu(pane)
    data = pane.file_bytes(FILE_NAME)
    expect(data == expected_file(), "the application file differs from the fixture:\n%r" % data)
    pane.keys("C-c")
    pane.expect_status(BREAK_STATUS)
    pane.expect_same_modes()


def scenario_disk_full(pane):
    """The application file hits the file-size limit: error 101, and neither
    a partial file nor its temporary file is left; the file that had the
    name before stays as it was."""
    with open(pane.path(FILE_NAME), "wb") as f:
        f.write(b"the file from before")
    reach_menu(pane)
    choose(pane, 1)
    type_answers(pane)
    pane.expect_status(101)
    pane.wait_text("Runtime error 101 at ")
    pane.expect_same_modes()
    expect(pane.file_bytes(FILE_NAME) == b"the file from before", "the earlier file was changed")
    left = [n for n in os.listdir(pane.work) if n.endswith(".tmp")]
    expect(not left, "temporary files left behind: %r" % left)


def scenario_hangup_questionnaire(pane):
    """SIGHUP while a long question is revealed: the run ends at once, quietly."""
    reach_menu(pane)
    choose(pane, 1)
    type_answers(pane, until="[3 Lines Givin]")
    os.kill(pane.program_pid(), signal.SIGHUP)
    expect_hangup_end(pane, time.time())
    pane.expect_same_modes()
    expect(not os.path.exists(pane.path(FILE_NAME)), "a file was written")


def scenario_hangup_closing(pane):
    """The terminal closed on the closing screen: the run ends at once, the
    whole file on disk."""
    reach_menu(pane)
    choose(pane, 1)
    type_application(pane)
    hung_up_at = time.time()
    pane.hang_up()
    expect_hangup_end(pane, hung_up_at)
    data = pane.file_bytes(FILE_NAME)
    expect(data == expected_file(), "the application file differs from the fixture:\n%r" % data)


# A paste far beyond the key queue with a command line at its end: whatever
# part of it the program has not read must not reach the shell.
TYPED_AHEAD = "x" * 3000 + "\rtouch leaked\r"


def expect_nothing_leaked(pane):
    """The shell ran nothing that was typed into the program, and it does
    run what is typed to it now."""
    pane.expect_same_modes()
    time.sleep(1)
    expect(not os.path.exists(pane.path("leaked")), "the shell ran a command typed into the program")
    pane.type("touch alive")
    pane.keys("Enter")
    pane.wait_for("the shell to run a command", lambda: os.path.exists(pane.path("alive")))


def scenario_typed_ahead_break(pane):
    """The break key with a paste waiting (the program busy with the first
    wipe): ^C, status 255, and nothing of the paste reaches the shell."""
    pane.wait_for("the program to start", lambda: pane.record("before") is not None)
    time.sleep(0.2)
    pane.type(TYPED_AHEAD)
    pane.keys("C-c")
    pane.expect_status(BREAK_STATUS)
    expect_nothing_leaked(pane)


def scenario_typed_ahead_credits(pane):
    """A paste during the closing credits: its first keys end them, status 0,
    and the rest does not reach the shell."""
    reach_menu(pane)
    pane.keys("Up")
    check_highlight(pane, 5)
    pane.keys("Enter")
    pane.type(TYPED_AHEAD)
    pane.expect_status(0)
    expect_nothing_leaked(pane)


def resized_back(pane, what, smaller, skip_rows=()):
    """Smaller (a notice to enlarge), larger (the picture whole at the top
    left, blank around it), and 80x25 again (the picture whole)."""
    before = pane.screen()
    pane.resize(*smaller)
    pane.wait_text("80x25")
    pane.resize(100, 30)
    pane.expect_same_screen(before, "%s whole at 100x30" % what, skip_rows)
    lines = pane.text().split("\n")
    expect(all(line[80:].strip() == "" for line in lines) and all(not line.strip() for line in lines[25:30]),
           "cells beyond 80x25 are not blank:\n%s" % pane.text())
    pane.resize(80, 25)
    pane.expect_same_screen(before, "%s whole at 80x25" % what, skip_rows)


def scenario_resize(pane):
    """Resizes during an animation, at a prompt and in an editor."""
    pane.wait_text("Shoot ", 20, 5)  # the spinner turns in column 11 of row 20
    resized_back(pane, "the greeting page", (60, 20), skip_rows=(20,))
    expect_text(pane, "Shoot ", 5, 20)
    pane.keys("Space")
    reach_menu(pane)
    choose(pane, 1)
    pane.wait_text("any way for illegal activity?", 4, 1)
    resized_back(pane, "the agreement", (40, 10))
    pane.type("y")
    pane.wait_text("Enter To Start The Fun")
    pane.keys("Enter")
    pane.wait_cursor(2, 20)
    pane.type("Sky")
    pane.wait_text("[Sky....", 20, 1)
    resized_back(pane, "the handle's editor", (80, 24))
    pane.type("hawk")
    pane.wait_text("[Skyhawk....", 20, 1)
    pane.wait_cursor(9, 20)
    pane.keys("C-c")
    pane.expect_status(BREAK_STATUS)
    pane.expect_same_modes()


def suspended_and_back(pane, stop, what, skip_rows=()):
    before = pane.screen()
    pane.keys("C-z")
    pane.expect_same_modes("stopped%d" % stop)
    pane.expect_same_screen(before, "%s repainted after fg" % what, skip_rows)


def scenario_suspend(pane):
    """Ctrl-Z during an animation and in an editor: the shell's modes in
    between, the picture back after fg, the run going on."""
    pane.wait_text("Shoot ", 20, 5)
    pane.keys("Space")
    pane.wait_text(".·°Pause°·.", 19, 35)  # the title page's bouncing prompt
    suspended_and_back(pane, 1, "the title page", skip_rows=(19,))
    pane.wait_text(".·°Pause°·.", 19, 35)
    pane.keys("Space")
    wait_menu(pane)
    choose(pane, 1)
    pane.wait_text("any way for illegal activity?", 4, 1)
    pane.type("y")
    pane.wait_text("Enter To Start The Fun")
    pane.keys("Enter")
    pane.wait_cursor(2, 20)
    pane.type("Sky")
    pane.wait_text("[Sky....", 20, 1)
    suspended_and_back(pane, 2, "the handle's editor")
    pane.type("hawk")
    pane.wait_text("[Skyhawk....", 20, 1)
    pane.keys("Enter")
    pane.wait_text("What Is The Name Of Your BBS?", 1, 6)
    pane.keys("C-c")
    pane.expect_status(BREAK_STATUS)
    pane.expect_same_modes()


# name: (scenario, the pane's settings)
SCENARIOS = {
    "break": (scenario_break, {}),
    "tour": (scenario_tour, {}),
    "earlier-screen": (scenario_earlier_screen, {"env": {"EARLIER_LINES": "30"}}),
    "refusal": (scenario_refusal, {}),
    "no-nodelist": (scenario_no_nodelist, {"nodelist": False}),
    "application": (scenario_application, {}),
    "disk-full": (scenario_disk_full, {"env": {"FILE_LIMIT": "1"}}),
    "hangup-questionnaire": (scenario_hangup_questionnaire, {}),
    "hangup-closing": (scenario_hangup_closing, {}),
    "resize": (scenario_resize, {}),
    "suspend": (scenario_suspend, {}),
    "typed-ahead-break": (scenario_typed_ahead_break, {}),
    "typed-ahead-credits": (scenario_typed_ahead_credits, {}),
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in SCENARIOS:
        sys.exit("usage: run_in_tmux.py PROGRAM {%s}" % ",".join(SCENARIOS))
    program, name = os.path.abspath(sys.argv[1]), sys.argv[2]
    run, settings = SCENARIOS[name]
    run_scenario(name, lambda: Pane(program, **settings), run)


if __name__ == "__main__":
    main()
