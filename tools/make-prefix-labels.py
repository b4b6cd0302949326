#!/usr/bin/env python3
"""Builds prefixes.txt, one label point per DXCC entity, from a cty.dat country file.

    tools/make-prefix-labels.py [--input CTY.DAT] [--output FILE]

A country file gives each entity's name, zones, continent, latitude and
longitude (west positive, as the file has it), time offset and primary
prefix on its first line, then its prefixes and callsigns. Entities whose
primary prefix begins with '*' count for the WAE award only and are left
out. Each line: primary prefix, rank (the file's order), latitude,
longitude in [-180, 180) east positive, prefix; tab-separated, after a
header of comments. Needs the Debian package hamradio-files (tools/setup.sh
data), or any cty.dat given with --input.
"""

import argparse

HEADER = """\
# DXCC prefix label points for Kartola: primary prefix, rank (the country
# file's order), latitude, longitude, prefix; tab-separated. Made by
# tools/make-prefix-labels.py from cty.dat, the country file of Jim Reisert
# AD1C (https://www.country-files.com), as Debian's hamradio-files ships it;
# distributed under the MIT licence, Copyright (c) 1994- Jim Reisert AD1C.
"""


def entities(path):
    """(prefix, lat, lon east positive) of each entity, in the file's order."""
    found = []
    with open(path, encoding="latin-1") as source:
        for line in source:
            if line.startswith((" ", "\t")) or ":" not in line:
                continue
            fields = [field.strip() for field in line.split(":")]
            if len(fields) < 8:
                continue
            prefix = fields[7]
            if not prefix or prefix.startswith("*"):
                continue
            lat, lon = float(fields[4]), -float(fields[5])
            lon = (lon + 180) % 360 - 180
            found.append((prefix, lat, lon))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--input", default="/usr/share/hamradio-files/cty.dat")
    parser.add_argument("--output", default="data/prefixes.txt")
    args = parser.parse_args()
    with open(args.output, "w", newline="\n", encoding="utf-8") as out:
        out.write(HEADER)
        for rank, (prefix, lat, lon) in enumerate(entities(args.input), start=1):
            out.write(f"{prefix}\t{rank}\t{lat:.2f}\t{lon:.2f}\t{prefix}\n")


if __name__ == "__main__":
    main()
