#!/usr/bin/env bash
# The headless command line: each row runs kartola in a fresh folder and
# checks its exit status, that stderr says one line on failure, and which
# files it leaves.
set -u
kartola=$(realpath "$1")
data=$(realpath "$(dirname "$0")/data")
passed=0
failed=0

# check NAME EXPECTED_STATUS "FILES THAT MUST EXIST" "FILES THAT MUST NOT" -- ARGS...
check() {
    local name=$1 expected=$2 present=$3 absent=$4
    shift 5
    local work
    work=$(mktemp -d)
    (cd "$work" && "$kartola" "$@" >stdout.txt 2>stderr.txt)
    local status=$?
    local problems=""
    [ "$status" -eq "$expected" ] || problems+=" status $status, not $expected;"
    if [ "$expected" -ne 0 ]; then
        [ "$(grep -c . "$work/stderr.txt")" -eq 1 ] || problems+=" stderr is not one line;"
    fi
    for f in $present; do [ -s "$work/$f" ] || problems+=" $f missing;"; done
    for f in $absent; do [ ! -e "$work/$f" ] || problems+=" $f left behind;"; done
    if [ -n "$problems" ]; then
        echo "FAIL $name:$problems"
        sed 's/^/    stderr: /' "$work/stderr.txt"
        failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
    rm -rf "$work"
}

check png_default_data 0 "map.png" "" -- --render map.png
check svg 0 "map.svg" "" -- --render map.svg --size 300x200
check pdf_letter 0 "map.pdf" "" -- --render map.pdf --page Letter
check log_beside_png 0 "map.png map.log" "" -- --render map.png --log map.log
check mono 0 "map.png" "" -- --render map.png --mono --vec "$data/small.vec"
check settings_file 0 "map.png" "" -- --render map.png --loc "$data/plate.loc"
check unknown_option 2 "" "map.png" -- --render map.png --bogus
check missing_value 2 "" "" -- --render
check unknown_extension 2 "" "map.gif" -- --render map.gif
check no_extension 2 "" "map" -- --render map
check bad_size 2 "" "map.png" -- --render map.png --size 0x10
check size_not_a_number 2 "" "map.png" -- --render map.png --size axb
check size_too_large 2 "" "map.png" -- --render map.png --size 99999x10
check bad_page 2 "" "map.pdf" -- --render map.pdf --page A5
check missing_vector_file 1 "" "map.png" -- --render map.png --vec missing.vec
check vector_file_is_folder 1 "" "map.png" -- --render map.png --vec /
check missing_settings_file 1 "" "map.png" -- --render map.png --loc missing.loc
check settings_file_is_folder 1 "" "map.png map.log" -- --render map.png --loc / --log map.log
check unwritable_output 1 "" "" -- --render /nonexistent/folder/map.png
check unwritable_log 1 "" "map.png" -- --render map.png --log /nonexistent/folder/map.log

# Map options for one run; bad values are refused before anything is written.
check render_with_overrides 0 "map.png" "" -- --render map.png --home FN20 --name "Home QTH" \
    --radius 5000 --plate
check render_with_paths 0 "map.svg" "" -- --render map.svg --great-circle --home=-33.87,151.21 \
    --path IO91 --path "40:30N,75:15W"
check render_bad_home 2 "" "map.png" -- --render map.png --home SS00
check render_bad_path 2 "" "map.png map.log" -- --render map.png --log map.log --path 95,0
check render_bad_radius 2 "" "map.png" -- --render map.png --radius 0
check render_radius_not_a_number 2 "" "map.png" -- --render map.png --radius 12km
check render_long_name 2 "" "map.png" -- --render map.png --name "$(printf 'x%.0s' {1..50})"
check render_plate_and_great_circle 2 "" "map.png" -- --render map.png --plate --great-circle
check render_stray_word 2 "" "map.png" -- --render map.png FN20
check render_and_to 2 "" "map.png" -- --render map.png --to FN20
check to_bad_target 2 "" "" -- --to FN20 SN20 --home 0,0
check to_without_target 2 "" "" -- --to --home 0,0
check to_render_option 2 "" "" -- --to FN20 --size 10x10
check to_missing_settings_file 1 "" "" -- --to FN20 --loc missing.loc
check nothing_to_do 2 "" "" -- --home FN20
check help 0 "stdout.txt" "" -- --help
check version 0 "stdout.txt" "" -- --version

