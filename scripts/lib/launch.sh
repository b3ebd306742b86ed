# Starting tovo and what it needs, the one way scripts/run.sh and the end-to-end tests both
# start them: the stand-in service, a virtual display, the program. Sourced, not run. Every
# function says why when something does not come up and returns non-zero; tovo_launch_stop
# ends whatever was started here, by process id.
#
# Settings (environment): TOVO_LAUNCH_WAIT, seconds to wait for each start (default 20).

# The processes started here, each with its start time: the number of a process that has
# ended and been reaped can soon be another's, and that one must never be signalled.
TOVO_LAUNCHED_PIDS=()
declare -A TOVO_LAUNCHED_SINCE=()

# Where the build (scripts/build.sh: build/) puts the two programs.
tovo_program() { echo "$1/tovo"; }
tovo_standin_program() { echo "$1/tovo-standin"; }

# tovo_poll SECONDS COMMAND...
# Runs COMMAND every tenth of a second until it succeeds (0), says to give up (2, returned
# at once) or SECONDS have passed (1).
tovo_poll() {
  local tries=$(( $1 * 10 )) status
  shift
  while true; do
    if "$@"; then return 0; else status=$?; fi
    [ "$status" -ne 2 ] || return 2
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# The start time of process PID (clock ticks after boot), or nothing when there is none.
tovo__start_time() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  # After "PID (NAME) " the fields count from the third; the start time is the 22nd.
  read -r -a fields <<<"${stat##*) }"
  echo "${fields[19]}"
}

# Records process PID, just started in the background, as started here.
tovo__launched() {
  TOVO_LAUNCHED_PIDS+=("$1")
  TOVO_LAUNCHED_SINCE[$1]=$(tovo__start_time "$1")
}

# Whether the process PID started here still runs; 2 (give up, for tovo_poll) when it has
# ended.
tovo_running() {
  local since=${TOVO_LAUNCHED_SINCE[$1]:-}
  [ -n "$since" ] && [ "$(tovo__start_time "$1")" = "$since" ] || return 2
}

# Ends the process PID started here, if it still runs, and waits for it.
tovo__end() {
  tovo_running "$1" || return 0
  kill "$1" 2>/dev/null || return 0
  wait "$1" 2>/dev/null || true
}

# Sets TOVO_EXIT_STATUS to the exit status of the ended child process PID (in this shell:
# a subshell cannot wait for it).
tovo_reap() {
  TOVO_EXIT_STATUS=0
  wait "$1" || TOVO_EXIT_STATUS=$?
}

# The last lines of a log, indented, for a message that says why.
tovo_log_tail() {
  if [ -s "$1" ]; then
    tail -n "${2:-15}" "$1" | sed 's/^/    /' >&2
  else
    echo "    (the log $1 is empty)" >&2
  fi
}

# Prints the status code of GET PATH on 127.0.0.1:PORT, or nothing when nothing answers
# in time.
tovo_http_status() {
  local line
  line=$(tovo_http_get "$1" "$2" | head -n 1) || true
  line=${line%$'\r'}
  [[ "$line" =~ ^HTTP/[0-9.]+\ ([0-9]{3}) ]] || return 1
  echo "${BASH_REMATCH[1]}"
}

# The whole answer to GET PATH on 127.0.0.1:PORT (status line, headers and body). Plain
# bash, so that the launch needs no HTTP client installed.
tovo_http_get() {
  local port=$1 path=$2 fd
  { exec {fd}<>"/dev/tcp/127.0.0.1/${port}"; } 2>/dev/null || return 1
  printf 'GET %s HTTP/1.0\r\nHost: 127.0.0.1:%s\r\n\r\n' "$path" "$port" >&"$fd"
  timeout 10 cat <&"$fd"
  exec {fd}>&-
}

# Whether anything accepts connections on 127.0.0.1:PORT.
tovo_port_taken() {
  local fd
  { exec {fd}<>"/dev/tcp/127.0.0.1/$1"; } 2>/dev/null || return 1
  exec {fd}>&-
}

