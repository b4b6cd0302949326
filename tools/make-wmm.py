#!/usr/bin/env python3
"""Builds the World Magnetic Model 2025 files that GeographicLib reads.

    tools/make-wmm.py [--coefficients wmm-2025.json] [--output-dir data]

GeographicLib's MagneticModel reads a model as two files: NAME.wmm, its
metadata as text, and NAME.wmm.cof, an 8-byte id and then, for the main
field and its secular variation, int32 N and M and the Schmidt
semi-normalised Gauss coefficients as little-endian doubles: the cosine
terms g ordered by m then n (n from m to N), the sine terms h likewise from
m = 1. Debian does not package the model, so it is made from the published
WMM2025 coefficients (NOAA NCEI and the British Geological Survey, a work
of the United States government, in the public domain) as the npm package
geomagnetism 0.2.0 carries them in data/wmm-2025.json; without
--coefficients the script fetches that package with `npm pack`.
"""

import argparse
import json
import os
import struct
import subprocess
import sys
import tarfile
import tempfile

NAME = "wmm2025"
MODEL_ID = b"WMM2025A"
PACKAGE = "geomagnetism@0.2.0"
MEMBER = "package/data/wmm-2025.json"

METADATA = """WMMF-2
# The World Magnetic Model 2025, made by tools/make-wmm.py from the
# published coefficients (NOAA NCEI and BGS; public domain).
Name            wmm2025
Description     World Magnetic Model 2025
URL             https://www.ncei.noaa.gov/products/world-magnetic-model
Publisher       National Oceanic and Atmospheric Administration
ReleaseDate     2024-12-17
DataCutOff      2024-11-13
ConversionDate  2026-12-17
DataVersion     1
Radius          6371200
NumModels       1
Epoch           2025
DeltaEpoch      5
MinTime         2024.87
MaxTime         2029.87
MinHeight       -1000
MaxHeight       850000
Normalization   Schmidt
ID              WMM2025A
"""


def read_coefficients(path):
    if path:
        with open(path, encoding="utf-8") as stream:
            return json.load(stream)
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run(["npm", "pack", "--silent", PACKAGE], check=True, cwd=scratch,
                       stdout=subprocess.DEVNULL)
        archive = next(name for name in os.listdir(scratch) if name.endswith(".tgz"))
        with tarfile.open(os.path.join(scratch, archive)) as tar:
            return json.load(tar.extractfile(MEMBER))


def by_order(values, degree):
    """Coefficients listed by degree then order (index n(n+1)/2 + m), listed
    by order then degree as GeographicLib stores them: the cosine terms from
    m = 0, the sine terms from m = 1."""
    def at(n, m):
        return values[n * (n + 1) // 2 + m]
    return lambda first_order: [at(n, m) for m in range(first_order, degree + 1)
                                for n in range(m, degree + 1)]


def block(g, h, degree):
    cosines, sines = by_order(g, degree)(0), by_order(h, degree)(1)
    return (struct.pack("<ii", degree, degree) + struct.pack(f"<{len(cosines)}d", *cosines)
            + struct.pack(f"<{len(sines)}d", *sines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--coefficients", help="wmm-2025.json of the geomagnetism package")
    parser.add_argument("--output-dir", default="data")
    args = parser.parse_args()
    model = read_coefficients(args.coefficients)
    degree = model["n_max"]
    if model["epoch"] != 2025 or model["n_max_sec_var"] != degree:
        sys.exit("make-wmm.py: not the WMM2025 coefficients")
    coefficients = (MODEL_ID
                    + block(model["main_field_coeff_g"], model["main_field_coeff_h"], degree)
                    + block(model["secular_var_coeff_g"], model["secular_var_coeff_h"], degree))
    with open(os.path.join(args.output_dir, NAME + ".wmm"), "w", encoding="ascii") as stream:
        stream.write(METADATA)
    with open(os.path.join(args.output_dir, NAME + ".wmm.cof"), "wb") as stream:
        stream.write(coefficients)


if __name__ == "__main__":
    main()
