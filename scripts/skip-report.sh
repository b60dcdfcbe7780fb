#!/bin/sh
# Prints how many test cases a ctest run skipped and why, from the run's log.
# Usage: skip-report.sh <build folder>...
for tree in "$@"; do
  log=$tree/Testing/Temporary/LastTest.log
  [ -f "$log" ] || continue
  count=$(grep -c '^\[  SKIPPED \] [^ ]* (' "$log")
  echo "$tree: $count test cases skipped"
  [ "$count" -eq 0 ] && continue
  # gtest prints "<file>:<line>: Skipped", then the reason on the next line.
  awk '/: Skipped$/ { getline reason; print "  " reason }' "$log" | sort | uniq -c | sort -rn
done
