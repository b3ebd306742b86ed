# What the end-to-end scripts share, sourced after scripts/lib/launch.sh.

# The tests' archive script, which reads and writes saved places with Python's own reader.
e2e_keyed_archive="$(dirname "${BASH_SOURCE[0]}")/../support/keyed_archive.py"

# e2e_session BUILD OUT
# Sets tovo and standin (the built programs, where run.sh looks for them) and out (OUT, made),
# and gives the run a fresh home folder (home), removed at the end together with everything
# the launcher started.
e2e_session() {
  tovo=$(tovo_program "$1")
  standin=$(tovo_standin_program "$1")
  out=$2
  mkdir -p "$out"
  home=$(mktemp -d)
  trap 'tovo_launch_stop; rm -rf "$home"' EXIT
  export HOME="$home" XDG_CONFIG_HOME="$home/.config"
}

# e2e_store_bergen ADDRESS
# Stores Bergen with that forecast address as the favourite, as another program writes the
# defaults file (the tests' archive script, in the file's XML form).
e2e_store_bergen() {
  cat >"$home/fav.json" <<JSON
[{"communeName": "Bergen", "placeName": "Bergen", "countyName": "Vestland",
  "xmlurl": "$1"}]
JSON
  mkdir -p "$XDG_CONFIG_HOME/tovo"
  python3 "$e2e_keyed_archive" defaults \
    "$XDG_CONFIG_HOME/tovo/tovo.plist" "fav005=Favorite:$home/fav.json"
}

# e2e_expect_favourite NAME COUNTY MUNICIPALITY ADDRESS
# Fails, saying what is stored, unless the defaults file holds that one favourite, its keys in
# their stored order; a MUNICIPALITY of "null" stands for none.
e2e_expect_favourite() {
  python3 "$e2e_keyed_archive" read "$XDG_CONFIG_HOME/tovo/tovo.plist" fav005 | python3 -c '
import json, sys
name, county, commune, url = sys.argv[1:]
want = [{"$class": "Favorite", "$keys": ["communeName", "placeName", "countyName", "xmlurl"],
         "communeName": None if commune == "null" else commune, "placeName": name,
         "countyName": county, "xmlurl": url}]
got = json.load(sys.stdin)
sys.exit(0 if got == want else "stored favourite: %s" % got)' "$@"
}

# e2e_start_focused PROGRAM LOG [ARGUMENT...]
# Starts tovo on TOVO_DISPLAY (tovo_start_on_display), lets the header's slide-in end and
# gives tovo's window the keyboard focus, as a window manager gives it to a program it starts.
e2e_start_focused() {
  tovo_start_on_display "$@" || return 1
  sleep 1
  local window
  window=$(DISPLAY="$TOVO_DISPLAY" xdotool search --sync --name '^tovo$' | head -n 1)
  DISPLAY="$TOVO_DISPLAY" xdotool windowfocus --sync "$window"
}

# e2e_wait_for_screen SHOT CHECK MODE ARG...
# Takes screenshots of the virtual display into SHOT until the screenshot checker CHECK passes
# (`CHECK MODE SHOT ARG...`), for five seconds at most: tovo draws what it was sent a little
# later. Prints the checker's lines; when it never passes, prints its last complaint and fails.
e2e_wait_for_screen() {
  local shot=$1 check=$2 mode=$3 said=""
  shift 3
  for _ in $(seq 25); do
    sleep 0.2
    tovo_screenshot "$shot" || return 1
    if said=$("$check" "$mode" "$shot" "$@" 2>&1); then
      echo "$said"
      return 0
    fi
  done
  echo "$said" >&2
  return 1
}

# e2e_tovo_on_standin RESOURCES SITE
# Sets app to a copy of tovo whose place lists give forecast addresses on the stand-in started
# here (TOVO_STANDIN_URL) instead of the build's site SITE: the program beside the same other
# resources (tovo finds them beside itself), the two lists rewritten.
e2e_tovo_on_standin() {
  local resources=$1 site=$2 f list
  app="$home/app"
  mkdir -p "$app/resources"
  cp "$tovo" "$app/tovo"
  for f in "$resources"/*; do ln -s "$f" "$app/resources/$(basename "$f")"; done
  for list in noreg verda; do
    rm "$app/resources/$list.txt"
    sed "s|${site}/place/|${TOVO_STANDIN_URL}place/|g" "$resources/$list.txt" >"$app/resources/$list.txt"
  done
  grep -q "${TOVO_STANDIN_URL}place/Norway/Vestland/Bergen/Bergen/forecast.xml" "$app/resources/noreg.txt" ||
    { echo "Bergen's address was not rewritten" >&2; return 1; }
}
