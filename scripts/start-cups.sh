#!/usr/bin/env bash
# Starts the CUPS daemon (when it is not running) and adds the PDF queue the
# printing tests print through: cups-pdf writing into a folder of its own.
# Needs root, as cupsd and the cups-pdf backend do. Quick when all is in place.
set -euo pipefail

queue=MorviTestPDF
instance=morvitest
out=/var/spool/cups-pdf-morvitest

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

# lpstat -r answers 0 either way; its text tells, in the C locale's words
# (under ru_RU it answers in Russian).
running() { [[ "$(LC_ALL=C lpstat -r 2>/dev/null)" == "scheduler is running" ]]; }
if ! running; then
  "${sudo_cmd[@]}" cupsd
  for _ in $(seq 1 100); do
    running && break
    sleep 0.1
  done
fi
if ! running; then
  echo "start-cups: the CUPS scheduler did not start" >&2
  exit 1
fi

# The device URI cups-pdf:/<instance> makes the backend read cups-pdf-<instance>.conf.
"${sudo_cmd[@]}" mkdir -p "$out"
"${sudo_cmd[@]}" chmod 0777 "$out"
"${sudo_cmd[@]}" tee /etc/cups/cups-pdf-$instance.conf >/dev/null <<CONF
Out $out
AnonDirName $out
UserUMask 0000
AnonUMask 0000
Label 0
TitlePref 1
CONF

if ! lpstat -p "$queue" >/dev/null 2>&1; then
  "${sudo_cmd[@]}" lpadmin -p "$queue" -E -v "cups-pdf:/$instance" \
    -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
fi
"${sudo_cmd[@]}" cupsenable "$queue"
"${sudo_cmd[@]}" cupsaccept "$queue"
echo "start-cups: queue $queue writes into $out"
