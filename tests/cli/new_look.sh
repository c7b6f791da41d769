#!/usr/bin/env bash
# When the practice game changes its look (tests/fixtures/theme): with the shipped pictures the
# program no longer finds the game; nimbo explain says which picture failed and by how much;
# nimbo capture cuts new pictures from the new screens, and with them the program plays the game
# again without a wrong word. Also the refusals of explain, capture and the theme file.
# Usage: bash tests/cli/new_look.sh path/to/nimbo   (from the source folder)
set -u
NIMBO=${1:?usage: new_look.sh path/to/nimbo}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
failures=0
# shellcheck source=checks.bash
source "$(dirname "$0")/checks.bash"
THEME=tests/fixtures/theme/theme.txt

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
has() {  # has FILE TEXT: the file holds the text
  grep -qF -- "$2" "$1" || fail "$1 lacks '$2': $(head -c 600 "$1")"
}

# The shipped set lints clean on the practice game's own screens.
"$NIMBO" lint >"$DIR/lint" 2>&1 || fail "nimbo lint of the shipped pictures exited $?: $(grep -i unsafe "$DIR/lint")"
has "$DIR/lint" "33 pictures, 14 screenshots: none unsafe"

# The new look: the program starts, finds no game and opens no puzzle.
# Its explanation at the end of the run names the frame pictures that failed, with pictures.
"$NIMBO" play --theme "$THEME" --puzzles 1 --out "$DIR/before" --explain "$DIR/why" >"$DIR/before.out" 2>/dev/null
rc=$?
[ "$rc" -eq 1 ] || fail "play in the new look with the shipped pictures exited $rc, expected 1"
has "$DIR/before.out" "puzzles opened: 0"
has "$DIR/before.out" "the run fell short of its puzzles: explained in $DIR/why/explain.txt"
has "$DIR/why/explain.txt" "the game is not located: no frame picture is found"
has "$DIR/why/explain.txt" "selection panel corner, picture 311"
for picture in screen picture_311 picture_988; do
  [ -s "$DIR/why/$picture.png" ] || fail "play --explain wrote no $picture.png"
done

# explain names the frame picture that failed, where it came nearest and by how much.
"$NIMBO" practice shot puzzle "$DIR/puzzle.png" --theme "$THEME" || fail "practice shot --theme failed"
"$NIMBO" explain "$DIR/puzzle.png" >"$DIR/explain" 2>&1 || fail "explain SHOT exited $?"
has "$DIR/explain" "puzzle screen frame button, picture 157 in (432, 0, 864, 344), tolerance 60, 10 % (36 of 361 pixels may fail): not found; best candidate (798, 110), 131 pixels fail (allowance 36)"
has "$DIR/explain" "the game is not located"
"$NIMBO" explain 157 "$DIR/puzzle.png" --out "$DIR/157.png" >"$DIR/explain157" 2>&1
rc=$?
[ "$rc" -eq 1 ] || fail "explain 157 exited $rc, expected 1 (not found)"
has "$DIR/explain157" "best candidate (798, 110), 131 pixels fail"
[ -s "$DIR/157.png" ] || fail "explain --out wrote no picture"
# On the game's own look the same search finds it.
"$NIMBO" practice shot puzzle "$DIR/own.png"
"$NIMBO" explain 157 "$DIR/own.png" >"$DIR/own157" 2>&1 || fail "explain 157 on the own look exited $?"
has "$DIR/own157" "found at (798, 110)"

# The steady search, the step after one that located the game: the frame pictures in the square
# around the last anchor only. Found where the game stayed or moved a little; lost where it moved
# further or another screen shows; on the new look, lost even where the game stayed.
"$NIMBO" practice shot end-left "$DIR/end.png"
for case in "own.png|798,110|located: the puzzle screen, origin (798, 110)" \
  "own.png|790,118|puzzle screen frame button, picture 157 in (765, 93, 815, 143), tolerance 60, 10 % (36 of 361 pixels may fail): found at (798, 110)" \
  "own.png|760,110|the steady search loses the game: no frame picture is in the square around (760, 110)" \
  "end.png|798,110|the steady search loses the game" \
  "end.png|344,120|located: the end-of-game screen, origin (344, 120)" \
  "puzzle.png|798,110|picture 157 in (773, 85, 823, 135), tolerance 60, 10 % (36 of 361 pixels may fail): not found; best candidate (798, 110), 131 pixels fail"; do
  IFS='|' read -r shot anchor want <<<"$case"
  "$NIMBO" explain "$DIR/$shot" --anchor "$anchor" >"$DIR/steady" 2>&1 || fail "explain $shot --anchor $anchor exited $?"
  has "$DIR/steady" "$want"
done
# Where it stays located, the screen's own searches say what the wide step's say.
diff <("$NIMBO" explain "$DIR/own.png" | sed -n '/^located/,$p') \
  <("$NIMBO" explain "$DIR/own.png" --anchor 790,100 | sed -n '/^located/,$p') >"$DIR/steady_diff" ||
  fail "the steady step's searches differ from the wide step's: $(head -4 "$DIR/steady_diff")"
says "anchor off the shot" 2 "" "anchor x" -- explain "$DIR/own.png" --anchor 900,10
says "anchor without y" 2 "" "--anchor wants X,Y" -- explain "$DIR/own.png" --anchor 900
says "anchor with a picture" 2 "" "--anchor goes with SHOT alone" -- explain 157 "$DIR/own.png" --anchor 798,110

