#!/usr/bin/env bash
# nimbo signature, similar, questions and scan on small inputs written here by Python.
# Usage: bash tests/cli/recognition_cli.sh path/to/nimbo
set -u
NIMBO=${1:?usage: recognition_cli.sh path/to/nimbo}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
failures=0

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - "$DIR" <<'PY'
import os, sys
import pictures
d = sys.argv[1]
WHITE, BLACK = (255, 255, 255), (0, 0, 0)

def bmp(name, pixels, bits=24, top_down=False):
    pictures.bmp(os.path.join(d, name), pixels, bits, top_down)

def png(name, pixels):
    pictures.png(os.path.join(d, name), pixels)

# Text in a 20 x 3 picture: row 0 has pixels 3 (near white), 4 and 12; row 2 has 5, one channel 6 off.
text = [[BLACK] * 20 for _ in range(3)]
text[0][3] = (250, 250, 250); text[0][4] = WHITE; text[0][12] = WHITE
text[2][5] = (249, 255, 255)
text[1][7] = (0x4A, 0x63, 0x6E)
bmp("text.bmp", text); bmp("text32td.bmp", text, 32, True); png("text.png", text)
bmp("black.bmp", [[BLACK] * 4 for _ in range(2)])
bmp("white.bmp", [[WHITE] * 192 for _ in range(9)])
bmp("screen.bmp", [[(40, 40, 40)] * 1000 for _ in range(700)])

def write(name, data):
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)
write("q_crlf.txt", b"K:S\r\n\r\nB\r\nL:T\r\nC")
write("q_odd.txt", b"K:S\nB\nL:T\n")
write("q_high.txt", b"K:\xe9\xff\rCAF\xc9\r")
write("q_empty.txt", b"")
write("bad.bmp", b"BM this is not a picture")
write("q_nul.txt", b"K:S\nA\0B\n")
write("q_tab.txt", b"K:S\tx\nA\n")
write("q_nocolon.txt", b"K:S\nA\n\nNOKEY\nB\n")
write("q_nocolon_crlf.txt", b"K:S\r\nA\r\n\r\nX\r\nB")
write("q_nocolon_last.txt", b"K:S\nA\nX")
os.mkdir(os.path.join(d, "data"))
os.mkdir(os.path.join(d, "nodata"))
write("data/questions.txt", b"K:01-,\nA\n")
write("data/mps.txt", b"Beach:0x00000000\n")

# A program folder with its own reference pictures (noise, one per id) beside a copy of nimbo,
# and screenshots that show them where the game would.
import random
refs = os.path.join(d, "prog", "resources", "refs")
os.makedirs(refs)
def noise(ident, w, h):
    rnd = random.Random(ident)
    return [[tuple(rnd.randint(90, 200) for _ in range(3)) for _ in range(w)] for _ in range(h)]
REFS = {157: (19, 19), 314: (19, 19), 311: (19, 19), 988: (23, 23), 315: (149, 15), 316: (149, 15)}
pics = {i: noise(i, w, h) for i, (w, h) in REFS.items()}
for i, p in pics.items():
    bmp(os.path.join("prog", "resources", "refs", "%d.bmp" % i), p)
