#!/usr/bin/env bash
# Installs what is missing and runs every check: the format of the sources, the whole test suite with warnings as errors,
# the release checks on the Debian package (scripts/check-release.sh), the desktop program driven under Xvfb,
# the suite again under AddressSanitizer and UndefinedBehaviorSanitizer, clang-tidy, and each fuzz
# target for a bounded time (FUZZ_SECONDS, 60 by default), and the Windows leg when its dependency
# prefix is there (scripts/windows/), the installer run under Wine included. Any failure or report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== Format"
./scripts/format.sh --check

echo "== Build and test"
cmake -S . -B build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIN_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
cmake --build build/ci -j"$jobs"
ctest --test-dir build/ci --output-on-failure -j"$jobs"

echo "== Release checks: CHANGELOG.md, desktop entry, metainfo, man pages, the Debian package and lintian"
start=$SECONDS
./scripts/check-release.sh build/ci
echo "Release checks: $((SECONDS - start)) s"

echo "== The desktop program under Xvfb, without and with a window manager"
tests/e2e/desktop-e2e.sh build/ci/src/ui/quorlin none
tests/e2e/desktop-e2e.sh build/ci/src/ui/quorlin openbox

echo "== Test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORLIN_WERROR=ON -DQUORLIN_SANITIZE=ON
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

echo "== clang-tidy"
run-clang-tidy -p build/ci -quiet "$(pwd)/src/" "$(pwd)/tests/" "$(pwd)/bench/" >build/ci/clang-tidy.log 2>&1 || {
    grep -E "warning:|error:" build/ci/clang-tidy.log | sort -u
    exit 1
}

echo "== Fuzz"
./scripts/fuzz.sh

echo "== Windows: cross-build, tests under Wine, the desktop program under Wine, zip and installer, the installer run"
# Runs when a Windows dependency prefix is there; any failure of the leg fails the run.
status=0
./scripts/windows/build.sh build/win64 || status=$?
if [[ $status -eq 3 ]]; then
    echo "SKIPPED the Windows leg: no Windows dependency prefix here (none in QUORLIN_WIN64_PREFIX, no"
    echo "../shared/win64/quorlin-win64-deps.tar.xz beside the clone, none in the cache)."
    echo "Build one with: scripts/windows/build-deps.sh   (Qt takes about 50 minutes on two cores)"
elif [[ $status -ne 0 ]]; then
    echo "The Windows cross-build FAILED"
    exit "$status"
else
    ./scripts/windows/test.sh --compare-with build/ci/src/cli/quorlin-cli
    ./scripts/windows/check-desktop.sh build/win64/screenshots
    ./scripts/windows/package.sh --no-build
    start=$SECONDS
    ./scripts/windows/check-installer.sh
    ./scripts/windows/check-signing.sh
    echo "Installer and signing under Wine: $((SECONDS - start)) s"
fi
