#!/usr/bin/env bash
# Installs the Debian packages bjadi needs to build, run and test. Idempotent:
# packages already present are left alone and apt-get runs only when something is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libncurses-dev libsodium-dev libhpdf-dev libcups2-dev libxlsxwriter-dev libmariadb-dev libzip-dev libexpat1-dev libfreexl-dev
  libsqlite3-dev fonts-dejavu-core lld
)
if [ "${1:-}" = "--test" ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
    python3 python3-dbf tmux libvterm-dev ccache
    cups cups-bsd cups-client printer-driver-cups-pdf poppler-utils unzip
    mariadb-server
  )
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
