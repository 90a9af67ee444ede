#!/bin/sh
# Runs a replay program ("$@") and fails when the scratch folder it made outlives it.
"$@" >/dev/null &
pid=$!
wait "$pid" || exit 1
for folder in /dev/shm/quenby-fuzz-"$pid"-* "${TMPDIR:-/tmp}"/quenby-fuzz-"$pid"-*; do
  if [ -e "$folder" ]; then
    echo "left behind: $folder"
    exit 1
  fi
done
echo "no scratch folder of process $pid left"
