#!/usr/bin/env bash
# Fails when a folder of src/ includes one of a higher layer. Includes only point down:
#   gfx < platform < questions, screen, input, engine, settings, update, ui < app < sim, win32, linux, davovozo
# Folders of one layer may include each other, except that screen/ includes neither input/ nor
# engine/. An include without a folder names a file of the including file's own folder.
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
order="gfx < platform < questions, screen, input, engine, settings, update, ui < app < sim, win32, linux, davovozo"
declare -A rank=([gfx]=0 [platform]=1 [questions]=2 [screen]=2 [input]=2 [engine]=2 [settings]=2 [update]=2 [ui]=2
                 [app]=3 [sim]=4 [win32]=4 [linux]=4 [davovozo]=4)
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
  local from=$1 to=$2
  rule=""
  if [ -z "${rank[$to]:-}" ]; then
    rule="$to/ is not a folder of src/ with a layer (add it to the table in scripts/check_layers.sh)"
  elif ((rank[$to] > rank[$from])); then
    rule="$from/ may not include $to/, a higher layer"
  elif [ "$from" = screen ] && { [ "$to" = input ] || [ "$to" = engine ]; }; then
    rule="screen/ includes neither input/ nor engine/"
  fi
}

while IFS= read -r file; do
  rel=${file#"$root"/}
  inside=${rel#src/}
  folder=${inside%%/*}
  if [ "$folder" = "$inside" ] || [ -z "${rank[$folder]:-}" ]; then
    problem "$rel: $folder/ has no layer (add it to the table in scripts/check_layers.sh)"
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
done < <(find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort)

for key in "${!known[@]}"; do
  if [ -z "${seen[$key]:-}" ]; then
    problem "scripts/layer_exceptions.txt:${known[$key]}: '$key' no longer occurs as a violation; delete the line"
  fi
done

if ((problems > 0)); then
  echo "layers: $problems problem(s); layers from low to high: $order"
  exit 1
fi
echo "layers: ok ($includes includes checked, ${#known[@]} known exceptions)"
