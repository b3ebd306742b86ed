#!/usr/bin/env bash
# Installs what is missing, builds, starts the stand-in service (unless the build points the
# forecast service elsewhere) and runs tovo in a window. Without a display it says so, runs
# tovo on a virtual display and saves a screenshot a few seconds after start-up.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/launch.sh
bash scripts/install-deps.sh
bash scripts/build.sh

site=$(grep -E '^TOVO_FORECAST_SITE:' build/CMakeCache.txt | cut -d= -f2-)
port=$(grep -E '^TOVO_STANDIN_PORT:' build/CMakeCache.txt | cut -d= -f2-)
trap tovo_launch_stop EXIT

if [[ "$site" == "http://127.0.0.1:${port}"* ]]; then
  if tovo_port_taken "$port"; then
    if [ "$(tovo_http_status "$port" / || true)" != 200 ]; then
      echo "tovo: 127.0.0.1:${port}, where this build looks for the stand-in service, is taken by something that does not answer as one. Stop it, or build with another port (cmake -S . -B build -DTOVO_STANDIN_PORT=N)." >&2
      exit 1
    fi
    echo "A service already answers on http://127.0.0.1:${port}/: tovo uses it (no stand-in started)."
  else
    tovo_standin_start "$(tovo_standin_program build)" "$port" build/standin.log
    echo "Stand-in forecast service (made-up forecasts) on ${TOVO_STANDIN_URL} (log: build/standin.log)"
  fi
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # Not exec: the stand-in started above is stopped when tovo ends.
  status=0
  "$(tovo_program build)" || status=$?
  exit "$status"
fi

echo "No display found: running tovo on a virtual display (Xvfb) and taking a screenshot."
tovo_virtual_display_start
tovo_start_on_display "$(tovo_program build)" build/tovo.log
sleep "${TOVO_SCREENSHOT_DELAY:-3}"
shot="$(pwd)/build/tovo-screenshot.png"
tovo_screenshot "$shot"
echo "Screenshot of tovo's screen: $shot (tovo's log: build/tovo.log)"
