#!/bin/sh
# The benchmark in one command: installs the peers and tools (bench/install-peers.sh),
# builds the player (release) and the bare Qt window, then measures everything side by
# side in a private desktop. Arguments go to bench.py (--help lists them; --quick for a
# short trial, --only load for the operations on a 10,000-item play list).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")

"$here/install-peers.sh"
cd "$repo"
cmake --preset release >/dev/null
cmake --build --preset release --target ezgivar
cmake -S bench/floor -B build/bench-floor -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/bench-floor
exec python3 "$here/bench.py" "$@"
