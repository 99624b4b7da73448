#!/bin/sh
# The soak (bench/soak/main.cpp): hours of the player window on the real services in three
# phases, each figure checked against its bound in bench/soak/bounds.
#   bench/soak/run.sh [--minutes N] [--only idle|long|loop]
# --minutes: how long each phase runs (default 60; three phases, three hours).
exec "$(dirname "$0")/../common/run-driver.sh" soak 60 "$@"
