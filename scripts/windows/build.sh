#!/usr/bin/env bash
# Cross-builds Quorlin for 64-bit Windows into build/win64 (or $1): quorlin.exe, quorlin-cli.exe
# and the test executables. Needs the dependency prefix (see env.sh); builds the small extra
# prefix (libxml2) itself when the prefix lacks it.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cd "$QUORLIN_ROOT"
build=${1:-build/win64}

if ! quorlin_find_win64_prefix; then
    echo "No Windows dependency prefix: run scripts/windows/build-deps.sh (about 50 minutes" >&2
    echo "on two cores, for Qt), or give one with QUORLIN_WIN64_PREFIX or QUORLIN_WIN64_ARCHIVE." >&2
    exit 3
fi
"$QUORLIN_ROOT/scripts/windows/build-deps.sh" --tools-only
if [[ -n $QUORLIN_WIN64_EXTRA_PREFIX ]]; then
    "$QUORLIN_ROOT/scripts/windows/build-deps.sh" --extra-only
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# -O2: GCC 12 at -O3 warns falsely about std::string concatenation (-Wrestrict, GCC bug 105329).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DQUORLIN_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$QUORLIN_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DQUORLIN_WIN64_PREFIX="$QUORLIN_WIN64_PREFIX" -DQUORLIN_WIN64_EXTRA_PREFIX="$QUORLIN_WIN64_EXTRA_PREFIX" \
    "${launcher[@]}"
cmake --build "$build" -j"${QUORLIN_JOBS:-$(nproc)}"
