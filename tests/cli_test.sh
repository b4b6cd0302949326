#!/usr/bin/env bash
# The headless command line: each row runs kartola in a fresh folder and
# checks its exit status, that stderr says one line on failure, and which
# files it leaves.
set -u
kartola=$(realpath "$1")
data=$(realpath "$(dirname "$0")/data")
passed=0
failed=0
# The developer's own settings never reach a row: empty XDG folders of the
# script's own (rows that want others set them).
xdg=$(mktemp -d)
mkdir "$xdg/config" "$xdg/site" "$xdg/data"
export XDG_CONFIG_HOME="$xdg/config" XDG_CONFIG_DIRS="$xdg/site" XDG_DATA_HOME="$xdg/data"
trap 'rm -rf "$xdg"' EXIT

# check NAME EXPECTED_STATUS "FILES THAT MUST EXIST" "FILES THAT MUST NOT" -- ARGS...
# Optional, set for one row: SETUP runs in the folder first; CAUSE must be
# in the message; OLD names files that must still hold "OLD"; ENVIRONMENT
# holds env(1) arguments for the run; LONGEST is the most bytes stderr may
# hold. A folder "disk" that SETUP mounts is unmounted afterwards.
check() {
    local name=$1 expected=$2 present=$3 absent=$4
    shift 5
    local work
    work=$(mktemp -d)
    (cd "$work" && eval "${SETUP:-}")
    # shellcheck disable=SC2086 # ENVIRONMENT is a list of words
    (cd "$work" && timeout 60 env ${ENVIRONMENT:-} "$kartola" "$@" >stdout.txt 2>stderr.txt)
    local status=$?
    local problems=""
    [ "$status" -eq "$expected" ] || problems+=" status $status, not $expected;"
    if [ "$expected" -ne 0 ]; then
        [ "$(grep -c . "$work/stderr.txt")" -eq 1 ] || problems+=" stderr is not one line;"
    fi
    [ -z "${CAUSE:-}" ] || grep -q -e "${CAUSE:-}" "$work/stderr.txt" || problems+=" the message does not say '${CAUSE:-}';"
    [ -z "${LONGEST:-}" ] || [ "$(wc -c <"$work/stderr.txt")" -le "${LONGEST:-0}" ] || problems+=" stderr is longer than ${LONGEST:-} bytes;"
    for f in $present; do [ -s "$work/$f" ] || problems+=" $f missing;"; done
    for f in $absent; do [ ! -e "$work/$f" ] || problems+=" $f left behind;"; done
    for f in ${OLD:-}; do [ "$(cat "$work/$f")" = OLD ] || problems+=" $f replaced;"; done
    [ -z "$(find "$work" -name '.*.??????')" ] || problems+=" a temporary file left behind;"
    if [ -n "$problems" ]; then
        echo "FAIL $name:$problems"
        sed 's/^/    stderr: /' "$work/stderr.txt"
        failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
    mountpoint -q "$work/disk" && umount "$work/disk"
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

# A word that is an option's value is that option's, even when Qt would take
# it for one of its own; Qt gets only the words it alone knows.
CAUSE='--home offscreen' check qt_option_as_a_value 2 "" "" -- --to FN20 --name -platform --home offscreen
check qt_option_as_a_value_without_a_command 2 "" "" -- --name -platform --home offscreen
CAUSE='--home 1x1' check qt_geometry_as_a_value 2 "" "" -- --to FN20 --name -qwindowgeometry --home 1x1
check qt_switch_as_a_value 0 "map.png" "" -- --render map.png --name -reverse --vec "$data/small.vec"
CAUSE="cannot start Qt's platform plugin" ENVIRONMENT="-u QT_QPA_PLATFORM DISPLAY= WAYLAND_DISPLAY=" \
    check render_on_a_platform_that_cannot_start 1 "" "map.png" -- --render map.png -platform xcb
CAUSE='-p is for the window program, not --render' check window_option_with_render 2 "" "map.png" -- \
    --render map.png -p doc.loc

# Messages show what was typed, on one line and at a readable length:
# look-alikes by code point, control characters escaped, long values cut.
CAUSE='(U+FF26) at 1' check to_fullwidth_locator 2 "" "" -- --to $'\uff26\uff2e\uff12\uff10'
CAUSE='(U+039D)' check home_greek_hemisphere 2 "" "" -- --to FN20 --home $'40\u039d,75W'
CAUSE='FN\\x1b\[2J20' check home_escape_sequence 2 "" "" -- --to FN20 --home $'FN\e[2J20'
CAUSE='FN\\n20' check home_newline 2 "" "" -- --to FN20 --home $'FN\n20'
LONGEST=300 check home_very_long 2 "" "" -- --to FN20 --home "1,$(printf '1%.0s' {1..131000})x"
LONGEST=300 check target_very_long 2 "" "" -- --to "$(printf 'F%.0s' {1..131000})"
SETUP='touch file' CAUSE='settings file file/world.loc: Not a directory' \
    check settings_error_has_its_colon 1 "" "" -- --to FN20 --loc file/world.loc

# An option the output's kind has no use for is said on one line, and the
# map is drawn.
for row in "landscape_on_png map.png --landscape" "page_on_svg map.svg --page Letter" \
    "size_on_pdf map.pdf --size 300x200"; do
    read -r name out args <<<"$row"
    # shellcheck disable=SC2086 # the row's arguments are words
    CAUSE='ignored for' check "ignored_option_$name" 0 "$out" "" -- --render "$out" $args
done
check nothing_to_do 2 "" "" -- --home FN20
check help 0 "stdout.txt" "" -- --help
check version 0 "stdout.txt" "" -- --version

# Only a render needs Qt's platform plugin and fonts: the other commands and
# a render's bad arguments run where no platform plugin can be loaded.
for row in "help 0 --help" "version 0 --version" "to 0 --to FN20 --home 0,0" \
    "render_bad_size 2 --render map.png --size 0x10" "to_bad_target 2 --to SN20"; do
    read -r name status args <<<"$row"
    # shellcheck disable=SC2086 # the row's arguments are words
    ENVIRONMENT="QT_QPA_PLATFORM=nosuchplatform" check "no_platform_plugin_$name" "$status" "" "map.png" -- $args
done
# Qt's own options (-platform NAME) are still taken out of the command line.
check render_with_qt_option 0 "map.png" "" -- --render map.png -platform offscreen --vec "$data/small.vec"
check version_with_qt_option 0 "stdout.txt" "" -- --version --platform offscreen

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
CAUSE="there is no printer queue named NoSuchPrinter" \
    check print_to_missing_printer 1 "" "" -- -pt "$data/plate.loc" NoSuchPrinter driver port
# No print server, so no default printer: the message says so.
CAUSE="Could not start print job: there is no default printer" ENVIRONMENT="CUPS_SERVER=/nonexistent/cups.sock" \
    check print_without_default_printer 1 "" "" -- -p "$data/plate.loc"
# A display that does not answer: one line naming it, status 1, no abort.
CAUSE="cannot open the display 127.0.0.1:97" ENVIRONMENT="-u QT_QPA_PLATFORM DISPLAY=127.0.0.1:97 WAYLAND_DISPLAY=" \
    check window_on_a_display_that_does_not_answer 1 "" "" --
check print_to_a_file 0 "map.pdf" "" -- -pt "$data/plate.loc" printer driver map.pdf
check print_to_a_port_not_utf8 0 $'m\xff.pdf' "" -- -pt "$data/plate.loc" printer driver $'m\xff.pdf'
SETUP="cp '$data/plate.loc' "$'d\xff.loc' check print_document_not_utf8 0 "map.pdf" "" -- -pt $'d\xff.loc' printer driver map.pdf
SETUP='mkfifo doc' check print_document_is_a_pipe 1 "" "" -- -p doc
SETUP='mkfifo port.pdf' check print_to_a_pipe_nobody_reads 1 "" "" -- -pt "$data/plate.loc" printer driver port.pdf
# -p and -pt print the grey line of --time, and the caption says its
# instant; the window itself takes neither.
work=$(mktemp -d)
(cd "$work" && "$kartola" -pt "$data/plate.loc" printer driver sun.pdf --grayline \
    --time 2026-12-21T13:00+01:00 2>sun.txt && "$kartola" -pt "$data/plate.loc" printer driver \
    plain.pdf 2>plain.txt)
if ! command -v pdftotext >/dev/null; then
    echo "FAIL print_grayline: pdftotext is not installed (tools/setup.sh test)"
    failed=$((failed + 1))
elif pdftotext "$work/sun.pdf" - | grep -qx "Sun: 2026-12-21 12:00 UTC" &&
    ! pdftotext "$work/plain.pdf" - | grep -q "Sun:" && [ ! -s "$work/sun.txt" ]; then
    passed=$((passed + 1))
else
    echo "FAIL print_grayline: the printed page does not say the Sun's instant"
    failed=$((failed + 1))
fi
rm -rf "$work"
CAUSE="year" check print_grayline_bad_time 2 "" "map.pdf" -- -pt "$data/plate.loc" printer driver \
    map.pdf --grayline --time 1899-12-31T23:59Z
CAUSE="--time is for --grayline" check print_time_without_grayline 0 "map.pdf" "" -- \
    -pt "$data/plate.loc" printer driver map.pdf --time=2026-12-21T12:00Z
CAUSE="is for -p and -pt" check window_grayline 2 "" "" -- --grayline
CAUSE="is for -p and -pt" check window_time 2 "" "" -- doc.txt --time 2026-12-21T12:00Z
check unknown_switch 2 "" "" -- -bogus
check two_files 2 "" "" -- a.txt b.txt

# A page, in either orientation and on either paper: every word drawn (the
# bearing labels, the caption) lies wholly on the page, as pdftotext reads
# it back; a word off the page is not read at all.
page_holds_map() {
    local name=$1 orientation=$2
    shift 2
    local work problems=""
    work=$(mktemp -d)
    (cd "$work" && "$kartola" --render page.pdf "$@" 2>stderr.txt && pdftotext -bbox page.pdf page.html)
    local verdict
    verdict=$(awk '
        /<page / { match($0, /width="[0-9.]+"/); w = substr($0, RSTART + 7, RLENGTH - 8) + 0
                   match($0, /height="[0-9.]+"/); h = substr($0, RSTART + 8, RLENGTH - 9) + 0 }
        /<word / { n = split($0, f, "\""); x0 = f[2]; y0 = f[4]; x1 = f[6]; y1 = f[8]
                   sub(/.*">/, ""); sub(/<.*/, ""); words[$0] = 1
                   if (x0 < 0 || y0 < 0 || x1 > w || y1 > h) print "word " $0 " runs off the page;" }
        END { print (w > h ? "landscape" : "portrait")
              split("0 90 180 270 Latitude: Longitude: Greenwich,", want, " ")
              for (i in want) if (!(want[i] in words)) print want[i] " missing;" }
    ' "$work/page.html" 2>/dev/null)
    [ -s "$work/page.html" ] || problems+=" no page read back;"
    [ "$(echo "$verdict" | grep -c '^\(landscape\|portrait\)$')" -eq 1 ] &&
        [ "$(echo "$verdict" | grep -cx "$orientation")" -eq 1 ] || problems+=" not $orientation;"
    problems+=$(echo "$verdict" | grep -v '^\(landscape\|portrait\)$' | tr '\n' ' ')
    if [ -n "${problems// /}" ]; then
        echo "FAIL $name:$problems"
        failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
    rm -rf "$work"
}

if command -v pdftotext >/dev/null; then
    page_holds_map page_a4_portrait portrait
    page_holds_map page_letter_portrait portrait --page Letter
    page_holds_map page_a4_landscape landscape --landscape
    page_holds_map page_letter_landscape landscape --landscape --page Letter
else
    echo "FAIL pages: pdftotext is not installed (tools/setup.sh test)"
    failed=$((failed + 1))
fi
check pdf_landscape 0 "map.pdf" "" -- --render map.pdf --page A4 --landscape

# Paths on a printed page, Sydney beyond the 12000 km ring: every label is
# read back (Sydney's too, at the rim), at 8 points or more, clear of the
# bearing labels round the ring.
work=$(mktemp -d)
(cd "$work" && "$kartola" --render page.pdf --home JN58td --radius 12000 --path FN20 --path PM95 \
    --path QF56od 2>stderr.txt && pdftotext -bbox page.pdf page.html)
verdict=$(awk '
    /<word / { n = split($0, f, "\""); x0 = f[2]; y0 = f[4]; x1 = f[6]; y1 = f[8]
               sub(/.*">/, ""); sub(/<.*/, "")
               if ($0 ~ /^[0-9]+$/ && $0 % 10 == 0 && $0 < 360) {
                   nb++; bx0[nb] = x0; by0[nb] = y0; bx1[nb] = x1; by1[nb] = y1
               }
               if ($0 ~ /°$/) {
                   nl++; lx0[nl] = x0; ly0[nl] = y0; lx1[nl] = x1; ly1[nl] = y1; seen[$0] = 1
                   if (y1 - y0 < 8) print "label " $0 " is " (y1 - y0) " pt high;"
               } }
    END { for (i = 1; i <= nl; i++) for (j = 1; j <= nb; j++)
              if (lx0[i] < bx1[j] && bx0[j] < lx1[i] && ly0[i] < by1[j] && by0[j] < ly1[i])
                  print "a label is over a bearing label;"
          split("297.8° 40.5° 79.3°", want, " ")
          for (i in want) if (!(want[i] in seen)) print want[i] " missing;" }
' "$work/page.html" 2>/dev/null)
if [ -s "$work/page.html" ] && [ -z "$verdict" ]; then
    passed=$((passed + 1))
else
    echo "FAIL path_labels_on_a_page: ${verdict:-no page read back}"
    failed=$((failed + 1))
fi
rm -rf "$work"

# Hostile files: pipes, folders and devices where files belong, a log that
# would overwrite another file, names that are not UTF-8, control characters.
SETUP='mkfifo world.loc' check settings_file_is_a_pipe 1 "" "map.png" -- --render map.png
SETUP='mkfifo in.vec' check vector_file_is_a_pipe 1 "" "map.png" -- --render map.png --vec in.vec
SETUP='mkdir world.loc' check settings_file_of_the_folder_is_a_folder 1 "" "map.png" -- --render map.png
check settings_file_cannot_be_read 1 "" "map.png" -- --render map.png --loc /proc/self/mem
check log_is_the_output 2 "" "" -- --render map.png --log map.png
check log_is_the_output_by_another_name 2 "" "map.png" -- --render map.png --log ./sub/../map.png
SETUP='echo OLD > world.loc' OLD=world.loc check log_is_the_settings_file 2 "" "" -- --render map.png --log world.loc
SETUP='echo OLD > my.loc' OLD=my.loc check log_is_the_given_settings_file 2 "" "" -- --render map.png --loc my.loc --log my.loc
SETUP="cp '$data/small.vec' in.vec" check log_is_the_vector_file 2 "" "map.png" -- --render map.png --vec in.vec --log in.vec
check log_is_the_program_itself 2 "" "" -- --render map.png --log /proc/self/exe
# Our own link into a shared folder where another user's link waits.
if [ "$(id -u)" -eq 0 ]; then
    SETUP='mkdir -m 1777 shared && echo OLD > notes.txt && ln -s "$PWD/notes.txt" shared/team.png && chown -h 65534 shared/team.png && ln -s "$PWD/shared/team.png" m.png' \
        CAUSE='is a link that belongs to another user' OLD=notes.txt \
        check output_through_another_users_link_in_a_chain 1 "" "" -- --render m.png
else
    echo "SKIP output_through_another_users_link_in_a_chain: only root can give a link away"
fi
check log_to_standard_output 0 "map.png stdout.txt" "" -- --render map.png --log /dev/stdout
SETUP='mkfifo pipe.png' check output_into_a_pipe_nobody_reads 1 "" "" -- --render pipe.png
check name_not_utf8 0 $'a\xff.png' "" -- --render $'a\xff.png'
SETUP=$'mkdir d\xff && cp "'"$data/small.vec"$'" d\xff/world.vec && cd d\xff && "'"$kartola"$'" --render map.png --log map.log' \
    check folder_name_not_utf8 0 $'d\xff/map.png d\xff/map.log' "" -- --render unused.png
# A name given as bytes that are not UTF-8 is drawn as the same bytes in
# world.loc are.
work=$(mktemp -d)
printf 'Caf\351\n40N\n75W\n' >"$work/world.loc"
printf 'X\n40N\n75W\n' >"$work/other.loc"
(cd "$work" && "$kartola" --render a.png --log a.log --vec "$data/small.vec" 2>/dev/null &&
    "$kartola" --render b.png --log b.log --vec "$data/small.vec" --loc other.loc --name $'Caf\xe9' 2>/dev/null)
if grep -aq $'"Caf\xe9"' "$work/a.log" && cmp -s "$work/a.log" "$work/b.log"; then
    passed=$((passed + 1))
else
    echo "FAIL name_bytes_as_in_world_loc"
    diff -a "$work/a.log" "$work/b.log" | head -5 | sed 's/^/    /'
    failed=$((failed + 1))
fi
rm -rf "$work"
SETUP="printf 'A\\001B\\013C\\357\\277\\276\\n1N\\n2E\\n' > world.loc" check svg_of_control_characters 0 "map.svg" "" -- --render map.svg
if ! xmllint --version >/dev/null 2>&1; then
    echo "SKIP svg_of_control_characters_is_valid_xml: no xmllint"
else
    work=$(mktemp -d)
    printf 'A\001B\013C\357\277\276<&\n1N\n2E\n' > "$work/world.loc"
    if (cd "$work" && "$kartola" --render map.svg 2>/dev/null) && xmllint --noout "$work/map.svg" 2>/dev/null; then
        passed=$((passed + 1))
    else
        echo "FAIL svg_of_control_characters_is_valid_xml"
        failed=$((failed + 1))
    fi
    rm -rf "$work"
fi

# A named pipe as the log is written into, not replaced. The reader holds
# the pipe open before the program starts; a sleeping writer keeps it from
# seeing the end until the program has run.
work=$(mktemp -d)
mkfifo "$work/pipe.log"
(
    cd "$work" || exit
    exec 3<>pipe.log 4<pipe.log
    sleep 120 <&3 >/dev/null 2>&1 4<&- &
    holder=$!
    exec 3>&-
    cat <&4 >got.log 2>/dev/null &
    exec 4<&-
    timeout 60 "$kartola" --render map.png --log pipe.log 2>/dev/null
    echo $? >status
    kill "$holder"
    wait
)
if [ "$(cat "$work/status")" -eq 0 ] && [ -p "$work/pipe.log" ] && grep -q '^IsPrinting' "$work/got.log"; then
    passed=$((passed + 1))
else
    echo "FAIL log_into_a_named_pipe"
    failed=$((failed + 1))
fi
rm -rf "$work"

# A full disk: each output is whole or not written, the old file stays and
# the message says why. Needs the right to mount a tmpfs.
can_mount() {
    local probe
    probe=$(mktemp -d)
    mount -t tmpfs -o size=16k tmpfs "$probe" 2>/dev/null && umount "$probe"
    local status=$?
    rmdir "$probe"
    return $status
}
if [ "$(id -u)" -ne 0 ] || ! can_mount; then
    echo "SKIP full_disk_*: cannot mount a tmpfs here"
else
    full='mkdir disk && mount -t tmpfs -o size=100k tmpfs disk && echo OLD > disk/m.svg && echo OLD > disk/m.pdf && echo OLD > disk/m.png && echo OLD > disk/m.log'
    for out in m.svg m.pdf m.png; do
        SETUP=$full CAUSE='No space left on device' OLD="disk/$out" \
            check "full_disk_$out" 1 "" "" -- --render "disk/$out" --size 1000x1000
    done
    SETUP=$full CAUSE='No space left on device' OLD=disk/m.log \
        check full_disk_log 1 "" "" -- --render m.png --log disk/m.log
    SETUP="$full && echo OLD > m.png" CAUSE='No space left on device' OLD="disk/m.log m.png" \
        check full_disk_log_keeps_the_old_output 1 "" "" -- --render m.png --log disk/m.log
    SETUP=$full CAUSE='No space left on device' OLD=disk/m.pdf \
        check full_disk_print_to_a_file 1 "" "" -- -pt "$data/plate.loc" printer driver disk/m.pdf
    SETUP='mkdir disk && mount -t tmpfs -o size=1m,nr_inodes=2 tmpfs disk && echo OLD > disk/m.png' OLD=disk/m.png \
        CAUSE='No space left on device' check out_of_inodes 1 "" "" -- --render disk/m.png
fi

# A device as the log is written into, never replaced by a regular file. A
# null device of the test's own, so that a fault cannot spoil /dev/null.
work=$(mktemp -d)
if ! mknod "$work/null" c 1 3 2>/dev/null; then
    echo "SKIP log_into_a_device_leaves_the_device: cannot make a device node"
else
    (cd "$work" && timeout 60 "$kartola" --render map.png --log null 2>/dev/null)
    if [ -c "$work/null" ]; then
        passed=$((passed + 1))
    else
        echo "FAIL log_into_a_device_leaves_the_device"
        failed=$((failed + 1))
    fi
fi
rm -rf "$work"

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

# The shipped vector file, read when the current folder has none, is an
# input like any other: a log never replaces it.
work=$(mktemp -d)
mkdir "$work/program" "$work/run"
cp "$kartola" "$data/small.vec" "$work/program/"
mv "$work/program/small.vec" "$work/program/world.vec"
cp "$work/program/world.vec" "$work/original.vec"
(cd "$work/run" && ../program/kartola --render map.png --log ../program/world.vec 2>stderr.txt)
status=$?
if [ "$status" -eq 2 ] && cmp -s "$work/program/world.vec" "$work/original.vec" &&
    [ "$(grep -c 'would overwrite' "$work/run/stderr.txt")" -eq 1 ] && [ ! -e "$work/run/map.png" ]; then
    passed=$((passed + 1))
else
    echo "FAIL log_is_the_shipped_vector_file (status $status)"
    failed=$((failed + 1))
fi
rm -rf "$work"

# An answer cut short is a failure: a full device, a reader that went away.
work=$(mktemp -d)
targets=$(for i in $(seq 1 2000); do printf 'FN%02d ' $((i % 100)); done)
# shellcheck disable=SC2086 # one word per target
(cd "$work" && "$kartola" --to $targets --home JN58td >/dev/full 2>full.txt)
full_status=$?
# shellcheck disable=SC2086
(cd "$work" && { "$kartola" --to $targets --home JN58td 2>pipe.txt; echo $? >pipe_status.txt; } | head -c 10 >/dev/null)
pipe_status=$(cat "$work/pipe_status.txt")
if [ "$full_status" -eq 1 ] && grep -q 'No space left on device' "$work/full.txt" &&
    [ "$pipe_status" -eq 1 ] && grep -q 'Broken pipe' "$work/pipe.txt" &&
    [ "$(grep -c . "$work/full.txt")" -eq 1 ] && [ "$(grep -c . "$work/pipe.txt")" -eq 1 ]; then
    passed=$((passed + 1))
else
    echo "FAIL to_answer_cut_short (full $full_status, pipe $pipe_status)"
    sed 's/^/    stderr: /' "$work/full.txt" "$work/pipe.txt"
    failed=$((failed + 1))
fi
rm -rf "$work"

# A locale with a decimal comma: answers and logs keep C numbers, so that
# they read back.
work=$(mktemp -d)
localedef -i de_DE -f UTF-8 "$work/de_DE.UTF-8" >/dev/null 2>&1
if [ ! -d "$work/de_DE.UTF-8" ]; then
    echo "FAIL decimal_comma_locale: localedef cannot make de_DE.UTF-8 (tools/setup.sh test)"
    failed=$((failed + 1))
else
    (cd "$work" && LOCPATH="$work" LC_ALL=de_DE.UTF-8 "$kartola" --to FN20 --home JN58td >to.txt 2>&1 &&
        LOCPATH="$work" LC_ALL=de_DE.UTF-8 "$kartola" --render m.png --log m.log --home JN58td \
            --path FN20 --vec "$data/small.vec" 2>>to.txt)
    if grep -q '^40\.500000	-75\.000000	' "$work/to.txt" && ! grep -q '[0-9],[0-9]' "$work/to.txt" &&
        grep -q '"[0-9]*\.[0-9]° [0-9]* km"' "$work/m.log" && ! grep -q '[0-9],[0-9]° ' "$work/m.log"; then
        passed=$((passed + 1))
    else
        echo "FAIL decimal_comma_locale"
        sed 's/^/    /' "$work/to.txt"
        grep '°' "$work/m.log" | sed 's/^/    log: /'
        failed=$((failed + 1))
    fi
fi
rm -rf "$work"

# A render stopped by a signal leaves its old output and no temporary, and
# ends with the signal.
work=$(mktemp -d)
echo OLD >"$work/m.svg"
# One record long enough that the render is still drawing when stopped.
awk 'BEGIN { print "1 C 2000000"; for (i = 0; i < 2000000; i++) print (i % 360) - 180, (i % 170) - 85 }' >"$work/long.vec"
(cd "$work" && exec "$kartola" --render m.svg --vec long.vec 2>/dev/null) &
render=$!
for _ in $(seq 1 100); do
    [ -n "$(find "$work" -name '.m.svg.??????')" ] && break
    sleep 0.05
done
kill -TERM "$render"
wait "$render"
status=$?
if [ "$status" -eq 143 ] && [ "$(cat "$work/m.svg")" = OLD ] && [ -z "$(find "$work" -name '.m.svg.*')" ]; then
    passed=$((passed + 1))
else
    echo "FAIL render_stopped_by_sigterm (status $status)"
    ls -la "$work" | sed 's/^/    /'
    failed=$((failed + 1))
fi
rm -rf "$work"

# Out of memory inside Qt's SVG and PDF writers, which hold what they draw
# until the end: one line, status 1, the old file kept and no temporary. The
# sanitizer build is starved through its allocator, others by ulimit.
work=$(mktemp -d)
if ldd "$kartola" | grep -q libasan; then
    points=1000000 starve="export ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=4"
else
    points=4000000 starve="ulimit -v 200000"
fi
awk -v n=$points 'BEGIN { print "1 C " n; for (i = 0; i < n; i++) print (i % 360) - 180, (i % 170) - 85 }' >"$work/long.vec"
for out in m.svg m.pdf; do
    echo OLD >"$work/$out"
    (cd "$work" && eval "$starve" && exec "$kartola" --render "$out" --vec long.vec 2>stderr.txt)
    status=$?
    if [ "$status" -eq 1 ] && [ "$(cat "$work/$out")" = OLD ] && [ -z "$(find "$work" -name ".$out.*")" ] &&
        [ "$(grep -vc '^==[0-9]*==WARNING: AddressSanitizer failed to allocate' "$work/stderr.txt")" -eq 1 ] &&
        grep -q "cannot write $out: Cannot allocate memory" "$work/stderr.txt"; then
        passed=$((passed + 1))
    else
        echo "FAIL out_of_memory_$out (status $status)"
        sed 's/^/    stderr: /' "$work/stderr.txt" | head -5
        failed=$((failed + 1))
    fi
done
rm -rf "$work"

# A printed page keeps 10 points (3.5 mm) clear on every side, as the
# window's printer does: most printers cannot print nearer the edge. Where
# the map shrinks to fit (landscape), the caption follows it within two of
# its lines of the lowest bearing label instead of sinking to the bottom.
page_keeps_margins() {
    local name=$1 fitted=$2
    shift 2
    local work verdict
    work=$(mktemp -d)
    (cd "$work" && "$kartola" --render page.pdf "$@" 2>stderr.txt && pdftotext -bbox page.pdf page.html)
    verdict=$(awk -v fitted="$fitted" '
        /<page / { match($0, /width="[0-9.]+"/); w = substr($0, RSTART + 7, RLENGTH - 8) + 0
                   match($0, /height="[0-9.]+"/); h = substr($0, RSTART + 8, RLENGTH - 9) + 0 }
        /<word / { n = split($0, f, "\""); x0 = f[2]; y0 = f[4]; x1 = f[6]; y1 = f[8]
                   sub(/.*">/, ""); sub(/<.*/, "")
                   edge = x0; if (y0 < edge) edge = y0; if (w - x1 < edge) edge = w - x1
                   if (h - y1 < edge) edge = h - y1
                   if (edge < 9.5) print "word " $0 " is " edge " pt from the edge;"
                   if ($0 == "180") lowest = y1
                   if ($0 == "Greenwich,") caption = y0
                   if ($0 == "Latitude:") second = y0 }
        END { if (!caption || !second || !lowest) print "no caption or no 180 read back;"
              else if (fitted && caption - lowest > 2 * (second - caption))
                  print "the caption is " (caption - lowest) " pt below the map;"
              print "read" }
    ' "$work/page.html" 2>/dev/null)
    if [ "$verdict" = read ]; then
        passed=$((passed + 1))
    else
        echo "FAIL $name: $(echo "${verdict:-no page read back}" | grep -v '^read$' | tr '\n' ' ')"
        failed=$((failed + 1))
    fi
    rm -rf "$work"
}
if command -v pdftotext >/dev/null; then
    page_keeps_margins margins_a4_portrait 0
    page_keeps_margins margins_letter_portrait 0 --page Letter
    page_keeps_margins margins_a4_landscape 1 --landscape
    page_keeps_margins margins_letter_landscape 1 --landscape --page Letter
fi

# The caption over a --home without --name names that place as typed, not
# world.loc's own.
work=$(mktemp -d)
printf 'DL1ABC Munich\r\n48:08N\r\n11:35E\r\n16200\r\n' >"$work/world.loc"
(cd "$work" && "$kartola" --render m.png --log m.log --home "40:30N,75W" --vec "$data/small.vec" &&
    "$kartola" --render n.png --log n.log --home JN58td --name "Munich JN58td" --vec "$data/small.vec") 2>/dev/null
if grep -q '^TextOut 0 0 "40:30N,75W"$' "$work/m.log" && ! grep -q DL1ABC "$work/m.log" &&
    grep -q '^TextOut 0 0 "Munich JN58td"$' "$work/n.log"; then
    passed=$((passed + 1))
else
    echo "FAIL home_names_the_caption: $(grep -s '^TextOut 0 0' "$work/m.log" "$work/n.log" | tr '\n' ' ')"
    failed=$((failed + 1))
fi
rm -rf "$work"

# --to from the built-in default home (no world.loc, no --home) answers as
# from that home given, and says so in one line; a home given is not warned
# of.
work=$(mktemp -d)
(cd "$work" && XDG_CONFIG_HOME="$work" "$kartola" --to FN20 >default.txt 2>default_err.txt)
default_status=$?
(cd "$work" && XDG_CONFIG_HOME="$work" "$kartola" --to FN20 --home 51:28.667N,0:00.089W >given.txt 2>given_err.txt)
cp "$data/plate.loc" "$work/world.loc"
(cd "$work" && XDG_CONFIG_HOME="$work" "$kartola" --to FN20 >/dev/null 2>file_err.txt)
if [ "$default_status" -eq 0 ] && [ -s "$work/default.txt" ] && cmp -s "$work/default.txt" "$work/given.txt" &&
    [ "$(grep -c . "$work/default_err.txt")" -eq 1 ] &&
    grep -q 'built-in default home, Greenwich, London.*--home' "$work/default_err.txt" &&
    [ ! -s "$work/given_err.txt" ] && [ ! -s "$work/file_err.txt" ]; then
    passed=$((passed + 1))
else
    echo "FAIL to_from_the_default_home_says_so (status $default_status)"
    sed 's/^/    stderr: /' "$work/default_err.txt" "$work/given_err.txt" "$work/file_err.txt"
    failed=$((failed + 1))
fi
rm -rf "$work"

# Targets and homes as "LAT LON", as positions are often pasted: the same
# answer as with the comma. One word that begins as a number is told the
# forms a place takes.
by_comma=$("$kartola" --to 40.5,-75.25 33:52S,151:12E --home 48.14,11.58 2>&1)
by_blanks=$("$kartola" --to "40.5 -75.25" "33:52 S 151:12 E" --home "48.14 11.58" 2>&1)
if [ -n "$by_comma" ] && [ "$by_comma" = "$by_blanks" ]; then
    passed=$((passed + 1))
else
    echo "FAIL positions_with_blanks: \"$by_comma\" and \"$by_blanks\""
    failed=$((failed + 1))
fi
for row in "to_latitude_alone --to 40.5 --home JN58td" "home_latitude_alone --to FN20 --home 40.5" \
    "path_latitude_alone --render map.png --path -75"; do
    read -r name args <<<"$row"
    # shellcheck disable=SC2086 # the row's arguments are words
    CAUSE='not a locator such as FN20, nor a latitude and longitude such as' \
        check "$name" 2 "" "map.png" -- $args
done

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

# Where world.loc is found: --loc, the current folder, the user's config
# folder, a site folder, else the defaults; relative or empty XDG variables
# count as unset. Each row makes its files in a home of its own (HOME/work
# is the current folder), runs --help (which names the file in use) and
# --to, whose answer must be that of the file named with --loc.
# lookup_row NAME "FILES: here user site given" IN_USE [VARIABLE=VALUE...]
lookup_row() {
    local name=$1 files=$2 in_use=$3
    shift 3
    local root
    root=$(mktemp -d)
    mkdir -p "$root/home/work"
    local -A place=([here]="$root/home/work/world.loc" [user]="$root/config/kartola/world.loc"
        [home_config]="$root/home/.config/kartola/world.loc" [site]="$root/site/kartola/world.loc"
        [given]="$root/given.loc")
    local latitude=10
    for f in $files; do
        mkdir -p "$(dirname "${place[$f]}")"
        sed "2s/.*/${latitude}N/" "$data/plate.loc" >"${place[$f]}"
        latitude=$((latitude + 10))
    done
    local given=()
    [[ " $files " == *" given "* ]] && given=(--loc "${place[given]}")
    local run=(env HOME="$root/home" XDG_CONFIG_HOME="$root/config"
        XDG_CONFIG_DIRS="relative:$root/no-site:$root/site" "$@" "$kartola")
    local help answer expected="" problems=""
    help=$(cd "$root/home/work" && "${run[@]}" --help "${given[@]}" | grep '^Now in use: ')
    answer=$(cd "$root/home/work" && "${run[@]}" --to 0,0 "${given[@]}" 2>/dev/null)
    if [ "$in_use" = defaults ]; then
        [ "$help" = "Now in use: the built-in defaults" ] || problems+=" --help says '$help';"
        expected=$("$kartola" --to 0,0 --home 51:28.667N,0:00.089W 2>/dev/null)
    else
        local path=${place[$in_use]}
        [ "$in_use" = here ] && path=world.loc
        [ "$help" = "Now in use: $path" ] || problems+=" --help says '$help', not $path;"
        expected=$("$kartola" --to 0,0 --loc "${place[$in_use]}" 2>/dev/null)
    fi
    [ -n "$answer" ] && [ "$answer" = "$expected" ] || problems+=" --to gave '$answer', not '$expected';"
    if [ -n "$problems" ]; then
        echo "FAIL lookup_$name:$problems"
        failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
    rm -rf "$root"
}
lookup_row nothing "" defaults
lookup_row current_folder_first "here user site" here
lookup_row user_config_before_site "user site" user
lookup_row site_default "site" site
lookup_row given_beats_all "here user site given" given
lookup_row relative_config_home_ignored "home_config" home_config XDG_CONFIG_HOME=config
lookup_row empty_config_home_ignored "home_config" home_config XDG_CONFIG_HOME=
# A file in use that cannot be read is said, as for ./world.loc.
xdg_root=$(mktemp -d)
mkdir -p "$xdg_root/kartola/world.loc"
CAUSE="settings file $xdg_root/kartola/world.loc is a folder" ENVIRONMENT="XDG_CONFIG_HOME=$xdg_root" \
    check user_config_file_is_a_folder 1 "" "" -- --to FN20
rm -rf "$xdg_root"

# world.ini: [render] size for a render without --size, which overrides it;
# a bad value or a file that cannot be read gives the default and one
# warning, and the map is still drawn; keys it does not know change nothing.
# ini_row NAME "SETUP" SIZE WARNINGS [CAUSE] -- ARGS...
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}
ini_row() {
    local name=$1 setup=$2 size=$3 warnings=$4 cause=$5
    shift 6
    local work problems=""
    work=$(mktemp -d)
    (cd "$work" && eval "$setup")
    (cd "$work" && timeout 60 env XDG_CONFIG_HOME="$work/config" "$kartola" --render map.png \
        --vec "$data/small.vec" "$@" >stdout.txt 2>stderr.txt)
    local status=$?
    [ "$status" -eq 0 ] || problems+=" status $status;"
    [ "$(png_size "$work/map.png")" = "$size" ] || problems+=" size $(png_size "$work/map.png"), not $size;"
    [ "$(grep -c . "$work/stderr.txt")" -eq "$warnings" ] || problems+=" not $warnings warning lines;"
    [ -z "$cause" ] || grep -q -e "$cause" "$work/stderr.txt" || problems+=" the warning does not say '$cause';"
    if [ -n "$problems" ]; then
        echo "FAIL ini_$name:$problems"
        sed 's/^/    stderr: /' "$work/stderr.txt"
        failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
    rm -rf "$work"
}
ini_row size "printf '[render]\\nsize = 120x80\\n' >world.ini" 120x80 0 "" --
ini_row size_flag_overrides "printf '[render]\\nsize=120x80\\n' >world.ini" 50x60 0 "" -- --size 50x60
ini_row size_in_the_config_folder "mkdir -p config/kartola && printf '[render]\\nsize=90x70\\n' >config/kartola/world.ini" \
    90x70 0 "" --
ini_row bad_size "printf '[render]\\nsize=huge\\n' >world.ini" 400x400 1 'world.ini: \[render\] size = "huge" is not' --
ini_row folder "mkdir world.ini" 400x400 1 "world.ini is a folder; the defaults are used" --
ini_row pipe "mkfifo world.ini" 400x400 1 "world.ini is not a regular file" --
ini_row not_utf8 "printf '[render]\\nsize=\\377\\n' >world.ini" 400x400 1 "is not UTF-8" --
ini_row duplicate_key "printf '[render]\\nsize=120x80\\nsize=10x10\\n' >world.ini" 120x80 1 "comes again" --

# Keys it does not know change nothing: the device log is as without it.
work=$(mktemp -d)
(cd "$work" && "$kartola" --render a.png --log a.log 2>/dev/null)
printf '[rings]\nwidth=2\n[grayline]\nshown=true\n' >"$work/world.ini"
(cd "$work" && "$kartola" --render b.png --log b.log 2>"$work/stderr.txt")
if [ -s "$work/a.log" ] && cmp -s "$work/a.log" "$work/b.log" && [ ! -s "$work/stderr.txt" ]; then
    passed=$((passed + 1))
else
    echo "FAIL ini_unknown_keys_change_nothing"
    failed=$((failed + 1))
fi
# world.vec of the user's data folder comes before the shipped one.
mkdir -p "$work/data/kartola" "$work/elsewhere"
cp "$data/small.vec" "$work/data/kartola/world.vec"
(cd "$work/elsewhere" && XDG_DATA_HOME="$work/data" "$kartola" --render c.png --log c.log 2>/dev/null)
(cd "$work" && "$kartola" --render d.png --log d.log --vec "$data/small.vec" 2>/dev/null)
if grep -qx "# world.vec: $work/data/kartola/world.vec" "$work/elsewhere/c.log" &&
    cmp -s <(grep -v '^# world.vec:' "$work/elsewhere/c.log") <(grep -v '^# world.vec:' "$work/d.log"); then
    passed=$((passed + 1))
else
    echo "FAIL world_vec_from_the_user_data_folder"
    failed=$((failed + 1))
fi
rm -rf "$work"
# Distances in the user's unit: --units, --ring-step and --ring-count over
# world.ini's [rings]. --to's two distance columns follow the unit; a
# render's rings are labelled in it; a bad value is refused with one line,
# one in world.ini is said once and its default used.
check_stdout to_in_statute_miles \
"40.500000${tab}-75.000000${tab}FN20mm${tab}264.2${tab}84.2${tab}63.5${tab}24772.3" -- \
    --to FN20 --home 40.6,-73.8 --units mi
check_stdout to_in_nautical_miles \
"40.500000${tab}-75.000000${tab}FN20mm${tab}264.2${tab}84.2${tab}55.2${tab}21526.6" -- \
    --to FN20 --home 40.6,-73.8 --units=nmi
CAUSE='--units wants km, mi or nmi, not nm' check units_nm 2 "" "" -- --to FN20 --home 0,0 --units nm
for row in "zero 0" "negative -5" "infinite inf" "not_a_number nan" "with_its_unit 500km" \
    "beyond_the_largest_map 1e6" "empty ''"; do
    read -r name value <<<"$row"
    CAUSE='--ring-step wants auto or a number above 0' \
        check "ring_step_$name" 2 "" "map.png" -- --render map.png --ring-step "$(eval echo "$value")"
done
for value in 0 1001 2.5 -1 all; do
    CAUSE='--ring-count wants edge or a whole number from 1 to 1000' \
        check "ring_count_$value" 2 "" "map.png" -- --render map.png --ring-count "$value"
done
CAUSE='--ring-step is for --render, not --to' check ring_step_with_to 2 "" "" -- --to FN20 --home 0,0 --ring-step 100

# rings_row NAME "WORLD.INI" "LABELS IN THE LOG" "LABELS NOT" WARNINGS [CAUSE] -- ARGS...
rings_row() {
    local name=$1 ini=$2 present=$3 absent=$4 warnings=$5 cause=$6
    shift 7
    local work problems=""
    work=$(mktemp -d)
    [ -z "$ini" ] || printf '%b' "$ini" >"$work/world.ini"
    (cd "$work" && timeout 60 "$kartola" --render map.png --log map.log --vec "$data/small.vec" \
        --radius 5000 "$@" >stdout.txt 2>stderr.txt)
    local status=$?
    [ "$status" -eq 0 ] || problems+=" status $status;"
    for label in $present; do grep -q "^TextOut .* \"$label\"$" "$work/map.log" || problems+=" no $label;"; done
    for label in $absent; do ! grep -q "\"$label\"$" "$work/map.log" || problems+=" $label drawn;"; done
    [ "$(grep -c . "$work/stderr.txt")" -eq "$warnings" ] || problems+=" not $warnings warning lines;"
    [ -z "$cause" ] || grep -q -e "$cause" "$work/stderr.txt" || problems+=" the warning does not say '$cause';"
    if [ -n "$problems" ]; then
        echo "FAIL rings_$name:$problems"
        sed 's/^/    stderr: /' "$work/stderr.txt"
        failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
    rm -rf "$work"
}
rings_row km_by_default "" "1000km 5000km" "6000km" 0 "" --
rings_row miles "" "500mi 3000mi" "3500mi 1000km" 0 "" -- --units mi
rings_row nautical_step_and_count "" "250nmi 750nmi" "1000nmi" 0 "" -- --units nmi --ring-step 250 --ring-count 3
rings_row from_world_ini "[rings]\nunit=nmi\nstep=500\n" "500nmi 2500nmi" "3000nmi" 0 "" --
rings_row flags_over_world_ini "[rings]\nunit=nmi\nstep=500\ncount=2\n" "1000km 5000km" "500nmi" 0 "" -- \
    --units km --ring-step auto --ring-count edge
rings_row bad_world_ini_value "[rings]\nunit=mi\nstep=-1\n" "500mi 3000mi" "" 1 '\[rings\] step = "-1" is not' --
rings_row too_fine_a_step "" "0.01km 10km" "10.01km" 1 'gives more than 1000 rings' -- --ring-step 0.01
# The default unit keeps --to's columns as they were; world.ini's unit is
# the default's, which --units overrides.
work=$(mktemp -d)
printf '[rings]\nunit=mi\n' >"$work/world.ini"
from_ini=$(cd "$work" && "$kartola" --to FN20 --home 40.6,-73.8 2>/dev/null)
from_flag=$(cd "$work" && "$kartola" --to FN20 --home 40.6,-73.8 --units km 2>/dev/null)
if [[ "$from_ini" == *$'\t63.5\t24772.3' ]] && [[ "$from_flag" == *$'\t102.2\t39867.2' ]]; then
    passed=$((passed + 1))
else
    echo "FAIL to_unit_from_world_ini (\"$from_ini\", \"$from_flag\")"
    failed=$((failed + 1))
fi
rm -rf "$work"
# The Sun. --grayline draws day, night and the twilights at --time; --sun
# prints the subsolar point and the sun times of home and the targets. A
# --time that cannot be read exactly is refused before anything is written
# (a single argument cannot reach 1 MB: the system's limit is 128 KiB).
check grayline_png_and_log 0 "map.png map.log" "" -- --render map.png --log map.log --grayline \
    --time 2026-12-21T12:00Z
check grayline_plate_pdf 0 "map.pdf" "" -- --render map.pdf --grayline --plate \
    --time 2026-06-21T00:00:30+02:00
check grayline_mono_svg_now 0 "map.svg" "" -- --render map.svg --grayline --mono
for row in "no_zone 2026-12-21T12:00 zone" "leap_second 2016-12-31T23:59:60Z leap second" \
    "fraction 2026-12-21T12:00:30.5Z fraction" "zone_25h 2026-12-21T12:00+25:00 18:00" \
    "year_1899 1899-12-31T23:59Z year" "year_2101 2101-01-01T00:00Z year" \
    "no_such_day 2026-02-29T12:00Z day" "lower_case 2026-12-21t12:00z date and time"; do
    read -r name value cause <<<"$row"
    CAUSE="$cause" check "time_$name" 2 "" "map.png" -- --render map.png --grayline --time "$value"
    CAUSE="$cause" check "sun_time_$name" 2 "" "" -- --sun --time "$value"
done
CAUSE="too long" LONGEST=200 check time_128k 2 "" "map.png" -- --render map.png --grayline \
    --time "$(head -c 131071 /dev/zero | tr '\0' 9)"
CAUSE="not with" check sun_and_render 2 "" "map.png" -- --sun --render map.png
CAUSE="is for --render, not --sun" check sun_grayline 2 "" "" -- --sun --grayline
CAUSE="is for --render, not --to" check to_time 2 "" "" -- --to FN20 --time 2026-12-21T12:00Z
CAUSE="bad target" check sun_bad_target 2 "" "" -- --sun --home FN20 SS00
CAUSE="--time is for --grayline" check time_without_grayline 0 "map.png" "" -- --render map.png \
    --time 2026-12-21T12:00Z
check_stdout sun_greenwich_solstice_and_tromso "subsolar${tab}-23.435${tab}179.455
51.476900${tab}0.000000${tab}JO01al${tab}-61.95${tab}1.1${tab}2026-12-21T08:03Z${tab}2026-12-21T15:53Z${tab}2026-12-21T07:23Z${tab}2026-12-21T16:33Z${tab}2026-12-21T06:40Z${tab}2026-12-21T17:17Z${tab}2026-12-21T05:59Z${tab}2026-12-21T17:57Z
69.650000${tab}18.960000${tab}JP99lp${tab}-42.35${tab}24.5${tab}-${tab}-${tab}2026-12-21T08:31Z${tab}2026-12-21T12:53Z${tab}2026-12-21T06:47Z${tab}2026-12-21T14:38Z${tab}2026-12-21T05:28Z${tab}2026-12-21T15:56Z" -- \
    --sun --time 2026-12-21T01:00+01:00 --home 51.4769,0 69.65,18.96
# Magnetic bearings, by the World Magnetic Model 2025 for the day of --time:
# three more columns of --to; a day the model is not made for is answered
# all the same, and said. Drawn, they label the paths and the caption says
# the declination; without the model's files the answer is refused.
check_stdout to_magnetic "40.500000${tab}-75.000000${tab}FN20mm${tab}297.8${tab}117.8${tab}6588.7${tab}33395.7${tab}4.40${tab}293.4${tab}113.4" -- \
    --to FN20 --home JN58td --magnetic --time 2026-12-21T12:00Z
check_stdout to_magnetic_tsv_in_miles "target${tab}label${tab}lat${tab}lon${tab}locator${tab}sp${tab}lp${tab}sp_dist${tab}lp_dist${tab}unit${tab}entity${tab}prefix${tab}continent${tab}cq${tab}itu${tab}decl${tab}msp${tab}mlp
9H1AW${tab}${tab}35.880000${tab}14.420000${tab}JM75fv${tab}169.4${tab}349.4${tab}858.5${tab}24000.6${tab}mi${tab}Malta${tab}9H${tab}EU${tab}15${tab}28${tab}4.40${tab}165.0${tab}345.0" -- \
    --to 9H1AW --home JN58td --units mi --magnetic --time 2026-12-21T12:00Z --format tsv
CAUSE="made for 2024-11-13 to 2029-11-13, not 2031-01-01" check to_magnetic_beyond_the_model 0 "stdout.txt" "" -- \
    --to FN20 --home JN58td --magnetic --time 2031-01-01T00:00Z
work=$(mktemp -d)
(cd "$work" && "$kartola" --render map.svg --log map.log --home JN58td --path FN20 --magnetic \
    --time 2026-12-21T12:00Z 2>stderr.txt)
if grep -q 'TextOut .* "Magnetic declination 4.40° E (WMM2025, 2026-12-21)"' "$work/map.log" &&
    grep -q 'TextOut .* "297.8° (M 293.4°) 6589 km"' "$work/map.log" && [ ! -s "$work/stderr.txt" ]; then
    passed=$((passed + 1))
else
    echo "FAIL render_magnetic"
    failed=$((failed + 1))
fi
cp "$kartola" "$work/kartola"
(cd "$work" && ./kartola --to FN20 --magnetic >stdout.txt 2>stderr.txt)
status=$?
if [ "$status" -eq 1 ] && [ ! -s "$work/stdout.txt" ] && [ "$(grep -c . "$work/stderr.txt")" -eq 1 ] &&
    grep -q 'cannot read the magnetic model' "$work/stderr.txt"; then
    passed=$((passed + 1))
else
    echo "FAIL to_magnetic_without_the_model (status $status)"
    sed 's/^/    stderr: /' "$work/stderr.txt"
    failed=$((failed + 1))
fi
rm -rf "$work"
# Names on the map: --labels takes any of countries, prefixes and grid. A
# label file that is missing or damaged costs its names and one warning;
# the map is drawn. A hostile name is cut and its control characters
# replaced, and the SVG stays well-formed.
check labels_all_png_and_log 0 "map.png map.log" "" -- --render map.png --log map.log \
    --labels countries,prefixes,grid --size 800x600
check labels_grid_plate_pdf 0 "map.pdf" "" -- --render map.pdf --labels grid --plate
check labels_none 0 "map.svg" "" -- --render map.svg --labels ""
for value in bogus countries,, "countries grid" COUNTRIES; do
    CAUSE="--labels wants" check "labels_bad_${value//[^a-z]/_}" 2 "" "map.png" -- --render map.png \
        --labels "$value"
done
CAUSE="is damaged at line 1" LONGEST=300 SETUP="printf 'FR\\t1\\t46\\tx\\tFrance\\n' > countries.txt" \
    check labels_damaged_file 0 "map.png" "" -- --render map.png --labels countries
CAUSE="not five tab-separated fields" SETUP="printf 'A\\tB\\n' > prefixes.txt" \
    check labels_short_line_file 0 "map.png" "" -- --render map.png --labels prefixes
if ! xmllint --version >/dev/null 2>&1; then
    echo "SKIP labels_hostile_name_is_valid_xml: no xmllint"
else
    work=$(mktemp -d)
    printf 'XX\t1\t51\t0\tA\001B\033C<&%s\n' "$(head -c 1000 /dev/zero | tr '\0' N)" >"$work/countries.txt"
    if (cd "$work" && "$kartola" --render map.svg --labels countries 2>"$work/stderr.txt") &&
        xmllint --noout "$work/map.svg" 2>/dev/null && ! grep -q NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN "$work/map.svg" &&
        grep -q 'A?B?C&lt;&amp;N' "$work/map.svg" && [ ! -s "$work/stderr.txt" ]; then
        passed=$((passed + 1))
    else
        echo "FAIL labels_hostile_name_is_valid_xml"
        failed=$((failed + 1))
    fi
    rm -rf "$work"
fi
# The rotator commands: bad values are status 2 before any link is tried,
# a daemon that cannot be reached status 1, all in one line.
for address in foo :4533 host: host:0 host:65536 host:45x ::1:4533 "[::1]" "a b:4533"; do
    CAUSE="HOST:PORT" check "rotator_address_$address" 2 "" "" -- --rotator "$address" --heading
done
for value in 400 -5 nan inf 1e999 XX99 95,0; do
    check "rotator_turn_$value" 2 "" "" -- --rotator localhost:4533 --turn "$value"
done
CAUSE="needs --turn" check rotator_without_action 2 "" "" -- --rotator localhost:4533
CAUSE="--rotator HOST:PORT" check rotator_action_alone 2 "" "" -- --stop
CAUSE="one of" check rotator_two_actions 2 "" "" -- --rotator h:1 --stop --heading
CAUSE="alone" check rotator_with_render 2 "" "map.png" -- --rotator h:1 --heading --render map.png
CAUSE="is for --rotator" check long_path_with_render 2 "" "map.png" -- --render map.png --long-path
CAUSE="is for --render" check rotator_with_map_option 2 "" "" -- --rotator h:1 --heading --plate
CAUSE="cannot reach" check rotator_refused 1 "" "" -- --rotator 127.0.0.1:1 --heading
CAUSE="cannot reach" check rotator_unknown_host 1 "" "" -- --rotator no-such-rotator.invalid:4533 --stop
CAUSE="missing.loc" check rotator_target_without_settings 1 "" "" -- --rotator 127.0.0.1:1 \
    --turn FN20 --loc missing.loc

# A render never loads Qt Network: only the rotator's module links it, and
# the rotator commands say so in one line when the module is missing.
if ldd "$kartola" | grep -q 'libQt6Network'; then
    echo "FAIL program_links_qt_network"
    failed=$((failed + 1))
else
    passed=$((passed + 1))
fi
work=$(mktemp -d)
cp "$kartola" "$work/kartola"
(cd "$work" && ./kartola --rotator 127.0.0.1:1 --heading 2>stderr.txt)
status=$?
if [ "$status" -eq 1 ] && [ "$(grep -c 'cannot load the rotator part' "$work/stderr.txt")" -eq 1 ] &&
    [ "$(grep -c . "$work/stderr.txt")" -eq 1 ]; then
    passed=$((passed + 1))
else
    echo "FAIL program_without_rotator_module (status $status)"
    sed 's/^/    stderr: /' "$work/stderr.txt"
    failed=$((failed + 1))
fi
rm -rf "$work"

# Against Hamlib's dummy rotator, when rotctld is installed: the heading,
# a turn (297.8 from 0 goes below north on its -180..450), and a stop.
if command -v rotctld >/dev/null; then
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    rotctld -m 1 -T 127.0.0.1 -t "$port" &
    daemon=$!
    for _ in $(seq 50); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
        sleep 0.1
    done
    heading=$(timeout 30 "$kartola" --rotator "127.0.0.1:$port" --heading)
    timeout 30 "$kartola" --rotator "127.0.0.1:$port" --turn 297.8
    turn_status=$?
    sleep 1.5
    timeout 30 "$kartola" --rotator "127.0.0.1:$port" --stop
    stop_status=$?
    moved=$(timeout 30 "$kartola" --rotator "127.0.0.1:$port" --heading)
    kill "$daemon"
    wait "$daemon" 2>/dev/null
    if [ "$heading" = "$(printf '0.0\t0.0')" ] && [ "$turn_status" -eq 0 ] &&
        [ "$stop_status" -eq 0 ] && [[ "$moved" == -* ]]; then
        passed=$((passed + 1))
    else
        echo "FAIL rotator_with_rotctld (heading '$heading', turn $turn_status, stop $stop_status, then '$moved')"
        failed=$((failed + 1))
    fi
fi

# The beam: --beam draws an antenna's wedge with no network at all, any
# finite bearing taken round the circle; bad values are status 2 before
# anything is written.
check beam_png 0 "map.png" "" -- --render map.png --beam 297.8 --beamwidth 30
check beam_plate_mono_pdf 0 "map.pdf" "" -- --render map.pdf --beam -450 --plate --mono
for row in "word east" "nan nan" "infinite inf" "overflow 1e999" "trailing 90x" "empty"; do
    read -r name value <<<"$row"
    CAUSE="--beam wants" check "beam_$name" 2 "" "map.png" -- --render map.png --beam "${value:-}"
done
for value in 0 -1 360.5 nan 60deg; do
    CAUSE="--beamwidth wants" check "beamwidth_$value" 2 "" "map.png" -- --render map.png \
        --beam 90 --beamwidth "$value"
done
CAUSE="--beamwidth is for --beam" check beamwidth_alone 0 "map.png" "" -- --render map.png \
    --beamwidth 30
CAUSE="is for --render, not --to" check to_beam 2 "" "" -- --to FN20 --beam 90
# The wedge's fill and its edges are in the log only when asked for.
work=$(mktemp -d)
(cd "$work" && "$kartola" --render plain.png --log plain.log --vec "$data/small.vec" &&
    "$kartola" --render beam.png --log beam.log --vec "$data/small.vec" --beam 90 --beamwidth 60)
if [ -s "$work/beam.png" ] && ! grep -q -e CreateAlphaBrush -e SelectClip "$work/plain.log" &&
    [ "$(grep -c '^PolyPolygon 1 ' "$work/beam.log")" -eq 1 ] &&
    [ "$(grep -c '^SelectClip ellipse' "$work/beam.log")" -eq 1 ]; then
    passed=$((passed + 1))
else
    echo "FAIL beam_log"
    failed=$((failed + 1))
fi
rm -rf "$work"
# Every long option --help lists has its entry in the manual page.
manual="$(dirname "$0")/../packaging/kartola.1"
items=$(grep '^\.It ' "$manual" | sed 's/\\-/-/g')
missing=""
for option in $("$kartola" --help | grep -o -e '^ *--[a-z-]*' | tr -d ' '); do
    grep -q -E -e "Fl ${option#-}( |,|$)" <<<"$items" || missing+=" $option"
done
if [ -z "$missing" ]; then
    passed=$((passed + 1))
else
    echo "FAIL manual_lists_every_option:$missing"
    failed=$((failed + 1))
fi
# Callsigns and prefixes through the country file (the shipped one, from
# beside the program, or --cty's); target lists, @FILE.
lists=$(mktemp -d)
printf 'Malta:  15:  28:  EU:  35.88:  -14.42:  -1.0:  9H:\n    9H,=9H1AW(14);\n' >"$lists/small.dat"
printf 'FN20 New Jersey, "home" # a comment\r\n\n# only a comment\r\n9h1aw\tMalta\r\n' >"$lists/crlf.txt"
check_stdout to_callsign_and_prefix "35.880000${tab}14.420000${tab}JM75fv${tab}169.4${tab}349.4${tab}1381.7${tab}38625.2
37.600000${tab}-91.870000${tab}EM47bo${tab}305.3${tab}125.3${tab}7877.5${tab}32110.3" -- \
    --to 9H1AW k1ttt --home JN58td
check_stdout to_list_crlf_and_comments "40.500000${tab}-75.000000${tab}FN20mm${tab}297.8${tab}117.8${tab}6588.7${tab}33395.7
35.880000${tab}14.420000${tab}JM75fv${tab}169.4${tab}349.4${tab}1381.7${tab}38625.2
41.900000${tab}12.430000${tab}JN61fv${tab}174.5${tab}354.5${tab}697.0${tab}39310.6" -- \
    --to @"$lists/crlf.txt" 1A --home JN58td
check_stdout to_tsv_with_entity "target${tab}label${tab}lat${tab}lon${tab}locator${tab}sp${tab}lp${tab}sp_dist${tab}lp_dist${tab}unit${tab}entity${tab}prefix${tab}continent${tab}cq${tab}itu
9H1AW${tab}${tab}35.880000${tab}14.420000${tab}JM75fv${tab}169.4${tab}349.4${tab}1381.7${tab}38625.2${tab}km${tab}Malta${tab}9H${tab}EU${tab}14${tab}28
FN20${tab}${tab}40.500000${tab}-75.000000${tab}FN20mm${tab}297.8${tab}117.8${tab}6588.7${tab}33395.7${tab}km${tab}${tab}${tab}${tab}${tab}" -- \
    --to 9H1AW FN20 --format tsv --cty "$lists/small.dat" --home JN58td
# CSV as a spreadsheet reads it: Python's csv module, quotes and all, gives
# back the TSV's fields.
tsv=$("$kartola" --to @"$lists/crlf.txt" --format tsv --home JN58td 2>/dev/null)
csv_fields=$("$kartola" --to @"$lists/crlf.txt" --format csv --home JN58td 2>/dev/null |
    /usr/bin/python3 -c 'import csv, sys; [print("\t".join(row)) for row in csv.reader(sys.stdin)]')
csv_ends=$("$kartola" --to FN20 --format csv --home JN58td 2>/dev/null | od -An -c | grep -c '\\r  \\n')
if [ -n "$tsv" ] && [ "$tsv" = "$csv_fields" ] && [ "$csv_ends" -ge 1 ] &&
    [[ "$tsv" == *'New Jersey, "home"'* ]]; then
    passed=$((passed + 1))
else
    echo "FAIL csv_read_back: '$csv_fields' is not '$tsv' (CR LF ends: $csv_ends)"
    failed=$((failed + 1))
fi
# A newer country file of the user's is read before the shipped one.
mkdir -p "$lists/data/kartola" && cp "$lists/small.dat" "$lists/data/kartola/cty.dat"
users=$(XDG_DATA_HOME="$lists/data" "$kartola" --to 9H1AW --format tsv --home JN58td 2>/dev/null | cut -f14)
if [ "$users" = "$(printf 'cq\n14')" ]; then
    passed=$((passed + 1))
else
    echo "FAIL user_country_file: the CQ zone is '$users', not the user's file's 14"
    failed=$((failed + 1))
fi
CAUSE='bad target Q1ABC: no callsign or prefix' check to_call_of_no_entity 2 "" "" -- --to FN20 Q1ABC
CAUSE='--format wants tsv or csv' check to_bad_format 2 "" "" -- --to FN20 --format xls
CAUSE='country file . is a folder' check cty_folder 1 "" "" -- --to K1ABC --cty .
SETUP='head -c 20000000 /dev/zero >big.dat' CAUSE='country file big.dat is larger than 16 MB' \
    check cty_too_large 1 "" "" -- --to K1ABC --cty big.dat
# A bad list is one line naming the file and the line, and nothing is
# written, not even the targets before it.
for row in "folder|mkdir list|target list list is a folder|1" \
    "pipe|mkfifo list|target list list is not a regular file|1" \
    "missing|:|target list list does not exist|1" \
    "one_gigabyte_of_nothing|truncate -s 1G list|list line 1 is longer than 4096 bytes|2" \
    "not_utf8|printf 'FN20\\n\\xff\\xfe\\n' >list|list line 2 is not UTF-8|2" \
    "line_of_1_mb|{ echo FN20; printf '%01048576d\\n' 0; } >list|list line 2 is longer|2" \
    "label_alone|printf 'FN20\\n# home\\nMy station\\n' >list|list line 3: bad target My|2" \
    "call_of_no_entity|printf 'FN20\\r\\nQ1ABC Nowhere\\r\\n' >list|list line 2: bad target Q1ABC|2"; do
    IFS='|' read -r name setup cause status <<<"$row"
    work=$(mktemp -d)
    (cd "$work" && eval "$setup" && timeout 60 "$kartola" --to FN20 @list --home JN58td >stdout.txt 2>stderr.txt)
    got=$?
    if [ "$got" -eq "$status" ] && [ ! -s "$work/stdout.txt" ] && grep -q -e "$cause" "$work/stderr.txt" &&
        [ "$(grep -c . "$work/stderr.txt")" -eq 1 ]; then
        passed=$((passed + 1))
    else
        echo "FAIL list_$name: status $got, not $status, or stdout not empty, or not '$cause'"
        sed 's/^/    stderr: /' "$work/stderr.txt"
        failed=$((failed + 1))
    fi
    rm -rf "$work"
done
# Paths to callsigns and to each target of a list are drawn as the paths to
# their places are.
(cd "$lists" && "$kartola" --render by-list.svg --log by-list.log --home JN58td \
    --path @crlf.txt --path 1A 2>/dev/null &&
    "$kartola" --render by-place.svg --log by-place.log --home JN58td --path FN20 \
        --path 35.88,14.42 --path 41.9,12.43 2>/dev/null)
if [ -s "$lists/by-list.log" ] && cmp -s "$lists/by-list.log" "$lists/by-place.log" &&
    grep -q '"169.4° 1382 km"' "$lists/by-list.log"; then
    passed=$((passed + 1))
else
    echo "FAIL path_to_list_and_callsign: the log differs from the paths to the same places"
    failed=$((failed + 1))
fi
CAUSE='bad target Q1ABC: no callsign or prefix' check path_call_of_no_entity 2 "" "map.svg" -- \
    --render map.svg --path Q1ABC
CAUSE='target list list does not exist' check path_list_missing 1 "" "map.svg" -- \
    --render map.svg --path @list
SETUP="printf 'FN20\\n\\nMy station\\n' >list" CAUSE='list line 3: bad target My' \
    check path_list_bad_line 2 "" "map.svg" -- --render map.svg --path @list
SETUP='for i in $(seq 1001); do echo FN20; done >list' CAUSE='more than 1000 paths' \
    check path_list_too_long 2 "" "map.svg" -- --render map.svg --path @list
CAUSE='country file . is a folder' check path_cty_folder 1 "" "map.svg" -- \
    --render map.svg --path K1ABC --cty .
# The printed bearing table, read back from the PDF: every row's locator,
# bearings and distance are --to's for the same list.
printf 'FN20 New Jersey\n9H1AW Malta club\nPM95\nk1ttt\n-33.92,18.42 Cape Town\nVK2AB\n' >"$lists/table.txt"
(cd "$lists" && "$kartola" --render table.pdf --table table.txt --home JN58td --sort bearing 2>/dev/null)
table_rows=$(pdftotext -layout "$lists/table.pdf" - 2>/dev/null |
    grep -E ' [A-R]{2}[0-9]{2}[a-x]{2} +[0-9.]+ +[0-9.]+ +[0-9.]+' |
    sed -E 's/.* ([A-R]{2}[0-9]{2}[a-x]{2}) +([0-9.]+) +([0-9.]+) +([0-9.]+).*/\1 \2 \3 \4/')
to_rows=$("$kartola" --to @"$lists/table.txt" --home JN58td 2>/dev/null | cut -f3-6 | tr '\t' ' ' |
    sort -t' ' -k2,2n -s)
if [ -n "$table_rows" ] && [ "$table_rows" = "$to_rows" ] &&
    [ "$(pdfinfo "$lists/table.pdf" | sed -n 's/^Pages: *//p')" = 2 ] &&
    ! pdftotext -f 1 -l 1 "$lists/table.pdf" - | grep -q 'Malta club'; then
    passed=$((passed + 1))
else
    echo "FAIL table_read_back: the PDF's rows"
    echo "$table_rows" | sed 's/^/    /'
    echo "    are not --to's"
    echo "$to_rows" | sed 's/^/    /'
    failed=$((failed + 1))
fi
# Every DXCC entity on a landscape page: the first rows beside the map, the
# rest on further pages, each with its header; by name on request.
(cd "$lists" && "$kartola" --render dxcc.pdf --table dxcc --landscape --sort name --home JN58td 2>/dev/null)
# The first page's right part alone (points from its left), clear of the map.
first_page=$(pdftotext -layout -f 1 -l 1 -x 550 -y 0 -W 400 -H 700 "$lists/dxcc.pdf" - 2>/dev/null)
entities=$({ echo "$first_page" && pdftotext -layout -f 2 "$lists/dxcc.pdf" - 2>/dev/null; } |
    grep -cE ' [A-R]{2}[0-9]{2}[a-x]{2} ')
pages=$(pdfinfo "$lists/dxcc.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
headers=$(pdftotext -layout "$lists/dxcc.pdf" - 2>/dev/null | grep -c 'Name  *Entity')
if [ "$entities" -eq 340 ] && [[ "$first_page" == *"1A  "*"Sov Mil Order of Malta"* ]] &&
    [ "$pages" -ge 2 ] && [ "$headers" -eq "$pages" ]; then
    passed=$((passed + 1))
else
    echo "FAIL table_dxcc_landscape: $entities rows, $pages pages, $headers headers"
    failed=$((failed + 1))
fi
SETUP='printf "FN20\nQ1ABC\n" >list' CAUSE='target list list line 2: bad target Q1ABC' \
    check table_bad_line 2 "" "map.pdf" -- --render map.pdf --table list
CAUSE='target list nothing does not exist' check table_missing 2 "" "map.pdf" -- \
    --render map.pdf --table nothing
CAUSE='--sort wants bearing or name' check table_bad_sort 2 "" "map.pdf" -- \
    --render map.pdf --table dxcc --sort size
CAUSE='--table is for PDF pages: ignored' check table_on_png 0 "map.png" "" -- \
    --render map.png --table dxcc
rm -rf "$lists"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
