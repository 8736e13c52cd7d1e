#!/usr/bin/env bash
# Installs the Debian packages that building (and, with "test", testing) Quorlin needs and that
# are not installed yet. Safe to run again: it does nothing when everything is there.
set -euo pipefail

packages=(cmake g++ make pkg-config libcrypto++-dev libxml2-dev qt6-base-dev tzdata pandoc)
case "${1:-}" in
    test) packages+=(libgtest-dev libgmock-dev coreutils clang clang-tidy clang-format libxml2-dev libxml2-utils
                   xvfb xauth xdotool x11-utils openbox imagemagick fonts-ipafont-gothic
                   dpkg-dev fakeroot file lintian appstream desktop-file-utils man-db python3 locales) ;;
    bench) packages+=(coreutils time eatmydata xvfb xauth) ;;
    release) packages+=(ninja-build git dpkg-dev fakeroot file xz-utils lintian appstream desktop-file-utils man-db python3
                      osslsigncode openssl) ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
install() {
    echo "Installing: $*"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$@"
}
[[ ${#missing[@]} -eq 0 ]] || install "${missing[@]}"

# A locale whose C library writes decimal commas, for the tests that numbers in files and tables
# keep their point whatever the user's language.
if [[ ${1:-} == test ]] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "Generating the locale de_DE.UTF-8"
    "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

# The fuzzers link clang's own runtime, whose package carries the version of the clang installed.
if [[ ${1:-} == test ]]; then
    runtime="libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
    dpkg-query -W -f='${Status}' "$runtime" 2>/dev/null | grep -q "install ok installed" || install "$runtime"
fi
