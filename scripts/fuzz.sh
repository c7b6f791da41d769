#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz (the `fuzz` preset: clang, address and
# undefined-behaviour sanitizers) and runs each for a while from its seed corpus
# (tests/fuzz/corpora.txt). A crash, leak, timeout or failed check fails the run; libFuzzer
# leaves the input in build-fuzz/findings/<harness>/ — keep it in tests/fuzz/inputs/<harness>/
# with the fix, so the test build replays it from then on.
#
# Usage: bash scripts/fuzz.sh [--seconds N] [harness ...]   (default: 240 seconds each, all)
set -euo pipefail
cd "$(dirname "$0")/.."

# Limits of one run: memory a harness may hold, and the time one input may take.
readonly kRssLimitMb=2048
readonly kInputTimeoutSeconds=30

seconds=240
harnesses=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=${2:?--seconds needs a number}; shift 2 ;;
    --seconds=*) seconds=${1#--seconds=}; shift ;;
    -*) echo "usage: fuzz.sh [--seconds N] [harness ...]" >&2; exit 2 ;;
    *) harnesses+=("$1"); shift ;;
  esac
done
if [ ${#harnesses[@]} -eq 0 ]; then
  while IFS= read -r name; do harnesses+=("$name"); done \
    < <(grep -oE '^[a-z_]+:' tests/fuzz/corpora.txt | tr -d :)
fi

cmake --preset fuzz >/dev/null
targets=()
for name in "${harnesses[@]}"; do targets+=("fuzz_$name"); done
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"

failed=()
for name in "${harnesses[@]}"; do
  seeds=$(grep -E "^$name:" tests/fuzz/corpora.txt | cut -d: -f2-)
  corpus=build-fuzz/corpus/$name
  findings=build-fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  # libFuzzer reads folders only: single seed files join the working corpus.
  folders=()
  for seed in $seeds; do
    if [ -d "$seed" ]; then folders+=("$seed"); else cp "$seed" "$corpus/"; fi
  done
  echo "== $name: $seconds s"
  # The first folder is where libFuzzer adds what it finds new; the seeds are only read.
  if ! build-fuzz/fuzz/fuzz_"$name" "$corpus" "${folders[@]}" -max_total_time="$seconds" \
      -rss_limit_mb="$kRssLimitMb" -timeout="$kInputTimeoutSeconds" -artifact_prefix="$findings/" \
      -print_final_stats=1 >"build-fuzz/$name.log" 2>&1; then
    tail -40 "build-fuzz/$name.log"
    failed+=("$name")
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "build-fuzz/$name.log" | tail -2 || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]} (inputs in build-fuzz/findings/)"
  exit 1
fi
echo "fuzz: ${#harnesses[@]} harness(es) clean for $seconds s each"
