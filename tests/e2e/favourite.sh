#!/usr/bin/env bash
# The favourite in the real window beside the stand-in. Bergen's grid is up; a click on the
# star pops the added-to-favourites card up in the middle of the screen, and once it has faded
# the favourite box shows Bergen with its first period and the favourite is stored. tovo
# started again takes the favourite as its start place and shows it in the box; the pressure
# box shows the first three periods' pressures and time spans with their trend arrows. Every
# text and image is checked in the screenshots against what the stand-in's forecast document
# gives (read here with Python's own XML reader). Arguments: the build folder, an output
# folder, the screenshot checker and the resource folder. Screenshots in OUT.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/launch.sh"
source "$(dirname "$0")/session.sh"
e2e_session "$1" "$2"
check=$3
resources=$4
export LC_ALL=C.UTF-8
log="$out/favourite-star-tovo.log"
againLog="$out/favourite-again-tovo.log"
standinLog="$out/favourite-standin.log"
rm -f "$log" "$againLog" "$standinLog" "$out"/favourite-*.png

tovo_standin_start "$standin" 0 "$standinLog"
place="/place/Norway/Vestland/Bergen/Bergen/forecast.xml"
url="${TOVO_STANDIN_URL%/}${place}"
# Bergen chosen in an earlier run: the place tovo starts with.
cat >"$home/recent.json" <<JSON
[{"placeName": "Bergen", "countyName": "Vestland", "communeName": "Bergen",
  "countryName": "Norway", "xmlurl": "$url", "placetype": "City"}]
JSON
mkdir -p "$XDG_CONFIG_HOME/tovo"
python3 "$e2e_keyed_archive" defaults "$XDG_CONFIG_HOME/tovo/tovo.plist" \
  "recent007=aRecentObject:$home/recent.json"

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
  eval "$(expected)"
  "$check" label "$1" 18 184 167 23 bold 14 black left "Bergen"
  "$check" label "$1" 213 189 73 18 Arial 10 black left "$fav_span"
  "$check" label "$1" 38 194 66 58 bold 36 "$fav_colour" left "$fav_temperature"
  "$check" label "$1" 193 209 60 18 Arial 10 darkGray right "$fav_wind"
  "$check" label "$1" 193 220 60 18 Arial 10 darkGray right "$fav_rain"
  "$check" image "$1" 93 197 48 48 "$resources" "$fav_symbol"
}
pressure_box_shows() { # SHOT
  eval "$(expected)"
  "$check" label "$1" 13 565 260 60 bold 45 darkGray center "$p1"
  "$check" label "$1" 13 590 260 60 bold 11 darkGray center "$span1"
  "$check" image "$1" 33 665 22 29 "$resources" "$trend12"
  "$check" label "$1" 48 654 80 40 bold 24 darkGray center "$p2"
  "$check" label "$1" 48 679 80 40 bold 11 darkGray center "$span2"
  "$check" image "$1" 148 665 22 29 "$resources" "$trend23"
  "$check" label "$1" 163 654 80 40 bold 24 darkGray center "$p3"
  "$check" label "$1" 163 679 80 40 bold 11 darkGray center "$span3"
}
# The added-to-favourites card, centred at (512, 384) at its own size (260 x 160).
overlay_shown() { "$check" image "$1" 382 304 260 160 "$resources" addedFav.png; }
log_has() { grep -qF "] $2" "$1"; } # LOG LINE
# Waits until tovo has laid out Bergen's grid and revealed it.
grid_shown() { # LOG
  tovo_poll 10 log_has "$1" "Set day in col0 " ||
    { echo "no grid laid out" >&2; tovo_log_tail "$1"; exit 1; }
  sleep 1.5
}

tovo_virtual_display_start
tovo_start_on_display "$tovo" "$log" -forecastApiHost "${TOVO_STANDIN_URL%/}"
grep -q "] HAS RECENTS$" "$log" || { echo "tovo did not start with the recent place" >&2; exit 1; }
grid_shown "$log"
tovo_screenshot "$out/favourite-before.png"
if overlay_shown "$out/favourite-before.png" 2>/dev/null; then
  echo "the added-to-favourites card shows before the star was clicked" >&2
  exit 1
fi
if "$check" label "$out/favourite-before.png" 18 184 167 23 bold 14 black left "Bergen" 2>/dev/null; then
  echo "the favourite box names Bergen before the star was clicked" >&2
  exit 1
fi

window=$(DISPLAY="$TOVO_DISPLAY" xdotool search --sync --name '^tovo$' | head -n 1)
# The star at the grid's lower left: the grid at (254, 121), the star at (45, 572, 25, 25).
DISPLAY="$TOVO_DISPLAY" xdotool mousemove --window "$window" 311 705 click 1
# Popped in after 0.2 s, faded from 1.0 s on.
sleep 0.4
tovo_screenshot "$out/favourite-card.png"
overlay_shown "$out/favourite-card.png"
sleep 1.5
tovo_screenshot "$out/favourite-star.png"
if overlay_shown "$out/favourite-star.png" 2>/dev/null; then
  echo "the added-to-favourites card did not fade" >&2
  exit 1
fi
favourite_box_shows "$out/favourite-star.png"
pressure_box_shows "$out/favourite-star.png"
# The start-up took the place's name, county and address, not its municipality.
e2e_expect_favourite Bergen Vestland null "$url"
tovo_running "$TOVO_PID" || { echo "tovo exited early" >&2; exit 1; }
kill "$TOVO_PID" && wait "$TOVO_PID" || true

# Started again, tovo begins with the favourite and shows it in the box.
tovo_start_on_display "$tovo" "$againLog" -forecastApiHost "${TOVO_STANDIN_URL%/}"
grep -q "] HAS FAVES$" "$againLog" || { echo "tovo did not start with the favourite" >&2; exit 1; }
grid_shown "$againLog"
tovo_screenshot "$out/favourite-again.png"
favourite_box_shows "$out/favourite-again.png"
pressure_box_shows "$out/favourite-again.png"
e2e_expect_favourite Bergen Vestland null "$url"
tovo_running "$TOVO_PID" || { echo "tovo exited early" >&2; exit 1; }
echo "the star made Bergen the favourite, shown in its box after a restart; screenshots in $out/favourite-*.png"
