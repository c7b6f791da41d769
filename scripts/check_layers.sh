#!/usr/bin/env bash
# Fails when an include does not point down. The folders by rank, from low to high; folders of
# one rank are peers, separated by commas:
#   gfx < platform < settings, questions < screen < engine < input, ui, update < app, art
#     < linux, win32 < sim, davovozo, x11 < practice < tools
# The folders of the program are those of src/; practice/, art/ and tools/ sit beside src/. A
# file includes files of its own folder and of lower ranks only. Peers include each other not at
# all, so no chain of includes leads back to where it started. Besides, practice/ includes none
# of screen/, engine/, input/ and app/: the practice game stands in for the real one and must not
# borrow the program's recognition or play. An include without a folder names a file of the
# including file's own folder.
#
# Violations still waiting for their fix are listed in scripts/layer_exceptions.txt, one
# "file -> include" a line (# starts a comment); they are reported as known. The list can only
# shrink: an entry that no longer occurs fails the check as well, so it is deleted with the fix.
#
# Usage: check_layers.sh [ROOT]   ROOT holds src/ and scripts/; default: this script's tree.
set -uo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
exceptions_file="$root/scripts/layer_exceptions.txt"
if [ ! -d "$root/src" ]; then
  echo "error: $root has no src/ folder"
  exit 1
fi
# One rank a line, from low to high.
layers=(
  "gfx"
  "platform"
  "settings questions"
  "screen"
  "engine"
  "input ui update"
  "app art"
  "linux win32"
  "sim davovozo x11"
  "practice"
  "tools"
)
# Folders beside src/ that have a rank; the others (tests/, bench/) may include anything.
outside=(practice art tools)
# Folders a folder may not include whatever their rank.
declare -A apart=([practice]="screen engine input app")

declare -A rank=()
order=""
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do
    rank[$folder]=$i
  done
  peers=${layers[$i]}
  order+="${order:+ < }${peers// /, }"
done
declare -A known=()  # "file -> include" => its line in the exceptions file
declare -A seen=()   # the known entries that still occur
problems=0
includes=0

problem() {
  echo "error: $*"
  problems=$((problems + 1))
}

if [ -f "$exceptions_file" ]; then
  number=0
  while IFS= read -r entry || [ -n "$entry" ]; do
    number=$((number + 1))
    entry=${entry%%#*}
    entry=$(echo "$entry" | sed -E 's/^[[:space:]]+|[[:space:]]+$//g')
    [ -z "$entry" ] && continue
    where="scripts/layer_exceptions.txt:$number"
    if ! [[ "$entry" =~ ^[^[:space:]]+\ -\>\ [^[:space:]]+$ ]]; then
      problem "$where: '$entry' is not \"file -> include\""
    elif [ -n "${known[$entry]:-}" ]; then
      problem "$where: '$entry' is listed twice"
    else
      known[$entry]=$number
    fi
  done <"$exceptions_file"
fi

# Sets `rule` to the rule broken when a file of folder $1 includes one of folder $2, or to nothing.
check_include() {
  local from=$1 to=$2 banned
  rule=""
  [ "$from" = "$to" ] && return
  if [ -z "${rank[$to]:-}" ]; then
    rule="$to/ is not a folder with a rank (add it to the table in scripts/check_layers.sh)"
  elif ((rank[$to] > rank[$from])); then
    rule="$from/ may not include $to/, a higher layer"
  elif ((rank[$to] == rank[$from])); then
    rule="$from/ may not include $to/, its peer of the same rank"
  else
    for banned in ${apart[$from]:-}; do
      if [ "$banned" = "$to" ]; then
        banned=${apart[$from]}
        rule="$from/ includes none of ${banned// //, }/"
      fi
    done
  fi
}

files() {
  find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' \)
  local folder
  for folder in "${outside[@]}"; do
    [ -d "$root/$folder" ] && find "$root/$folder" -type f \( -name '*.h' -o -name '*.cpp' \)
  done
}

while IFS= read -r file; do
  rel=${file#"$root"/}
  inside=${rel#src/}
  folder=${inside%%/*}
  if [ "$folder" = "$inside" ] || [ -z "${rank[$folder]:-}" ]; then
    problem "$rel: $folder/ has no rank (add it to the table in scripts/check_layers.sh)"
    continue
  fi
  while IFS=: read -r line text; do
    include=""
    [[ "$text" =~ \"([^\"]*)\" ]] && include=${BASH_REMATCH[1]}
    includes=$((includes + 1))
    target=$folder
    [[ "$include" == */* ]] && target=${include%%/*}
    check_include "$folder" "$target"
    [ -z "$rule" ] && continue
    key="$rel -> $include"
    if [ -n "${known[$key]:-}" ]; then
      seen[$key]=1
      echo "known: $rel:$line: #include \"$include\": $rule"
    else
      problem "$rel:$line: #include \"$include\": $rule"
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
done < <(files | LC_ALL=C sort)

for key in "${!known[@]}"; do
  if [ -z "${seen[$key]:-}" ]; then
    problem "scripts/layer_exceptions.txt:${known[$key]}: '$key' no longer occurs as a violation; delete the line"
  fi
done

if ((problems > 0)); then
  echo "layers: $problems problem(s); folders from low to high: $order"
  exit 1
fi
echo "layers: ok ($includes includes checked, ${#known[@]} known exceptions)"
