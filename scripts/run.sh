#!/usr/bin/env bash
# The main job: build, then let the program play the practice game headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target nimbo
exec ./build-release/nimbo play "$@"
