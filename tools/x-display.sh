# An X server of one's own for a script (sourced, not run): Xvfb picks a free display number
# itself (-displayfd) and reports it once it accepts connections. Choosing the number from
# lock files beforehand, as xvfb-run -a does, lets two runs that start together (two build
# trees on one machine, say) take the same one; the server's own choice cannot collide, as
# the kernel hands each listening socket to one server only.
#   x_display_start DIR     starts the server (its files in DIR), exports DISPLAY and
#                           XAUTHORITY; on failure prints why, with the server's messages
#   x_display_running       true while the server runs
#   x_display_messages      prints what the server said (to stdout)
#   x_display_stop          ends the server and waits for it
# GW_XVFB_ARGS: the server's arguments (default one 1280x1024 screen of 24-bit colour).
# GW_TEST_TIMEOUT_SCALE: the suite's load scale; the start may take 60 s times it.

x_display_pid=
x_display_dir=

# The text of a file, each line marked as quoted, or a note that it is empty.
x_display_quote() {
  if [ -s "$1" ]; then sed 's/^/  | /' "$1"; else echo "  (nothing)"; fi
}

x_display_messages() {
  echo "The X server's messages:"
  x_display_quote "$x_display_dir/xvfb.log"
}

x_display_running() {
  [ -n "$x_display_pid" ] && kill -0 "$x_display_pid" 2>/dev/null
}

x_display_start() {
  x_display_dir=$1
  local auth=$1/Xauthority fifo=$1/displayfd cookie number part fd status
  local scale=${GW_TEST_TIMEOUT_SCALE:-1} waited=0
  [[ "$scale" =~ ^[1-9][0-9]*$ ]] || scale=1
  local limit=$((60 * scale))
  # The server accepts every cookie of its file whatever display the entry names: the
  # client's own entry is added once the number is known.
  cookie=$(mcookie)
  : > "$auth"
  if ! xauth -q -f "$auth" add :0 . "$cookie" >"$1/xauth.log" 2>&1 || ! mkfifo "$fifo" 2>>"$1/xauth.log"; then
    echo "The X server's authority file or pipe could not be made in $1:"
    x_display_quote "$1/xauth.log"
    return 1
  fi
  # Opened for reading and writing, the pipe never blocks its opener, and a server that
  # dies before it writes is noticed below rather than by an end of file.
  exec {fd}<>"$fifo"
  # The server ends with this script, whatever ends it (a test's time limit, say).
  # shellcheck disable=SC2086
  setpriv --pdeathsig TERM Xvfb -displayfd 3 ${GW_XVFB_ARGS:--screen 0 1280x1024x24} -nolisten tcp \
    -auth "$auth" 3>"$fifo" {fd}>&- </dev/null >"$1/xvfb.log" 2>&1 &
  x_display_pid=$!
  # A read whose second runs out keeps the part of the line it had in 'part': on a busy machine
  # the reader can be put off between the digits and the line feed, which are there already.
  number=
  until read -r -t 1 -u "$fd" part; do
    number+=$part
    if ! x_display_running; then
      status=0
      wait "$x_display_pid" || status=$?
      x_display_pid=
      exec {fd}>&-
      echo "The X server (Xvfb) did not start: it ended with exit status $status."
      x_display_messages
      return 1
    fi
    waited=$((waited + 1))
    if [ "$waited" -ge "$limit" ]; then
      exec {fd}>&-
      echo "The X server (Xvfb) did not report a display within $limit s."
      x_display_stop
      x_display_messages
      return 1
    fi
  done
  number+=$part
  exec {fd}>&-
  if ! [[ "$number" =~ ^[0-9]+$ ]]; then
    echo "The X server (Xvfb) reported no display number (it wrote \"$number\")."
    x_display_stop
    x_display_messages
    return 1
  fi
  if ! xauth -q -f "$auth" add ":$number" . "$cookie" >"$1/xauth.log" 2>&1; then
    echo "The X server's display :$number could not be added to its authority file:"
    x_display_quote "$1/xauth.log"
    x_display_stop
    return 1
  fi
  export DISPLAY=:$number XAUTHORITY=$auth
}

x_display_stop() {
  [ -n "$x_display_pid" ] || return 0
  local tries=0
  kill -TERM "$x_display_pid" 2>/dev/null || true
  # A server that does not end on its own within a few seconds is ended by force: the next
  # run must not find it.
  while x_display_running && [ "$tries" -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  x_display_running && kill -KILL "$x_display_pid" 2>/dev/null
  wait "$x_display_pid" 2>/dev/null || true
  x_display_pid=
}