# check_stdout NAME "EXPECTED STDOUT" -- ARGS...: status 0 and exactly that
# output.
check_stdout() {
    local name=$1 expected=$2
    shift 3
    local work
    work=$(mktemp -d)
    local output
    output=$(cd "$work" && "$kartola" "$@" 2>"$work/stderr.txt")
    local status=$?
    if [ "$status" -ne 0 ] || [ "$output" != "$expected" ]; then
        echo "FAIL $name: status $status"
        diff <(echo "$expected") <(echo "$output") | sed 's/^/    /'
        sed 's/^/    stderr: /' "$work/stderr.txt"
        failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
    rm -rf "$work"
}

tab=$'\t'
check_stdout to_locator_and_coordinates \
"40.500000${tab}-75.000000${tab}FN20mm${tab}264.2${tab}84.2${tab}102.2${tab}39867.2" -- \
    --to FN20 --home 40.6,-73.8
# Home from the settings file; targets in the order given, a southern one
# written as a negative number among them.
check_stdout to_targets_in_order \
"-33.870000${tab}151.210000${tab}QF56od${tab}144.5${tab}324.5${tab}15210.1${tab}24775.1
51.479167${tab}-0.041667${tab}IO91xl${tab}0.0${tab}180.0${tab}5705.4${tab}34302.5" -- \
    --to -33.87,151.21 io91XL --loc "$data/plate.loc"

# --to takes home from world.loc in the current folder; --home wins over
# it; a home off the earth is refused.
work=$(mktemp -d)
cp "$data/plate.loc" "$work/world.loc"
from_file=$(cd "$work" && "$kartola" --to 10,0 2>/dev/null)
from_home=$(cd "$work" && "$kartola" --to 10,0 --home 20,0 2>/dev/null)
sed '2s/.*/95:00N/' "$data/plate.loc" >"$work/off.loc"
(cd "$work" && "$kartola" --to 10,0 --loc off.loc >stdout.txt 2>stderr.txt)
off_status=$?
sed '3s/.*/1e999E/' "$data/plate.loc" >"$work/endless.loc"
(cd "$work" && "$kartola" --to 10,0 --loc endless.loc >>stdout.txt 2>>stderr.txt)
[ $? -eq 1 ] || off_status=0
if [[ "$from_file" == *$'\t0.0\t180.0\t1105.9\t'* ]] && [[ "$from_home" == *$'\t180.0\t0.0\t1106.5\t'* ]] &&
    [ "$off_status" -eq 1 ] && [ ! -s "$work/stdout.txt" ] && [ "$(grep -c . "$work/stderr.txt")" -eq 2 ]; then
    passed=$((passed + 1))
else
    echo "FAIL to_home_from_current_folder (\"$from_file\", \"$from_home\", off $off_status)"
    failed=$((failed + 1))
fi
rm -rf "$work"

# The desktop program's own command line, without a window.
check print_missing_file 1 "" "" -- -p missing.txt
check print_folder 1 "" "" -- -p /
check print_to_missing_arguments 2 "" "" -- -pt doc.txt printer
check print_to_missing_printer 1 "" "" -- -pt "$data/plate.loc" NoSuchPrinter driver port
check unknown_switch 2 "" "" -- -bogus
check two_files 2 "" "" -- a.txt b.txt

# The vector file of the current folder wins over the shipped one.
work=$(mktemp -d)
cp "$data/small.vec" "$work/world.vec"
(cd "$work" && "$kartola" --render map.png --log map.log 2>/dev/null)
if grep -q "^# world.vec: $work/world.vec\$" "$work/map.log" && grep -q '^MoveTo' "$work/map.log"; then
    passed=$((passed + 1))
else
    echo "FAIL current_folder_vector_file_wins"
    failed=$((failed + 1))
fi
rm -rf "$work"

# Renders need nothing beside the program; the window and printing need
# their module, and say so in one line when it is missing.
work=$(mktemp -d)
cp "$kartola" "$work/kartola"
(cd "$work" && ./kartola --render map.png --vec "$data/small.vec" 2>/dev/null)
render_status=$?
(cd "$work" && ./kartola -p "$data/plate.loc" 2>stderr.txt)
print_status=$?
if [ "$render_status" -eq 0 ] && [ -s "$work/map.png" ] && [ "$print_status" -eq 1 ] &&
    [ "$(grep -c 'cannot load the window and printing part' "$work/stderr.txt")" -eq 1 ] &&
    [ "$(grep -c . "$work/stderr.txt")" -eq 1 ]; then
    passed=$((passed + 1))
else
    echo "FAIL program_without_shell_module (render $render_status, print $print_status)"
    sed 's/^/    stderr: /' "$work/stderr.txt"
    failed=$((failed + 1))
fi
rm -rf "$work"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
