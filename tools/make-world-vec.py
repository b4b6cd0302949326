#!/usr/bin/env python3
"""Builds world.vec from the GSHHG shorelines and borders through GMT.

    tools/make-world-vec.py [--resolution c|l|i|h|f] [--output FILE]

GMT's coastline dump gives the data cut into bins; this script stitches the
pieces back into long polylines and writes one record per polyline:
  C  continental coastline (a closed shoreline enclosing over 5 million km^2,
     or an open one longer than 100 degrees: cut at the date line)
  I  island (every other level-1 shoreline, and islands in lakes, level 3)
  L  lake shore (level 2, and ponds on islands in lakes, level 4)
  B  national border
Needs the Debian packages gmt and gmt-gshhg-low (crude to intermediate), and
gmt-gshhg-high and gmt-gshhg-full for high and full (tools/setup.sh data).
"""

import argparse
import math
import subprocess
import tempfile
import sys
from collections import defaultdict

CONTINENT_AREA_KM2 = 5_000_000
CONTINENT_OPEN_LENGTH_DEG = 100
EARTH_RADIUS_KM = 6371.0
DECIMALS = 5


def gmt_segments(resolution, option):
    """The polylines of one `gmt coast` dump by GSHHG level, as lists of (lon, lat)."""
    command = ["gmt", "coast", "-R-180/180/-90/90", "-D" + resolution, option, "-M"]
    # GMT leaves a gmt.history file in its working folder: give it a scratch one.
    with tempfile.TemporaryDirectory() as scratch:
        output = subprocess.run(command, check=True, capture_output=True, text=True,
                                cwd=scratch).stdout
    by_level, current, level = defaultdict(list), [], 1

    def finish():
        if len(current) > 1:
            by_level[level].append(current)

    for line in output.splitlines():
        if line.startswith(">"):
            finish()
            current = []
            level = int(line.rsplit(None, 1)[-1]) if "Level" in line else 1
            continue
        fields = line.split()
        if len(fields) >= 2:
            current.append((round(float(fields[0]), DECIMALS), round(float(fields[1]), DECIMALS)))
    finish()
    return by_level


def stitch(segments):
    """Joins segments that share end points into the longest polylines."""
    ends = defaultdict(list)
    for index, segment in enumerate(segments):
        ends[segment[0]].append(index)
        ends[segment[-1]].append(index)
    used = [False] * len(segments)

    def extend(line):
        while True:
            tail = line[-1]
            follower = next((i for i in ends[tail] if not used[i]), None)
            if follower is None:
                return line
            used[follower] = True
            piece = segments[follower]
            if piece[0] != tail:
                piece = piece[::-1]
            line.extend(piece[1:])

    lines = []
    for index, segment in enumerate(segments):
        if used[index]:
            continue
        used[index] = True
        line = extend(list(segment))
        line.reverse()
        line = extend(line)
        lines.append(dedupe(line))
    return lines


def dedupe(line):
    out = [line[0]]
    for point in line[1:]:
        if point != out[-1]:
            out.append(point)
    return out


def area_km2(line):
    """Area enclosed by a closed polyline on the sphere (equal-area shoelace)."""
    total = 0.0
    for (lon1, lat1), (lon2, lat2) in zip(line, line[1:]):
        total += math.radians(lon2 - lon1) * (
            2 + math.sin(math.radians(lat1)) + math.sin(math.radians(lat2)))
    return abs(total) * EARTH_RADIUS_KM ** 2 / 2


def length_deg(line):
    return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(line, line[1:]))


def shoreline_letter(line):
    closed = line[0] == line[-1]
    if closed:
        return "C" if area_km2(line) > CONTINENT_AREA_KM2 else "I"
    return "C" if length_deg(line) > CONTINENT_OPEN_LENGTH_DEG else "I"


def number(value):
    text = f"{value:.{DECIMALS}f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resolution", default="l", choices="clihf")
    parser.add_argument("--output", default="data/world.vec")
    args = parser.parse_args()

    shores = gmt_segments(args.resolution, "-W")
    borders = gmt_segments(args.resolution, "-N1")
    records = [(shoreline_letter(line), line) for line in stitch(shores[1])]
    records += [("L", line) for line in stitch(shores[2] + shores[4])]
    records += [("I", line) for line in stitch(shores[3])]
    records += [("B", line) for line in stitch(sum(borders.values(), []))]
    order = {"C": 0, "I": 1, "L": 2, "B": 3}
    records.sort(key=lambda record: order[record[0]])

    points = 0
    with open(args.output, "w", newline="\n") as out:
        for number_of_record, (letter, line) in enumerate(records, start=1):
            out.write(f"{number_of_record} {letter} {len(line)}\n")
            for lon, lat in line:
                out.write(f"{number(lon)} {number(lat)}\n")
            points += len(line)
    counts = {letter: sum(1 for r in records if r[0] == letter) for letter in order}
    print(f"{args.output}: {len(records)} records, {points} points, {counts}", file=sys.stderr)


if __name__ == "__main__":
    main()
