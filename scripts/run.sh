#!/usr/bin/env bash
# Installs what is missing, builds Quorlin and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQUORLIN_BUILD_TESTS=OFF
cmake --build build/release -j"$(nproc)"

exec build/release/src/ui/quorlin
