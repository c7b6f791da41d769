#!/usr/bin/env bash
# Makes the release zip of the Windows program: the program, its support library, the start-up
# sound, the instructions page, the readme, the data files with their version marker (so that
# the first start plays at once, with or without a network), and the practice game in a folder
# of its own, all in one folder CrosswordNimbo-4.4.
#
#   scripts/package.sh [--build DIR] [--nimbo NIMBO] [--data DATA_DIR] [--out ZIP]
#
# DIR is the Windows build folder (build-win64 by default, configured with the win64 preset
# when missing); NIMBO the native tool (build/nimbo by default, built with the default preset
# when missing); DATA_DIR holds questions.txt, mps.txt and a version marker to ship (by default
# the practice game's, made by `nimbo practice data`), checked by `nimbo publish` as the server
# would get them; ZIP is dist/CrosswordNimbo-4.4-win64.zip by default. The zip is the same byte
# for byte whenever the files in it are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-win64"
nimbo="$root/build/nimbo"
data=""
out="$root/dist/CrosswordNimbo-4.4-win64.zip"
while (($#)); do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --nimbo) nimbo=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "usage: scripts/package.sh [--build DIR] [--nimbo NIMBO] [--data DATA_DIR] [--out ZIP]" >&2; exit 2 ;;
  esac
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  (cd "$root" && cmake --preset win64 >/dev/null)
fi
cmake --build "$build" -j2 --target CrosswordNimbo Davovozo NimboPractice >/dev/null
if [ ! -x "$nimbo" ]; then
  [ -f "$root/build/CMakeCache.txt" ] || (cd "$root" && cmake --preset default >/dev/null)
  cmake --build "$root/build" -j2 --target nimbo >/dev/null
  nimbo="$root/build/nimbo"
fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder="$stage/CrosswordNimbo-4.4"
mkdir -p "$folder"
cp "$build/CrosswordNimbo.exe" "$build/Davovozo.dll" "$folder/"
cp "$root/resources/help/instructions.html" "$root/resources/package/readme.txt" "$folder/"
mkdir -p "$folder/Practice"
cp "$build/NimboPractice.exe" "$folder/Practice/"

# The data files as the update server would serve them, checked on the way: the first start
# finds them current and plays, and fetches newer ones whenever the server has them.
if [ -z "$data" ]; then
  data="$stage/data"
  "$nimbo" practice data "$data" >/dev/null
fi
"$nimbo" publish "$data" "$stage/site" >/dev/null
cp "$stage/site/appdata/crosswordcove_hd.questions.txt" "$folder/questions.txt"
cp "$stage/site/appdata/crosswordcove_hd.mps.txt" "$folder/mps.txt"
cp "$stage/site/appdata/crosswordcove_hd.version.dat" "$folder/version.current.dat"
mkdir -p "$(dirname "$out")"

python3 - "$folder" "$out" <<'PY'
import math, os, struct, sys, zipfile

folder, out = sys.argv[1], sys.argv[2]

# The start-up sound, Vorlix.wav: a short rising chime of two bell-like notes, 16-bit mono.
rate = 22050
samples = []
for start, freq in ((0.0, 659.25), (0.14, 880.0)):
    begin = int(start * rate)
    length = int(0.5 * rate)
    while len(samples) < begin + length:
        samples.append(0.0)
    for i in range(length):
        t = i / rate
        bell = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * 2 * freq * t)
        samples[begin + i] += 0.35 * bell * math.exp(-6.0 * t) * min(1.0, i / 64)
pcm = b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples)
header = b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVE"
header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
header += b"data" + struct.pack("<I", len(pcm))
with open(os.path.join(folder, "Vorlix.wav"), "wb") as f:
    f.write(header + pcm)

# Fixed times and order, so the same files make the same zip.
top = os.path.basename(folder)
names = []
for here, dirs, files in os.walk(folder):
    names += [os.path.relpath(os.path.join(here, name), folder) for name in files]
with zipfile.ZipFile(out, "w") as z:
    for name in sorted(names):
        info = zipfile.ZipInfo(f"{top}/{name}", date_time=(2026, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        with open(os.path.join(folder, name), "rb") as f:
            z.writestr(info, f.read())
PY
echo "$out"
