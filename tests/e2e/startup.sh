#!/usr/bin/env bash
# Starts the stand-in service and the built tovo the way scripts/run.sh starts them (the same
# launcher), on a virtual display with a fresh home folder; checks that the service answered
# through that launch, that tovo comes up (its window, the start-up's log lines) and saves a
# screenshot.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/launch.sh"
# Where run.sh looks for them.
tovo=$(tovo_program "$1")
standin=$(tovo_standin_program "$1")
out=$2
mkdir -p "$out"
home=$(mktemp -d)
trap 'tovo_launch_stop; rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config"
log="$out/tovo.log"
standinLog="$out/standin.log"
shot="$out/startup.png"
rm -f "$log" "$standinLog" "$shot"

tovo_standin_start "$standin" 0 "$standinLog"
head -n 1 "$standinLog" | grep -qx "tovo-standin listening on ${TOVO_STANDIN_URL%/}" ||
  { echo "the stand-in's log does not begin with its start line" >&2; exit 1; }
# The launcher's own request reached the service and was answered.
tovo_standin_wait_for_request "$standinLog" "GET / 200 "

# tovo starts with no place yet: it keeps no saved places, so nothing it does at start-up
# reaches the service. Once it keeps them, store a favourite here whose address is on this
# stand-in ("${TOVO_STANDIN_URL}place/Norway/Vestland/Bergen/Bergen/forecast.xml") and,
# after the start, require its request:
#   tovo_standin_wait_for_request "$standinLog" "GET /place/Norway/Vestland/Bergen/Bergen/forecast.xml 200 "

tovo_virtual_display_start
tovo_start_on_display "$tovo" "$log"
sleep 1
DISPLAY="$TOVO_DISPLAY" xwininfo -root -tree | grep -q '"tovo": ("tovo" "tovo")  1024x768' ||
  { echo "no 1024x768 tovo window" >&2; exit 1; }
tovo_screenshot "$shot"
tovo_running "$TOVO_PID" || { echo "tovo exited early" >&2; exit 1; }

for line in "VDDDLLLL" "allPlaces: " "NO FAVES" "Ended initialization"; do
  grep -q "] $line" "$log" || { echo "missing log line: $line" >&2; cat "$log" >&2; exit 1; }
done
# The place lists that ship with tovo were all read.
grep -Eq "\] allPlaces: [0-9]{4,}$" "$log" || { echo "place lists not read" >&2; exit 1; }
echo "tovo started on a virtual display beside the stand-in at $TOVO_STANDIN_URL; screenshot: $shot"
