#!/usr/bin/env bash
# Makes every artifact of a release from a clean checkout, named with the version of
# project(... VERSION) in CMakeLists.txt, into one folder (build/release/dist unless given):
#   quorlin_<version>_amd64.deb             Debian package (both programs, desktop entry, icon, man pages)
#   Quorlin-<version>-win64-setup.exe       64-bit Windows installer
#   Quorlin-<version>-win64.zip             Windows, portable
#   quorlin-<version>.tar.gz                the sources (git archive of HEAD)
#   SHA256SUMS                              sha256sum -c SHA256SUMS checks them all
# It installs what it needs, refuses a version without an entry in CHANGELOG.md and a work tree
# with changes not committed (the source archive is HEAD), runs the release checks on the Debian
# package (scripts/check-release.sh) and tries the Windows installer under Wine
# (scripts/windows/check-installer.sh). The Windows programs need the dependency prefix of
# scripts/windows/ (see docs/building.md); without it no release is made.
#
# With --sign CERT.p12 (a code-signing certificate and its key, PKCS#12) the Windows programs, the
# installer, its uninstaller and Uninstall.exe are signed with it (scripts/windows/sign.sh,
# osslsigncode); QUORLIN_SIGN_PASSWORD_FILE names a file holding its password and
# QUORLIN_SIGN_TIMESTAMP a time-stamp server. Each signature is verified before the release is
# made.
#
#   scripts/release.sh [--sign CERT.p12] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
if [[ ${1:-} == --sign ]]; then
    QUORLIN_SIGN_CERT=$(realpath "${2:?--sign needs a PKCS#12 certificate}")
    [[ -f $QUORLIN_SIGN_CERT ]] || { echo "no certificate $QUORLIN_SIGN_CERT" >&2; exit 1; }
    export QUORLIN_SIGN_CERT QUORLIN_SIGN=$PWD/scripts/windows/sign.sh
    shift 2
fi

version=$(sed -n 's/^project(Quorlin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if ! grep -qE "^## \[$version\] - [0-9]{4}-[0-9]{2}-[0-9]{2}$" CHANGELOG.md; then
    echo "No release of $version: CHANGELOG.md has no entry \"## [$version] - YYYY-MM-DD\"." >&2
    exit 1
fi
if [[ -n $(git status --porcelain --untracked-files=normal) ]]; then
    echo "No release from a work tree with changes: commit them or start from a clean clone." >&2
    git status --short >&2
    exit 1
fi
out=$(realpath -m "${1:-build/release/dist}")
rm -rf "$out" && mkdir -p "$out"

./scripts/install-deps.sh release
echo "== Quorlin $version for Debian"
# Debian's own build flags, every hardening included, at -O2 (GCC 12 at -O3 warns falsely about
# std::string concatenation: -Wrestrict, GCC bug 105329).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORLIN_WERROR=ON -DQUORLIN_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build build/release -j"$(nproc)"
deb=$(./scripts/check-release.sh build/release "$out" | tail -n1)
rm -f "$out/cpack.log"

echo "== Quorlin $version for Windows"
./scripts/windows/package.sh
./scripts/windows/check-installer.sh
if [[ -n ${QUORLIN_SIGN:-} ]]; then
    # Each signed by that certificate (trusted as the system trusts it, or as itself), and unchanged.
    trusted=$(mktemp)
    password=(-passin pass:)
    [[ -z ${QUORLIN_SIGN_PASSWORD_FILE:-} ]] || password=(-passin file:"$QUORLIN_SIGN_PASSWORD_FILE")
    { cat /etc/ssl/certs/ca-certificates.crt 2>/dev/null || true
      openssl pkcs12 -in "$QUORLIN_SIGN_CERT" -nokeys "${password[@]}"; } >"$trusted"
    for file in "build/win64/dist/Quorlin-$version-win64-setup.exe" "build/win64/dist/Quorlin-$version-win64/Quorlin.exe" \
                "build/win64/dist/Quorlin-$version-win64/quorlin-cli.exe"; do
        osslsigncode verify -CAfile "$trusted" -in "$file" >/dev/null 2>&1 ||
            { echo "$file: its signature does not verify" >&2; rm -f "$trusted"; exit 1; }
    done
    rm -f "$trusted"
fi
cp "build/win64/dist/Quorlin-$version-win64-setup.exe" "build/win64/dist/Quorlin-$version-win64.zip" "$out/"

echo "== The sources"
git archive --format=tar.gz --prefix="quorlin-$version/" -o "$out/quorlin-$version.tar.gz" HEAD

(cd "$out" && sha256sum -- *.deb *.exe *.zip *.tar.gz >SHA256SUMS && sha256sum --quiet -c SHA256SUMS)
echo "== Release $version in $out ($((SECONDS - start)) s)"
ls -l "$out" | awk 'NR > 1 { printf "  %-40s %6.1f MB\n", $NF, $5 / 1048576 }'
[[ -f $deb ]]
