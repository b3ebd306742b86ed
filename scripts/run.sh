#!/usr/bin/env bash
# Installs what is missing, builds, starts the stand-in service (unless the build points the
# forecast service elsewhere) and runs tovo in a window. Without a display it says so, runs
# tovo on a virtual display and saves a screenshot a few seconds after start-up.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

site=$(grep -E '^TOVO_FORECAST_SITE:' build/CMakeCache.txt | cut -d= -f2-)
port=$(grep -E '^TOVO_STANDIN_PORT:' build/CMakeCache.txt | cut -d= -f2-)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

if [[ "$site" == "http://127.0.0.1:${port}"* ]]; then
  if ! (exec 3<>"/dev/tcp/127.0.0.1/${port}") 2>/dev/null; then
    ./build/tovo-standin --port "$port" --places build/resources 2>build/standin.log &
    pids+=($!)
    for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/${port}") 2>/dev/null && break; sleep 0.1; done
    echo "Stand-in forecast service (made-up forecasts) on http://127.0.0.1:${port}/ (log: build/standin.log)"
  fi
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # Not exec: the stand-in started above is stopped when tovo ends.
  ./build/tovo
  exit $?
fi

echo "No display found: running tovo on a virtual display (Xvfb) and taking a screenshot."
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
DISPLAY="$display" ./build/tovo 2>build/tovo.log &
pids+=($!)
sleep "${TOVO_SCREENSHOT_DELAY:-4}"
shot="$(pwd)/build/tovo-screenshot.png"
DISPLAY="$display" import -window root "$shot"
echo "Screenshot of tovo's screen: $shot (tovo's log: build/tovo.log)"
