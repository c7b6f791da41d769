#!/usr/bin/env bash
# Builds the release benchmarks, runs them and prints one line per speed figure:
#   <figure>: ours <time>, baseline <time or floor>, <ratio>x
# The ratio is baseline / ours: how many times faster than the literal algorithm, or, against a
# floor, the share of the floor's speed reached; for headless play, virtual over real time.
# Baselines are measured in the same run; last, the Win32 capture under Wine (see its
# program, bench/win32/capture_bench.cpp). Extra arguments go to the benchmark program
# (for example --benchmark_filter=Vote).
# Usage: bash scripts/bench.sh [benchmark arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# BENCH_BUILD_DIR names already built binaries to measure instead (for comparing two builds).
bin=${BENCH_BUILD_DIR:-build-release}
if [ -z "${BENCH_BUILD_DIR:-}" ]; then
  cmake --preset release >/dev/null
  cmake --build build-release -j2 --target nimbo_bench nimbo >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The capture benchmarks read a virtual X display of their own; without Xvfb they are skipped.
run_x=()
command -v Xvfb >/dev/null && run_x=(bash "$root/scripts/x11_run.sh" --no-wm)
"${run_x[@]}" "$bin/nimbo_bench" --benchmark_format=json "$@" >"$work/bench.json" 2>"$work/bench.err" || {
  cat "$work/bench.err"
  exit 1
}
# Headless play: the program plays three practice puzzles on the virtual clock, three times
# (the median real time stands for it; the runs are the same on the virtual clock).
for run in 1 2 3; do
  "$bin/nimbo" play --puzzles 3 --out "$work/play" >"$work/play.out" 2>>"$work/play.err" || {
    echo "nimbo play failed:"
    cat "$work/play.out" "$work/play.err"
  }
done

python3 - "$work/bench.json" "$work/play.out" "$work/play.err" <<'PY'
import json, re, sys

