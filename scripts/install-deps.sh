#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and nothing when all are there.
# dpkg-dev and file make the Debian package (make package); lintian checks it and strace lets
# the installation tests see which files the installed programs open.
set -euo pipefail
pkgs=(cmake g++ ninja-build pkg-config qt6-base-dev qt6-serialport-dev libgl-dev
      xvfb xauth socat libbenchmark-dev fonts-dejavu-core
      fonts-liberation2 poppler-utils qt6-translations-l10n
      dpkg-dev file lintian strace)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
