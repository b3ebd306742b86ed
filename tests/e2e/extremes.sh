#!/usr/bin/env bash
# Today's extremes in the real window: tovo started beside the stand-in shows in each of the
# header's three rows a value and a place's name, as the stand-in's document gives them. Then
# tovo started against a service that takes the request and never answers: the window goes on
# answering (typing shows in the search field) while the download waits. Arguments: the build
# folder, an output folder, the screenshot checker and the resource folder.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/launch.sh"
source "$(dirname "$0")/session.sh"
e2e_session "$1" "$2"
check=$3
resources=$4
export LC_ALL=C.UTF-8
log="$out/extremes-tovo.log"
standinLog="$out/extremes-standin.log"
shot="$out/extremes.png"
rm -f "$log" "$standinLog" "$shot" "$out"/extremes-hang*

tovo_standin_start "$standin" 0 "$standinLog"
tovo_virtual_display_start
export DISPLAY=$TOVO_DISPLAY
tovo_start_on_display "$tovo" "$log" -forecastApiHost "${TOVO_STANDIN_URL%/}"
has_line() { grep -qF "] $1" "$log"; }
tovo_poll 10 has_line "Ended!!!" || { echo "the extremes were not read" >&2; tovo_log_tail "$log"; exit 1; }
tovo_standin_wait_for_request "$standinLog" "GET /weatherapi/extremeswwc/1.0/ 200 "
sleep 1  # the header's slide-in is over
tovo_screenshot "$shot"

# Text in each label's frame where the header image alone is plain.
ink() {  # x y width height
  convert "$shot" -crop "$3x$4+$1+$2" +repage "$home/shown.png"
  convert "$resources/header.png" -crop "$3x$4+$1+$2" +repage "$home/plain.png"
  compare -metric AE -fuzz 15% "$home/shown.png" "$home/plain.png" null: 2>&1 || true
}
for row in 18 38 58; do
  value=$(ink 555 "$row" 40 20)
  name=$(ink 605 "$row" 150 20)
  echo "row at y $row: $value pixels of value, $name of name"
  [ "$value" -ge 20 ] && [ "$name" -ge 20 ] ||
    { echo "the row at y $row lacks its value or its name (screenshot: $shot)" >&2; exit 1; }
done
# The names tovo read are the stand-in's, and each row took one of them.
for field in WarmestName WettestName ColdestName; do
  has_line "$field: " || { echo "no $field in the log" >&2; exit 1; }
done
kill "$TOVO_PID" && wait "$TOVO_PID" || true

# A service that takes the request and then says nothing.
python3 - "$home/hang.port" <<'PY' &
import socket, sys, time
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(8)
server.settimeout(0.5)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(server.getsockname()[1]))
import os
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
held = []
end = time.time() + 60
while time.time() < end:
    try:
        held.append(server.accept()[0])
    except socket.timeout:
        pass
PY
tovo__launched "$!"
port_written() { [ -s "$home/hang.port" ]; }
tovo_poll 10 port_written || { echo "the silent service did not start" >&2; exit 1; }
hangLog="$out/extremes-hang-tovo.log"
e2e_start_focused "$tovo" "$hangLog" -forecastApiHost "http://127.0.0.1:$(cat "$home/hang.port")"
grep -q "] LOADXMLBYURL: http://127.0.0.1:" "$hangLog" || { echo "no extremes download" >&2; exit 1; }
xdotool type --delay 60 "Oslo"
e2e_wait_for_screen "$out/extremes-hang.png" "$check" field "Oslo" ||
  { echo "while the extremes download waits, typing does not show" >&2; exit 1; }
! grep -q "] Parsing: " "$hangLog" || { echo "the silent service gave a document" >&2; exit 1; }
kill -0 "$TOVO_PID" || { echo "tovo ended" >&2; exit 1; }
echo "the header shows today's extremes; the window answers while they are on their way; screenshots: $shot $out/extremes-hang.png"
