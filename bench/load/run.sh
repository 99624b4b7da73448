#!/bin/sh
# Load runs of the player window on the real services (bench/load/main.cpp), each figure
# checked against its bound below; exits with 1 when one is out of bounds or missing.
#   bench/load/run.sh [--minutes N] [--only list|next|loop]
# --minutes: how long the zero-length wave replays (default 10).
set -eu
cd "$(dirname "$0")/../.."

minutes=10
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) echo "usage: bench/load/run.sh [--minutes N] [--only list|next|loop]" >&2; exit 2 ;;
  esac
done

build=build/bench-drivers
cmake -S bench -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 2 --target ezgivar_load >/dev/null

# Name, least, most ("-" for none). Set from the first runs on the 2-core build machine,
# with room for a slower one; the comment gives what was measured.
bounds=$(mktemp)
figures=$(mktemp)
trap 'rm -f "$bounds" "$figures"' EXIT
cat >"$bounds" <<'EOF'
list_items                              10000  10000
list_add_all                            -      500     # 10 ms, one drop per item
list_add_slowest                        -      50      # 0.3 ms
list_status_tick                        -      20      # 0.1 ms
list_typeahead_per_key                  -      50      # 0.9 ms
list_typeahead_found                    1      1
list_remove_slowest                     -      100     # 3 ms
list_removed_right                      1      1
list_clear_with_message                 -      500     # 4 ms
list_items_after_clear                  0      0
list_rss_growth                         -      32768   # 6 MB the heap keeps
list_error_boxes                        0      0
next_queueing                           -      500     # one status tick; 3 ms
next_reached_last                       1      1
next_handling_per_press                 -      150     # 34-38 ms
next_opens_per_press                    1      1
next_playing_at_the_end                 1      1
next_peak_media_job_threads             -      3       # 2: the new medium and the old one's teardown
next_peak_threads_over_baseline         -      64      # 35: GLib's pool threads of streaming tasks
next_peak_fds_over_baseline             -      32      # 14
next_back_to_baseline                   1      1
next_back_to_baseline_after             -      60      # 30 s: GLib ends idle pool threads late
next_threads_over_baseline_after_stop   -      0
next_fds_over_baseline_after_stop       -      0
next_error_boxes                        0      0
loop_replays_per_minute                 100    130     # 120: one each status tick
loop_rss_slope                          -      64      # 32 kB/min after the first minute of 10; a shorter run fits part of its warm-up
loop_rss_growth_after_warmup            -      2048    # 364 kB over 9 minutes
loop_fds_range                          -      8       # 0 (4 in a 1-minute run)
loop_threads_range                      -      16      # 0 (4 in a 1-minute run)
loop_error_boxes                        0      0
EOF

"$build/load/ezgivar_load" --minutes "$minutes" ${only:+--only "$only"} 2>"$build/load.log" \
  | tee "$figures"

bench/common/check-bounds.sh "$bounds" "$figures" "$only"
