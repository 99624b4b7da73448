#!/bin/sh
# Load runs of the player window on the real services (bench/load/main.cpp), each figure
# checked against its bound in bench/load/bounds.
#   bench/load/run.sh [--minutes N] [--only list|next|loop|flood]
# --minutes: how long the zero-length wave replays (default 10).
exec "$(dirname "$0")/../common/run-driver.sh" load 10 "$@"
