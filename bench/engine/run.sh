#!/bin/sh
# The media engine's costs (bench/engine/main.cpp): its idle memory after the first open, the
# round trip of one call, a Play command through it and in-process; then what each open
# leaves behind in it and each kind's Play command (opens.cpp). About a minute.
set -eu
cd "$(dirname "$0")/../.."
build=build/bench-drivers
cmake -S bench -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 2 --target ezgivar_engine_bench ezgivar_engine_opens >/dev/null
"$build/engine/ezgivar_engine_bench" 2>"$build/engine.log"
"$build/engine/ezgivar_engine_opens" 2>"$build/engine-opens.log"
