#!/usr/bin/env bash
# nimbo hash, find, count and bounds on tiny pictures written here by Python, never by nimbo.
# Usage: bash tests/cli/pixel_cli.sh path/to/nimbo
set -u
NIMBO=${1:?usage: pixel_cli.sh path/to/nimbo}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
failures=0

PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - "$DIR" <<'PY'
import os, sys
import pictures
d = sys.argv[1]
WHITE, BLACK, RED = (255, 255, 255), (0, 0, 0), (255, 0, 0)

def bmp(name, pixels, bits=24, top_down=False):
    pictures.bmp(os.path.join(d, name), pixels, bits, top_down)

def png(name, pixels):
    pictures.png(os.path.join(d, name), pixels)

def canvas(w, h, fill=WHITE):
    return [[fill] * w for _ in range(h)]

# A 3 x 3 mark of distinct colours.
MARK = [[(10 * x + 1, 20 * y + 2, 30 + x + 3 * y) for x in range(3)] for y in range(3)]
def put(img, mark, left, top):
    for y, row in enumerate(mark):
        for x, p in enumerate(row):
            img[top + y][left + x] = p

bmp("black1.bmp", [[BLACK]])
bmp("redwhite.bmp", [[RED, WHITE]])
bmp("redwhite32td.bmp", [[RED, WHITE]], bits=32, top_down=True)
png("redwhite.png", [[RED, WHITE]])
bmp("white1.bmp", [[WHITE]])
bmp("whiteblack.bmp", [[WHITE, BLACK]])
# Bytes 00 00 45 | 36 83 A5 happen to hash to 0xFFFFFFFF, the value that means no hash.
bmp("nohash.bmp", [[(0x45, 0, 0), (0xA5, 0x83, 0x36)]])
bmp("mark.bmp", MARK)
png("mark.png", MARK)

one = canvas(10, 8); put(one, MARK, 2, 3); bmp("one.bmp", one); bmp("one32td.bmp", one, 32, True)
two = canvas(10, 8); put(two, MARK, 6, 1); put(two, MARK, 1, 3); bmp("two.bmp", two)
# The mark with blue off by one in one pixel, and with one of nine pixels spoiled.
near = canvas(10, 8); put(near, MARK, 2, 3); near[4][3] = (11, 22, 35); bmp("near.bmp", near)
spoiled = canvas(10, 8); put(spoiled, MARK, 2, 3); spoiled[5][4] = (200, 0, 200); bmp("spoiled.bmp", spoiled)

# Colour 0x35C6F6 (red F6, green C6, blue 35) with tolerance 30.
tol = canvas(3, 1, BLACK)
tol[0][0] = (0xF6 + 9, 0xC6 - 30, 0x35 + 30)
tol[0][1] = (0xF6 - 31, 0xC6, 0x35)
tol[0][2] = (0xF6, 0xC6, 0x35)
bmp("tol.bmp", tol)

dots = canvas(50, 12)
for x, y in ((5, 5), (12, 6), (40, 7)):
    dots[y][x] = RED
bmp("dots.bmp", dots)

with open(os.path.join(d, "garbage.bmp"), "wb") as f:
    f.write(b"this is not a picture")
with open(os.path.join(d, "one.bmp"), "rb") as f:
    whole = f.read()
with open(os.path.join(d, "truncated.bmp"), "wb") as f:
    f.write(whole[:100])
PY
[ $? -eq 0 ] || { echo "FAIL: could not write the test pictures"; exit 1; }

source "$(dirname "$0")/checks.bash"

