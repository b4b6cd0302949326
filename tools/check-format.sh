#!/usr/bin/env bash
# Checks every C++ file under version control against .clang-format:
#   tools/check-format.sh         lists the files that differ, exit status 1
#   tools/check-format.sh --fix   formats them in place
# clang-format 14 is the version the style was written for; another version
# breaks some lines differently, so only that one is used.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=$(command -v clang-format-14 || true)
if [ -z "$tool" ] && clang-format --version 2>/dev/null | grep -q 'version 14\.'; then
    tool=$(command -v clang-format)
fi
if [ -z "$tool" ]; then
    echo "check-format: clang-format 14 not found (tools/setup.sh test installs it)" >&2
    exit 2
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    "$tool" -i --style=file "${files[@]}"
    exit 0
fi
# One run over every file; each line that breaks the style names its file.
if ! report=$("$tool" --style=file --dry-run --Werror "${files[@]}" 2>&1); then
    grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u
    echo "check-format: the files above differ from .clang-format (tools/check-format.sh --fix)" >&2
    exit 1
fi
