#!/usr/bin/env bash
# Sets up the machine, builds and starts the game. Extra arguments go to the game (see: zoble --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zoble
exec build/release/zoble "$@"
