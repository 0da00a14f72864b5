#!/usr/bin/env python3
"""Runs one GoogleTest program of the browser build under node, without the tests that the skips
file names for it; prints each skipped test with its reason first. The one reader of the skips
file: it also lists them all, and the whole test files among them for the build to leave out.

Usage: run_node_test.py NODE PROGRAM.js SKIPS_FILE FOLDER
       run_node_test.py --list SKIPS_FILE     each skip with its reason
       run_node_test.py --files SKIPS_FILE    the whole test files skipped, one a line

FOLDER (tests/NAME/) picks the skipped files to report: those the build left out of PROGRAM.

The skips file has one test a line, `Suite.Name  reason` (a `*` pattern allowed in the name), and
`#` comments. Exit status: the program's.
"""

import subprocess
import sys


def skips(path):
    found = []
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        name, _, reason = line.partition(" ")
        found.append((name, reason.strip()))
    return found


def skip_line(name, reason):
    """The line that reports one skip (a whole file, or a test)."""
    whole = " (the whole file)" if name.startswith("tests/") else ""
    return f"skipped under node: {name}{whole}: {reason}"


def main(args):
    if len(args) == 2 and args[0] == "--list":
        for name, reason in skips(args[1]):
            print(skip_line(name, reason))
        return 0
    if len(args) == 2 and args[0] == "--files":
        for name, _ in skips(args[1]):
            if name.startswith("tests/"):
                print(name)
        return 0
    if len(args) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    node, program, skips_file, folder = args
    listed = subprocess.run([node, program, "--gtest_list_tests"], capture_output=True,
                            text=True, check=False)
    present = set()
    suite = ""
    for line in listed.stdout.splitlines():
        if not line.startswith(" "):
            suite = line.strip()
        else:
            present.add(suite + line.strip().split()[0])
    skipped = []
    for name, reason in skips(skips_file):
        if name.startswith("tests/"):
            if name.startswith(folder):
                print(skip_line(name, reason))
            continue
        if "*" in name:
            prefix = name.rstrip("*")
            matches = [test for test in present if test.startswith(prefix)]
        else:
            matches = [name] if name in present else []
        for test in sorted(matches):
            print(skip_line(test, reason))
            skipped.append(test)
    command = [node, program]
    if skipped:
        command.append("--gtest_filter=-" + ":".join(skipped))
    return subprocess.run(command, check=False).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
