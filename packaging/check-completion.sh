#!/usr/bin/env bash
# The generated bash completion, driven as bash does on a Tab: what it
# offers for a table of command lines.
#   check-completion.sh path/to/kartola.bash
set -euo pipefail
# shellcheck source=/dev/null
source "$1"
# Outside a Tab, bash refuses compopt; what it sets is not checked here.
compopt() { :; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
touch world.loc world.vec 'my map.png'

failures=0
# The words typed so far, the last one being completed | what is offered.
while IFS='|' read -r typed expected; do
  read -r -a COMP_WORDS <<<"$typed"
  [[ $typed == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _kartola
  offered=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ')
  if [ "$offered" != "$expected" ]; then
    echo "'$typed': offered '$offered', expected '$expected'"
    failures=$((failures + 1))
  fi
done <<'CASES'
kartola --pa|--page --path
kartola --gr|--grayline --great-circle
kartola -p|-p -platform -platformpluginpath -platformtheme -plugin -pt
kartola --page |A4 Letter
kartola --page L|Letter
kartola --loc wor|world.loc world.vec
kartola --render my|my map.png
kartola --radius |
kartola --home JN|
kartola --xyz|
kartola world.l|world.loc
CASES
[ "$failures" -eq 0 ] || exit 1
echo "bash completion: every case as expected"
