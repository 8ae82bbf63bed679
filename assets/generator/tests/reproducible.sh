#!/usr/bin/env bash
# Runs the generator again into a fresh folder and compares every file with the data folder
# that the build wrote: same program, same bytes. Also checks the folder's total size.
set -euo pipefail
gen=$1 data=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$gen" "$tmp/data" >/dev/null
status=0
for f in "$tmp"/data/*; do
  name=$(basename "$f")
  if ! cmp -s "$f" "$data/$name"; then echo "differs: $name"; status=1; fi
done
count_new=$(ls "$tmp/data" | wc -l)
count_old=$(ls "$data" | wc -l)
[ "$count_new" = "$count_old" ] || { echo "file count $count_new vs $count_old"; status=1; }
bytes=$(du -sb "$data" | cut -f1)
echo "data folder: $count_old files, $bytes bytes"
[ "$bytes" -lt $((40 * 1024 * 1024)) ] || { echo "data folder over 40 MB"; status=1; }
exit $status
