#!/usr/bin/env bash
# Runs the built tovo on a virtual display as a person would use it: checks the screen it
# shows (background, header with the search field, footer credit), types into the search
# field, which holds the keyboard focus from the start, clicks into the field and types on,
# with a compose sequence and a dead key too, checking each time what the field shows; then
# clicks the two web links, whose addresses a stand-in for the desktop's opener writes down,
# and empties the field.
# Started by the launcher that scripts/run.sh uses. Arguments: the build folder, the
# screenshot checker, the resource folder, an output folder, and the build's forecast site
# and maker's site.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/launch.sh"
source "$(dirname "$0")/session.sh"
tovo=$(tovo_program "$1")
check=$2
resources=$3
out=$4
site=$5
maker=$6
mkdir -p "$out"
# A UTF-8 locale, as on a desktop: xdotool types "ø" and Qt finds its compose table by it.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'tovo_launch_stop; rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/.config"
log="$out/frame-tovo.log"
rm -f "$log" "$out"/frame-*.png

# Qt opens web addresses with xdg-open from the PATH; this one only writes them down.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/usr/bin/env bash
printf '%s\n' "\$1" >>"$work/opened"
SH
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

tovo_virtual_display_start
export DISPLAY=$TOVO_DISPLAY
# Today's extremes would add text to the header: none come.
e2e_start_focused "$tovo" "$log" -forecastApiHost "$(tovo_refused_url)"
grep -q "] NO FAVES$" "$log" || { echo "tovo did not start without a place" >&2; exit 1; }

shot() { tovo_screenshot "$out/frame-$1.png" && echo "$out/frame-$1.png"; }
field_shows() {  # step text
  e2e_wait_for_screen "$out/frame-$1.png" "$check" field "$2" ||
    { echo "after $1 the search field does not show \"$2\"" >&2; exit 1; }
}

"$check" frame "$(shot start)" "$resources"
field_shows start ""

# Typing right after the start goes into the search field.
xdotool type --delay 60 "Tr"
field_shows typed "Tr"
# A click in the field past the text puts the caret at its end.
xdotool mousemove 440 50 click 1
# xdotool lends a spare key to "ø", the compose key and the dead stroke, which the US keyboard
# lacks, and takes it back after the delay: long enough for tovo to read the changed map.
xdotool type --delay 300 "omsø"
field_shows clicked "Tromsø"
if "$check" field "$out/frame-clicked.png" "Tromso" >/dev/null 2>&1; then
  echo "the field check cannot tell ø from o" >&2
  exit 1
fi
# The same letter from a compose sequence and from a dead key. Each step changes what the
# field shows, so a screenshot taken too early cannot pass for the next one.
xdotool key BackSpace
field_shows erased "Troms"
xdotool key --delay 300 Multi_key slash o
field_shows composed "Tromsø"
xdotool key BackSpace
field_shows erased-again "Troms"
xdotool key --delay 300 dead_stroke o
field_shows dead-key "Tromsø"

# The credit line and the header's logo open their sites, and the screen stays as it was.
xdotool mousemove 540 735 click 1
xdotool mousemove 962 73 click 1
for _ in $(seq 50); do [ "$(wc -l <"$work/opened" 2>/dev/null || echo 0)" -ge 2 ] && break; sleep 0.1; done
expected=$(printf '%s/\n%s' "$site" "$maker")
[ "$(cat "$work/opened" 2>/dev/null)" == "$expected" ] ||
  { echo "opened: $(cat "$work/opened" 2>/dev/null); expected: $expected" >&2; exit 1; }
field_shows links "Tromsø"
# The search's result table stands over the header while the field holds a place's name; an
# emptied field takes it away.
xdotool key ctrl+a BackSpace
field_shows emptied ""
"$check" frame "$out/frame-emptied.png" "$resources"
kill -0 "$TOVO_PID" || { echo "tovo ended" >&2; exit 1; }
echo "the screen frame works on a virtual display; screenshots: $out/frame-*.png"
