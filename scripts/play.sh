#!/usr/bin/env bash
# Installs what is missing, builds the game (release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target glimmerfizz
exec ./build/release/glimmerfizz "$@"
