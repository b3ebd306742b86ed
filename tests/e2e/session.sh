# What the end-to-end scripts share, sourced after scripts/lib/launch.sh.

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
  python3 "$(dirname "${BASH_SOURCE[0]}")/../support/keyed_archive.py" defaults \
    "$XDG_CONFIG_HOME/tovo/tovo.plist" "fav005=Favorite:$home/fav.json"
}
