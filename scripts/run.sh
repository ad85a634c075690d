#!/usr/bin/env bash
# Builds everything, starts the simulated instrument on a pseudo-terminal,
# and starts Vyrwork online against it as COM1. The simulator stops when
# Vyrwork exits. Options are passed to vyr-sim (e.g. --four-byte for the
# four-channel models). Missing packages are installed first.
set -euo pipefail
cd "$(dirname "$0")/.."

# The program is a desktop window: say so plainly rather than let Qt abort.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Vyrwork needs a display: start it from a desktop session, or without one as: xvfb-run scripts/run.sh" >&2
  exit 1
fi

source scripts/packages.sh
vyr_install_missing_packages
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build

# The four-channel models (17, 18) speak the four-byte frames.
args=("$@")
if [ ${#args[@]} -eq 0 ] && command -v python3 >/dev/null; then
  model="$(python3 - <<'PY' 2>/dev/null || true
import sqlite3
c = sqlite3.connect("file:build/bin/SourceDataBase/仪器配置.mdb?mode=ro", uri=True)
print(c.execute('SELECT "InstrID" FROM "InstrPara"').fetchone()[0])
PY
)"
  case "$model" in 17|18) args=(--four-byte) ;; esac
fi

devfile="$(mktemp)"
build/bin/vyr-sim "${args[@]}" >"$devfile" &
sim_pid=$!
cleanup() {
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  rm -f "$devfile"
}
trap cleanup EXIT INT TERM

# The simulator prints its device path as soon as it serves it.
for _ in $(seq 1 50); do
  [ -s "$devfile" ] && break
  kill -0 "$sim_pid" 2>/dev/null || { echo "vyr-sim did not start" >&2; exit 1; }
  sleep 0.1
done
device="$(head -n 1 "$devfile")"
[ -n "$device" ] || { echo "vyr-sim gave no device" >&2; exit 1; }
echo "Simulated instrument on $device (COM1)"

port="$(grep -o '^[0-9]\+' build/bin/comport.txt 2>/dev/null | tail -n 1 || true)"
export VYRWORK_COM1="$device"
[ -n "$port" ] && [ "$port" != 1 ] && export "VYRWORK_COM${port}=$device"
build/bin/Vyrwork
