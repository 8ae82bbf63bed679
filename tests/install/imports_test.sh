#!/usr/bin/env bash
# The saver program imports system libraries only (its C++ runtime is linked in): copied alone
# into any folder it still starts. Lists what it imports and fails on anything else.
#   imports_test.sh <objdump> <Starvane.scr>
set -uo pipefail
objdump=$1 scr=$2
system='^(kernel32|user32|gdi32|advapi32|shell32|shlwapi|comctl32|comdlg32|ole32|oleaut32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+|version|winmm)\.dll$'
mapfile -t dlls < <("$objdump" -p "$scr" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ "${#dlls[@]}" -gt 0 ] || { echo "FAIL: no import table read from $scr"; exit 1; }
status=0
for d in "${dlls[@]}"; do
  if grep -Eiq "$system" <<<"$d"; then
    echo "ok: imports $d"
  else
    echo "FAIL: imports $d, not a system library"
    status=1
  fi
done
exit $status