# tovo_standin_start PROGRAM PORT LOG [OPTION...]
# Starts the stand-in service on 127.0.0.1:PORT (0: a free port), with its start line and
# request log in LOG, and returns once it has answered a request for its home page. Sets
# TOVO_STANDIN_PID, TOVO_STANDIN_PORT and TOVO_STANDIN_URL ("http://127.0.0.1:PORT/").
tovo_standin_start() {
  local program=$1 port=$2 log=$3
  shift 3
  if [ ! -x "$program" ]; then
    echo "tovo: there is no stand-in service program at $program (bash scripts/build.sh builds it)." >&2
    return 1
  fi
  mkdir -p "$(dirname "$log")"
  "$program" --port "$port" "$@" >"$log" 2>&1 &
  TOVO_STANDIN_PID=$!
  tovo__launched "$TOVO_STANDIN_PID"

  local wait=${TOVO_LAUNCH_WAIT:-20} status=0
  tovo_poll "$wait" tovo__standin_listening "$log" "$TOVO_STANDIN_PID" || status=$?
  if [ "$status" -eq 1 ]; then
    echo "tovo: the stand-in service ($program) did not start within $wait s. The last lines of $log:" >&2
    tovo__end "$TOVO_STANDIN_PID"
  elif [ "$status" -eq 2 ]; then
    tovo_reap "$TOVO_STANDIN_PID"
    echo "tovo: the stand-in service ($program) stopped at start (exit status $TOVO_EXIT_STATUS). The last lines of $log:" >&2
  fi
  if [ "$status" -ne 0 ]; then
    tovo_log_tail "$log"
    return 1
  fi

  local started answer
  started=$(tovo__standin_port "$log")
  answer=$(tovo_http_status "$started" /) || answer=""
  if [ "$answer" != 200 ]; then
    echo "tovo: the stand-in service says it listens on 127.0.0.1:${started}, but its home page got ${answer:-no answer}. The last lines of $log:" >&2
    tovo_log_tail "$log"
    tovo__end "$TOVO_STANDIN_PID"
    return 1
  fi
  TOVO_STANDIN_PORT=$started
  TOVO_STANDIN_URL="http://127.0.0.1:${started}/"
}

# The port named by the stand-in's start line in LOG, if it printed one.
tovo__standin_port() {
  sed -n 's|^tovo-standin listening on http://127\.0\.0\.1:\([0-9][0-9]*\)$|\1|p' "$1"
}

tovo__standin_listening() {
  [ -n "$(tovo__standin_port "$1")" ] && return 0
  tovo_running "$2" && return 1
  return 2
}

# tovo_standin_wait_for_request LOG LINE [SECONDS]
# Waits until the stand-in's log LOG holds a line that begins with LINE, such as
# "GET /place/Norway/Vestland/Bergen/Bergen/forecast.xml 200": proof that a request reached
# the service and was answered. Says what the log holds when none comes.
tovo_standin_wait_for_request() {
  local log=$1 line=$2
  tovo_poll "${3:-10}" tovo__log_has_line_starting "$log" "$line" && return 0
  echo "tovo: the stand-in service got no request \"$line\". The last lines of $log:" >&2
  tovo_log_tail "$log"
  return 1
}

tovo__log_has_line_starting() {
  awk -v want="$2" 'index($0, want) == 1 { found = 1 } END { exit !found }' "$1" 2>/dev/null
}

# tovo_private_network SCRIPT [ARGUMENT...]
# Runs SCRIPT again, with its arguments, in a network namespace of its own and exits with its
# exit status; inside that namespace, brings its loopback up and returns. Its 127.0.0.1 is private, so
# the stand-in can listen on the fixed port that the build's settings give tovo while other
# tests do the same. Its X servers' socket folder is private too: an X server finds a display
# number free by the sockets of its own network, and would otherwise put its socket file in
# place of the one of a display of the same number outside, whose programs then reach it.
# Needs root (unshare) and iproute2; says why when it cannot.
tovo_private_network() {
  if [ "${TOVO_PRIVATE_NETWORK:-}" = 1 ]; then
    ip link set lo up || { echo "tovo: loopback of the private network did not come up." >&2; return 1; }
    mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix ||
      { echo "tovo: no X socket folder of the private network's own." >&2; return 1; }
    return 0
  fi
  local script=$1
  shift
  if ! unshare --net --mount true 2>/dev/null; then
    echo "tovo: no network namespace of its own for $script (unshare --net --mount needs root)." >&2
    return 1
  fi
  mkdir -p /tmp/.X11-unix
  local status=0
  TOVO_PRIVATE_NETWORK=1 unshare --net --mount bash "$script" "$@" || status=$?
  exit "$status"
}

