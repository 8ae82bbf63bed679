#!/usr/bin/env bash
# Installs, upgrades and uninstalls while the installed saver runs (/s) or its preview runs (/p in
# a pane), and an uninstall with the settings dialog open: setup and the uninstaller end them first, so that afterwards the folder holds exactly the
# new version's files, or nothing, and no Starvane process runs. An upgrade from an older version
# (made here from the build's folder plus files that the new one no longer ships) removes those
# files. A file that another program keeps open is replaced or removed at the next start: the
# files are registered for it and the silent run ends with exit code 3010; where that cannot be
# registered, the file stays as it is and the run ends with exit code 2.
#   running_saver_test.sh <setup.exe> <makensis> <installer sources> <icon> <close-savers.exe> <work>
# Runs on a desktop slot of the harness; the product key is put back as it was.
set -uo pipefail
# shellcheck source=tools/windows-path.sh
. "$(dirname "$0")/../../tools/windows-path.sh"
: "${SV_SOURCE_DIR:?}" "${SV_TEST_BIN_DIR:?}" "${SV_DIST_DIR:?}" "${SV_WINE_DIR:?}"
. "$SV_WINE_DIR/env.sh"
setup=$1 makensis=$2 sources=$3 icon=$4 closer=$5 work=$6

failures=0
case_name=""
fail() { echo "FAIL [$case_name] $*"; failures=$((failures + 1)); }

# No WINEPATH: the saver finds its libraries in its install folder.
w() { timeout --kill-after=5 150 wine "$@" 2>/dev/null | tr -d '\r'; }
probe=$(sv_windows_path "$SV_TEST_BIN_DIR/saver_probe.exe")

drive=$WINEPREFIX/drive_c
folder='C:\sv running test\Starvane'
inst="$drive/sv running test/Starvane"
product='HKCU\Software\Korvath\Starvane Nimbus'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Starvane'
pending_key='HKLM\System\CurrentControlSet\Control\Session Manager'
mkdir -p "$work"
saved="$work/product.reg"
rm -f "$saved"
w reg export "$product" "$(sv_windows_path "$saved")" /y >/dev/null
restore() {
  w reg delete "$product" /f >/dev/null
  w reg delete "$uninstall_key" /f >/dev/null
  w reg delete "$pending_key" /v PendingFileRenameOperations /f >/dev/null
  [ -s "$saved" ] && w reg import "$(sv_windows_path "$saved")" >/dev/null
  w "$probe" - release >/dev/null
  rm -rf "$drive/sv running test"
  rm -f "$drive/windows/system32/sv-running-test.scr"
}
trap restore EXIT

# --- an older version: the build's folder plus files that this version no longer ships ---------
old_dist="$work/old/Starvane"
rm -rf "$work/old"
mkdir -p "$old_dist"
cp -r "$SV_DIST_DIR/." "$old_dist/"
rm -f "$old_dist/log.htm"
mkdir -p "$old_dist/Legacy"
echo "<sky/>" >"$old_dist/data/retired.xml"
echo "old" >"$old_dist/Legacy/notes.txt"
echo "old" >"$old_dist/lang_old.xml"
cmake -DDIST="$old_dist" -DFILES="$work/old/files.nsh" -DUNFILES="$work/old/unfiles.nsh" \
  -DSHIPPED="$work/old/shipped.nsh" -P "$sources/file_lists.cmake" || exit 1
old_setup="$work/old/Starvane-0.9.0-setup.exe"
"$makensis" -V1 '-XSetCompressor /FINAL zlib' -DVERSION=0.9.0 -DOUTFILE="$old_setup" \
  -DICON="$icon" -DFILES="$work/old/files.nsh" -DUNFILES="$work/old/unfiles.nsh" \
  -DSHIPPED="$work/old/shipped.nsh" -DCLOSER="$closer" "$sources/Starvane.nsi" >/dev/null ||
  { echo "FAIL: cannot build the older installer"; exit 1; }

