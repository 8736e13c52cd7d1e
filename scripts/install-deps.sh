#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) Quorlin needs and that
# are not installed yet. Safe to run again: it does nothing when everything is there.
set -euo pipefail

packages=(cmake g++ make pkg-config libcrypto++-dev libpugixml-dev qt6-base-dev tzdata)
case "${1:-}" in
    test) packages+=(libgtest-dev libgmock-dev coreutils clang clang-tidy libclang-rt-14-dev libxml2-dev libxml2-utils
                   xvfb xauth xdotool x11-utils openbox imagemagick fonts-ipafont-gothic) ;;
    bench) packages+=(coreutils time eatmydata xvfb xauth) ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