bmp(os.path.join("prog", "resources", "refs", "303.bmp"), [[WHITE] * 19 for _ in range(34)])
def stamp(img, pic, cx, cy):
    h, w = len(pic), len(pic[0])
    for y in range(h):
        for x in range(w):
            img[cy - h // 2 + y][cx - w // 2 + x] = pic[y][x]
def fill(img, l, t, r, b, c):
    for y in range(t, b + 1):
        for x in range(l, r + 1):
            img[y][x] = c
end = [[BLACK] * 1000 for _ in range(700)]
stamp(end, pics[314], 400, 200)
stamp(end, pics[315], 155, 533)   # entry 10 of origin (400, 200)
png("end.png", end)
puzzle = [[BLACK] * 1000 for _ in range(700)]
stamp(puzzle, pics[157], 800, 60)
fill(puzzle, 400, 200, 440, 222, (0xCA, 0x91, 0xFF))       # highlight
fill(puzzle, 600, 300, 640, 350, WHITE)                    # blank cell
fill(puzzle, 51 + 100, 313, 51 + 119, 317, (0x4A, 0x63, 0x6E))  # line 0 selected
for y in range(313, 322):
    puzzle[y][51 + 1] = WHITE; puzzle[y][51 + 5] = WHITE
for y in range(485 + 60, 494 + 60):                         # line 4
    puzzle[y][51 + 12] = WHITE
png("puzzle.png", puzzle)
PY
[ $? -eq 0 ] || { echo "FAIL: could not write the test inputs"; exit 1; }

# shellcheck source=checks.bash
source "$(dirname "$0")/checks.bash"

P=$DIR
WHITE_ROW=$(python3 -c 'print("".join("%02d-" % x for x in range(192)) + ",")')
WHITE_SIG=$(printf "$WHITE_ROW%.0s" 1 2 3 4 5 6 7 8 9)

# --- signature
check "signature, default white tolerance 5" 0 "03-04-12-,," -- signature "$P/text.bmp" --rect 0,0,19,1
check "signature, 32-bit top-down" 0 "03-04-12-,,," -- signature "$P/text32td.bmp" --rect 0,0,19,2
check "signature, PNG" 0 "03-04-12-,,," -- signature "$P/text.png" --rect 0,0,19,2
check "signature, tolerance 6 takes the off pixel" 0 "03-04-12-,,05-," -- signature "$P/text.bmp" --rect 0,0,19,2 --tolerance 6
check "signature, tolerance 0" 0 "04-12-,,," -- signature "$P/text.bmp" --rect 0,0,19,2 --tolerance 0
says "signature counts from the rect's left" 0 "01-02-10-,," "reaches off the 20x3 image" -- signature "$P/text.bmp" --rect 2,0,30,1
check "signature of another colour, hex" 0 ",07-,," -- signature "$P/text.bmp" --rect 0,0,19,2 --color 0x6E634A
check "signature of another colour, decimal" 0 ",07-,," -- signature "$P/text.bmp" --rect 0,0,19,2 --color 7234378
says "signature of black counts pixels off the image" 0 "00-01-,00-01-," "reaches off the 4x2 image" -- signature "$P/black.bmp" --rect -1,0,0,1 --color 0
check "signature, rect as \"L T R B\"" 0 "03-04-12-,," -- signature "$P/text.bmp" --rect "0 0 19 1"
check "signature, #RRGGBB colour" 0 ",07-,," -- signature "$P/text.bmp" --rect 0,0,19,2 --color '#4A636E'
says "signature, rect wholly off" 2 "" "lies wholly off the 4x2 image" -- signature "$P/black.bmp" --rect -1,0,-1,1 --color 0
check "signature of all white" 0 "$WHITE_SIG" -- signature "$P/white.bmp" --rect 0,0,191,8
bytes "signature with no match is an empty line" '\n' -- signature "$P/black.bmp" --rect 0,0,3,1
says "signature of a rect ending at the int32 limit" 2 "" "wholly off" -- signature "$P/black.bmp" --rect 2147483640,0,2147483647,0
check "signature without rect" 2 "" -- signature "$P/text.bmp"
check "signature, inverted rect" 2 "" -- signature "$P/text.bmp" --rect 5,0,4,1
check "signature, bad colour" 2 "" -- signature "$P/text.bmp" --rect 0,0,1,1 --color white
check "signature, tolerance 256" 2 "" -- signature "$P/text.bmp" --rect 0,0,1,1 --tolerance 256
check "signature, unreadable image" 2 "" -- signature "$P/bad.bmp" --rect 0,0,1,1
check "signature, missing image" 2 "" -- signature "$P/none.bmp" --rect 0,0,1,1
check "signature, two images" 2 "" -- signature "$P/text.bmp" "$P/text.bmp" --rect 0,0,1,1

# --- similar
check "similar 3 of 4 at 75" 0 true -- similar "01-02-,03-," "01-02-,03-04-," 75
check "similar 3 of 4 at 76" 0 false -- similar "01-02-,03-," "01-02-,03-04-," 76
check "similar counts substrings" 0 true -- similar "112-," "12-," 100
check "similar, 7 of 10 at 70 in single precision" 0 true -- similar "01-02-03-04-05-06-07-," "01-02-03-04-05-06-07-08-09-10-," 70
check "similar, empty stored" 0 false -- similar "" "01-," 0
check "similar, no comma" 0 false -- similar "01-" "01-" 0
check "similar, percent not a number" 2 "" -- similar "01-," "01-," abc
check "similar, two words" 2 "" -- similar "01-," "01-,"

# --- questions
bytes "questions, CR LF, empty line, final one-character line" '2\nK:S\tB\nL:T\tC\n' -- questions "$P/q_crlf.txt"
bytes "questions, odd count drops the last question" '1\nK:S\tB\n' -- questions "$P/q_odd.txt"
bytes "questions, bytes above 127 raw" '1\nK:\351\377\tCAF\311\n' -- questions "$P/q_high.txt"
bytes "questions, empty file" '0\n' -- questions "$P/q_empty.txt"
bytes "questions, a tab inside a line" '1\nK:S\tx\tA\n' -- questions "$P/q_tab.txt"
# Not text in the database format: refused with the reason rather than shown as records of noise.
says "questions, a PNG" 2 "" "not a text file: control byte 0x1a on line 2 (offset 6)" -- questions "$P/text.png"
says "questions, a BMP" 2 "" "not a text file: control byte 0x" -- questions "$P/text.bmp"
says "questions, a NUL byte" 2 "" "control byte 0x00 on line 2" -- questions "$P/q_nul.txt"
says "questions, a question without ':'" 2 "" "line 4 should be a question KEY:SIGNATURE" -- questions "$P/q_nocolon.txt"
says "questions, lines counted over CR LF" 2 "" "line 4 should be a question" -- questions "$P/q_nocolon_crlf.txt"
says "questions, a last question without ':'" 2 "" "line 3 should be a question" -- questions "$P/q_nocolon_last.txt"
check "questions, missing file" 2 "" -- questions "$P/none.txt"
check "questions, a folder" 2 "" -- questions "$P/data"
check "questions, no file" 2 "" -- questions
check "questions, a read error" 2 "" -- questions /proc/self/mem
check "questions, an endless file" 2 "" -- questions /dev/zero
# Under a memory limit the endless file is refused at the size limit, long before memory runs out.
# (A sanitized build reserves terabytes of shadow memory at start, so it cannot run under such a
# limit at all: the sanitized runs skip this one.)
if ldd "$NIMBO" 2>/dev/null | grep -Eq 'lib[at]san'; then :
elif (ulimit -v 1000000 && "$NIMBO" questions /dev/zero >/dev/null 2>"$DIR/zero_err"; test $? -eq 2) &&
  grep -q 'larger than the limit' "$DIR/zero_err"; then :; else
  echo "FAIL: questions /dev/zero under a memory limit: $(cat "$DIR/zero_err")"
  failures=$((failures + 1))
fi
# A control character in an echoed argument is escaped: the message stays one line.
check "control characters in a file name" 2 "" -- questions "$(printf 'no\nsuch\tfile\033')"
check "control characters in a subcommand" 2 "" -- "$(printf 'bad\ncommand')"
"$NIMBO" questions "$(printf 'a\nb\033')" 2>"$DIR/escaped" >/dev/null
if ! grep -qF 'a\nb\x1b' "$DIR/escaped"; then
  echo "FAIL: escaped file name: $(cat "$DIR/escaped")"
  failures=$((failures + 1))
fi

# --- scan
BLANK=$(printf '.%.0s' $(seq 59))
NOTHING='{"located":false,"layout":0,"origin":[0,0],"state":"'$BLANK'","highlight":[],"blankCells":[],"pickPoints":[],"clueLines":[],"clueSelected":[],"puzzleKey":"unknown","puzzleKnown":false}'
says "scan without --data says why it stays blank" 0 "$NOTHING" "no questions loaded without --data DIR (a folder with questions.txt and mps.txt, as nimbo practice data DIR writes them)" -- scan "$P/screen.bmp"
says "scan of a data folder without questions" 0 "$NOTHING" "no question record loaded from $P/nodata/questions.txt" -- scan "$P/screen.bmp" --data "$P/nodata"
check "scan with data, still no game" 0 "$NOTHING" -- scan "$P/screen.bmp" --data "$P/data" --scans 7
check "scan, zero scans" 2 "" -- scan "$P/screen.bmp" --scans 0
check "scan, data not a folder" 2 "" -- scan "$P/screen.bmp" --data "$P/none"
check "scan, unreadable screenshot" 2 "" -- scan "$P/bad.bmp"

# A copy of nimbo with reference pictures beside it, as installed.
cp "$NIMBO" "$P/prog/nimbo"
NIMBO_SHIPPED=$NIMBO
NIMBO=$P/prog/nimbo
D55=$(printf '.%.0s' $(seq 48))
check "scan of the end-of-game screen" 0 '{"located":true,"layout":3,"origin":[400,200],"state":"..........X'"$D55"'","highlight":[],"blankCells":[],"pickPoints":[],"clueLines":[],"clueSelected":[],"puzzleKey":"unknown","puzzleKnown":false}' -- scan "$P/end.png" --data "$P/data" --scans 1
says "scan without data reports nothing" 0 '{"located":false,"layout":0,"origin":[0,0],"state":"'$BLANK'","highlight":[],"blankCells":[],"pickPoints":[],"clueLines":[],"clueSelected":[],"puzzleKey":"unknown","puzzleKnown":false}' "no questions loaded" -- scan "$P/end.png"
KEY=$("$NIMBO" hash "$P/puzzle.png" --rect 40,294,262,422)
printf 'Be"a\\ch\351:%s\n' "$KEY" >"$P/data/mps.txt"
ROW0='01-05-,01-05-,01-05-,01-05-,01-05-,01-05-,01-05-,01-05-,01-05-,'
ROW4='12-,12-,12-,12-,12-,12-,12-,12-,12-,'
check "scan of the puzzle screen, settled on the third scan" 0 '{"located":true,"layout":32,"origin":[800,60],"state":"'$BLANK'","highlight":[[420,211]],"blankCells":[[609,317]],"pickPoints":[],"clueLines":["'$ROW0'","'$ROW4'"],"clueSelected":[true,false],"puzzleKey":"Be\"a\\ch\u00e9","puzzleKnown":true}' -- scan "$P/puzzle.png" --data "$P/data"
check "scan of the puzzle screen while it settles" 0 '{"located":true,"layout":32,"origin":[800,60],"state":"'$BLANK'","highlight":[[420,211]],"blankCells":[],"pickPoints":[],"clueLines":[],"clueSelected":[],"puzzleKey":"unknown","puzzleKnown":false}' -- scan "$P/puzzle.png" --data "$P/data" --scans 2
NIMBO=$NIMBO_SHIPPED

# --- practice shot writes what its name says, or refuses
says "shot to .jpg" 2 "" "shot writes only .png or .bmp files" -- practice shot puzzle "$P/shot.jpg"
says "shot without an ending" 2 "" "only .png or .bmp" -- practice shot puzzle "$P/shot"
[ -e "$P/shot.jpg" ] || [ -e "$P/shot" ] && { echo "FAIL: a refused shot left a file"; failures=$((failures + 1)); }
check "shot to .BMP" 0 "" -- practice shot puzzle "$P/shot.BMP"
check "shot to .png" 0 "" -- practice shot puzzle "$P/shot.png"
[ "$(head -c 2 "$P/shot.BMP")" = BM ] || { echo "FAIL: shot.BMP is not a BMP"; failures=$((failures + 1)); }
[ "$(head -c 4 "$P/shot.png" | tail -c 3)" = PNG ] || { echo "FAIL: shot.png is not a PNG"; failures=$((failures + 1)); }
# Under display scaling the page is drawn otherwise (tests/practice/browser_test.cpp looks closer).
check "shot at 150 %" 0 "" -- practice shot puzzle "$P/scaled.png" --scale 150
cmp -s "$P/shot.png" "$P/scaled.png" && { echo "FAIL: the page at 150 % is the page at 100 %"; failures=$((failures + 1)); }
says "shot at 99 %" 2 "" "out of range 100..300" -- practice shot puzzle "$P/low.png" --scale 99
# The page area alone is what the web page's canvas shows (tests/browser/page.sh compares them).
check "shot of the page area" 0 "" -- practice shot puzzle "$P/page.png" --page
size=$(python3 -c 'import struct,sys; print(*struct.unpack(">II", open(sys.argv[1], "rb").read(24)[16:24]))' "$P/page.png")
[ "$size" = "848 600" ] || { echo "FAIL: the page area is $size, not 848 600"; failures=$((failures + 1)); }
says "serve without a built page" 2 "" "no practice page in '$P': build the practice_web target" -- practice serve --dir "$P"
says "serve on a port out of range" 2 "" "out of range 0..65535" -- practice serve --port 70000 --dir "$P"

# Fixtures of the practice game, when they are there: the expected JSON beside each PNG.
FIX=$(dirname "$0")/../fixtures/scan
for shot in "$FIX"/*.png; do
  [ -e "$shot" ] || continue
  base=${shot%.png}
  args=()
  [ -f "$base.args" ] && read -r -a args <"$base.args"
  check "fixture $(basename "$base")" 0 "$(cat "$base.json")" -- scan "$shot" --data "$FIX/data" "${args[@]}"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all recognition checks passed"
