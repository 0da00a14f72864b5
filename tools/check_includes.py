#!/usr/bin/env python3
"""Reads every #include of the source tree and fails on one that points up or sideways.

Usage: check_includes.py SOURCE_DIR      check the tree; prints each offence, exit status 1 if any
       check_includes.py --self-test     check the checker on small trees of its own

The build runs it before anything compiles, so an upward include fails the build.
"""

import pathlib
import re
import sys
import tempfile

# The layers from the top down. Each folder may include its own headers and those of the folders
# listed for it, nothing else. interchange/ (the formats of other tools) lies beneath cli/ and
# above the program. platform/host is a side branch: only cli/ uses it, and it uses only
# platform/pc/ (it implements the PC's host interface).
PROGRAM = ["shell", "editor", "background", "files", "state", "platform/dos", "platform/pc"]
ALLOWED = {
    "cli": ["interchange"] + PROGRAM + ["platform/host"],
    "interchange": PROGRAM,
    "shell": ["editor", "background", "files", "state", "platform/dos", "platform/pc"],
    "editor": ["background", "files", "state", "platform/dos", "platform/pc"],
    "background": ["files", "state", "platform/dos", "platform/pc"],
    "files": ["state", "platform/dos", "platform/pc"],
    "state": ["platform/pc"],
    "platform/dos": ["platform/pc"],
    "platform/host": ["platform/pc"],
    "platform/pc": [],
    # Above every layer: the generators and the tests may use any of them.
    "tools": ["cli", "interchange"] + PROGRAM + ["platform/host"],
    "tests": ["cli", "interchange"] + PROGRAM + ["platform/host"],
}

# Headers of the host system that only some folders may include: the program above platform/
# never touches the window, the host's files or its processes.
HOST_FILES = ["cli", "platform/dos", "platform/pc", "platform/host", "tools", "tests"]
SYSTEM_HEADERS = [
    (re.compile(r"^SDL"), ["platform/host"]),
    # The browser build's own: its canvas host and its entry point.
    (re.compile(r"^emscripten"), ["platform/host", "cli"]),
    (re.compile(r"^(filesystem|fstream|fcntl\.h|unistd\.h|sys/.*|iconv\.h)$"), HOST_FILES),
]

SOURCE_SUFFIXES = {".cpp", ".hpp", ".h", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(relative):
    """The table's folder of a file's path relative to the tree, or None."""
    parts = relative.parts
    if len(parts) >= 2 and parts[0] == "platform":
        return "platform/" + parts[1] if len(parts) > 2 else None
    return parts[0] if len(parts) > 1 else None


def checked_files(root):
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        if relative.parts[0].startswith(".") or relative.parts[0].startswith("build"):
            continue
        if path.is_file() and path.suffix in SOURCE_SUFFIXES:
            yield relative


def offences(root):
    found = []
    for relative in checked_files(root):
        folder = folder_of(relative)
        if folder not in ALLOWED:
            found.append(f"{relative}: folder {folder or '(top)'} is not in the table of layers")
            continue
        lines = (root / relative).read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            where = f"{relative}:{number}"
            if kind == "<":
                for pattern, folders in SYSTEM_HEADERS:
                    if pattern.match(name) and folder not in folders:
                        found.append(f"{where}: <{name}> is for {', '.join(folders)} only")
                continue
            target = folder_of(pathlib.PurePosixPath(name))
            if not (root / name).is_file():
                if folder == "tests" and not name.startswith(tuple(f + "/" for f in ALLOWED)):
                    continue  # a test's own neighbour, e.g. "pcx_fixtures.hpp"
                found.append(f'{where}: "{name}" is not a file of the tree')
            elif target != folder and target not in ALLOWED[folder]:
                found.append(f'{where}: {folder} may not include "{name}" ({target} is not below it)')
    return found


def self_test():
    # (file, its include, whether the checker must accept it)
    cases = [
        ("editor/a.cpp", '"background/b.hpp"', True),
        ("background/a.cpp", '"editor/b.hpp"', False),
        ("state/a.hpp", '"shell/b.hpp"', False),
        ("files/a.cpp", '"files/b.hpp"', True),
        ("platform/pc/a.cpp", '"platform/dos/b.hpp"', False),
        ("platform/dos/a.cpp", '"platform/pc/b.hpp"', True),
        ("platform/dos/a.cpp", '"platform/host/b.hpp"', False),
        ("shell/a.cpp", '"platform/host/b.hpp"', False),
        ("cli/a.cpp", '"platform/host/b.hpp"', True),
        ("cli/a.cpp", '"interchange/b.hpp"', True),
        ("interchange/a.cpp", '"background/b.hpp"', True),
        ("interchange/a.cpp", '"cli/b.hpp"', False),
        ("interchange/a.cpp", '"platform/host/b.hpp"', False),
        ("shell/a.cpp", '"interchange/b.hpp"', False),
        ("interchange/a.cpp", "<filesystem>", False),
        ("editor/a.cpp", "<SDL.h>", False),
        ("platform/host/a.cpp", "<SDL.h>", True),
        ("platform/host/web_a.cpp", "<emscripten.h>", True),
        ("platform/dos/a.cpp", "<emscripten.h>", False),
        ("editor/a.cpp", "<emscripten/html5.h>", False),
        ("background/a.cpp", "<filesystem>", False),
        ("editor/a.cpp", '"editor/missing.hpp"', False),
        ("newfolder/a.cpp", "<vector>", False),
    ]
    failures = 0
    for path, include, accepted in cases:
        with tempfile.TemporaryDirectory() as temp:
            root = pathlib.Path(temp)
            for name in ["background/b.hpp", "editor/b.hpp", "shell/b.hpp", "files/b.hpp",
                         "platform/dos/b.hpp", "platform/pc/b.hpp", "platform/host/b.hpp",
                         "cli/b.hpp", "interchange/b.hpp"]:
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text("#pragma once\n")
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(f"#include {include}\n")
            result = offences(root)
            if (not result) != accepted:
                print(f"self-test: {path} including {include}: expected "
                      f"{'no offence' if accepted else 'an offence'}, got {result}")
                failures += 1
    print(f"self-test: {len(cases) - failures} of {len(cases)} cases right")
    return 1 if failures else 0


def main(args):
    if args == ["--self-test"]:
        return self_test()
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    found = offences(pathlib.Path(args[0]))
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
