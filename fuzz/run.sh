#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer, then fuzzes the MIDI container checks
# for a while, starting from the seeds and the kept corpus. New inputs it finds go into
# build/fuzz/corpus, inputs that fail into build/fuzz/artifacts.
#   fuzz/run.sh [--seconds N]     (default 300)
set -eu
cd "$(dirname "$0")/.."

seconds=300
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    *) echo "usage: fuzz/run.sh [--seconds N]" >&2; exit 2 ;;
  esac
done

build=build/fuzz
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j 2
mkdir -p "$build/corpus" "$build/artifacts"
exec "$build/fuzz_midi_container" -max_total_time="$seconds" -max_len=4096 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$build/corpus" fuzz/corpus fuzz/seeds
