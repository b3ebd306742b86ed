#!/usr/bin/env bash
# tovo in the real window beside the stand-in, with Bergen stored as the favourite: once its
# grid is up, a click on the graph button flips it over to Bergen's meteogram (fetched from the
# stand-in), and a click on the button in the same place flips back to the grid. Screenshots
# of the grid, of the flip under way, of the meteogram and of the grid again are kept in OUT.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/launch.sh"
source "$(dirname "$0")/session.sh"
e2e_session "$1" "$2"
log="$out/meteogram-tovo.log"
standinLog="$out/meteogram-standin.log"
rm -f "$log" "$standinLog" "$out"/meteogram-*.png

tovo_standin_start "$standin" 0 "$standinLog"
place="/place/Norway/Vestland/Bergen/Bergen"
e2e_store_bergen "${TOVO_STANDIN_URL%/}${place}/forecast.xml"

tovo_virtual_display_start
# Today's extremes from this stand-in too, not from whatever answers on the build's port.
tovo_start_on_display "$tovo" "$log" -forecastApiHost "${TOVO_STANDIN_URL%/}"
tovo_standin_wait_for_request "$standinLog" "GET ${place}/forecast.xml 200 "
has_line() { grep -qF "] $1" "$log"; }
tovo_poll 10 has_line "Set day in col0 " || { echo "no grid laid out" >&2; tovo_log_tail "$log"; exit 1; }
sleep 1.5 # the reveal
tovo_screenshot "$out/meteogram-grid.png"

window=$(DISPLAY="$TOVO_DISPLAY" xdotool search --sync --name '^tovo$' | head -n 1)
click() { # x y in the window's points
  DISPLAY="$TOVO_DISPLAY" xdotool mousemove --window "$window" "$1" "$2" click 1
}
# The graph button at the grid's lower right; the meteogram view's back button stands on it.
click 1002 708
sleep 0.1
tovo_screenshot "$out/meteogram-flip.png"
tovo_standin_wait_for_request "$standinLog" "GET ${place}/meteogram.png 200 "
sleep 1
tovo_screenshot "$out/meteogram-shown.png"
tovo_running "$TOVO_PID" || { echo "tovo exited early" >&2; exit 1; }

# The mean and the spread of the brightness of a part of a screenshot.
stats() {
  convert "$1" -crop "$2" +repage -format '%[fx:mean] %[fx:standard_deviation]\n' info:
}
# The image area (38, 163, 723, 272 in the meteogram view, which covers the grid at 254, 121):
# no longer a flat grey, but a drawing with detail.
read -r mean spread < <(stats "$out/meteogram-shown.png" 723x272+292+284)
awk -v m="$mean" -v s="$spread" 'BEGIN { exit !(s > 0.05 && m > 0.6) }' ||
  { echo "no meteogram in the image area (mean $mean, spread $spread)" >&2; exit 1; }
# The title band over the meteogram, where the grid shows its tiles.
read -r gridMean _ < <(stats "$out/meteogram-grid.png" 600x60+330+140)
read -r shownMean _ < <(stats "$out/meteogram-shown.png" 600x60+330+140)
awk -v g="$gridMean" -v s="$shownMean" 'BEGIN { exit !(s < g - 0.15) }' ||
  { echo "the meteogram view's head is not over the grid (grid $gridMean, now $shownMean)" >&2; exit 1; }

click 1002 708
sleep 1
tovo_screenshot "$out/meteogram-back.png"
read -r backMean backSpread < <(stats "$out/meteogram-back.png" 723x272+292+284)
read -r gridMean gridSpread < <(stats "$out/meteogram-grid.png" 723x272+292+284)
awk -v a="$backMean" -v b="$gridMean" -v c="$backSpread" -v d="$gridSpread" \
  'BEGIN { d1 = a - b; d2 = c - d; exit !(d1 < 0.01 && d1 > -0.01 && d2 < 0.01 && d2 > -0.01) }' ||
  { echo "the grid is not back as it was" >&2; exit 1; }
tovo_running "$TOVO_PID" || { echo "tovo exited early" >&2; exit 1; }
echo "the graph button flipped Bergen's grid to its meteogram and back; screenshots in $out/meteogram-*.png"
