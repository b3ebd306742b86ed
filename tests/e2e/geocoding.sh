#!/usr/bin/env bash
# Places that neither built-in list holds, looked up as a person does it in the real window:
# typing a name shows "Searching for location..." while the geocoder has not answered (the
# stand-in is held stopped meanwhile), then the places the stand-in's geocoder found for it;
# a place abroad (Kiruna) and a Norwegian one typed without its ø (Tromso). tovo's compiled-in
# settings name the geocoding service on the build's own port, so the stand-in listens there,
# in a network of this test's own. Started by the launcher that scripts/run.sh uses.
# Arguments: the build folder, the screenshot checker, an output folder, the stand-in's port.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/launch.sh"
source "$(dirname "$0")/session.sh"
tovo_private_network "$0" "$@"
check=$2
port=$4
e2e_session "$1" "$3"
export LC_ALL=C.UTF-8
log="$out/geocoding-tovo.log"
standinLog="$out/geocoding-standin.log"
rm -f "$log" "$standinLog" "$out"/geocoding-*.png

has_line() { grep -qF "] $1" "$log"; }
lookups() { grep -c "] start internet lookup$" "$log" || true; }
more_lookups_than() { [ "$(lookups)" -gt "$1" ]; }
wait_line() {
  tovo_poll 10 has_line "$1" || { echo "no log line: $1" >&2; tovo_log_tail "$log"; exit 1; }
}
screen_shows() {  # step check-arguments...
  e2e_wait_for_screen "$out/geocoding-$1.png" "$check" "${@:2}" ||
    { echo "after $1 the screen does not show what it should" >&2; exit 1; }
}

# The stand-in starts once tovo has asked in vain for its first ad: with no banner on the
# screen, the first rows of the result table, which a banner would partly cover, are in view.
tovo_virtual_display_start
export DISPLAY=$TOVO_DISPLAY
e2e_start_focused "$tovo" "$log"
grep -q "] NO FAVES$" "$log" || { echo "tovo did not start without a place" >&2; exit 1; }
wait_line "bannerViewDidFailToReceiveAdWithError"
tovo_standin_start "$standin" "$port" "$standinLog"
# A stopped stand-in cannot end when the launcher stops it.
trap 'if tovo_running "${TOVO_STANDIN_PID:-0}"; then kill -CONT "$TOVO_STANDIN_PID"; fi; tovo_launch_stop; rm -rf "$home"' EXIT

# look_up STEP TEXT: types TEXT while the stand-in is stopped, so that the placeholder row
# stays until it goes on; the lists find places for its first letters, nothing for the rest.
look_up() {
  local before
  before=$(lookups)
  kill -STOP "$TOVO_STANDIN_PID"
  xdotool type --delay 150 "$2"
  tovo_poll 10 more_lookups_than "$before" || { echo "no lookup for $2" >&2; exit 1; }
  screen_shows "$1-searching" field "$2"
  screen_shows "$1-searching" result 0 "Searching for location..." ", "
  kill -CONT "$TOVO_STANDIN_PID"
  tovo_standin_wait_for_request "$standinLog" "GET /maps/api/geocode/json?address=$2&sensor=false 200 "
}

# Abroad: the place is named after its municipality, the second-level region the data gives.
look_up kiruna "Kiruna"
wait_line "Add International: Sweden - Norrbotten - Kiruna Kommun "
screen_shows kiruna-found result 0 "Kiruna Kommun" "Norrbotten, Sweden"
grep -q "] Add Norwegian" "$log" && { echo "a place in Norway for Kiruna" >&2; exit 1; }

# clear STEP: empties the search field a letter at a time, as a person does.
clear() {
  local i
  for i in $(seq 8); do xdotool key BackSpace; sleep 0.1; done
  screen_shows "$1" field ""
}

# In Norway: the locality over its county twice; the lists do not find "tromso".
clear cleared
look_up tromso "Tromso"
wait_line "Add Norwegian: Norway - Troms - Troms"
screen_shows tromso-found result 0 "Troms$(printf '\xc3\xb8')" "Troms, Troms"

# Several places, in the geocoder's order: the largest first, each under its own name or its
# municipality's.
clear cleared-again
look_up skel "Skel"
screen_shows skel-found result 0 "Lancashire" "England, United Kingdom"
screen_shows skel-found result 1 "Skellefte$(printf "\xc3\xa5") Kommun" "V$(printf "\xc3\xa4")sterbotten, Sweden"
screen_shows skel-found result 4 "Skeldon" "East Berbice-Corentyne, Guyana"

tovo_running "$TOVO_PID" || { echo "tovo ended" >&2; exit 1; }
echo "looked-up places in a real window; screenshots: $out/geocoding-*.png"
