#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers in
# its own build folder (build-asan) and runs every test there. A sanitizer
# report fails the test that caused it. Leaks inside the system's font and
# bus libraries are suppressed (scripts/lsan.supp), never the program's own.
# Arguments are passed to ctest (e.g. -R Splash).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
vyr_install_missing_packages
vyr_ensure_test_locale

root="$(pwd)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j "${VYR_JOBS:-3}"
# The instrumented tests run several times slower; on a loaded machine a
# test with a short reply deadline may miss it. What failed runs once more
# on its own: a sanitizer report fails again, a missed deadline does not.
if ! QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure -j "${VYR_JOBS:-3}" "$@"; then
  echo "Running the failed tests again, one at a time:" >&2
  QT_QPA_PLATFORM=offscreen ctest --test-dir build-asan --output-on-failure --rerun-failed
fi
