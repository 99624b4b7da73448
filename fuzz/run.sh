#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer, then fuzzes one of them for a while,
# starting from its seeds and its kept corpus. New inputs it finds go into
# build/fuzz/new/<target>, inputs that fail into build/fuzz/artifacts/<target>.
#   fuzz/run.sh [--seconds N] [--core C] TARGET     (default 300 seconds, any core)
#   TARGET: fuzz_midi_container, fuzz_engine_protocol or fuzz_medium_guard
set -eu
cd "$(dirname "$0")/.."

seconds=300
core=
while [ $# -gt 1 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --core) core=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: fuzz/run.sh [--seconds N] [--core C] TARGET" >&2; exit 2; }
target=$1

# What each target is fed: the longest input, and how long one may take before it counts as
# a hang. GStreamer's own allocations are not ours to report as leaks.
case "$target" in
  fuzz_midi_container) options="-max_len=4096" ;;
  fuzz_engine_protocol) options="-max_len=4096 -timeout=30" ;;
  # GStreamer itself aborts on some crafted files (a tag reader's assertion): the media engine
  # is a process of its own for that reason. The run goes on past them in child processes,
  # each abort kept in the artifacts to be told apart from a failure of ours.
  fuzz_medium_guard) options="-max_len=16384 -timeout=120 -detect_leaks=0 -fork=1 -ignore_crashes=1"
    export ASAN_OPTIONS=detect_leaks=0 ;;
  *) echo "unknown target: $target" >&2; exit 2 ;;
esac

build=build/fuzz
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j 2
mkdir -p "$build/new/$target" "$build/artifacts/$target"
# A registry of its own, so the run neither reads nor rewrites the user's.
export GST_REGISTRY_1_0="$PWD/$build/gst-registry.bin"
pin=
[ -z "$core" ] || pin="taskset -c $core"
# shellcheck disable=SC2086
exec $pin "$build/$target" -max_total_time="$seconds" $options \
  -artifact_prefix="$build/artifacts/$target/" -print_final_stats=1 \
  "$build/new/$target" "fuzz/corpus/$target" "fuzz/seeds/$target"
