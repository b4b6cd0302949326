#!/usr/bin/env bash
# Whole-process time of the same great-circle map drawn by GMT and by
# `kartola --render`, from the same GSHHG resolution at the same pixel size.
#   bench/compare-gmt.sh [RUNS] [RESOLUTION...]     (default: 5 runs, l i h f)
# Needs GMT (tools/setup.sh data); builds the Release tree in build-release/
# and makes the vector files once into build-release/vec/.
#
# The two programs take turns, and the one that goes first alternates from
# run to run, so that a busy spell of the machine falls on both alike. Two
# ratios are given:
#   whole: GMT's whole modern-mode run (session start, `coast`, and the
#          end of the session, which turns PostScript into PNG through
#          Ghostscript) against the whole of `kartola --render`;
#   coast: GMT's `coast` step alone, timed inside a session begun and ended
#          outside the clock, against the same whole `kartola --render`.
# Each time is the median over the runs; the spread is the lowest and the
# highest run.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
[ $# -gt 0 ] && shift
resolutions=("$@")
[ ${#resolutions[@]} -gt 0 ] || resolutions=(l i h f)

command -v gmt >/dev/null || { echo "GMT is missing: tools/setup.sh data" >&2; exit 1; }
[ -f build-release/CMakeCache.txt ] ||
    cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DKARTOLA_TESTS=OFF >/dev/null
cmake --build build-release -j2 --target kartola >/dev/null
kartola=build-release/kartola
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build-release/vec

# Home at Greenwich, the whole world (20000 km), every layer.
printf 'Greenwich\r\n51:28.667N\r\n0:00.089W\r\n20000\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n' > "$work/world.loc"
size=1778x1778  # 15 cm at 300 dpi
coast=(-JE-0.0015/51.4778/180/15c -Rg -W -N1 -A0)

# Wall seconds of one command, by the shell's own clock (no helper process).
seconds() {
    local TIMEFORMAT=%R
    { time "$@" >/dev/null 2>&1; } 2>&1
}
# "median low high" of the numbers on standard input.
summary() {
    sort -n | awk '{a[NR] = $1}
        END {m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; print m, a[1], a[NR]}'
}

gmt_whole() {
    (cd "$work" && export GMT_SESSION_NAME=$$ && gmt begin "gmt_$1" png E300 &&
        gmt coast "${coast[@]}" -D"$1" && gmt end)
}
# Prints the seconds of the `coast` step alone.
gmt_coast_step() {
    (cd "$work" && export GMT_SESSION_NAME=$$ && gmt begin "step_$1" png E300 >/dev/null 2>&1 &&
        seconds gmt coast "${coast[@]}" -D"$1" && gmt end >/dev/null 2>&1)
}
kartola_map() {
    "$kartola" --render "$work/kartola_$1.png" --size $size --loc "$work/world.loc" --vec "$2"
}

printf '%-4s %10s  %-22s %-22s %-22s %6s %6s\n' res points 'gmt whole s' 'gmt coast step s' \
    'kartola s' whole coast
for r in "${resolutions[@]}"; do
    vec=build-release/vec/world-$r.vec
    [ -s "$vec" ] || tools/make-world-vec.py --resolution "$r" --output "$vec" 2>/dev/null
    points=$(awk 'NF == 3 {n += $3} END {print n}' "$vec")
    gmt_times=() step_times=() kartola_times=()
    for run in $(seq "$runs"); do
        if [ $((run % 2)) -eq 1 ]; then
            gmt_times+=("$(seconds gmt_whole "$r")")
            step_times+=("$(gmt_coast_step "$r")")
            kartola_times+=("$(seconds kartola_map "$r" "$vec")")
        else
            kartola_times+=("$(seconds kartola_map "$r" "$vec")")
            step_times+=("$(gmt_coast_step "$r")")
            gmt_times+=("$(seconds gmt_whole "$r")")
        fi
    done
    read -r g gl gh < <(printf '%s\n' "${gmt_times[@]}" | summary)
    read -r s sl sh < <(printf '%s\n' "${step_times[@]}" | summary)
    read -r k kl kh < <(printf '%s\n' "${kartola_times[@]}" | summary)
    printf '%-4s %10s  %-22s %-22s %-22s %6.1f %6.1f\n' "$r" "$points" \
        "$g ($gl-$gh)" "$s ($sl-$sh)" "$k ($kl-$kh)" \
        "$(echo "$g / $k" | bc -l)" "$(echo "$s / $k" | bc -l)"
done
