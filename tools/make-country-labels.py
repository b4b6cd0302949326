#!/usr/bin/env python3
"""Builds countries.txt, one label point per country, from GMT's DCW polygons.

    tools/make-country-labels.py [--output FILE] [--tolerance DEG]

GMT lists the countries of the Digital Chart of the World (DCW) with their
ISO codes and names, and dumps each country's polygons. A country's label
point is the pole of inaccessibility (shapely's polylabel: the point inside
farthest from the edge) of its largest polygon, simplified first, so that a
name stands well inside the mainland rather than on a far island or in a
bay. Polygons are measured in a local plane scaled by the cosine of their
middle latitude, so that a northern country is not favoured for its
stretched degrees of longitude; a polygon running past the date line is
moved whole to one side of it first.

Each line: ISO code, area rank (1 is the largest country), latitude,
longitude in [-180, 180), name; tab-separated, after a header of comments.
Needs the Debian packages gmt, gmt-dcw and python3-shapely
(tools/setup.sh data).
"""

import argparse
import math
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from shapely.geometry import Polygon
from shapely.ops import polylabel

EARTH_RADIUS_KM = 6371.0
DECIMALS = 3

HEADER = """\
# Country label points for Kartola: ISO code, area rank (1 largest), latitude,
# longitude, name; tab-separated. Made by tools/make-country-labels.py from
# the country polygons of DCW, the Digital Chart of the World, as GMT ships
# them (Debian package gmt-dcw {version}, https://www.soest.hawaii.edu/pwessel/dcw/):
# DCW is in the public domain; GMT's packaging of it, DCW-GMT, is distributed
# under the GNU Lesser General Public License, version 3 or later.
"""


def run_gmt(arguments, scratch):
    command = ["gmt"] + arguments
    return subprocess.run(command, check=True, capture_output=True, text=True,
                          cwd=scratch).stdout


def countries(scratch):
    """(code, name) of every DCW country; states and provinces left out."""
    listed = []
    for line in run_gmt(["coast", "-E+l"], scratch).splitlines():
        fields = line.split("\t")
        if len(fields) < 2 or "." in fields[0] or not fields[0].strip():
            continue
        listed.append((fields[0].strip(), fields[1].strip()))
    return listed


def polygons(code, scratch):
    """The country's polygons as lists of (lon, lat)."""
    output = run_gmt(["coast", "-E" + code, "-M"], scratch)
    rings, current = [], []
    for line in output.splitlines():
        if line.startswith(">"):
            if len(current) >= 4:
                rings.append(current)
            current = []
            continue
        fields = line.split()
        if len(fields) >= 2:
            current.append((float(fields[0]), float(fields[1])))
    if len(current) >= 4:
        rings.append(current)
    return rings


def one_side_of_date_line(ring):
    """A ring that jumps across the date line, on its eastern side throughout."""
    lons = [lon for lon, _ in ring]
    if max(lons) - min(lons) <= 180:
        return ring
    return [(lon + 360 if lon < 0 else lon, lat) for lon, lat in ring]


def local_plane(ring):
    """The ring in a plane of degrees of latitude, longitude scaled by the
    cosine of the ring's middle latitude; and that scale."""
    lats = [lat for _, lat in ring]
    scale = max(math.cos(math.radians((min(lats) + max(lats)) / 2)), 0.05)
    return Polygon([(lon * scale, lat) for lon, lat in ring]).buffer(0), scale


def area_km2(plane):
    return plane.area * (math.pi * EARTH_RADIUS_KM / 180) ** 2


def label_point(rings, tolerance):
    """(latitude, longitude, area in km2) of the country's label point."""
    best, best_area, total = None, -1.0, 0.0
    for ring in rings:
        plane, scale = local_plane(one_side_of_date_line(ring))
        area = area_km2(plane)
        total += area
        if area > best_area:
            best, best_area = (plane, scale), area
    plane, scale = best
    # Simplified to a few hundred corners at most: the label point moves by
    # less than a label's height, and polylabel stays quick on Russia.
    west, south, east, north = plane.bounds
    size = max(east - west, north - south)
    simple = plane.simplify(max(tolerance, size / 300), preserve_topology=True)
    if simple.geom_type != "Polygon" or simple.is_empty:
        simple = plane
    if simple.geom_type == "MultiPolygon":
        simple = max(simple.geoms, key=lambda part: part.area)
    # A precision of a thousandth of the polygon's size: finer costs time in
    # the largest countries and moves no label visibly.
    point = polylabel(simple, size / 1000)
    lon = point.x / scale
    lon = (lon + 180) % 360 - 180
    return point.y, lon, total


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default="data/countries.txt")
    parser.add_argument("--tolerance", type=float, default=0.05,
                        help="simplification tolerance, degrees")
    parser.add_argument("--dcw-version", default="2.1.1")
    args = parser.parse_args()

    rows = []
    # GMT leaves a gmt.history file in its working folder: give it a scratch one.
    with tempfile.TemporaryDirectory() as scratch:
        listed = countries(scratch)
        # One GMT run a country (a list of them is cut short); a few at once.
        with ThreadPoolExecutor(max_workers=3) as pool:
            all_rings = list(pool.map(lambda entry: polygons(entry[0], scratch), listed))
        for (code, name), rings in zip(listed, all_rings):
            if not rings:
                print(f"{code}: no polygons, left out", file=sys.stderr)
                continue
            lat, lon, area = label_point(rings, args.tolerance)
            rows.append((area, code, name, lat, lon))
    rows.sort(key=lambda row: (-row[0], row[1]))
    with open(args.output, "w", newline="\n", encoding="utf-8") as out:
        out.write(HEADER.format(version=args.dcw_version))
        for rank, (_, code, name, lat, lon) in enumerate(rows, start=1):
            out.write(f"{code}\t{rank}\t{lat:.{DECIMALS}f}\t{lon:.{DECIMALS}f}\t{name}\n")


if __name__ == "__main__":
    main()
