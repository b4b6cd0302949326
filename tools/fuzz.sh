#!/usr/bin/env bash
# Runs the libFuzzer targets: tools/fuzz.sh [SECONDS] [TARGET...]
# Builds them with clang, ASan and UBSan in build-fuzz/, then fuzzes each
# target for SECONDS (default 600) from its saved inputs in
# tests/fuzz/corpus/. New inputs go to build-fuzz/corpus/TARGET; an input
# that finds a fault is written to build-fuzz/findings/TARGET/: copy it
# into tests/fuzz/corpus/TARGET so that every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(vector_reader settings_load coordinate_text place_text drawing_pass
                                   record_stream run_length_deflater options_file)

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKARTOLA_FUZZ=ON \
      -DKARTOLA_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]/%/_fuzzer}"

status=0
for target in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$target" "build-fuzz/findings/$target"
    echo "== $target: ${seconds}s"
    QT_QPA_PLATFORM=offscreen "build-fuzz/${target}_fuzzer" \
        -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="build-fuzz/findings/$target/" \
        "build-fuzz/corpus/$target" "tests/fuzz/corpus/$target" || status=1
done
exit $status
