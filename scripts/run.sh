#!/usr/bin/env bash
# Installs what is missing, builds Quorlin and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQUORLIN_BUILD_TESTS=OFF
cmake --build build/release -j"$(nproc)"

if [[ -x build/release/src/ui/quorlin ]]; then
    exec build/release/src/ui/quorlin
fi
echo "Built the logic library (build/release/src/libquorlin_core.a)."
echo "The desktop program is not part of this build yet; run ./scripts/test.sh to exercise the logic."
