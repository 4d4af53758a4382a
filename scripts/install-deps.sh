#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tavrin need;
# with --sanitize also what the sanitizer build and the fuzz targets need (clang,
# its sanitizer and libFuzzer runtimes, llvm-symbolizer for readable stacks);
# with --bench also the benchmarks' peer tools (`ledger`).
# Idempotent: does nothing (and says nothing) when every package is present.
# Without root and without sudo it names the missing packages and stops.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache mold
  qt6-base-dev qt6-base-dev-tools
  qt6-translations-l10n
  libzip-dev zlib1g-dev libsodium-dev libsqlite3-dev libicu-dev
  libgtest-dev
  fonts-noto-cjk fontconfig
  xvfb xauth x11-utils openbox xfwm4 dbus-bin tint2
  libxtst-dev libxcb1-dev
  poppler-utils
  eatmydata
  clang-format
)
# The ledger benchmark's peer: the `ledger` command-line accounting tool.
if [ "${1:-}" = "--bench" ]; then
  packages+=(ledger)
fi
if [ "${1:-}" = "--sanitize" ]; then
  packages+=(clang libclang-rt-dev llvm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  SUDO=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
