#!/usr/bin/env bash
# Starts a virtual X server for the tests that need a real X11 session (the
# demonstration's injected clicks, cursor and key query) and prints its display
# name, such as ":1". The server stops when the process whose id is given ends.
# With --window-manager, openbox runs on the server as well (ready before the
# display is printed, ended with the server): windows there get real frames.
# Usage: MORVI_TEST_DISPLAY=$(scripts/start-xvfb.sh $$)
#        MORVI_TEST_WM_DISPLAY=$(scripts/start-xvfb.sh $$ --window-manager)
set -euo pipefail
owner=${1:?the id of the process whose end stops the server}
with_wm=false
[[ "${2:-}" == "--window-manager" ]] && with_wm=true
command -v Xvfb >/dev/null || { echo "start-xvfb: Xvfb is not installed" >&2; exit 1; }
if $with_wm; then
  command -v openbox >/dev/null || { echo "start-xvfb: openbox is not installed" >&2; exit 1; }
fi

# Waits up to 10 s until the file is not empty; fails when the process ends first.
wait_for() {
  local file=$1 process=$2
  for _ in $(seq 100); do
    [[ -s "$file" ]] && return 0
    kill -0 "$process" 2>/dev/null || return 1
    sleep 0.1
  done
  [[ -s "$file" ]]
}

ready=$(mktemp)
# Both run in a session of their own: a hangup of the caller's terminal would
# reset the server, which ends every client, the window manager too.
# -displayfd picks a free display and writes its number once the server accepts clients.
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
server=$!
wait_for "$ready" "$server" || { echo "start-xvfb: Xvfb did not start" >&2; rm -f "$ready"; exit 1; }
display=$(head -n 1 "$ready")
[[ -n "$display" ]] || { echo "start-xvfb: Xvfb gave no display" >&2; kill "$server"; exit 1; }

wm=""
if $with_wm; then
  : >"$ready"
  # openbox runs the --startup command once it manages the screen. The
  # packaged configuration keeps a developer's own settings out of the tests.
  config=()
  [[ -f /etc/xdg/openbox/rc.xml ]] && config=(--config-file /etc/xdg/openbox/rc.xml)
  DISPLAY=":$display" setsid openbox --sm-disable "${config[@]}" --startup "sh -c 'echo up >$ready'" \
    </dev/null >/dev/null 2>&1 &
  wm=$!
  if ! wait_for "$ready" "$wm"; then
    echo "start-xvfb: openbox did not start" >&2
    kill "$wm" "$server" 2>/dev/null
    rm -f "$ready"
    exit 1
  fi
fi
rm -f "$ready"

( while kill -0 "$owner" 2>/dev/null; do sleep 2; done
  [[ -n "$wm" ]] && kill "$wm" 2>/dev/null
  kill "$server" 2>/dev/null ) >/dev/null 2>&1 </dev/null &
echo ":$display"
