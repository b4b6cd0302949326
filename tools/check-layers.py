#!/usr/bin/python3
"""Holds every #include between the code folders against the layer table.

    tools/check-layers.py [ROOT]

ROOT is the source tree (by default the one this script lives in). Each
include that crosses from one top-level folder into another must be allowed
by LAYERS below; every one that is not is named with its file, line and the
rule it breaks, and the status is 1. A folder holding C++ files that the
table does not know is an error too, so that a new folder has to take its
place in the table before it can take part. Build trees (folders with a
CMakeCache.txt) and hidden folders are passed over.
"""

import os
import re
import sys

# The architecture: each code folder and the folders its files may include,
# besides their own. Numbers and texts at the bottom, the drawing pass above
# them, the programs on top. Nothing below a folder may reach up into it.
LAYERS = {
    # Reading and writing files safely: inputs that never block, outputs
    # whole or not at all.
    "files": (),
    # Geodesy and the map's frame, in numbers only: no text, no settings.
    "geo": (),
    # The device-context interface, the logging device, the device over
    # QPainter.
    "device": (),
    # The program's texts both ways: decimals, coordinates, places, and the
    # texts of a place seen from home.
    "text": ("geo",),
    # The settings record and its file, and the request and caption a pass
    # is given from it.
    "settings": ("text", "geo", "files"),
    # The world.vec reader; it reads its numbers with text's decimals.
    "vector": ("text", "files"),
    # The country file of callsigns and prefixes (cty.dat), read safely.
    "dxcc": ("geo", "files"),
    # The drawing pass: numbers (geo's MapRequest) and texts (a Caption) in,
    # device calls out; it never sees the settings.
    "render": ("device", "text", "geo", "vector"),
    # PNG export: pixel buffer, deflate coder, PNG writer.
    "export": ("device", "files"),
    # The client of Hamlib's rotator daemon, over Qt Network, and the
    # rotator's range in numbers.
    "rotator": (),
    # The headless command line: --render, --to and their options; the
    # rotator commands, in a module of their own.
    "cli": ("export", "render", "device", "rotator", "settings", "text", "geo",
            "files", "dxcc"),
    # The window program. It starts from the command line's set-up and finds
    # its data as the command line does.
    "shell": ("cli", "render", "device", "rotator", "settings", "text", "geo",
              "files", "dxcc"),
    # Tests and benchmarks may reach every layer, but not each other.
    "tests": ("shell", "cli", "export", "render", "vector", "device", "rotator",
              "settings", "text", "geo", "files", "dxcc"),
    "bench": ("shell", "cli", "export", "render", "vector", "device", "rotator",
              "settings", "text", "geo", "files", "dxcc"),
    # Scripts; no C++ of the program.
    "tools": (),
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".c", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def table_errors():
    """Rows that name an unknown folder, and cycles among the rows."""
    errors = []
    for folder, allowed in LAYERS.items():
        for target in allowed:
            if target not in LAYERS:
                errors.append(f"layer table: {folder}/ may include {target}/, which has no row")
    done = set()

    def visit(folder, path):
        if folder in path:
            cycle = path[path.index(folder):] + [folder]
            errors.append("layer table: a cycle " + " -> ".join(f + "/" for f in cycle))
            return
        if folder in done:
            return
        for target in LAYERS.get(folder, ()):
            visit(target, path + [folder])
        done.add(folder)

    for folder in LAYERS:
        visit(folder, [])
    return errors


def source_files(root, folder):
    for directory, subfolders, files in os.walk(os.path.join(root, folder)):
        subfolders[:] = sorted(s for s in subfolders if not s.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


def code_folders(root):
    """Top-level folders with C++ files in them, build trees left out."""
    for entry in sorted(os.listdir(root)):
        path = os.path.join(root, entry)
        if entry.startswith(".") or not os.path.isdir(path):
            continue
        if os.path.exists(os.path.join(path, "CMakeCache.txt")):
            continue
        if entry in LAYERS or next(source_files(root, entry), None) is not None:
            yield entry


def top_folder(root, path):
    relative = os.path.relpath(path, root)
    if relative.startswith(".."):
        return None
    return relative.split(os.sep)[0]


def included_folder(root, source, bracket, name):
    """The top-level folder an include reaches, as the compiler finds it:
    a quoted name beside the including file first, then from the root.
    None for a header from outside the tree (Qt, the standard library)."""
    if bracket == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
        if os.path.isfile(beside):
            return top_folder(root, beside)
    first = top_folder(root, os.path.normpath(os.path.join(root, name)))
    if first is not None and "/" in name and os.path.isdir(os.path.join(root, first)):
        return first
    return None


def include_errors(root, folder):
    errors = []
    for source in source_files(root, folder):
        shown = os.path.relpath(source, root)
        with open(source, encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = included_folder(root, source, match.group(1), match.group(2))
                if target is None or target == folder:
                    continue
                if target not in LAYERS:
                    errors.append(f"{shown}:{number}: includes {target}/, a folder the layer "
                                  f"table does not know")
                elif target not in LAYERS[folder]:
                    allowed = ", ".join(f + "/" for f in LAYERS[folder]) or "no other folder"
                    errors.append(f"{shown}:{number}: {folder}/ may not include {target}/ "
                                  f"(\"{match.group(2)}\"); {folder}/ may include {allowed}")
    return errors


def main(arguments):
    root = arguments[1] if len(arguments) > 1 else os.path.join(os.path.dirname(__file__), "..")
    root = os.path.realpath(root)
    errors = table_errors()
    for folder in code_folders(root):
        if folder not in LAYERS:
            errors.append(f"{folder}/: a folder of C++ files that the layer table in "
                          f"tools/check-layers.py does not know")
            continue
        errors.extend(include_errors(root, folder))
    for error in errors:
        print(error)
    if errors:
        print(f"check-layers: {len(errors)} includes or folders break the layer table "
              f"(tools/check-layers.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
