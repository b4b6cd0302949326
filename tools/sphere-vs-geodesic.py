#!/usr/bin/python3
"""How far the map's sphere and the WGS84 geodesics part.

    tools/sphere-vs-geodesic.py PATH/TO/kartola

The great-circle map, its coasts and its range rings are laid out on a
sphere of 60 nautical miles of 1.1508 statute miles to the degree; the
readout, the path labels and --to give WGS84 geodesics. For a grid of
homes and targets this asks `kartola --to` for the geodesic distances,
works out the sphere's from the same central angle the map uses, and prints
the largest relative differences either way, with the pair that gives each.
Pairs closer than 100 km are left out: there a few metres read as a large
fraction.
"""

import math
import subprocess
import sys

KM_PER_DEGREE = 60 * 1.1508 * 1.609344
HOMES = [(lat, 0.0) for lat in range(-80, 81, 20)] + [(90.0, 0.0), (-90.0, 0.0)]
TARGETS = [(lat, lon) for lat in range(-85, 86, 5) for lon in range(-175, 181, 5)]


def sphere_km(home, target):
    phi1, phi2 = math.radians(home[0]), math.radians(target[0])
    dlon = math.radians(target[1] - home[1])
    # The haversine form stays accurate for short and near-antipodal pairs.
    a = math.sin((phi2 - phi1) / 2) ** 2 + math.cos(phi1) * math.cos(phi2) * math.sin(dlon / 2) ** 2
    angle = 2 * math.atan2(math.sqrt(a), math.sqrt(max(0.0, 1 - a)))
    return math.degrees(angle) * KM_PER_DEGREE


def geodesic_km(kartola, home, targets):
    words = [f"{lat},{lon}" for lat, lon in targets]
    answer = subprocess.run([kartola, "--to", *words, "--home", f"{home[0]},{home[1]}"],
                            check=True, capture_output=True, text=True).stdout
    return [float(line.split("\t")[5]) for line in answer.splitlines()]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    worst_over = (0.0, None)
    worst_under = (0.0, None)
    pairs = 0
    for home in HOMES:
        for target, geodesic in zip(TARGETS, geodesic_km(sys.argv[1], home, TARGETS)):
            if geodesic < 100:
                continue
            pairs += 1
            relative = sphere_km(home, target) / geodesic - 1
            if relative > worst_over[0]:
                worst_over = (relative, (home, target, geodesic))
            if relative < worst_under[0]:
                worst_under = (relative, (home, target, geodesic))
    print(f"{pairs} pairs of home and target")
    for name, (relative, pair) in (("longer", worst_over), ("shorter", worst_under)):
        print(f"sphere at most {abs(relative) * 100:.2f} % {name} than the geodesic: "
              f"home {pair[0]}, target {pair[1]}, geodesic {pair[2]:.1f} km")


if __name__ == "__main__":
    main()
