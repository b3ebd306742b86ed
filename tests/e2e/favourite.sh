#!/usr/bin/env bash
# The favourite in the real window beside the stand-in. "berg" typed into the search field and
# a click on Bergen show Bergen's grid; a click on the star pops the added-to-favourites card up
# in the middle of the screen, and once it has faded the favourite box shows Bergen with its
# first period, Bergen's row in "Last visited" bears the favourite's star and the favourite is
# stored. tovo started again takes the favourite as its start place and shows it in the box;
# the pressure box shows the first three periods' pressures and time spans with their trend
# arrows. Every text and image is checked in the screenshots against what the stand-in's
# forecast document gives (read here with Python's own XML reader). Arguments: the build
# folder, an output folder, the screenshot checker, the resource folder and the build's
# forecast site. Screenshots in OUT.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/launch.sh"
source "$(dirname "$0")/session.sh"
e2e_session "$1" "$2"
checker=$3
resources=$4
site=$5
export LC_ALL=C.UTF-8
log="$out/star-tovo.log"
againLog="$out/star-again-tovo.log"
standinLog="$out/star-standin.log"
rm -f "$log" "$againLog" "$standinLog" "$out"/star-*.png

tovo_standin_start "$standin" 0 "$standinLog"
e2e_tovo_on_standin "$resources" "$site"
place="/place/Norway/Vestland/Bergen/Bergen/forecast.xml"
url="${TOVO_STANDIN_URL%/}${place}"
# No extremes in the header: they would only slow the start.
extremes=(-forecastApiHost "$(tovo_refused_url)")

# What the boxes must show of the forecast document, as shell assignments.
expected() {
  python3 - "$url" <<'PY'
import shlex, sys, urllib.request
import xml.etree.ElementTree as ET

periods = ET.fromstring(urllib.request.urlopen(sys.argv[1]).read()).findall("./forecast/tabular/time")
if len(periods) < 3:
    sys.exit("the forecast has fewer than three periods")
def hm(t):
    return ":".join(t.split("T")[1].split(":")[:2])
def span(p):
    return "%s - %s" % (hm(p.get("from")), hm(p.get("to")))
first = periods[0]
temperature = first.find("temperature").get("value")
rain = first.find("precipitation")
wind = first.find("windSpeed").get("mps")
pressures = [p.find("pressure").get("value") for p in periods[:3]]
# A trend arrow keeps the one it had for an equal value: after start-up the up arrow.
def trend(a, b):
    return "uparrow.png" if float(a) <= float(b) else "downarrow.png"
values = {
    "fav_span": span(first),
    "fav_temperature": temperature + "\u02da",
    "fav_colour": "blue" if int(float(temperature)) < 1 else "red",
    "fav_wind": wind + " m/s",
    "fav_rain": ("%s - %s mm" % (rain.get("minvalue"), rain.get("maxvalue"))
                 if float(rain.get("maxvalue") or 0) > 0 else rain.get("value") + " mm"),
    "fav_symbol": first.find("symbol").get("number") + ".png",
    "p1": pressures[0] + " hPa", "p2": pressures[1], "p3": pressures[2],
    "span1": span(periods[0]), "span2": span(periods[1]), "span3": span(periods[2]),
    "trend12": trend(pressures[0], pressures[1]), "trend23": trend(pressures[1], pressures[2]),
}
for key, value in values.items():
    print("%s=%s" % (key, shlex.quote(value)))
PY
}

