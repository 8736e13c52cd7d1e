#!/usr/bin/env bash
# Checks the signing of the Windows programs and installer with a certificate made for the test
# (openssl: a self-signed code-signing certificate): a program signed by sign.sh, and an installer
# made by make-installer.sh with QUORLIN_SIGN set, whose Uninstall.exe and uninstaller, once
# installed under Wine, are signed too. osslsigncode verify checks every signature against the
# test's certificate, and that each file is still the program it was.
#
#   scripts/windows/check-signing.sh   (after scripts/windows/build.sh)
set -euo pipefail
source "$(dirname "$0")/env.sh"
source "$(dirname "$0")/wine-env.sh"
cd "$QUORLIN_ROOT"
export WINEPREFIX=${QUORLIN_INSTALLER_WINEPREFIX:-$QUORLIN_ROOT/build/wine64-installer}
quorlin_find_win64_prefix
quorlin_prepare_wine
cli=build/win64/src/cli/quorlin-cli.exe
[[ -f $cli ]] || { echo "no $cli: run scripts/windows/build.sh first" >&2; exit 2; }
version=$(sed -n 's/^project(Quorlin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The certificate: a key, a self-signed certificate for code signing, both in a PKCS#12 file
# behind a password, as a certificate authority would hand them out.
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Quorlin test signing/O=Tavicor-ORX" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
echo "a test password" >"$work/password"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passout file:"$work/password" \
    -out "$work/cert.p12"
export QUORLIN_SIGN_CERT=$work/cert.p12 QUORLIN_SIGN_PASSWORD_FILE=$work/password
export QUORLIN_SIGN=$QUORLIN_ROOT/scripts/windows/sign.sh

verify() {  # file: signed by the test's certificate, and unchanged since
    local output
    if ! output=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1); then
        fail "$(basename "$1") does not verify: $(grep -iE 'fail|error|no signature' <<<"$output" | head -3)"
    elif ! grep -q "Quorlin test signing" <<<"$output"; then
        fail "$(basename "$1") is not signed by the test's certificate"
    fi
}

mkdir -p "$work/stage"
cp "$cli" "$work/stage/quorlin-cli.exe"
echo "Quorlin" >"$work/stage/README.txt"
osslsigncode verify -CAfile "$work/cert.pem" -in "$work/stage/quorlin-cli.exe" >/dev/null 2>&1 &&
    fail "the unsigned program verifies: the check would prove nothing"
"$QUORLIN_SIGN" "$work/stage/quorlin-cli.exe"
verify "$work/stage/quorlin-cli.exe"
[[ $(wine "$work/stage/quorlin-cli.exe" --version 2>/dev/null | tr -d '\r') == "quorlin-cli $version" ]] ||
    fail "the signed quorlin-cli.exe does not run"

./scripts/windows/make-installer.sh "$work/stage" "$version" "$work/Quorlin-test-setup.exe" zlib
verify "$work/Quorlin-test-setup.exe"
folder=$work/installed
run_status=0
wine "$work/Quorlin-test-setup.exe" /S /CurrentUser /NoPath /D="$(quorlin_winepath "$folder")" >/dev/null 2>&1 || run_status=$?
wineserver -w
[[ $run_status -eq 0 ]] || fail "the signed installer ended with status $run_status"
for file in Uninstall.exe uninstall-quorlin.exe quorlin-cli.exe; do
    if [[ -f $folder/$file ]]; then verify "$folder/$file"; else fail "the signed installer wrote no $file"; fi
done
[[ ! -f $folder/Uninstall.exe ]] || wine "$folder/Uninstall.exe" /S >/dev/null 2>&1 || fail "the signed uninstaller failed"
wineserver -w

if [[ $failures -gt 0 ]]; then
    echo "The signing check FAILED ($failures findings)"
    exit 1
fi
echo "Programs, installer, Uninstall.exe and uninstaller signed and verified with a test certificate"
