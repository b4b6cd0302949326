#!/usr/bin/env bash
# Whole-process time of the same great-circle map drawn by GMT and by
# `kartola --render`, from the same GSHHG resolution at the same pixel size.
#   bench/compare-gmt.sh [RUNS] [RESOLUTION...]     (default: 5 runs, l i h f)
# Needs a Release build in build-release/ and GMT (tools/setup.sh data);
# the vector files are made once into build-release/vec/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
[ $# -gt 0 ] && shift
resolutions=("$@")
[ ${#resolutions[@]} -gt 0 ] || resolutions=(l i h f)

kartola=build-release/kartola
[ -x "$kartola" ] || { cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DKARTOLA_TESTS=OFF >/dev/null && cmake --build build-release -j2 --target kartola >/dev/null; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build-release/vec

# Home at Greenwich, the whole world (20000 km), every layer.
printf 'Greenwich\r\n51:28.667N\r\n0:00.089W\r\n20000\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n' > "$work/world.loc"
size=1778x1778  # 15 cm at 300 dpi

# Wall seconds of one command, by the shell's own clock (no helper process).
seconds() {
    local TIMEFORMAT=%R
    { time "$@" >/dev/null 2>&1; } 2>&1
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

gmt_map() {
    (cd "$work" && export GMT_SESSION_NAME=$$ && gmt begin "gmt_$1" png E300 &&
        gmt coast -JE-0.0015/51.4778/180/15c -Rg -D"$1" -W -N1 -A0 && gmt end)
}

printf '%-4s %10s %10s %12s %8s\n' res points gmt_s kartola_s ratio
for r in "${resolutions[@]}"; do
    vec=build-release/vec/world-$r.vec
    [ -s "$vec" ] || tools/make-world-vec.py --resolution "$r" --output "$vec" 2>/dev/null
    points=$(awk 'NF == 3 {n += $3} END {print n}' "$vec")
    gmt_times=()
    kartola_times=()
    for _ in $(seq "$runs"); do
        gmt_times+=("$(seconds gmt_map "$r")")
        kartola_times+=("$(seconds "$kartola" --render "$work/kartola_$r.png" --size $size \
                                  --loc "$work/world.loc" --vec "$vec")")
    done
    g=$(printf '%s\n' "${gmt_times[@]}" | median)
    k=$(printf '%s\n' "${kartola_times[@]}" | median)
    printf '%-4s %10s %10.3f %12.3f %8.1f\n' "$r" "$points" "$g" "$k" "$(echo "$g / $k" | bc -l)"
done