# The favourite box at (-27, 122) and the pressure box at (-27, 490), their views in screen
# points: each text and image as the document gives it.
favourite_box_shows() { # SHOT
  eval "$(expected)" &&
    "$checker" label "$1" 18 184 167 23 bold 14 black left "Bergen" &&
    "$checker" label "$1" 213 189 73 18 Arial 10 black left "$fav_span" &&
    "$checker" label "$1" 38 194 66 58 bold 36 "$fav_colour" left "$fav_temperature" &&
    "$checker" label "$1" 193 209 60 18 Arial 10 darkGray right "$fav_wind" &&
    "$checker" label "$1" 193 220 60 18 Arial 10 darkGray right "$fav_rain" &&
    "$checker" image "$1" 93 197 48 48 "$resources" "$fav_symbol"
}
pressure_box_shows() { # SHOT
  eval "$(expected)" &&
    "$checker" label "$1" 13 565 260 60 bold 45 darkGray center "$p1" &&
    "$checker" label "$1" 13 590 260 60 bold 11 darkGray center "$span1" &&
    "$checker" image "$1" 33 665 22 29 "$resources" "$trend12" &&
    "$checker" label "$1" 48 654 80 40 bold 24 darkGray center "$p2" &&
    "$checker" label "$1" 48 679 80 40 bold 11 darkGray center "$span2" &&
    "$checker" image "$1" 148 665 22 29 "$resources" "$trend23" &&
    "$checker" label "$1" 163 654 80 40 bold 24 darkGray center "$p3" &&
    "$checker" label "$1" 163 679 80 40 bold 11 darkGray center "$span3"
}
# The added-to-favourites card, centred at (512, 384) at its own size (260 x 160).
card_shown() { "$checker" image "$1" 382 304 260 160 "$resources" addedFav.png; }
# The screen's parts as modes of a checker, for e2e_wait_for_screen: the screenshot checker's
# own, and "boxes" (both boxes as the forecast document gives them) and "no-card".
shows() { # MODE SHOT ARG...
  case $1 in
  boxes) favourite_box_shows "$2" && pressure_box_shows "$2" ;;
  no-card) if card_shown "$2" >/dev/null 2>&1; then echo "the card still shows" >&2; return 1; fi ;;
  *) "$checker" "$@" ;;
  esac
}
log_has() { grep -qF "] $2" "$1"; } # LOG LINE
# Waits until tovo has laid out Bergen's grid and revealed it.
grid_shown() { # LOG
  tovo_poll 10 log_has "$1" "Set day in col0 " ||
    { echo "no grid laid out" >&2; tovo_log_tail "$1"; exit 1; }
  sleep 1.5
}

# Waits for the screen to show what the checker is asked; the last screenshot is kept.
screen_shows() { # step check-arguments...
  e2e_wait_for_screen "$out/star-$1.png" shows "${@:2}" ||
    { echo "after $1 the screen does not show what it should" >&2; exit 1; }
}

tovo_virtual_display_start
export DISPLAY=$TOVO_DISPLAY
e2e_start_focused "$app/tovo" "$log" "${extremes[@]}"
grep -q "] NO FAVES$" "$log" || { echo "tovo did not start without a place" >&2; exit 1; }
xdotool type --delay 150 "berg"
screen_shows typed result 0 "Bergen" "City, Vestland"
xdotool mousemove 370 87 click 1
tovo_standin_wait_for_request "$standinLog" "GET ${place} 200 "
grid_shown "$log"
screen_shows chosen recent 0 "Bergen" "City, Vestland" "$resources"
tovo_screenshot "$out/star-before.png"
if card_shown "$out/star-before.png" 2>/dev/null; then
  echo "the added-to-favourites card shows before the star was clicked" >&2
  exit 1
fi
if favourite_box_shows "$out/star-before.png" 2>/dev/null; then
  echo "the favourite box shows Bergen before the star was clicked" >&2
  exit 1
fi

# The star at the grid's lower left: the grid at (254, 121), the star at (45, 572, 25, 25).
xdotool mousemove 311 705 click 1
# The card pops in over 0.2 s and fades from 1.0 s on: one of the screenshots taken as fast as
# they come in the first second and a half shows it whole.
start=$(date +%s%N)
frames=()
while (( $(date +%s%N) - start < 1500000000 )); do
  frames+=("$out/star-card-${#frames[@]}.png")
  tovo_screenshot "${frames[-1]}"
done
card=""
for frame in "${frames[@]}"; do
  if [ -z "$card" ] && card_shown "$frame" 2>/dev/null; then card=$frame; fi
done
[ -n "$card" ] || { echo "no screenshot of ${#frames[@]} shows the added-to-favourites card" >&2; exit 1; }
mv "$card" "$out/star-card.png"
rm -f "$out"/star-card-*.png
screen_shows star no-card
screen_shows star boxes
screen_shows star recent 0 "Bergen" "City, Vestland" "$resources" starred
# The chosen result gave the place its municipality.
e2e_expect_favourite Bergen Vestland Bergen "$url"
tovo_running "$TOVO_PID" || { echo "tovo exited early" >&2; exit 1; }
kill "$TOVO_PID" && wait "$TOVO_PID" || true

# Started again, tovo begins with the favourite and shows it in the box.
e2e_start_focused "$app/tovo" "$againLog" "${extremes[@]}"
grep -q "] HAS FAVES$" "$againLog" || { echo "tovo did not start with the favourite" >&2; exit 1; }
grid_shown "$againLog"
screen_shows again boxes
screen_shows again recent 0 "Bergen" "City, Vestland" "$resources" starred
# Saved again after the grid fill, from the start place, which has no municipality.
e2e_expect_favourite Bergen Vestland null "$url"
tovo_running "$TOVO_PID" || { echo "tovo exited early" >&2; exit 1; }
echo "the star made the chosen Bergen the favourite, shown in its box after a restart; screenshots in $out/star-*.png"
