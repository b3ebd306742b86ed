#!/usr/bin/env bash
# Runs the built tovo on a virtual display beside the stand-in and searches as a person
# would: typing "ber" into the search field shows the result table with Bergen among its rows.
# The place lists' forecast addresses name the build's site; this copy of tovo gets lists
# whose addresses name the stand-in started here instead (on a free port), beside the same
# program and the same other resources. Started by the launcher that scripts/run.sh uses.
# Arguments: the build folder, the screenshot checker, the resource folder, an output folder
# and the build's forecast site.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/launch.sh"
source "$(dirname "$0")/session.sh"
check=$2
resources=$3
site=$5
e2e_session "$1" "$4"
export LC_ALL=C.UTF-8
log="$out/search-tovo.log"
standinLog="$out/search-standin.log"
rm -f "$log" "$standinLog" "$out"/search-*.png

tovo_standin_start "$standin" 0 "$standinLog"

# tovo finds its resources beside the program: a copy of the program beside the resources,
# the two lists rewritten.
app="$home/app"
mkdir -p "$app/resources"
cp "$tovo" "$app/tovo"
for f in "$resources"/*; do ln -s "$f" "$app/resources/$(basename "$f")"; done
for list in noreg verda; do
  rm "$app/resources/$list.txt"
  sed "s|${site}/place/|${TOVO_STANDIN_URL}place/|g" "$resources/$list.txt" >"$app/resources/$list.txt"
done
grep -q "${TOVO_STANDIN_URL}place/Norway/Vestland/Bergen/Bergen/forecast.xml" "$app/resources/noreg.txt" ||
  { echo "Bergen's address was not rewritten" >&2; exit 1; }

tovo_virtual_display_start
export DISPLAY=$TOVO_DISPLAY
# No extremes in the header: nothing but the search changes the screen.
e2e_start_focused "$app/tovo" "$log" -forecastApiHost "$(tovo_refused_url)"
grep -q "] NO FAVES$" "$log" || { echo "tovo did not start without a place" >&2; exit 1; }

# Waits for the screen to show what the checker is asked; the last screenshot is kept.
screen_shows() {  # step check-arguments...
  e2e_wait_for_screen "$out/search-$1.png" "$check" "${@:2}" ||
    { echo "after $1 the screen does not show what it should" >&2; exit 1; }
}

# Typing searches at every letter: "ber" finds eleven places, Bergen the fourth of them.
xdotool type --delay 150 "ber"
screen_shows typed-ber field "ber"
screen_shows typed-ber result 3 "Bergen" "City, Vestland"
screen_shows typed-ber result 0 "Berazategui" "City, Argentina"
grep -q "] start internet lookup$" "$log" && { echo "a lookup for text with places" >&2; exit 1; }
tovo_running "$TOVO_PID" || { echo "tovo ended" >&2; exit 1; }
echo "typing finds places in a real window; screenshots: $out/search-*.png"
