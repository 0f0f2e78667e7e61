"""One whole application typed into the pane as a person would type it: each
answer after its question shows, with a typing slip mended by Backspace, a
letter beyond ASCII and the personal details. SKYHAWK.ZYT beside this file is
what the program must write for it, byte for byte: it was written from the
file's layout table by hand (code page 437, CR LF after each of 69 lines)."""

import os

from tmux_pane import BLUE, LIGHT_CYAN, colour_at, expect

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "SKYHAWK.ZYT")
FILE_NAME = "SKYHAWK.ZYT"
FIXTURE_HUB_PHONE = b"555/555-0137"  # the fixture has the default setting in it


def expected_file():
    with open(FIXTURE, "rb") as f:
        data = f.read()
    phone = os.environ.get("ZYT_HUB_BOARD_PHONE", FIXTURE_HUB_PHONE.decode()).encode()
    return data.replace(FIXTURE_HUB_PHONE, phone)


def enter():
    return ("key", "Enter")


def backspace():
    return ("key", "BSpace")


def slip_mended(pane):
    """"Sky Hawq" and a Backspace: the q's cell shows a blue dot again."""
    pane.wait_text("Sky Haw.", 20, 2)
    expect(colour_at(pane.screen(), 9, 20) == BLUE, "the cell Backspace cleared is not a blue dot")


def letter_beyond_ascii(pane):
    pane.wait_text("Café Vortex", 20, 2)
    expect(colour_at(pane.screen(), 5, 20) == LIGHT_CYAN, "the typed é is not light cyan")


# Each step: what to wait for (a text on the pane, the cursor at a cell, or
# both), the keys to type (text, or ("key", tmux key name)), and optionally a
# check made after the keys, before the next step.
STEPS = [
    ("any way for illegal activity?", None, ["y"]),
    ("Enter To Start The Fun", None, [enter()]),
    ("What Is Your Handle?", (2, 20), ["Sky Hawq", backspace()], slip_mended),
    (None, None, ["k", enter()]),
    ("What Is The Name Of Your BBS?", (2, 20), ["Café Vortex"], letter_beyond_ascii),
    (None, None, [enter()]),
    ("What Is Your BBS's (Main) Phone Number?", (3, 20), ["555", backspace(), "5", "5550142", enter()]),
    ("What Is The Theme Of your BBS?", (2, 20), ["Old computers & ham radio", enter()]),
    ("What Do You Classify You BBS as?", (2, 20), ["VGA/ANSI, Elite", enter()]),
    ("What Is Your total ONLINE Meggage", (2, 20), ["540 Megs, USR Courier HST Dual Standard, v32bis", enter()]),
    ("What Software, Mail Tosser, Frontend Mail Do You Run?", (2, 20), ["Renegade, Squish, FrontDoor", enter()]),
    ("What Other Networks Are You In?", (2, 20), ["XRQ 9:812/7", enter()]),
    ("What Affilations Does You BBS Have?", (2, 20), ["None yet", enter()]),
    ("Who Are Your CoSysOps?", (2, 20), ["Dusty", enter()]),
    ("BTW, Where Did You Get This Application?", (2, 20), ["Blue Tin Shack", enter()]),
    ("Are You a WareZ Puppy? [Y]Yes [N]No", None, ["n"]),
    ("Are You H/P/A'er? [Y]Yes [N]No", None, ["y"]),
    ("Whoomp... There It Is!", None, [enter()]),
    ("or in general a stupid lamer? ", None, ["n"]),
    ("Okay Great, Lets get on with it ;-)", None, []),
    ("Three SysOps/Users Who Will Vouch For You?", (26, 9), ["Ann, Bo and Cy", enter()]),
    ("[3 Lines Givin]", (11, 12), ["555-0101 Rusty Gate Farm, Pa", enter()]),
    ("2:", (11, 14), ["555-0102 Blue Tin Shack, Ma", enter()]),
    ("3:", (11, 16), ["555-0103 Owl Roost, Hoot", enter()]),
    ("Are You a Stoner?", (33, 19), ["Nope", enter()]),
    ("Why Do You Want To Join ZYT??", (6, 22), ["To carry the echoes and meet folks", enter()]),
    ("Slam A Key G!", None, [" "]),
    ("Define THC", (26, 3), ["A plant thing", enter()]),
    ("The Significance OF 2600 Mhz.", (26, 6), ["The old trunk tone", enter()]),
    ("/etc/passwd", (26, 9), ["Unix users file", enter()]),
    ("What Are Some UNIX, System 75 Accounts?", (6, 12), ["root, sys, bin, uucp", enter()]),
    ("What is a system 75", (31, 15), ["A phone switch", enter()]),
    ("What are your views on H/p/a/v/c Material?", (4, 18), ["Read about it, never do it", enter()]),
    ("Just Bout done man!", None, [enter()]),
    ("Full Name", (16, 7), ["Jo Example", enter()]),
    (None, (16, 8), ["12 Elm Road", enter()]),
    (None, (16, 9), ["Flat 3", enter()]),
    (None, (16, 10), ["Millbrook", enter()]),
    (None, (16, 11), ["OH", enter()]),
    (None, (16, 12), ["44101", enter()]),
    (None, (26, 13), ["5555550177", enter()]),
    (None, (20, 14), ["01/02/1970", enter()]),
    ("What You want I Should File This Under?", (37, 3), ["SKYHAWK", enter()]),
]

# The closing screen waits for Enter on its last line.
CLOSING_SCREEN = "Enter To Save"


def type_answers(pane, until=None, steps=STEPS):
    """Types the application from the agreement (the menu's item 1 already
    chosen) to the file's name, or up to the step whose text is `until` (that
    question shown, nothing typed for it); or the steps given."""
    for step in steps:
        text, cell, keys = step[:3]
        if text is not None:
            pane.wait_text(text)
        if text is not None and text == until:
            return
        if cell is not None:
            pane.wait_cursor(*cell)
        for key in keys:
            if isinstance(key, tuple):
                pane.keys(key[1])
            else:
                pane.type(key)
        if len(step) > 3:
            step[3](pane)


def type_application(pane):
    """The whole application, up to the closing screen."""
    type_answers(pane)
    pane.wait_text(CLOSING_SCREEN, 10, 1)
