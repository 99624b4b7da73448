#!/bin/sh
# Installs what is missing, builds the player and starts it from the repository root, where
# the help window finds yardim/yardim.htm.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target ezgivar

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: the player needs a desktop session." >&2
    echo "On a machine without one, run it in a virtual X server:  xvfb-run -a scripts/run.sh" >&2
    exit 2
fi
exec build/release/ezgivar