# With repetitions, the median of each benchmark's runs stands for it.
bench, medians = {}, {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") == "aggregate":
        if b.get("aggregate_name") == "median":
            medians[b["run_name"]] = b
    else:
        bench.setdefault(b.get("run_name", b["name"]), b)
bench.update(medians)
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

def find(name):
    # A benchmark with a fixed iteration count carries it in its name.
    return bench.get(name) or bench.get(name + "/iterations:3")

def ms(name):
    b = find(name)
    if b is None or b.get("error_occurred"):
        return None
    return b["cpu_time"] * scale[b["time_unit"]]

def text(t):
    if t is None:
        return "n/a"
    if t >= 1000:
        return "%.2f s" % (t / 1000)
    if t >= 1:
        return "%.2f ms" % t
    return "%.1f us" % (t * 1000)

def line(figure, ours, baseline, note=""):
    ratio = "%.3gx" % (baseline / ours) if ours and baseline else "n/a"
    print("%s: ours %s, baseline %s, %s%s" % (figure, text(ours), text(baseline) if isinstance(baseline, (int, float)) else baseline, ratio, note))

def counter(name, key):
    b = find(name)
    return b.get(key) if b and not b.get("error_occurred") else None

scan, snap = ms("BM_ScanPuzzleSteady"), ms("BM_SnapshotWindow")
line("scan", scan, snap, " (floor: the window snapshot every scan starts with; scan without it %s)" %
     (text(scan - snap) if scan and snap else "n/a"))
line("capture (simulated)", ms("BM_SimCapture/1"), ms("BM_SimCapture/0"),
     " (the browser window into the kept frame; baseline a fresh image each capture)")
fresh = ms("BM_ScanPuzzleSteadyFresh")
if fresh:
    print("  (the same scan with every search done afresh, no kept answers: %s)" % text(fresh))
for kind in ("noise", "flat"):
    worst = None
    for percent in (0, 10, 15):
        name = "BM_WideSearch/%d/%d" % (kind == "flat", percent)
        t = ms(name)
        if t is not None and (worst is None or t > worst[0]):
            worst = (t, counter(name, "baseline_ms"), percent)
    if worst:
        line("wide search on " + kind, worst[0], worst[1],
             " (worst of 0/10/15 %%: %d %%; baseline the plain matcher)" % worst[2])
    else:
        line("wide search on " + kind, None, None)
paths = []
scalar = ms("BM_WideSearchOnPath/0/10")
for number, name in enumerate(("scalar", "SSE2", "AVX2")):
    t = ms("BM_WideSearchOnPath/%d/10" % number)
    if t is not None:
        paths.append("%s %s%s" % (name, text(t), " (%.3gx the scalar)" % (scalar / t) if number and scalar else ""))
if paths:
    print("  (the wide search at 10 %% on each path this machine has: %s)" % ", ".join(paths))
line("vote", ms("BM_Vote"), counter("BM_Vote", "baseline_ms"),
     " (VoteForPuzzle, 6 lines x 100k records, through the index published with the records;"
     " baseline the literal vote timed on 2000 records, scaled x50)")
build = ms("BM_IndexBuild")
if build:
    print("  (building the signature index over 100k records: %s, once per load)" % text(build))
line("solver", ms("BM_Solver"), counter("BM_Solver", "baseline_ms"),
     " (100k records; baseline the run's steps as written, every line against every record)")
line("start copy", ms("BM_StartCopy"), counter("BM_StartCopy", "baseline_ms"),
     " (100k records; baseline a copy of the records)")
mb = counter("BM_Load", "file_mb")
peak = counter("BM_Load", "peak_over_file")
line("load", ms("BM_Load"), counter("BM_Load", "baseline_ms"),
     " (%s MB questions.txt; floor: reading the file's bytes; peak heap %s x the file)" %
     ("%.0f" % mb if mb else "?", "%.2f" % peak if peak is not None else "n/a"))
program, program_peak = counter("BM_Load", "program_load_ms"), counter("BM_Load", "program_peak_over_file")
if program is not None:
    print("  (the program's load with the signature index built and published: %s, peak heap %.2f x the file)" %
          (text(program), program_peak or 0))

for page, arg in (("still", 0), ("changing", 1)):
    for scene, index in (("the game at 150 %", 0), ("a page without the game", 1)):
        name = "%d/%d" % (index, arg)
        line("searching with the scale look, %s, %s" % (scene, page), ms("BM_SearchingWithLook/" + name),
             ms("BM_SearchingWithoutLook/" + name), " (baseline the searching tick without the look; ratio under 1"
             " is its cost)")
for index, scene in ((0, "the game at 150 %"), (1, "a page without the game")):
    once = ms("BM_SearchingLookEveryTime/%d/1" % index)
    if once is not None:
        print("  (a look with its search, %s, changing: %s)" % (scene, text(once)))

def wall_ms(name):
    b = find(name + "/real_time")
    if b is None or b.get("error_occurred"):
        return None
    return b["real_time"] * scale[b["time_unit"]]

# Capture on X11, in wall time (the server does half the work); the baseline is XGetImage of
# the whole window, the copy through the socket that shared memory saves.
get_window = wall_ms("BM_CaptureX11/1/1")
for figure, name in (("capture 848x600 with XShm", "BM_CaptureX11/0/0"),
                     ("capture 848x600 with XGetImage", "BM_CaptureX11/1/0"),
                     ("capture 1280x800 window with XShm", "BM_CaptureX11/0/1"),
                     ("capture 848x600 on the simulated desktop", "BM_CaptureSim/0"),
                     ("capture 1280x800 window on the simulated desktop", "BM_CaptureSim/1")):
    line(figure, wall_ms(name), get_window, " (baseline XGetImage of the 1280x800 window)")

out, err = open(sys.argv[2]).read(), open(sys.argv[3]).read()
v = re.search(r"virtual time: (\d+):(\d+):(\d+)", out)
reals = sorted(float(t) for t in re.findall(r"real time: ([\d.]+) s", err))
if v and reals:
    virtual = int(v.group(1)) * 3600 + int(v.group(2)) * 60 + int(v.group(3))
    real = reals[len(reals) // 2]
    print("headless play: ours %.2f s real, baseline %d s virtual, %.3gx (nimbo play --puzzles 3, median of %d)" %
          (real, virtual, virtual / real if real else 0, len(reals)))
else:
    print("headless play: n/a (nimbo play printed no times)")
PY

# The Win32 capture, cross-built and run under Wine on a display of its own, against the path it
# replaced (BENCH_NO_WINE=1 leaves it out).
if [ -z "${BENCH_NO_WINE:-}" ]; then
  win=${BENCH_WIN_BUILD_DIR:-build-win64}
  if { [ -f "$win/CMakeCache.txt" ] || cmake --preset win64 >/dev/null 2>&1; } &&
    cmake --build "$win" -j2 --target capture_bench >/dev/null 2>&1; then
    bash scripts/wine_run.sh --prefix "$win/wineprefix-bench" "$win/capture_bench.exe" 2>/dev/null |
      tr -d '\r' | grep '^capture' || echo "capture (Win32 under Wine): n/a (the bench did not run)"
  else
    echo "capture (Win32 under Wine): n/a (no Windows build)"
  fi
fi
