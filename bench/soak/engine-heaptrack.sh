#!/bin/sh
# Whose memory stays behind in the media engine's process while the advance phase goes
# through its list: runs the phase for a short and a longer time with the engine under
# heaptrack (the driver finds it through EZGIVAR_PLUGIN_PATH, where a wrapper starts it with
# heaptrack's preload library, still the driver's child), GLib's slices on malloc so that
# heaptrack sees every object, and prints the bytes still held when the engine ended by
# owner (bench/soak/heaptrack-split.awk), then the call stacks whose bytes grew from the
# short run to the long one.
#   bench/soak/engine-heaptrack.sh [SHORT_MINUTES LONG_MINUTES]   (default 3 9)
set -eu
# join needs the order sort makes in this locale, tab below every printed character.
export LC_ALL=C
cd "$(dirname "$0")/../.."
short=${1:-3}
long=${2:-9}

build=build/bench-drivers
cmake -S bench -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 2 --target ezgivar_soak >/dev/null
out=$(pwd)/$build/engine-heaptrack
plugins=$(pwd)/$build/plugins/ezgivar
preload=$(ls /usr/lib/heaptrack/libheaptrack_preload.so /usr/lib/*/heaptrack/libheaptrack_preload.so 2>/dev/null | head -n 1)
interpret=$(ls /usr/lib/heaptrack/libexec/heaptrack_interpret /usr/lib/*/heaptrack/libexec/heaptrack_interpret 2>/dev/null | head -n 1)
rm -rf "$out"
mkdir -p "$out/plugins"
for file in "$plugins"/*; do
  [ "$(basename "$file")" = ezgivar-engine ] || ln -s "$file" "$out/plugins/"
done
cat >"$out/plugins/ezgivar-engine" <<WRAPPER
#!/bin/sh
LD_PRELOAD=$preload DUMP_HEAPTRACK_OUTPUT=$out/engine-\$SOAK_MINUTES.raw exec $plugins/ezgivar-engine "\$@"
WRAPPER
chmod +x "$out/plugins/ezgivar-engine"

for minutes in "$short" "$long"; do
  SOAK_MINUTES=$minutes G_SLICE=always-malloc EZGIVAR_PLUGIN_PATH="$out/plugins" \
    "$build/soak/ezgivar_soak" --only advance --minutes "$minutes" \
    >"$out/advance-$minutes.figures" 2>"$out/advance-$minutes.log" &
done
wait

for minutes in "$short" "$long"; do
  "$interpret" <"$out/engine-$minutes.raw" | gzip -1 >"$out/engine-$minutes.gz"
  rm -f "$out/engine-$minutes.raw"
  heaptrack_print -f "$out/engine-$minutes.gz" --flamegraph-cost-type leaked \
    -F "$out/engine-$minutes.stacks" >/dev/null
  awk -f bench/soak/heaptrack-split.awk "$out/engine-$minutes.stacks" | sort >"$out/engine-$minutes.owners"
  awk -f bench/soak/heaptrack-stacks.awk "$out/engine-$minutes.stacks" | sort -t "$(printf '\t')" -k1,1 >"$out/engine-$minutes.grouped"
done

opens() {
  awk -v m="$1" '$1 == "advance_opens_per_minute" { printf "%d", $2 * m }' "$out/advance-$1.figures"
}
extra=$(( $(opens "$long") - $(opens "$short") ))
echo "held by the engine at its end, bytes: owner, after $short min, after $long min, per extra open ($extra)"
join -a 1 -a 2 -e 0 -o 0,1.2,2.2 "$out/engine-$short.owners" "$out/engine-$long.owners" \
  | awk -v extra="$extra" '{ printf "%-16s %10d %10d %8.1f\n", $1, $2, $3, (extra > 0 ? ($3 - $2) / extra : 0) }'
echo "stacks that grew by more than 1 kB (innermost frames first): bytes more"
join -t "$(printf '\t')" -a 1 -a 2 -e 0 -o 0,1.2,2.2 "$out/engine-$short.grouped" "$out/engine-$long.grouped" \
  | awk -F '\t' '$3 - $2 > 1024 { printf "%8d  %s\n", $3 - $2, $1 }' | sort -rn | head -n 20