# --- helpers ------------------------------------------------------------------------------------
# Starvane programs of this prefix (any Wine process whose command line names our folder or the
# saver), as "pid command" lines.
starvane_processes() {
  local pid cmd
  for pid in $(pgrep -f 'Starvane|sv-running-test' 2>/dev/null); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -Fxq "WINEPREFIX=$WINEPREFIX" || continue
    cmd=$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")
    case $cmd in *Starvane.scr* | *sv-running-test.scr*) echo "$pid $cmd" ;; esac
  done
}
expect_no_saver() {
  local left
  for _ in $(seq 50); do
    left=$(starvane_processes)
    [ -z "$left" ] && return
    sleep 0.2
  done
  fail "Starvane still runs: $left"
}
# Starts the installed saver in a mode and leaves it running (the probe waits for it to end).
hold() {  # <mode> [<program>]
  rm -f "$work/hold.out"
  # Not through w: its line filter would hold the output back until the end.
  timeout --kill-after=5 150 wine "$probe" "${2:-$folder\\Starvane.scr}" "$1" hold 2>/dev/null \
    >"$work/hold.out" &
  hold_pid=$!
  for _ in $(seq 600); do
    grep -q '^running\|^fail=' "$work/hold.out" 2>/dev/null && break
    sleep 0.1
  done
  grep -q '^running' "$work/hold.out" || fail "$1 did not start: $(tr '\r\n' '  ' <"$work/hold.out")"
}
# The held program was ended by the installer, with exit code 0.
expect_held_ended() {
  wait "$hold_pid"
  grep -q '^exit=0' "$work/hold.out" || fail "the running program: $(tr '\r\n' '  ' <"$work/hold.out")"
}
run_setup() {  # <setup> [args]: prints the exit code
  w "$probe" "$(sv_windows_path "$1")" run "/S /NOACTIVE ${2:-}/D=$folder" | sed -n 's/^exit=//p'
}
run_uninstall() {
  # _?= keeps the uninstaller in its folder, so that its exit code is the run's.
  w "$probe" "$folder\\uninstall.exe" run "/S _?=$folder" | sed -n 's/^exit=//p'
}
expect_new_files() {
  diff -r -x uninstall.exe -x log.htm "$SV_DIST_DIR" "$inst" >"$work/diff.txt" ||
    fail "files differ from the new version's: $(head -5 "$work/diff.txt" | tr '\n' ' ')"
}
expect_gone() {
  # The uninstaller's _?= run leaves itself: it is removed like this by hand.
  rm -f "$inst/uninstall.exe"
  rmdir "$inst" 2>/dev/null
  [ ! -e "$inst" ] || fail "left in the folder: $(cd "$inst" && find . -mindepth 1 | head -5 | tr '\n' ' ')"
}

# --- install, upgrade, uninstall with the saver or its preview running ------------------------
for mode in saver preview; do
  case_name="install over a running $mode"
  echo "== $case_name"
  rm -rf "$drive/sv running test"
  [ "$(run_setup "$setup")" = 0 ] || fail "first install"
  hold "$mode"
  code=$(run_setup "$setup")
  [ "$code" = 0 ] || fail "setup exit code $code"
  expect_held_ended
  expect_new_files
  expect_no_saver

  case_name="uninstall with a running $mode"
  echo "== $case_name"
  hold "$mode"
  code=$(run_uninstall)
  [ "$code" = 0 ] || fail "uninstaller exit code $code"
  expect_held_ended
  expect_gone
  expect_no_saver

  case_name="upgrade from 0.9.0 with a running $mode"
  echo "== $case_name"
  rm -rf "$drive/sv running test"
  [ "$(run_setup "$old_setup")" = 0 ] || fail "old install"
  [ -f "$inst/Legacy/notes.txt" ] && [ -f "$inst/data/retired.xml" ] || fail "old install without its files"
  hold "$mode"
  code=$(run_setup "$setup")
  [ "$code" = 0 ] || fail "setup exit code $code"
  expect_held_ended
  expect_new_files  # the retired files and their folder are gone too
  expect_no_saver
  code=$(run_uninstall)
  [ "$code" = 0 ] || fail "uninstaller exit code $code"
  expect_gone
done

case_name="uninstall with the settings dialog open"
echo "== $case_name"
rm -rf "$drive/sv running test"
[ "$(run_setup "$setup")" = 0 ] || fail "install"
hold settings
code=$(run_uninstall)
[ "$code" = 0 ] || fail "uninstaller exit code $code"
expect_held_ended
expect_gone
expect_no_saver

