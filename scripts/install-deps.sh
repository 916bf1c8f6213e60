#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmark need; does nothing when all are there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-tools-dev libgl-dev
  libicu-dev libsecret-1-dev libcurl4-openssl-dev zlib1g-dev dbus-daemon
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nginx-light openssl
  xvfb xauth imagemagick xdotool x11-utils fonts-dejavu-core
  desktop-file-utils appstream
  wget2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

# The package's own nginx service is not wanted: tests start their own on 127.0.0.1. While the
# packages install, a policy-rc.d forbids starting services, which both invoke-rc.d and
# deb-systemd-invoke obey, with or without systemd; a policy the machine has already is kept.
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\n# Left by scripts/install-deps.sh while it installs packages.\nexit 101\n' |
    "${sudo[@]}" tee "$policy" >/dev/null
  "${sudo[@]}" chmod 755 "$policy"
  trap '"${sudo[@]}" rm -f "$policy"' EXIT
fi
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

# Started all the same (the machine's own policy allows it): stopped, by systemd when it runs,
# else through the pid file of the package's configuration.
if [ -d /run/systemd/system ] && command -v systemctl >/dev/null 2>&1; then
  if systemctl is-active --quiet nginx 2>/dev/null; then
    "${sudo[@]}" systemctl stop nginx || true
  fi
elif [ -s /run/nginx.pid ] && command -v nginx >/dev/null 2>&1; then
  "${sudo[@]}" nginx -s stop || true
fi
