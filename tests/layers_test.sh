#!/usr/bin/env bash
# The layer check on small trees of its own: an include that breaks the
# table is named with its file and line, and what the table allows passes.
#   layers_test.sh path/to/check-layers.py
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect STATUS PATTERN...: runs the check on the tree, wants STATUS and
# every PATTERN (a fixed string) in its output.
expect() {
    local want=$1
    shift
    local output status
    output=$(/usr/bin/python3 "$check" "$tree" 2>&1)
    status=$?
    [ "$status" -eq "$want" ] || fail "status $status, wanted $want; output: $output"
    for pattern in "$@"; do
        grep -qF -- "$pattern" <<<"$output" || fail "no \"$pattern\" in: $output"
    done
}

mkdir -p "$tree/geo" "$tree/settings" "$tree/render" "$tree/tests/fuzz" "$tree/data"
printf '#pragma once\n' >"$tree/geo/LatLon.h"
printf '#pragma once\n#include "geo/LatLon.h"\n' >"$tree/settings/MapSettings.h"
# A header beside the file, one up from a subfolder, Qt's and the standard
# library's headers, and a generated one that is not in the tree.
printf '#include "Fake.h"\n#include <QImage>\n#include <vector>\n#include "Test.moc"\n' \
    >"$tree/tests/Test.cpp"
printf '#pragma once\n#include "settings/MapSettings.h"\n' >"$tree/tests/Fake.h"
printf '#include "../Fake.h"\n' >"$tree/tests/fuzz/Fuzzer.cpp"
printf 'not code\n' >"$tree/data/world.vec"
expect 0

# Reaching up a layer, by the root and by a relative path, and with angle
# brackets.
printf '#pragma once\n\n#include "settings/MapSettings.h"\n' >"$tree/geo/MapFrame.h"
printf '#include <geo/LatLon.h>\n#include "../tests/Fake.h"\n' >"$tree/render/MapPass.cpp"
expect 1 'geo/MapFrame.h:3: geo/ may not include settings/ ("settings/MapSettings.h")' \
    'render/MapPass.cpp:2: render/ may not include tests/' \
    'check-layers: 2 includes'
rm "$tree/geo/MapFrame.h" "$tree/render/MapPass.cpp"

# A new folder of C++ files has to be put in the table first.
mkdir -p "$tree/labels"
printf '#pragma once\n' >"$tree/labels/Label.h"
expect 1 'labels/: a folder of C++ files that the layer table'
rm -r "$tree/labels"

# A build tree inside the source tree is none of its folders.
mkdir -p "$tree/build-test/autogen"
: >"$tree/build-test/CMakeCache.txt"
printf '#include "settings/MapSettings.h"\n' >"$tree/build-test/autogen/moc.cpp"
expect 0

[ "$failures" -eq 0 ] || exit 1
echo "layer check self-test passed"