case_name="uninstall with a copy of the saver in the system folder running"
echo "== $case_name"
[ "$(run_setup "$setup")" = 0 ] || fail "install"
copy="$drive/windows/system32/sv-running-test.scr"
cp "$inst/Starvane.scr" "$copy"
hold saver 'C:\windows\system32\sv-running-test.scr'
code=$(run_uninstall)
[ "$code" = 0 ] || fail "uninstaller exit code $code"
expect_held_ended
expect_gone
expect_no_saver
rm -f "$copy"

# --- a file held open by another program ------------------------------------------------------
case_name="upgrade and uninstall with a file held open"
echo "== $case_name"
rm -rf "$drive/sv running test"
w reg delete "$pending_key" /v PendingFileRenameOperations /f >/dev/null
[ "$(run_setup "$old_setup")" = 0 ] || fail "old install"
held="$folder\\VELO.dll"
timeout --kill-after=5 150 wine "$probe" "$held" lock 2>/dev/null >"$work/lock.out" &
lock_pid=$!
for _ in $(seq 100); do grep -q locked "$work/lock.out" 2>/dev/null && break; sleep 0.1; done
code=$(run_setup "$setup")
[ "$code" = 3010 ] || fail "setup exit code $code, want 3010 (restart needed)"
pending=$(w reg query "$pending_key" /v PendingFileRenameOperations)
grep -Fq 'VELO.dll.new' <<<"$pending" || fail "the new VELO.dll not registered for the next start: $pending"
[ -f "$inst/VELO.dll.new" ] && cmp -s "$inst/VELO.dll.new" "$SV_DIST_DIR/VELO.dll" ||
  fail "the new VELO.dll is not beside the old one"
[ ! -e "$inst/Legacy" ] && [ ! -e "$inst/data/retired.xml" ] || fail "retired files left"
code=$(run_uninstall)
[ "$code" = 3010 ] || fail "uninstaller exit code $code, want 3010 (restart needed)"
pending=$(w reg query "$pending_key" /v PendingFileRenameOperations)
grep -Fq 'VELO.dll' <<<"$pending" || fail "VELO.dll not registered for removal: $pending"
[ "$(cd "$inst" && find . -mindepth 1 -type f | sort | tr '\n' ' ')" = "./VELO.dll ./VELO.dll.new ./uninstall.exe " ] ||
  fail "left besides the held file: $(cd "$inst" && find . -mindepth 1 -type f | tr '\n' ' ')"
w "$probe" - release >/dev/null
wait "$lock_pid"
expect_no_saver

# Without administrator rights Windows registers nothing for the next start; here Wine is made to
# refuse it the same way (it keeps only a REG_MULTI_SZ list of pending renames).
case_name="a file held open when nothing can be registered for the next start"
echo "== $case_name"
rm -rf "$drive/sv running test"
[ "$(run_setup "$old_setup")" = 0 ] || fail "old install"
w reg add "$pending_key" /v PendingFileRenameOperations /t REG_SZ /d refused /f >/dev/null
timeout --kill-after=5 150 wine "$probe" "$held" lock 2>/dev/null >"$work/lock.out" &
lock_pid=$!
for _ in $(seq 100); do grep -q locked "$work/lock.out" 2>/dev/null && break; sleep 0.1; done
code=$(run_setup "$setup")
[ "$code" = 2 ] || fail "setup exit code $code, want 2 (a file left in use)"
[ ! -e "$inst/VELO.dll.new" ] || fail "a new VELO.dll left beside the held one"
[ ! -e "$inst/Legacy" ] && [ ! -e "$inst/data/retired.xml" ] || fail "retired files left"
code=$(run_uninstall)
[ "$code" = 2 ] || fail "uninstaller exit code $code, want 2 (a file left in use)"
[ "$(cd "$inst" && find . -mindepth 1 -type f | sort | tr '\n' ' ')" = "./VELO.dll ./uninstall.exe " ] ||
  fail "left besides the held file: $(cd "$inst" && find . -mindepth 1 -type f | tr '\n' ' ')"
entry=$(w reg query "$uninstall_key" /v UninstallString)
grep -Fq 'uninstall.exe' <<<"$entry" || fail "the Apps & Features entry went with a file left: $entry"
w "$probe" - release >/dev/null
wait "$lock_pid"
w reg delete "$pending_key" /v PendingFileRenameOperations /f >/dev/null
code=$(run_uninstall)
[ "$code" = 0 ] || fail "second uninstall, nothing held: exit code $code"
expect_gone

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all running-saver cases passed"
