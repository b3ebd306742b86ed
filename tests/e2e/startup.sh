#!/usr/bin/env bash
# Starts the built tovo on a virtual display with a fresh home folder, checks that it comes
# up (its window on the display, the start-up's log lines) and saves a screenshot.
set -euo pipefail
bin=$1
out=$2
mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
log="$out/tovo.log"
shot="$out/startup.png"
rm -f "$log" "$shot"

# The test runner may ask Qt for its offscreen platform; this test wants the real window.
QT_QPA_PLATFORM=xcb HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$0" 2>"$1" &
  pid=$!
  for _ in $(seq 100); do grep -q "Ended initialization" "$1" 2>/dev/null && break; sleep 0.1; done
  sleep 1
  xwininfo -root -tree | grep -q "\"tovo\": (\"tovo\" \"tovo\")  1024x768" || { echo "no 1024x768 tovo window" >&2; kill $pid; exit 1; }
  import -window root "$2"
  kill -0 $pid || { echo "tovo exited early" >&2; exit 1; }
  kill $pid
' "$bin" "$log" "$shot"

for line in "VDDDLLLL" "allPlaces: " "NO FAVES" "Ended initialization"; do
  grep -q "] $line" "$log" || { echo "missing log line: $line" >&2; cat "$log" >&2; exit 1; }
done
# The place lists that ship with tovo were all read.
grep -Eq "\] allPlaces: [0-9]{4,}$" "$log" || { echo "place lists not read" >&2; exit 1; }
[ -s "$shot" ] || { echo "no screenshot" >&2; exit 1; }
echo "tovo started on a virtual display; screenshot: $shot"
