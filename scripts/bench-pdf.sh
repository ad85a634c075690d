#!/usr/bin/env bash
# Times the 21-page single-element report of 500 samples into a PDF file with
# the text layer against the same report drawn without it (a system
# printer's job), and the peak resident memory of each job over the memory
# before it; prints every run, then minimum, median and ratios. The number of
# runs may be given as the argument (default 7).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target pdf_bench >/dev/null
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" build/tests/pdf_bench "$@"
