#!/usr/bin/env bash
# The launcher that scripts/run.sh and the end-to-end tests share: it reports the stand-in
# service as up only once it answered, and a stand-in that is missing, stops at start, never
# says it listens or does not answer makes it fail with the reason and the log's last lines.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/launch.sh"
# Where run.sh looks for it.
standin=$(tovo_standin_program "$1")
work=$(mktemp -d)
trap 'tovo_launch_stop; rm -rf "$work"' EXIT
export TOVO_LAUNCH_WAIT=3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The real stand-in on a free port, with its default place lists.
log="$work/standin.log"
tovo_standin_start "$standin" 0 "$log" || { echo "FAIL: the stand-in did not start" >&2; exit 1; }
[[ "$TOVO_STANDIN_URL" == "http://127.0.0.1:${TOVO_STANDIN_PORT}/" ]] || fail "URL $TOVO_STANDIN_URL"
head -n 1 "$log" | grep -qx "tovo-standin listening on http://127.0.0.1:${TOVO_STANDIN_PORT}" ||
  fail "the log does not begin with the start line: $(head -n 1 "$log")"
tovo_standin_wait_for_request "$log" "GET / 200 " 2 || fail "the launcher's request is not in the log"
# Without --places it reads the lists of the build's resources: Bergen is where the list
# puts it, not somewhere made up.
forecast=$(tovo_http_get "$TOVO_STANDIN_PORT" /place/Norway/Vestland/Bergen/Bergen/forecast.xml)
grep -q 'latitude="60\.39' <<<"$forecast" || fail "Bergen is not at the listed latitude: $(grep -o 'latitude="[^"]*"' <<<"$forecast")"
tovo_standin_wait_for_request "$log" "GET /place/Norway/Vestland/Bergen/Bergen/forecast.xml 200 " 2 ||
  fail "the forecast request is not in the log"
if tovo_standin_wait_for_request "$log" "GET /never/asked 200 " 1 2>"$work/absent.err"; then
  fail "a request never made was found"
fi
grep -q "GET / 200 " "$work/absent.err" || fail "no log lines shown when a request is missing"
takenPort=$TOVO_STANDIN_PORT
running=$TOVO_STANDIN_PID

# Stand-ins that fail, and what the message must say.
cat >"$work/never-listens" <<'SH'
#!/usr/bin/env bash
echo "loading symbols"
exec sleep 60
SH
cat >"$work/listens-silently" <<'SH'
#!/usr/bin/env bash
echo "tovo-standin listening on http://127.0.0.1:9"
exec sleep 60
SH
chmod +x "$work/never-listens" "$work/listens-silently"

check_failure() {  # what program port expected-text...
  local what=$1 program=$2 port=$3
  shift 3
  local caseLog="$work/$what.log" status=0
  tovo_standin_start "$program" "$port" "$caseLog" 2>"$work/$what.err" || status=$?
  [ "$status" -ne 0 ] || { fail "$what: the launch succeeded"; return; }
  local text
  for text in "$@"; do
    grep -qF -- "$text" "$work/$what.err" || fail "$what: no \"$text\" in: $(cat "$work/$what.err")"
  done
}
check_failure missing "$work/no-such-program" 0 "no stand-in service program at $work/no-such-program"
check_failure taken-port "$standin" "$takenPort" "stopped at start (exit status 1)" \
  "The last lines of $work/taken-port.log" "cannot listen on 127.0.0.1:$takenPort"
check_failure never-listens "$work/never-listens" 0 "did not start within 3 s" "    loading symbols"
check_failure listens-silently "$work/listens-silently" 0 "listens on 127.0.0.1:9" \
  "got no answer" "    tovo-standin listening on http://127.0.0.1:9"

# Stopping ends what was started, the failed starts included.
pids=("${TOVO_LAUNCHED_PIDS[@]}")
declare -A since
for pid in "${pids[@]}"; do since[$pid]=${TOVO_LAUNCHED_SINCE[$pid]}; done
tovo_running "$running" || fail "the stand-in ended before the stop"
# A number recorded here that now names another process (started at another time): the
# stop must leave that process alone.
sleep 60 &
other=$!
TOVO_LAUNCHED_PIDS+=("$other")
TOVO_LAUNCHED_SINCE[$other]=1
tovo_launch_stop
kill -0 "$other" 2>/dev/null || fail "the stop ended a process it had not started"
kill "$other"
for pid in "${pids[@]}"; do
  [ ! -e "/proc/$pid" ] || [ "$(tovo__start_time "$pid")" != "${since[$pid]}" ] ||
    fail "process $pid still runs after the stop"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "launcher: every case passed"
