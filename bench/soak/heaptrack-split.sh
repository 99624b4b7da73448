#!/bin/sh
# Whose memory stays behind per replay of the zero-length wave: runs the loop phase under
# heaptrack for a short and a longer time, and prints, per owner of the allocating code
# (ours, GStreamer and GLib, Qt, PulseAudio, others), the bytes still held at exit in each
# run and the difference divided by the extra replays.
#   bench/soak/heaptrack-split.sh [SHORT_MINUTES LONG_MINUTES]   (default 2 6)
set -eu
cd "$(dirname "$0")/../.."
short=${1:-2}
long=${2:-6}

build=build/bench-drivers
cmake -S bench -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 2 --target ezgivar_soak >/dev/null
out=$build/heaptrack
mkdir -p "$out"

for minutes in "$short" "$long"; do
  heaptrack -o "$out/loop-$minutes" "$build/soak/ezgivar_soak" --only loop --minutes "$minutes" \
    >"$out/loop-$minutes.figures" 2>"$out/loop-$minutes.log" &
done
wait

for minutes in "$short" "$long"; do
  data=$(ls "$out/loop-$minutes".*zst "$out/loop-$minutes".*gz 2>/dev/null | head -n 1)
  heaptrack_print -f "$data" --flamegraph-cost-type leaked -F "$out/loop-$minutes.stacks" \
    >/dev/null
  awk -f bench/soak/heaptrack-split.awk "$out/loop-$minutes.stacks" | sort >"$out/loop-$minutes.owners"
done

replays() {
  awk -v m="$2" '$1 == "loop_replays_per_minute" { printf "%d", $2 * m }' "$out/loop-$1.figures"
}
extra=$(( $(replays "$long" "$long") - $(replays "$short" "$short") ))
echo "held at exit, bytes: owner, after $short min, after $long min, per extra replay ($extra)"
join -a 1 -a 2 -e 0 -o 0,1.2,2.2 "$out/loop-$short.owners" "$out/loop-$long.owners" \
  | awk -v extra="$extra" '{ printf "%-16s %10d %10d %8.1f\n", $1, $2, $3, (extra > 0 ? ($3 - $2) / extra : 0) }'
