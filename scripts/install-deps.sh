#!/usr/bin/env bash
# Installs the Debian packages the project needs; quick when all are present.
# Usage: scripts/install-deps.sh [--test]   (--test adds what the tests and fuzzers need)
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config qt6-base-dev libjpeg62-turbo-dev
  fonts-liberation fonts-dejavu-core fonts-symbola)
# libzip packs the word-processor document
packages+=(libzip-dev)
packages+=(libxtst-dev) # clicks and the key query of the demonstration on X11
packages+=(libxcb1-dev) # asks the window manager for a window's frame before showing it
packages+=(xdg-utils file) # xdg-open hands the document to the desktop's application
packages+=(qt6-translations-l10n) # Qt's standard dialogs in Russian
if [[ "${1:-}" == "--test" ]]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev imagemagick)
  packages+=(lld) # links the many test programs several times faster than ld
  # printing tests: a real CUPS queue writing PDF files (scripts/start-cups.sh)
  packages+=(cups)
  packages+=(printer-driver-cups-pdf)
  # printing and document tests render the pages with pdftoppm
  packages+=(poppler-utils)
  # document test: LibreOffice converts the .odt to PDF
  packages+=(libreoffice-writer-nogui)
  packages+=(xvfb qt6-qpa-plugins) # a virtual X server for the demonstration test
  packages+=(openbox) # a window manager on a second one, for the placement of framed windows
  packages+=(fonts-urw-base35) # more faces for the font dialog test
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
