#!/bin/sh
# Builds one of the drivers of bench/CMakeLists.txt (in build/bench-drivers), runs it and
# checks every figure it prints against the driver's bounds file; exits with 1 when one is
# out of bounds or missing.
#   bench/common/run-driver.sh NAME DEFAULT_MINUTES [--minutes N] [--only PART]
# NAME is the driver's folder under bench/ (load, soak); its bounds are bench/NAME/bounds.
set -eu
cd "$(dirname "$0")/../.."
name=$1
minutes=$2
shift 2
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) echo "usage: bench/$name/run.sh [--minutes N] [--only PART]" >&2; exit 2 ;;
  esac
done

build=build/bench-drivers
cmake -S bench -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 2 --target "ezgivar_$name" >/dev/null

figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
"$build/$name/ezgivar_$name" --minutes "$minutes" ${only:+--only "$only"} \
  2>"$build/$name${only:+-$only}.log" | tee "$figures"
bench/common/check-bounds.sh "bench/$name/bounds" "$figures" "$only"