same() {  # same NAME ARGS_A -- ARGS_B: both runs answer, and print the same thing
  local name=$1
  shift
  local a=() b=()
  while [ "$1" != "--" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  local out_a out_b rc_a rc_b
  out_a=$("$NIMBO" "${a[@]}" 2>/dev/null)
  rc_a=$?
  out_b=$("$NIMBO" "${b[@]}" 2>/dev/null)
  rc_b=$?
  if [ "$out_a" != "$out_b" ] || [ -z "$out_a" ] || [ "$rc_a" -ne 0 ] || [ "$rc_b" -ne 0 ]; then
    echo "FAIL: $name: '$out_a' (exit $rc_a) vs '$out_b' (exit $rc_b)"
    failures=$((failures + 1))
  fi
}

P=$DIR
# --- hash
check "hash of a black pixel" 0 0x6c9a2460 -- hash "$P/black1.bmp"
check "hash of red then white" 0 0x1b7a72de -- hash "$P/redwhite.bmp"
check "hash, 32-bit top-down" 0 0x1b7a72de -- hash "$P/redwhite32td.bmp"
check "hash, PNG" 0 0x1b7a72de -- hash "$P/redwhite.png"
check "hash, rect = whole image" 0 0x1b7a72de -- hash "$P/redwhite.bmp" --rect 0,0,1,0
check "hash that equals the no-hash value" 0 unknown -- hash "$P/nohash.bmp"
same "hash of a crop = hash of that picture" hash "$P/redwhite.bmp" --rect 1,0,1,0 -- hash "$P/white1.bmp"
same "hash of a crop partly outside" hash "$P/redwhite.bmp" --rect=1,0,2,0 -- hash "$P/whiteblack.bmp"
same "hash, option before the image" hash --rect 2,3,4,5 "$P/one.bmp" -- hash "$P/mark.bmp"

# --- find
check "find one mark" 0 "3 4" -- find "$P/one.bmp" "$P/mark.bmp"
check "find, 32-bit top-down image, PNG template" 0 "3 4" -- find "$P/one32td.bmp" "$P/mark.png"
check "find: higher occurrence wins" 0 "7 2" -- find "$P/two.bmp" "$P/mark.bmp"
check "find in a rect answers in image coordinates" 0 "2 4" -- find "$P/two.bmp" "$P/mark.bmp" --rect 0,3,9,7
check "find, rect exactly the mark" 0 "3 4" -- find "$P/one.bmp" "$P/mark.bmp" --rect 2,3,4,5
check "find, rect one column short" 0 "not found" -- find "$P/one.bmp" "$P/mark.bmp" --rect 2,3,3,5
check "find, template larger than the rect" 0 "not found" -- find "$P/one.bmp" "$P/mark.bmp" --rect 0,0,1,1
check "find, template larger than the image" 0 "not found" -- find "$P/mark.bmp" "$P/one.bmp"
check "find, off by one, exact" 0 "not found" -- find "$P/near.bmp" "$P/mark.bmp"
check "find, off by one, tolerance 1" 0 "3 4" -- find "$P/near.bmp" "$P/mark.bmp" --tolerance 1
check "find, one of nine spoiled, exact" 0 "not found" -- find "$P/spoiled.bmp" "$P/mark.bmp"
check "find, 11% of 9 allows 0" 0 "not found" -- find "$P/spoiled.bmp" "$P/mark.bmp" --percent 11
check "find, 12% of 9 allows 1" 0 "3 4" -- find "$P/spoiled.bmp" "$P/mark.bmp" --percent 12
check "find, percent 0 is exact" 0 "not found" -- find "$P/spoiled.bmp" "$P/mark.bmp" --percent 0

# --- count
check "count white" 0 71 -- count "$P/one.bmp" --color 0xFFFFFF
check "count, decimal colour" 0 71 -- count "$P/one.bmp" --color 16777215 --tolerance 0
check "count, upper-case hex" 0 71 -- count "$P/one.bmp" --color 0X00ffffff
check "count, tolerance 30 per channel" 0 2 -- count "$P/tol.bmp" --color 0x35C6F6 --tolerance 30
check "count, tolerance 0" 0 1 -- count "$P/tol.bmp" --color 0x35c6f6
check "count, one pixel rect" 0 1 -- count "$P/tol.bmp" --color 0x35C6F6 --tolerance 30 --rect 0,0,0,0
check "count, tolerance 255 counts all" 0 3 -- count "$P/tol.bmp" --color 0x808080 --tolerance 255

# --- bounds
check "bounds within distance 10" 0 "5 5 12 6" -- bounds "$P/dots.bmp" --color 0x0000FF --tolerance 0 --distance 10
check "bounds without limit" 0 "5 5 40 7" -- bounds "$P/dots.bmp" --color 255 --distance 0
check "bounds in a rect, image coordinates" 0 "12 6 12 6" -- bounds "$P/dots.bmp" --color 255 --distance 10 --rect 10,0,49,11
check "bounds, absent colour" 0 "not found" -- bounds "$P/dots.bmp" --color 0x00FF00 --distance 0

# --- colours: 0x00BBGGRR, decimal, or '#RRGGBB' as an image viewer shows it
check "count, #RRGGBB white" 0 71 -- count "$P/one.bmp" --color '#FFFFFF'
check "count, #RRGGBB is read red first" 0 1 -- count "$P/tol.bmp" --color '#F6C635'
check "count, #rrggbb in lower case" 0 2 -- count "$P/tol.bmp" --color '#f6c635' --tolerance 30
check "count, --color=#RRGGBB" 0 1 -- count "$P/tol.bmp" --color=#F6C635
check "count, the same digits bare are blue first" 0 0 -- count "$P/tol.bmp" --color 0xF6C635 --tolerance 30
check "bounds, #RRGGBB" 0 "5 5 12 6" -- bounds "$P/dots.bmp" --color '#FF0000' --distance 10
check "colour #RGB" 2 "" -- count "$P/one.bmp" --color '#FFF'
check "colour # with seven digits" 2 "" -- count "$P/one.bmp" --color '#FFFFFFF'
check "colour # alone" 2 "" -- count "$P/one.bmp" --color '#'
check "colour # with a non-hex digit" 2 "" -- count "$P/one.bmp" --color '#FFFFFG'
check "colour # with a sign" 2 "" -- count "$P/one.bmp" --color '#-FFFFF'
check "colour # with 0x" 2 "" -- count "$P/one.bmp" --color '#0xFFFF'
# What bash leaves of --color #F6C635 unquoted: the value is gone, and the message says why.
says "colour lost to an unquoted #" 2 "" "quote a '#RRGGBB' colour" -- count "$P/tol.bmp" --color

# --- rectangles: L,T,R,B or "L T R B" as bounds prints it
check "find, rect as \"L T R B\"" 0 "2 4" -- find "$P/two.bmp" "$P/mark.bmp" --rect "0 3 9 7"
check "find, rect with blanks around and a tab" 0 "2 4" -- find "$P/two.bmp" "$P/mark.bmp" --rect "  0 3$(printf '\t')9  7 "
BOX=$("$NIMBO" bounds "$P/dots.bmp" --color 255 --distance 10)
check "bounds answer pasted back as --rect" 0 2 -- count "$P/dots.bmp" --color 255 --rect "$BOX"
check "hash, rect \"L T R B\" = rect L,T,R,B" 0 0x1b7a72de -- hash "$P/redwhite.bmp" --rect "0 0 1 0"
check "rect with three blank-separated values" 2 "" -- hash "$P/one.bmp" --rect "0 3 9"
check "rect with five blank-separated values" 2 "" -- hash "$P/one.bmp" --rect "0 3 9 7 1"
check "rect mixing commas and blanks" 2 "" -- hash "$P/one.bmp" --rect "0,3 9,7"
check "rect of blanks" 2 "" -- hash "$P/one.bmp" --rect "   "
check "rect empty" 2 "" -- hash "$P/one.bmp" --rect ""

# --- rectangles off the image: wholly off is refused; partly off answers as the program does
# (pixels off the image read as black) with a warning
WHITEBLACK=$("$NIMBO" hash "$P/whiteblack.bmp")
says "hash, rect wholly below" 2 "" "lies wholly off the 2x1 image (0,0,1,0)" -- hash "$P/redwhite.bmp" --rect 100,100,100,100
says "hash, rect wholly left" 2 "" "wholly off" -- hash "$P/redwhite.bmp" --rect -1,0,-1,0
says "find, rect wholly off" 2 "" "wholly off" -- find "$P/one.bmp" "$P/mark.bmp" --rect 20,20,30,30
says "count, rect just past the last pixel" 2 "" "wholly off the 10x8 image" -- count "$P/one.bmp" --color 0 --rect 10,8,12,9
says "count, rect wholly above" 2 "" "wholly off" -- count "$P/one.bmp" --color 0 --rect "0 -5 9 -1"
says "bounds, rect wholly off" 2 "" "wholly off" -- bounds "$P/dots.bmp" --color 0 --distance 0 --rect -2,-1,-1,11
says "hash, crop partly off" 0 "$WHITEBLACK" "rectangle '1,0,2,0' reaches off the 2x1 image" -- hash "$P/redwhite.bmp" --rect 1,0,2,0
says "find, rect partly off" 0 "3 4" "reaches off the 10x8 image (0,0,9,7)" -- find "$P/one.bmp" "$P/mark.bmp" --rect -3,-3,5,9
says "count black off the image" 0 40 "its pixels there read as black" -- count "$P/one.bmp" --color 0 --rect -1,-1,10,8
says "bounds of black off the image" 0 "-2 -1 0 11" "reaches off" -- bounds "$P/dots.bmp" --color 0 --distance 0 --rect -2,-1,0,11
check "count, rect on the last pixel, no warning" 0 1 -- count "$P/one.bmp" --color 0xFFFFFF --rect 9,7,9,7

# --- bad arguments and unreadable input: exit 2, one line on stderr
"$NIMBO" >/dev/null 2>&1
[ $? -eq 2 ] || { echo "FAIL: no subcommand: expected exit 2"; failures=$((failures + 1)); }
check "unknown subcommand" 2 "" -- frobnicate "$P/one.bmp"
check "hash without image" 2 "" -- hash
check "hash with two images" 2 "" -- hash "$P/one.bmp" "$P/one.bmp"
check "missing file" 2 "" -- hash "$P/nothing.bmp"
check "not a picture" 2 "" -- hash "$P/garbage.bmp"
check "truncated BMP" 2 "" -- count "$P/truncated.bmp" --color 0
check "a folder" 2 "" -- hash "$P"
check "find without template" 2 "" -- find "$P/one.bmp"
check "unreadable template" 2 "" -- find "$P/one.bmp" "$P/garbage.bmp"
check "unknown option" 2 "" -- hash "$P/one.bmp" --frame 1
check "single-dash option" 2 "" -- hash "$P/one.bmp" -r 0,0,1,1
check "missing option value" 2 "" -- hash "$P/one.bmp" --rect
check "option given twice" 2 "" -- hash "$P/one.bmp" --rect 0,0,1,1 --rect 0,0,1,1
check "rect with three values" 2 "" -- hash "$P/one.bmp" --rect 1,2,3
check "rect with five values" 2 "" -- hash "$P/one.bmp" --rect 1,2,3,4,5
check "rect with an empty value" 2 "" -- hash "$P/one.bmp" --rect 1,,3,4
check "rect with words" 2 "" -- hash "$P/one.bmp" --rect a,b,c,d
check "rect with trailing garbage" 2 "" -- hash "$P/one.bmp" --rect 0,0,1,1x
check "rect with spaces" 2 "" -- hash "$P/one.bmp" --rect "0, 0, 1, 1"
check "inverted rect, columns" 2 "" -- hash "$P/one.bmp" --rect 3,0,1,0
check "inverted rect, rows" 2 "" -- count "$P/one.bmp" --color 0 --rect 0,3,0,1
check "rect value beyond 32 bits" 2 "" -- hash "$P/one.bmp" --rect 0,0,4294967296,1
check "rect too large to hold" 2 "" -- count "$P/one.bmp" --color 0 --rect -2147483648,-2147483648,2147483647,2147483647
check "tolerance 12x" 2 "" -- find "$P/one.bmp" "$P/mark.bmp" --tolerance 12x
check "tolerance negative" 2 "" -- count "$P/one.bmp" --color 0 --tolerance -1
check "tolerance above 255" 2 "" -- count "$P/one.bmp" --color 0 --tolerance 256
check "tolerance empty" 2 "" -- count "$P/one.bmp" --color 0 --tolerance ""
check "tolerance in hex" 2 "" -- count "$P/one.bmp" --color 0 --tolerance 0x10
check "tolerance with a plus" 2 "" -- count "$P/one.bmp" --color 0 --tolerance +5
check "percent above 100" 2 "" -- find "$P/one.bmp" "$P/mark.bmp" --percent 101
check "percent negative" 2 "" -- find "$P/one.bmp" "$P/mark.bmp" --percent -1
check "percent 1.5" 2 "" -- find "$P/one.bmp" "$P/mark.bmp" --percent 1.5
check "count without colour" 2 "" -- count "$P/one.bmp" --tolerance 3
check "colour with a high byte" 2 "" -- count "$P/one.bmp" --color 0x01000000
check "colour above 0xFFFFFF in decimal" 2 "" -- count "$P/one.bmp" --color 16777216
check "colour negative" 2 "" -- count "$P/one.bmp" --color -1
check "colour by name" 2 "" -- count "$P/one.bmp" --color red
check "colour 0x alone" 2 "" -- count "$P/one.bmp" --color 0x
check "colour with trailing garbage" 2 "" -- count "$P/one.bmp" --color 0xFFg
check "bounds without distance" 2 "" -- bounds "$P/dots.bmp" --color 255
check "bounds, negative distance" 2 "" -- bounds "$P/dots.bmp" --color 255 --distance -1
check "bounds, distance beyond 32 bits" 2 "" -- bounds "$P/dots.bmp" --color 255 --distance 99999999999
check "option meant for another subcommand" 2 "" -- hash "$P/one.bmp" --color 0

# --- words missing or left over: the usage line follows the reason
says "hash without image: usage" 2 "" "; usage: nimbo hash IMAGE [--rect L,T,R,B]" -- hash
says "find with one picture: usage" 2 "" "usage: nimbo find IMAGE TEMPLATE" -- find "$P/one.bmp"
says "similar with two words: usage" 2 "" "usage: nimbo similar STORED SCREEN PERCENT" -- similar "01-," "01-,"
says "questions with two files: usage" 2 "" "usage: nimbo questions FILE" -- questions a b
says "scan without screenshot: usage" 2 "" "usage: nimbo scan SCREENSHOT" -- scan
says "art without folder: usage" 2 "" "usage: nimbo art DIR" -- art
says "practice without job: usage" 2 "" "usage: nimbo practice refs DIR" -- practice
says "practice shot with one word: usage" 2 "" "usage: nimbo practice" -- practice shot puzzle
says "play with a stray word: usage" 2 "" "usage: nimbo play [--puzzles N]" -- play now
says "count without --color: usage" 2 "" "usage: nimbo count IMAGE --color C" -- count "$P/one.bmp"
says "unknown option: usage" 2 "" "usage: nimbo hash" -- hash "$P/one.bmp" --frame 1
says "unknown subcommand points to --help" 2 "" "nimbo --help" -- frobnicate

# --- help: every subcommand nimbo --help lists takes --help, and says what its options mean
SUBCOMMANDS=$("$NIMBO" --help | sed -n 's/^  nimbo \([a-z]*\).*/\1/p')
[ "$(echo "$SUBCOMMANDS" | wc -w)" -ge 11 ] || { echo "FAIL: nimbo --help lists '$SUBCOMMANDS'"; failures=$((failures + 1)); }
for sub in $SUBCOMMANDS; do
  shows "$sub --help" "usage: nimbo $sub " -- "$sub" --help
  shows "$sub -h" "usage: nimbo $sub " -- "$sub" -h
  shows "help $sub" "usage: nimbo $sub " -- help "$sub"
done
shows "nimbo --help points to the subcommands' help" "nimbo <subcommand> --help" -- --help
shows "nimbo --help: colour order" "a bare hex number is read blue, green, red" -- --help
shows "--help among other words" "usage: nimbo count" -- count "$P/nothing.bmp" --color red --help
shows "play: speed runs 1 fastest" "1 fastest .. 10 slowest" -- play --help
shows "play: the step" "a play step every
      S x 301 ms" -- play --help
shows "play: play-time indexes" "0..5 = 1, 2, 4, 8, 16 or 24 hours" -- play --help
shows "play: play-time 6" "6 = never stop" -- play --help
shows "scan: data files" "questions.txt and mps.txt" -- scan --help
shows "scan: scans" "how many scans the program makes" -- scan --help
shows "bounds: distance" "at most D pixels from" -- bounds --help
shows "similar: percent" "at least PERCENT percent of SCREEN's tokens" -- similar --help
shows "count: colour order" "a bare hex number is read blue, green, red" -- count --help
shows "hash: both rect forms" '--rect L,T,R,B  (or "L T R B"' -- hash --help
shows "find: percent" "percent of the template's pixels" -- find --help
shows "practice: screens" "puzzle" -- practice --help
says "help of an unknown subcommand" 2 "" "unknown subcommand 'frob'" -- help frob

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all pixel checks passed"