# lint says which picture is unsafe and why: a flat patch of the puzzle screen's background as
# the frame picture (found all along the background), a picture of the wrong size, one missing;
# judged on one screenshot of the puzzle screen.
for case in flat wrong_size missing; do
  mkdir -p "$DIR/$case" && cp resources/refs/*.bmp "$DIR/$case/"
done
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$0")" python3 - "$DIR" <<'PY'
import sys
import pictures
pictures.bmp(sys.argv[1] + "/flat/157.bmp", [[(35, 100, 130)] * 19 for _ in range(19)])
pictures.bmp(sys.argv[1] + "/wrong_size/157.bmp", [[(35, 100, 130)] * 20 for _ in range(19)])
PY
rm "$DIR/missing/303.bmp"
for case in "flat|UNSAFE: plain; matches at a second place" "wrong_size|picture 157: 20 x 19, the program wants 19 x 19" \
  "missing|picture 303: missing"; do
  folder=${case%%|*}
  "$NIMBO" lint "$DIR/own.png" --refs "$DIR/$folder" >"$DIR/lint_$folder" 2>&1
  rc=$?
  [ "$rc" -eq 1 ] || fail "lint of $folder exited $rc, expected 1"
  has "$DIR/lint_$folder" "${case#*|}"
done

# explain's verdicts are the scan's: on each end screen the buttons it says fire are the 'X'
# positions of the state the scan returns.
"$NIMBO" practice data "$DIR/data" >/dev/null
for screen in end-left end-right end-middle; do
  "$NIMBO" practice shot "$screen" "$DIR/$screen.png"
  fired=$("$NIMBO" explain "$DIR/$screen.png" | sed -n 's/^button \([0-9]*\),.*-> fires$/\1/p' | sort -un | tr '\n' ' ')
  state=$("$NIMBO" scan "$DIR/$screen.png" --data "$DIR/data" | sed -n 's/.*"state":"\([.X]*\)".*/\1/p')
  marked=$(for ((i = 0; i < ${#state}; i++)); do [ "${state:i:1}" = X ] && echo "$i"; done | sort -n | tr '\n' ' ')
  [ -n "$marked" ] && [ "$fired" = "$marked" ] || fail "$screen: explain fires [$fired], the scan marks [$marked]"
done

# capture cuts the changed pictures where the program placed them, and the new set lints clean.
"$NIMBO" capture --theme "$THEME" --out "$DIR/refs" >"$DIR/capture" 2>&1 || fail "capture exited $?: $(tail -3 "$DIR/capture")"
has "$DIR/capture" "picture 157: cut from puzzle at (798, 110), where 131 of its pixels had changed"
has "$DIR/capture" "picture 314: cut from end-left at (344, 120), where 105 of its pixels had changed"
has "$DIR/capture" "none unsafe"
[ "$(find "$DIR/refs" -name '*.bmp' | wc -l)" -eq 33 ] || fail "capture wrote $(find "$DIR/refs" -name '*.bmp' | wc -l) pictures"

# With them the program plays the new look again, no word wrong.
"$NIMBO" play --theme "$THEME" --refs "$DIR/refs" --puzzles 1 --out "$DIR/after" >"$DIR/after.out" 2>/dev/null
rc=$?
[ "$rc" -eq 0 ] || fail "play in the new look with the new pictures exited $rc: $(tail -5 "$DIR/after.out")"
has "$DIR/after.out" "words wrong: 0"
has "$DIR/after.out" "puzzles solved: 1"

# The shipped pictures read from their folder play exactly as the built-in ones.
# (The contact sheet's line names its folder.)
"$NIMBO" play --puzzles 1 --out "$DIR/own" >"$DIR/own.out" 2>/dev/null
"$NIMBO" play --puzzles 1 --out "$DIR/own_refs" --refs resources/refs >"$DIR/own_refs.out" 2>/dev/null
sed -i "s|$DIR/own_refs/|$DIR/own/|" "$DIR/own_refs.out"
cmp -s "$DIR/own.out" "$DIR/own_refs.out" || fail "play --refs resources/refs differs from play: $(diff "$DIR/own.out" "$DIR/own_refs.out" | head -3)"
cmp -s "$DIR/own/contact_sheet.png" "$DIR/own_refs/contact_sheet.png" || fail "play --refs resources/refs drew another contact sheet"

# Refusals: one line on stderr, exit 2.
printf 'frame_button = frame_button.bmp\nwood_button #B49650\n' >"$DIR/bad.txt"
cp tests/fixtures/theme/frame_button.bmp "$DIR/"
says "theme without =" 2 "" "bad.txt:2: expected 'name = value'" -- practice shot puzzle "$DIR/x.png" --theme "$DIR/bad.txt"
mkdir -p "$DIR/nowhere" && printf 'home_icon = none.bmp\n' >"$DIR/nowhere/theme.txt"
says "theme picture missing" 2 "" "theme.txt:1: cannot read" -- play --theme "$DIR/nowhere/theme.txt"
says "picture larger than the screenshot" 2 "" "picture 315 (149 x 15) is larger than the screenshot (23 x 23)" -- explain 315 resources/refs/988.bmp
says "screenshot missing" 2 "" "cannot read" -- explain 157 "$DIR/none.png"
says "picture file missing" 2 "" "cannot read" -- explain "$DIR/157.bmp" "$DIR/own.png"
says "refs folder missing" 2 "" "no folder" -- play --refs "$DIR/none"
says "capture without --out" 2 "" "--out" -- capture

[ "$failures" -eq 0 ] && echo "new look: all checks passed"
exit $((failures > 0))
