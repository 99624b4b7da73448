#!/bin/sh
# Checks the figures a driver printed ("name value unit" a line) against a bounds file
# ("name least most", "-" for none, "#" starts a comment). A bound whose name starts with a
# part that was not run (PART given and not the name's first word) is not looked for.
# Exits with 1 when a figure is out of bounds or missing.
#   bench/common/check-bounds.sh BOUNDS FIGURES [PART]
set -eu
awk -v only="${3:-}" '
  NR == FNR {
    if ($1 !~ /^#/ && NF >= 3) { least[$1] = $2; most[$1] = $3 }
    next
  }
  { seen[$1] = 1; value = $2 + 0
    if (!($1 in least)) next
    if ((least[$1] != "-" && value < least[$1] + 0) || (most[$1] != "-" && value > most[$1] + 0)) {
      printf "OUT OF BOUNDS: %s = %s (bounds %s .. %s)\n", $1, $2, least[$1], most[$1]
      bad = 1
    }
  }
  END {
    for (name in least) {
      part = name; sub(/_.*/, "", part)
      if ((only == "" || only == part) && !(name in seen)) {
        printf "MISSING: %s\n", name
        bad = 1
      }
    }
    if (bad) exit 1
    print "all figures within their bounds"
  }' "$1" "$2"
