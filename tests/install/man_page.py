#!/usr/bin/env python3
"""The manual page tells of everything the program reads and every way it
ends: each ZYT_* setting the sources name (the environment's, as strings) has its entry
under ENVIRONMENT, and each exit status of the README's table and of the
program's own list its entry under EXIT STATUS."""

import os
import re
import sys

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def read(*path):
    with open(os.path.join(SOURCE_DIR, *path), encoding="utf-8") as f:
        return f.read()


def section(page, name):
    """The tags (.TP's next line) of a section, as words."""
    body = re.search(r'^\.SH "?%s"?\n(.*?)(?=^\.SH )' % re.escape(name), page, re.M | re.S)
    tags = re.findall(r"^\.TP[^\n]*\n\.[BI]R? ([^\n]*)", body.group(1), re.M) if body else []
    return {word.strip('",.') for tag in tags for word in tag.split()}


def settings_read():
    found = set()
    for folder, _, files in os.walk(os.path.join(SOURCE_DIR, "src")):
        for name in files:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    found |= set(re.findall(r'"(ZYT_[A-Z_]+)"', f.read()))
    return found


def readme_statuses():
    table = read("README.md").split("## Exit status", 1)[1].split("\n## ", 1)[0]
    return {s for row in re.findall(r"^\| ([0-9][^|]*)\|", table, re.M) for s in re.findall(r"[0-9]+", row)}


def program_statuses():
    """The statuses console/exit_status.h names, as numbers (128 + 1 is 129)."""
    header = read("src", "console", "exit_status.h")
    sums = re.findall(r"constexpr int \w+ = ([0-9+ ]+);", header)
    return {str(sum(int(term) for term in expression.split("+"))) for expression in sums}


def main():
    page = read("packaging", "zyt.1")
    faults = []
    settings = settings_read()
    if not settings:
        faults.append("no ZYT_* setting found in the sources")
    for name in sorted(settings - section(page, "ENVIRONMENT")):
        faults.append("%s is read but not under ENVIRONMENT" % name)
    listed = section(page, "EXIT STATUS")
    for where, statuses in (("the README", readme_statuses()), ("console/exit_status.h", program_statuses())):
        if not statuses:
            faults.append("no exit status found in %s" % where)
        for status in sorted(statuses - listed, key=int):
            faults.append("exit status %s is in %s but not under EXIT STATUS" % (status, where))
    for fault in faults:
        print(fault, file=sys.stderr)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
