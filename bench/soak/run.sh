#!/bin/sh
# The soak (bench/soak/main.cpp): hours of the player window on the real services in three
# phases, each figure checked against its bound below; exits with 1 when one is out of
# bounds or missing.
#   bench/soak/run.sh [--minutes N] [--only idle|long|loop]
# --minutes: how long each phase runs (default 60; three phases, three hours).
set -eu
cd "$(dirname "$0")/../.."

minutes=60
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) echo "usage: bench/soak/run.sh [--minutes N] [--only idle|long|loop]" >&2; exit 2 ;;
  esac
done

build=build/bench-drivers
cmake -S bench -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 2 --target ezgivar_soak >/dev/null

# Name, least, most ("-" for none). Set from the 70-minute phases on the build machine;
# the comment gives what was measured there.
bounds=$(mktemp)
figures=$(mktemp)
trap 'rm -f "$bounds" "$figures"' EXIT
cat >"$bounds" <<'BOUNDS'
idle_samples                   5      -
idle_rss_slope                 -      256     # kB/h after the warm-up
idle_fds_range                 -      8
idle_threads_range             -      8
idle_status_mismatches         0      0
idle_status_midnights          2      2
idle_longest_ui_stall          -      500     # ms
idle_error_boxes               0      0
idle_opens                     0      0
long_samples                   5      -
long_rss_slope                 -      1024
long_fds_range                 -      8
long_threads_range             -      8
long_status_mismatches         0      0
long_status_midnights          2      2
long_longest_ui_stall          -      500
long_error_boxes               0      0
long_opens                     1      1
long_still_playing             1      1
long_position_lag              -2     2       # s
loop_samples                   5      -
loop_rss_slope                 -      4096
loop_fds_range                 -      8
loop_threads_range             -      16
loop_status_mismatches         0      0
loop_status_midnights          2      2
loop_longest_ui_stall          -      500
loop_error_boxes               0      0
loop_replays_per_minute        100    130     # 120: one each status tick
BOUNDS

"$build/soak/ezgivar_soak" --minutes "$minutes" ${only:+--only "$only"} 2>"$build/soak.log" \
  | tee "$figures"

bench/common/check-bounds.sh "$bounds" "$figures" "$only"
