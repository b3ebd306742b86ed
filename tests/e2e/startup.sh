#!/usr/bin/env bash
# Starts the stand-in service and the built tovo the way scripts/run.sh starts them (the same
# launcher), on a virtual display with a fresh home folder; checks that the service answered
# through that launch, that tovo comes up (its window, the start-up's log lines) and saves a
# screenshot. Then starts tovo again with a favourite stored as another program writes it
# (the archive script, in the XML form of the defaults file): tovo requests that place's
# forecast from the stand-in and lays its grid out in the real window, which saves the
# favourite again; a second screenshot.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/launch.sh"
source "$(dirname "$0")/session.sh"
e2e_session "$1" "$2"
log="$out/tovo.log"
standinLog="$out/standin.log"
shot="$out/startup.png"
favouriteLog="$out/favourite-tovo.log"
favouriteShot="$out/favourite.png"
rm -f "$log" "$standinLog" "$shot" "$favouriteLog" "$favouriteShot"

tovo_standin_start "$standin" 0 "$standinLog"
head -n 1 "$standinLog" | grep -qx "tovo-standin listening on ${TOVO_STANDIN_URL%/}" ||
  { echo "the stand-in's log does not begin with its start line" >&2; exit 1; }
# The launcher's own request reached the service and was answered.
tovo_standin_wait_for_request "$standinLog" "GET / 200 "

# A first start: nothing is stored in the fresh configuration folder, so tovo has no start
# place and asks the service for no forecast; only for today's extremes, from this stand-in.
api=(-forecastApiHost "${TOVO_STANDIN_URL%/}")
tovo_virtual_display_start
tovo_start_on_display "$tovo" "$log" "${api[@]}"
sleep 1
DISPLAY="$TOVO_DISPLAY" xwininfo -root -tree | grep -q '"tovo": ("tovo" "tovo")  1024x768' ||
  { echo "no 1024x768 tovo window" >&2; exit 1; }
tovo_screenshot "$shot"
tovo_running "$TOVO_PID" || { echo "tovo exited early" >&2; exit 1; }

for line in "VDDDLLLL" "init recentarray" "allPlaces: " "NO FAVES" "Ended initialization"; do
  grep -q "] $line" "$log" || { echo "missing log line: $line" >&2; cat "$log" >&2; exit 1; }
done
# The place lists that ship with tovo were all read.
grep -Eq "\] allPlaces: [0-9]{4,}$" "$log" || { echo "place lists not read" >&2; exit 1; }
! grep -q "^GET /place/" "$standinLog" || { echo "a forecast was asked for with no place stored" >&2; exit 1; }
tovo_standin_wait_for_request "$standinLog" "GET /weatherapi/extremeswwc/1.0/ 200 "
has_extremes() { grep -q "] Ended!!!$" "$log"; }
tovo_poll 10 has_extremes || { echo "the extremes document was not read to its end" >&2; tovo_log_tail "$log"; exit 1; }
[ ! -e "$XDG_CONFIG_HOME/tovo/tovo.plist" ] || { echo "the first start wrote the defaults" >&2; exit 1; }
echo "tovo started on a virtual display beside the stand-in at $TOVO_STANDIN_URL; screenshot: $shot"
kill "$TOVO_PID" && wait "$TOVO_PID" || true

# The next start, with Bergen on this stand-in stored as the favourite.
path="/place/Norway/Vestland/Bergen/Bergen/forecast.xml"
e2e_store_bergen "${TOVO_STANDIN_URL%/}${path}"
stored=$(cat "$XDG_CONFIG_HOME/tovo/tovo.plist")
tovo_start_on_display "$tovo" "$favouriteLog" "${api[@]}"
has_line() { grep -qF "] $1" "$favouriteLog"; }
# The request goes out 0.5 s after start-up; the grid is filled once the document is read.
for line in "init recentarray" "HAS FAVES" "GETTHEFORECAST BEFORE ENC -> ${TOVO_STANDIN_URL%/}${path}" \
  "Set day in col0 "; do
  tovo_poll 10 has_line "$line" || { echo "no log line: $line" >&2; tovo_log_tail "$favouriteLog"; exit 1; }
done
tovo_standin_wait_for_request "$standinLog" "GET ${path} 200 "
# Revealed 0.4 s after the fill, in a 0.3 s fade.
sleep 1.5
tovo_running "$TOVO_PID" || { echo "tovo exited early" >&2; exit 1; }
tovo_screenshot "$favouriteShot"
# The grid's title and first row of tiles, above where the loading box stands: drawn there,
# the area is far from one flat colour, and far from the first start's screen, which shows
# the background there.
area="400x150+300+150"
spread() {
  convert "$1" -crop "$area" +repage -colorspace Gray -format '%[fx:standard_deviation]' info:
}
change=$(convert \( "$shot" -crop "$area" +repage \) \( "$favouriteShot" -crop "$area" +repage \) \
  -compose difference -composite -colorspace Gray -format '%[fx:mean]' info:)
awk -v change="$change" -v grid="$(spread "$favouriteShot")" 'BEGIN { exit !(change > 0.2 && grid > 0.05) }' ||
  { echo "no grid where it belongs (grey spread $(spread "$favouriteShot"), change from the first start $change)" >&2; exit 1; }
# The grid fill of the favourite's forecast made it the favourite again and saved it: the same
# place and address, now without the municipality, which the start-up does not take over.
[ "$(cat "$XDG_CONFIG_HOME/tovo/tovo.plist")" != "$stored" ] ||
  { echo "the favourite was not saved again after its forecast was shown" >&2; exit 1; }
e2e_expect_favourite Bergen Vestland null "${TOVO_STANDIN_URL%/}${path}"
echo "tovo started again with the stored favourite Bergen and laid out its grid; screenshot: $favouriteShot"