# Starts a virtual display of one 1024 x 768 screen on a free display number; sets
# TOVO_DISPLAY (":N") and exports XAUTHORITY, the display's cookie: only programs started with
# it reach the display, so that another run's programs that name a display number of their own
# by mistake cannot use this one (and cannot hold it up).
tovo_virtual_display_start() {
  local numberFile pid number
  numberFile=$(mktemp)
  TOVO_XAUTHORITY=$(mktemp)
  # A cookie for any display number: the number is known only once the server has chosen it.
  echo "ffff 0000  0000  0012 $(printf 'MIT-MAGIC-COOKIE-1' | od -An -tx1 | tr -d ' \n') 0010 $(mcookie)" |
    xauth -q -f "$TOVO_XAUTHORITY" nmerge - ||
    { echo "tovo: no cookie could be made for the virtual display (xauth)." >&2; return 1; }
  export XAUTHORITY=$TOVO_XAUTHORITY
  Xvfb -displayfd 3 -auth "$TOVO_XAUTHORITY" -screen 0 1024x768x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
  pid=$!
  tovo__launched "$pid"
  tovo_poll "${TOVO_LAUNCH_WAIT:-20}" tovo__display_numbered "$numberFile" "$pid" || true
  number=$(tr -dc '0-9' <"$numberFile")
  rm -f "$numberFile"
  if [ -z "$number" ]; then
    echo "tovo: the virtual display (Xvfb) did not start." >&2
    return 1
  fi
  TOVO_DISPLAY=":${number}"
}

tovo__display_numbered() {
  [ -s "$1" ] && return 0
  tovo_running "$2" && return 1
  return 2
}

# tovo_refused_url
# Prints an http address on loopback where nothing listens: a free port, closed again at once,
# for a service tovo must not reach (the build's default port may be anybody's).
tovo_refused_url() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print("http://127.0.0.1:%d" % s.getsockname()[1])'
}

# tovo_start_on_display PROGRAM LOG [ARGUMENT...]
# Starts tovo on TOVO_DISPLAY with its log in LOG and returns once it has ended its
# initialization; sets TOVO_PID. tovo gets Qt's X11 platform whatever the caller's
# environment asks for: this is the real window. The arguments go to tovo (settings of the
# build as "-name value" pairs).
tovo_start_on_display() {
  local program=$1 log=$2 wait=${TOVO_LAUNCH_WAIT:-20} status=0
  shift 2
  mkdir -p "$(dirname "$log")"
  QT_QPA_PLATFORM=xcb DISPLAY="$TOVO_DISPLAY" "$program" "$@" 2>"$log" &
  TOVO_PID=$!
  tovo__launched "$TOVO_PID"
  tovo_poll "$wait" tovo__initialized "$log" "$TOVO_PID" || status=$?
  [ "$status" -ne 0 ] || return 0
  if [ "$status" -eq 2 ]; then
    tovo_reap "$TOVO_PID"
    echo "tovo stopped during start-up (exit status $TOVO_EXIT_STATUS). The last lines of $log:" >&2
  else
    echo "tovo did not end its initialization within $wait s. The last lines of $log:" >&2
  fi
  tovo_log_tail "$log"
  return 1
}

tovo__initialized() {
  grep -q "] Ended initialization$" "$1" 2>/dev/null && return 0
  tovo_running "$2" && return 1
  return 2
}

# Saves the virtual display's whole screen to FILE.
tovo_screenshot() {
  DISPLAY="$TOVO_DISPLAY" import -window root "$1" && [ -s "$1" ] && return 0
  echo "tovo: no screenshot could be taken of the virtual display $TOVO_DISPLAY." >&2
  return 1
}

# Ends everything started here, the last started first, and waits for each.
tovo_launch_stop() {
  local i
  for ((i = ${#TOVO_LAUNCHED_PIDS[@]} - 1; i >= 0; i--)); do
    tovo__end "${TOVO_LAUNCHED_PIDS[i]}"
  done
  TOVO_LAUNCHED_PIDS=()
  TOVO_LAUNCHED_SINCE=()
  if [ -n "${TOVO_XAUTHORITY:-}" ]; then
    rm -f "$TOVO_XAUTHORITY"
    TOVO_XAUTHORITY=""
  fi
}
