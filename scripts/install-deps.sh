#!/usr/bin/env bash
# Installs what tovo needs to build, run and test on Debian 12 (run as root). Quiet and quick
# when everything is already there.
set -euo pipefail
packages=(
  cmake g++ make pkg-config git
  qt6-base-dev qt6-svg-dev libgl-dev libxkbcommon-dev
  libplist-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-apps x11-utils xdotool imagemagick fonts-liberation fonts-dejavu-core
  iproute2  # end-to-end tests that need a loopback of their own
  python3  # the tests' keyed-archive script (standard library only)
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing; run this as root to install them: ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
