#!/usr/bin/env bash
# Signs a Windows program or installer in place with osslsigncode (Authenticode, SHA-256):
#   QUORLIN_SIGN_CERT=<certificate and key, PKCS#12 (.pfx/.p12)> sign.sh FILE
# QUORLIN_SIGN_PASSWORD_FILE names a file that holds the certificate's password (none without it);
# QUORLIN_SIGN_TIMESTAMP a time-stamp server's URL, so that the signature outlives the
# certificate (none without it). package.sh and make-installer.sh call it through QUORLIN_SIGN,
# as scripts/release.sh --sign sets it.
set -euo pipefail
file=${1:?usage: QUORLIN_SIGN_CERT=cert.p12 $0 FILE}
cert=${QUORLIN_SIGN_CERT:?QUORLIN_SIGN_CERT names no certificate}
[[ -f $cert ]] || { echo "no certificate $cert" >&2; exit 1; }
options=(-pkcs12 "$cert" -h sha256 -n Quorlin)
[[ -z ${QUORLIN_SIGN_PASSWORD_FILE:-} ]] || options+=(-readpass "$QUORLIN_SIGN_PASSWORD_FILE")
[[ -z ${QUORLIN_SIGN_TIMESTAMP:-} ]] || options+=(-ts "$QUORLIN_SIGN_TIMESTAMP")
signed=$file.signing  # osslsigncode writes a new file only
rm -f "$signed"
trap 'rm -f "$signed"' EXIT
osslsigncode sign "${options[@]}" -in "$file" -out "$signed" >/dev/null
mv -f "$signed" "$file"
trap - EXIT
