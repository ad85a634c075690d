#!/usr/bin/env bash
# Times opening sample files of 50, 100, 200 and 500 samples (4 channels,
# 3 replicates, every table filled) against a bare SQLite read of the same
# tables; prints processor times and ratios. Sizes may be given as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target open_bench >/dev/null
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" build/tests/open_bench "$@"
