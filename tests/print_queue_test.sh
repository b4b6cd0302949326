#!/usr/bin/env bash
# Prints through a real CUPS queue: a PDF printer (cups-pdf) made the
# default, then `kartola -p FILE`; one PDF page holding the map must arrive.
# Exits 77 (skipped) with the reason when no queue can be had here.
set -u
kartola=$(realpath "$1")
printer=KartolaTestPDF
skip() { echo "SKIPPED: $*"; exit 77; }

for tool in cupsd lpadmin lpstat lpinfo pdfinfo pdftotext; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (tools/setup.sh test)"
done
[ "$(id -u)" -eq 0 ] || skip "starting the CUPS scheduler needs root"
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    cupsd || skip "cupsd did not start"
    for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.2; done
fi
lpstat -r 2>/dev/null | grep -q 'is running' || skip "the CUPS scheduler is not running"
model=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF_noopt.ppd/ {print $1; exit}')
[ -n "$model" ] || skip "no cups-pdf driver (printer-driver-cups-pdf)"
lpadmin -p "$printer" -E -v cups-pdf:/ -m "$model" || skip "lpadmin could not add the PDF printer"
previous_default=$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')
lpadmin -d "$printer"
cleanup() {
    if [ -n "$previous_default" ]; then lpadmin -d "$previous_default"; fi
    lpadmin -x "$printer" 2>/dev/null
    rm -rf "$work"
}
work=$(mktemp -d)
trap cleanup EXIT

out_dirs="$HOME/PDF /var/spool/cups-pdf/ANONYMOUS /root/PDF"
marker="$work/started"
touch "$marker"
sleep 1
echo "any document" > "$work/doc.txt"
(cd "$work" && QT_QPA_PLATFORM=offscreen "$kartola" -p doc.txt)
status=$?
[ "$status" -eq 0 ] || { echo "FAIL: kartola -p exited with $status"; exit 1; }

pdf=""
for _ in $(seq 120); do
    pdf=$(find $out_dirs -name '*.pdf' -newer "$marker" 2>/dev/null | head -n 1)
    [ -n "$pdf" ] && [ -z "$(lpstat -o "$printer" 2>/dev/null)" ] && break
    sleep 0.5
done
[ -n "$pdf" ] || { echo "FAIL: no PDF arrived from the queue"; exit 1; }
sleep 0.5
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = "1" ] || { echo "FAIL: $pages pages in $pdf"; exit 1; }
case "$(basename "$pdf")" in
    *Kartola*) ;;
    *) echo "FAIL: $pdf is not the job named Kartola"; exit 1 ;;
esac
# The queue re-renders the page through Ghostscript, which keeps the text as
# drawn glyphs but not as letters: the map is checked by its drawing, the
# caption and labels by the count of text runs (36 bearings, the rings, 3
# caption lines).
runs=$(pdftotext "$pdf" - 2>/dev/null | grep -c .)
[ "$runs" -ge 40 ] || { echo "FAIL: only $runs text runs in $pdf"; exit 1; }
pdftoppm -r 30 -png "$pdf" "$work/page" 2>/dev/null
python3 - "$work/page-1.png" <<'PY' || { echo "FAIL: the page holds no map"; exit 1; }
import sys, zlib, struct
data = open(sys.argv[1], "rb").read()
# PNG chunks: gather IDAT and decode 8-bit RGB rows (pdftoppm writes filter-typed rows).
pos, idat, width, height = 8, b"", 0, 0
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height = struct.unpack(">II", body[:8])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
raw = zlib.decompress(idat)
stride, prev, red, dark = width * 3, bytearray(width * 3), 0, 0
for row in range(height):
    f = raw[row * (stride + 1)]
    line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 3] if i >= 3 else 0
        b = prev[i]
        c = prev[i - 3] if i >= 3 else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    for x in range(width):
        r, g, bl = line[3 * x], line[3 * x + 1], line[3 * x + 2]
        red += r > 180 and g < 120 and bl < 120
        dark += r < 100 and g < 100 and bl < 100
    prev = line
sys.exit(0 if red > 200 and dark > 200 else 1)
PY
rm -f "$pdf"
echo "1 passed, 0 failed"
