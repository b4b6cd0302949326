#!/usr/bin/env bash
# Installs the Debian packages of the named groups (default: build test bench)
# that are not installed yet. Runs apt-get update once, and only when needed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(build test bench)

wanted=()
while read -r group package; do
  case "$group" in ''|'#'*) continue ;; esac
  for g in "${groups[@]}"; do
    [ "$g" = "$group" ] && wanted+=("$package")
  done
done < "$here/debian-packages.txt"

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
