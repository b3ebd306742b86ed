#!/usr/bin/env bash
# Runs the built tovo on a virtual display beside the stand-in and chooses a place as a person
# would: typing "ber" into the search field shows the result table with Bergen among its rows;
# "berg" and a click on Bergen show Bergen's grid. Started again, tovo shows Bergen's forecast
# with Bergen in "Last visited"; a drag to the left on that row and a click on its "Delete"
# button delete it, and the next start has no recent place.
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
rm -f "$out"/search-*

tovo_standin_start "$standin" 0 "$standinLog"

e2e_tovo_on_standin "$resources" "$site"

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

has_line() { grep -qF "] $2" "$1"; }
wait_for_line() {  # log line
  tovo_poll 10 has_line "$1" "$2" || { echo "no log line: $2" >&2; tovo_log_tail "$1"; exit 1; }
}
path="/place/Norway/Vestland/Bergen/Bergen/forecast.xml"
url="${TOVO_STANDIN_URL%/}${path}"
grid_title() {  # step: the grid shows Bergen's forecast
  screen_shows "$1" label 294 161 720 20 bold 14 darkGray center "Forecast for Bergen, Vestland"
}

# One more letter: Bergen is the first of three; a click on it chooses it.
xdotool type --delay 150 "g"
screen_shows typed-berg result 0 "Bergen" "City, Vestland"
xdotool mousemove 370 87 click 1
for line in "added to recents: 1" "Synced" "GETTHEFORECAST BEFORE ENC -> $url" "Set day in col0 "; do
  wait_for_line "$log" "$line"
done
tovo_standin_wait_for_request "$standinLog" "GET ${path} 200 "
sleep 1.5  # revealed 0.4 s after the fill, in a 0.3 s fade
grid_title chosen
screen_shows chosen field "Bergen"
screen_shows chosen recent 0 "Bergen" "City, Vestland" "$resources"
kill "$TOVO_PID" && wait "$TOVO_PID" || true

# Started again: the place chosen last is the start place, and "Last visited" holds it.
againLog="$out/search-again-tovo.log"
e2e_start_focused "$app/tovo" "$againLog"
for line in "Recentdata found" "HAS RECENTS" "GETTHEFORECAST BEFORE ENC -> $url" "Set day in col0 "; do
  wait_for_line "$againLog" "$line"
done
sleep 1.5
grid_title again
screen_shows again recent 0 "Bergen" "City, Vestland" "$resources"

# The row in "Last visited" (its box at (-27, 224), the table at (37, 76) in it): a drag to the
# left shows its "Delete" button at the row's right end, and a click on the button deletes it.
row=322
xdotool mousemove 240 $row mousedown 1
for x in 230 220 210 200 190 180 170 160; do sleep 0.03; xdotool mousemove $x $row; done
xdotool mouseup 1
sleep 0.5
tovo_screenshot "$out/search-swiped.png"
xdotool mousemove 238 $row click 1
wait_for_line "$againLog" "Synced"
screen_shows deleted recent 0 "" "" "$resources"
grid_title deleted
kill "$TOVO_PID" && wait "$TOVO_PID" || true

# The next start finds the stored list empty: no recent place, no start place.
lastLog="$out/search-last-tovo.log"
e2e_start_focused "$app/tovo" "$lastLog"
for line in "no Recents" "NO FAVES"; do
  grep -qF "] $line" "$lastLog" || { echo "no log line: $line" >&2; tovo_log_tail "$lastLog"; exit 1; }
done
tovo_running "$TOVO_PID" || { echo "tovo ended" >&2; exit 1; }
echo "a place found, chosen, shown at the next start and deleted in a real window; screenshots: $out/search-*.png"
