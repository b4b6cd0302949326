#!/usr/bin/env bash
# Builds the Debian package in a Release tree of its own (no tests), checks
# it with lintian, installs it as a user would, runs the command line and
# the window, removes it and checks that nothing of it is left behind.
# Installs the package on this machine for a moment: run it as root or
# with sudo, on a machine where kartola is not installed otherwise.
#   tools/check-package.sh [BUILD_FOLDER]     (default build-package)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$here/build-package}")
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

step() { printf '\n== %s\n' "$*"; }
fail() {
  echo "check-package: $*" >&2
  exit 1
}

if dpkg-query -W -f='${Status}' kartola 2>/dev/null | grep -q 'ok installed'; then
  fail "kartola is installed already; remove it first (apt-get purge kartola)"
fi
"$here/tools/setup.sh" build package

step "Release build in $build"
# Debian's own build flags, as its packages are built: fortified libc
# calls, stack protector, relocations read-only and bound at start.
debian_flags() { (cd "$here" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DKARTOLA_TESTS=OFF -DKARTOLA_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$(debian_flags CPPFLAGS) $(debian_flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(debian_flags LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(debian_flags LDFLAGS)" >/dev/null
nice cmake --build "$build" -j2 >/dev/null
rm -f "$build"/kartola_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(echo "$build"/kartola_*.deb)
[ -f "$deb" ] || fail "cpack made no kartola_*.deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Installed-Size
dpkg-deb --contents "$deb" | awk '{ print $6 }' | grep -v '/$'

step "lintian"
lintian --fail-on error --display-info "$deb" || fail "lintian found errors"

# Every path of the package, and whether it was there before: afterwards
# each must be as it was.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb --contents "$deb" | awk '{ print substr($6, 2) }' | sed 's|/$||' | grep . >"$work/paths"
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi
done <"$work/paths" >"$work/before"

step "apt-get install $deb"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "$deb" >"$work/apt-install.log" ||
  fail "apt-get install failed: $(tail -3 "$work/apt-install.log")"
dpkg -L kartola | grep -v '^/\.$' | sort >"$work/installed"
sort "$work/paths" | diff - "$work/installed" >/dev/null ||
  fail "dpkg -L kartola is not the package's contents"
echo "$(wc -l <"$work/installed") paths installed, as dpkg -L kartola lists them"

step "run"
mkdir "$work/run"
cd "$work/run"
export HOME="$work/run" XDG_CONFIG_HOME="$work/run/config"
kartola --version
kartola --render x.png
[ "$(head -c 8 x.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "x.png is no PNG"
echo "kartola --render x.png: $(stat -c %s x.png) bytes of PNG"
man -w kartola
bash -c 'source /usr/share/bash-completion/completions/kartola && complete -p kartola'
desktop-file-validate /usr/share/applications/kartola.desktop
appstreamcli validate --no-net /usr/share/metainfo/*kartola*.metainfo.xml >/dev/null
# The window for a moment on a virtual display: still running when the
# time is up (status 124) means it started.
status=0
xvfb-run -a timeout 5 kartola 2>"$work/window.err" || status=$?
[ "$status" -eq 124 ] || fail "the window ended with status $status: $(cat "$work/window.err")"
echo "window: up for 5 s under xvfb-run"
if [ -s "$work/window.err" ]; then sed "s/^/window stderr: /" "$work/window.err"; fi
cd "$here"

step "apt-get purge kartola"
DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -q kartola >"$work/apt-purge.log" ||
  fail "apt-get purge failed: $(tail -3 "$work/apt-purge.log")"
left=0
while read -r path; do
  was=no
  grep -qxF "$path" "$work/before" && was=yes
  if [ "$was" = no ] && { [ -e "$path" ] || [ -L "$path" ]; }; then
    echo "left behind: $path"
    left=$((left + 1))
  fi
done <"$work/installed"
[ "$left" -eq 0 ] || fail "$left paths left behind"
echo "nothing left of the package's $(wc -l <"$work/installed") paths"
step "package checked: $(basename "$deb")"
