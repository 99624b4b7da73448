#!/bin/sh
# Installs what is missing, builds everything with warnings as errors and runs every test.
# The tests start their own X server and sound server; nothing of the desktop is needed.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset debug -DEZGIVAR_WERROR=ON >/dev/null
cmake --build --preset debug -j 2
ctest --preset debug -j 2
