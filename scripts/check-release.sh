#!/usr/bin/env bash
# The release step's checks on a Linux build, quick enough for every CI run:
#   - CHANGELOG.md has an entry for the version of CMakeLists.txt, and the AppStream metainfo a
#     release of the same version and date;
#   - the desktop entry passes desktop-file-validate, the metainfo appstreamcli validate, and the
#     manual pages render without a warning;
#   - the Debian package made from the build (CPack, Depends from dpkg-shlibdeps) holds what an
#     operator needs, the user guide among it whole (scripts/check-user-guide.py), and lintian
#     finds no error in it.
#
#   scripts/check-release.sh BUILD_DIR [OUT_DIR] [--try-install]
#
# The package goes to OUT_DIR (BUILD_DIR/package unless given); its path is the last line printed.
# --try-install also installs it on this machine with apt-get, runs quorlin-cli --version and
# man quorlin-cli from it, and removes it again with dpkg -r (as root).
set -euo pipefail
cd "$(dirname "$0")/.."

try_install=
positional=()
for argument in "$@"; do
    case $argument in
        --try-install) try_install=1 ;;
        *) positional+=("$argument") ;;
    esac
done
build=${positional[0]:?usage: $0 BUILD_DIR [OUT_DIR] [--try-install]}
out=$(realpath -m "${positional[1]:-$build/package}")
mkdir -p "$out"
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

version=$(sed -n 's/^project(Quorlin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
entry=$(grep -E "^## \[$version\] - [0-9]{4}-[0-9]{2}-[0-9]{2}$" CHANGELOG.md || true)
if [[ -z $entry ]]; then
    echo "CHANGELOG.md has no entry \"## [$version] - YYYY-MM-DD\": say what $version brings the operator first." >&2
    exit 1
fi
date=${entry##* - }
metainfo=resources/com.tavicor_orx.quorlin.metainfo.xml
grep -q "<release version=\"$version\" date=\"$date\"" "$metainfo" ||
    fail "$metainfo has no <release version=\"$version\" date=\"$date\">"

desktop-file-validate resources/quorlin.desktop || fail "desktop-file-validate resources/quorlin.desktop"
appstreamcli validate --no-net --explain "$metainfo" >"$out.appstream.log" 2>&1 ||
    { cat "$out.appstream.log" >&2; fail "appstreamcli validate $metainfo"; }
rm -f "$out.appstream.log"
for page in resources/man/*.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "$page: $warnings"
done

deb=$out/quorlin_${version}_amd64.deb
rm -f "$deb"
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
[[ -f $deb ]] || { echo "cpack made no $deb" >&2; exit 1; }

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for path in ./usr/bin/quorlin ./usr/bin/quorlin-cli ./usr/share/man/man1/quorlin.1.gz \
            ./usr/share/man/man1/quorlin-cli.1.gz ./usr/share/applications/quorlin.desktop \
            ./usr/share/icons/hicolor/scalable/apps/quorlin.svg ./usr/share/metainfo/$(basename "$metainfo") \
            ./usr/share/doc/quorlin/copyright ./usr/share/doc/quorlin/changelog.gz \
            ./usr/share/doc/quorlin/user-guide.html; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6widgets6 libcrypto++8 libxml2 libc6; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# The guide the package installs opens without a network, every link within it whole.
guide=$(mktemp -d)
dpkg-deb -x "$deb" "$guide"
python3 scripts/check-user-guide.py "$guide/usr/share/doc/quorlin/user-guide.html" || fail "the package's user guide"
rm -rf "$guide"

# Errors fail; warnings are shown, so that a new one is seen where it comes in.
lintian --fail-on error "$deb" >&2 || fail "lintian found errors in $deb"

if [[ -n $try_install ]]; then
    apt-get install -y -qq "$deb" >/dev/null || fail "apt-get install $deb"
    [[ $(quorlin-cli --version) == "quorlin-cli $version" ]] || fail "the installed quorlin-cli --version"
    man -w quorlin-cli >/dev/null && man -w quorlin >/dev/null || fail "man quorlin-cli"
    dpkg -r quorlin >/dev/null || fail "dpkg -r quorlin"
    ! dpkg-query -W -f='${Status}' quorlin 2>/dev/null | grep -q "install ok" || fail "quorlin is still installed"
    [[ ! -e /usr/bin/quorlin-cli ]] || fail "dpkg -r left /usr/bin/quorlin-cli"
fi

if [[ $failures -gt 0 ]]; then
    echo "The release checks FAILED ($failures findings)" >&2
    exit 1
fi
echo "$deb"
