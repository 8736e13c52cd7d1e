# Sourced by the scripts of this folder: finds the cross-built dependencies and sets
#   QUORLIN_WIN64_PREFIX        folder with qt6-win64/, cryptopp-win64/, gtest-win64/ (and maybe libxml2-win64/)
#   QUORLIN_WIN64_EXTRA_PREFIX  folder with what that prefix lacks (libxml2-win64/), or empty
# Where the prefix comes from, first found wins:
#   1. QUORLIN_WIN64_PREFIX given by the caller;
#   2. a ready-built archive (QUORLIN_WIN64_ARCHIVE, or ../shared/win64/quorlin-win64-deps.tar.xz
#      beside the clone), unpacked once into the cache under its sha256;
#   3. the prefix that scripts/windows/build-deps.sh built from Debian's sources.
# quorlin_find_win64_prefix returns 1 when there is none.

QUORLIN_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
QUORLIN_CACHE=${QUORLIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorlin}
# The prefix that build-deps.sh makes; the name changes with what goes into it.
QUORLIN_DEPS_VERSION=qt6.4.2-cryptopp8.7-gtest1.12-libxml2.2.9.14-1
QUORLIN_BUILT_PREFIX=$QUORLIN_CACHE/win64-deps-$QUORLIN_DEPS_VERSION
QUORLIN_EXTRA_PREFIX=$QUORLIN_CACHE/win64-extra-$QUORLIN_DEPS_VERSION

quorlin_complete_prefix() {
    [[ -d $1/qt6-win64/lib/cmake/Qt6 && -d $1/cryptopp-win64/lib && -d $1/gtest-win64/lib ]]
}

quorlin_find_win64_prefix() {
    if [[ -n ${QUORLIN_WIN64_PREFIX:-} ]]; then
        quorlin_complete_prefix "$QUORLIN_WIN64_PREFIX" || {
            echo "QUORLIN_WIN64_PREFIX=$QUORLIN_WIN64_PREFIX holds no complete prefix" >&2
            return 1
        }
    else
        local archive=${QUORLIN_WIN64_ARCHIVE:-$QUORLIN_ROOT/../shared/win64/quorlin-win64-deps.tar.xz}
        if [[ -f $archive ]]; then
            local sum
            sum=$(sha256sum "$archive" | cut -c1-16)
            local unpacked=$QUORLIN_CACHE/win64-archive-$sum
            if ! quorlin_complete_prefix "$unpacked/quorlin-win64-deps" || [[ ! -f $unpacked/pe-checked ]]; then
                echo "Unpacking $archive into $unpacked"
                rm -rf "$unpacked.tmp" && mkdir -p "$unpacked.tmp"
                tar -xJf "$archive" -C "$unpacked.tmp"
                # Qt6Widgets.dll and Qt6Test.dll of that archive had their build path replaced by
                # the longer /opt/quorlin-win64-deps after linking, which shifts every byte after it:
                # they crash as they load. Shortening those copies again puts each byte back.
                python3 "$QUORLIN_ROOT/scripts/windows/check-pe.py" --shorten /opt/quorlin-win64-deps \
                    "$unpacked.tmp" || { echo "The DLLs of $archive are damaged" >&2; return 1; }
                touch "$unpacked.tmp/pe-checked"
                rm -rf "$unpacked" && mv "$unpacked.tmp" "$unpacked"
            fi
            QUORLIN_WIN64_PREFIX=$unpacked/quorlin-win64-deps
        elif quorlin_complete_prefix "$QUORLIN_BUILT_PREFIX"; then
            QUORLIN_WIN64_PREFIX=$QUORLIN_BUILT_PREFIX
        else
            return 1
        fi
    fi
    QUORLIN_WIN64_EXTRA_PREFIX=
    if [[ ! -d $QUORLIN_WIN64_PREFIX/libxml2-win64 ]]; then
        QUORLIN_WIN64_EXTRA_PREFIX=$QUORLIN_EXTRA_PREFIX
    fi
    export QUORLIN_WIN64_PREFIX QUORLIN_WIN64_EXTRA_PREFIX
}
