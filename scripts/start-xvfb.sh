#!/usr/bin/env bash
# Starts a virtual X server for the tests that need a real X11 session (the
# demonstration's injected clicks, cursor and key query) and prints its display
# name, such as ":1". The server stops when the process whose id is given ends.
# Usage: MORVI_TEST_DISPLAY=$(scripts/start-xvfb.sh $$)
set -euo pipefail
owner=${1:?the id of the process whose end stops the server}
command -v Xvfb >/dev/null || { echo "start-xvfb: Xvfb is not installed" >&2; exit 1; }

ready=$(mktemp)
# -displayfd picks a free display and writes its number once the server accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do
  [[ -s "$ready" ]] && break
  kill -0 "$server" 2>/dev/null || { echo "start-xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
display=$(head -n 1 "$ready")
rm -f "$ready"
[[ -n "$display" ]] || { echo "start-xvfb: Xvfb gave no display" >&2; kill "$server"; exit 1; }

( while kill -0 "$owner" 2>/dev/null; do sleep 2; done; kill "$server" 2>/dev/null ) \
  >/dev/null 2>&1 </dev/null &
echo ":$display"
