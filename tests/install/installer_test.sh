#!/usr/bin/env bash
# The real installer on a fresh Wine prefix of this test's own (own Xvfb display, own wineserver):
# silent install -> files, keys, Start-menu links, Apps & Features entry; the installed saver and a
# copy of it in the system folder run /s and draw; an upgrade keeps the settings; a silent uninstall
# leaves the prefix's files and registry as they were before the install.
#   installer_test.sh <setup.exe> <install folder of the build> <test binaries> <work folder> <version>
set -uo pipefail
# shellcheck source=tools/windows-path.sh
. "$(dirname "$0")/../../tools/windows-path.sh"
# wine without address-space randomisation (tools/wine-bin/wine says why).
PATH=$(cd "$(dirname "$0")/../../tools/wine-bin" && pwd):$PATH
setup=$1 dist=$2 bin=$3 work=$4 version=$5

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
die() { echo "FAIL: $*"; exit 1; }
check() { if eval "$1"; then echo "ok: $2"; else fail "$2"; fi; }

rm -rf "$work"
mkdir -p "$work/xdg/alsa" "$work/audio"
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all,err+all
# No menu entries or file associations in the Linux desktop: the Start-menu links stay in the prefix.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
export XDG_CONFIG_HOME=$work/xdg
cat >"$work/xdg/alsa/asoundrc" <<ALSA
pcm.!default {
  type file
  slave.pcm "null"
  file "$work/audio/capture.raw"
  format "raw"
}
ALSA

# A display of our own.
xvfb_pid=
for n in $(seq 150 220); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
    export DISPLAY=:$n
    break
  fi
  xvfb_pid=
done
[ -n "$xvfb_pid" ] || die "no Xvfb display"
cleanup() {
  wineserver -k 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

# Runs a Windows program and waits until every process of the prefix has ended.
win() { timeout --kill-after=5 120 wine "$@"; local rc=$?; timeout 60 wineserver -w; return $rc; }

echo "== fresh prefix"
timeout 180 wineboot -i >/dev/null 2>&1
timeout 60 wineserver -w
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
# The user had another saver active before.
wine reg add 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v ScreenSaveActive /d 0 /f >/dev/null 2>&1
timeout 60 wineserver -w

drive=$WINEPREFIX/drive_c
user=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
timeout 60 wineserver -w
[ -n "$user" ] || die "no Windows user name"
inst_win="C:\\users\\$user\\AppData\\Local\\Programs\\Starvane"
inst=$drive/users/$user/AppData/Local/Programs/Starvane
menu="$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Starvane"

snapshot() {  # <name>: file list of drive C: and registry export of HKCU and HKLM\Software
  (cd "$drive" && find . -mindepth 1 | LC_ALL=C sort) >"$work/$1.files"
  wine reg export HKCU "C:\\$1-hkcu.reg" /y >/dev/null 2>&1
  wine reg export 'HKLM\Software' "C:\\$1-hklm.reg" /y >/dev/null 2>&1
  timeout 60 wineserver -w
  for k in hkcu hklm; do
    iconv -f UTF-16LE -t UTF-8 "$drive/$1-$k.reg" | tr -d '\r' | without_wine_first_use >"$work/$1.$k"
    rm -f "$drive/$1-$k.reg"
  done
}
# Wine writes some keys of its own the first time a program uses a thing: its audio devices when
# sound plays (the saver), the console defaults when a console opens (the uninstaller's clean-up
# command). Windows has them from the start; they are left out of the comparison. So is Wine's
# "Temporary System Parameters": volatile keys of the running wineserver, which its desktop
# writes when it starts and which go with the wineserver, so that a snapshot shows them or not
# by the moment it was taken.
without_wine_first_use() {
  awk '/^\[/ { skip = index($0, "[HKEY_CURRENT_USER\\Software\\Wine\\Drivers") == 1 ||
                       index($0, "[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters") == 1 ||
                       index($0, "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\MMDevices") == 1 ||
                       $0 == "[HKEY_CURRENT_USER\\Console]" }
       !skip { print }'
}
# A key's export as lines ("name"=value), UTF-8.
key_lines() {
  wine reg export "$1" 'C:\key.reg' /y >/dev/null 2>&1
  timeout 60 wineserver -w
  iconv -f UTF-16LE -t UTF-8 "$drive/key.reg" 2>/dev/null | tr -d '\r'
  rm -f "$drive/key.reg"
}
has_line() { grep -Fxq -- "$2" <<<"$1"; }
reg_escape() { sed 's/\\/\\\\/g' <<<"$1"; }

snapshot before

echo "== silent install"
win "$setup" /S
check '[ $? -eq 0 ]' "installer exit code 0"
check '[ -f "$inst/Starvane.scr" ]' "installed into $inst_win"
check 'diff -r -x uninstall.exe "$dist" "$inst" >/dev/null' "installed files equal the build's install folder"
check '[ -f "$inst/uninstall.exe" ]' "uninstaller written"

esc_inst=$(reg_escape "$inst_win")
product=$(key_lines 'HKCU\Software\Korvath\Starvane Nimbus')
check 'has_line "$product" "@=\"$esc_inst\""' "install-folder key names the install folder"
desktop=$(key_lines 'HKCU\Control Panel\Desktop')
check 'has_line "$desktop" "\"SCRNSAVE.EXE\"=\"$esc_inst\\\\Starvane.scr\""' "Starvane is the active saver"
check 'has_line "$desktop" "\"ScreenSaveActive\"=\"1\""' "screen saver switched on"

entry=$(key_lines 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Starvane')
for line in \
  '"DisplayName"="Starvane"' \
  "\"DisplayVersion\"=\"$version\"" \
  '"Publisher"="Korvath"' \
  "\"DisplayIcon\"=\"$esc_inst\\\\Starvane.scr\"" \
  "\"InstallLocation\"=\"$esc_inst\"" \
  "\"UninstallString\"=\"\\\"$esc_inst\\\\uninstall.exe\\\"\"" \
  "\"QuietUninstallString\"=\"\\\"$esc_inst\\\\uninstall.exe\\\" /S\"" \
  '"NoModify"=dword:00000001' \
  '"NoRepair"=dword:00000001'; do
  check 'has_line "$entry" "$line"' "uninstall entry: $line"
done
size_kb=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' <<<"$entry")
actual_kb=$(du -sk "$inst" | cut -f1)
check '[ -n "$size_kb" ] && [ $((16#$size_kb)) -gt $((actual_kb * 9 / 10)) ] && [ $((16#$size_kb)) -lt $((actual_kb * 11 / 10)) ]' \
  "EstimatedSize ${size_kb:-none} (hex KB) near the folder's ${actual_kb} KB"

link() { win "$bin/sv_link_info.exe" "$(sv_windows_path "$1")" | tr -d '\r'; }
settings_link=$(link "$menu/Starvane settings.lnk")
check '[ "$settings_link" = "$(printf "%s\n%s" "$inst_win\\Starvane.scr" "/c")" ]' \
  "Start menu: \"Starvane settings\" runs the saver with /c (got: ${settings_link//$'\n'/ | })"
uninstall_link=$(link "$menu/Uninstall Starvane.lnk")
check '[ "$(head -1 <<<"$uninstall_link")" = "$inst_win\\uninstall.exe" ]' \
  "Start menu: the uninstaller (got: ${uninstall_link//$'\n'/ | })"

echo "== the installed saver runs /s"
# Runs a saver program /s from another folder, saves the screen, ends it with a key.
run_saver() {  # <windows path of the .scr> <picture>
  rm -f "$inst/log.htm"
  (cd "$drive/users" && timeout --kill-after=5 90 wine "$1" /s >/dev/null 2>&1; echo $? >"$work/saver.rc") &
  local pid=$! up=0
  for _ in $(seq 300); do
    if grep -q 'Reset timer' "$inst/log.htm" 2>/dev/null; then up=1; break; fi
    sleep 0.1
  done
  sleep 2  # a few frames
  import -display "$DISPLAY" -window root "$2" 2>/dev/null
  wine "$bin/sv_send_key.exe" >/dev/null 2>&1
  wait "$pid"
  timeout 60 wineserver -w
  [ "$up" = 1 ] && [ "$(cat "$work/saver.rc")" = 0 ] && ! grep -q 'color="RED"' "$inst/log.htm"
}
# The picture shows the scene: not a black or a single-coloured screen.
drawn() { [ "$(convert "$1" -colorspace Gray -format '%[fx:standard_deviation > 0.02 && mean > 0.02]' info:)" = 1 ]; }

check 'run_saver "$inst_win\\Starvane.scr" "$work/installed-saver.png"' "installed saver started, logged its start-up without errors, ended with exit code 0"
check 'drawn "$work/installed-saver.png"' "installed saver drew the scene ($work/installed-saver.png)"
# Copied alone into the system folder, the classic way: it still runs the installed scene.
cp "$inst/Starvane.scr" "$drive/windows/system32/Starvane.scr"
check 'run_saver "C:\\windows\\system32\\Starvane.scr" "$work/system-folder-saver.png"' "a copy in the system folder runs the installed scene"
check 'drawn "$work/system-folder-saver.png"' "the system-folder copy drew the scene"
rm -f "$drive/windows/system32/Starvane.scr"

echo "== upgrade keeps the settings"
wine reg add 'HKCU\Software\Korvath\Starvane Nimbus\Sets' /v iSky /t REG_DWORD /d 2 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Korvath\Starvane Nimbus\Sets' /v iMus /t REG_DWORD /d 0 /f >/dev/null 2>&1
timeout 60 wineserver -w
sets_before=$(key_lines 'HKCU\Software\Korvath\Starvane Nimbus\Sets')
rm -f "$inst/VELO.dll"  # a damaged install: the upgrade puts it back
win "$setup" /S
check '[ $? -eq 0 ]' "second install exit code 0"
sets_after=$(key_lines 'HKCU\Software\Korvath\Starvane Nimbus\Sets')
check 'has_line "$sets_after" "\"iSky\"=dword:00000002" && has_line "$sets_after" "\"iMus\"=dword:00000000" && [ "$sets_before" = "$sets_after" ]' \
  "Sets kept over the upgrade"
check 'diff -r -x uninstall.exe -x log.htm "$dist" "$inst" >/dev/null' "upgrade restored every file"

echo "== silent uninstall"
win "$inst_win\\uninstall.exe" /S
check '[ $? -eq 0 ]' "uninstaller exit code 0"
# The uninstaller finishes from a copy of itself in the temporary folder.
for _ in $(seq 100); do [ -e "$inst" ] || break; sleep 0.2; done
timeout 60 wineserver -w
snapshot after
check '[ ! -e "$inst" ] && [ ! -e "$menu" ]' "install folder and Start-menu folder gone"
same_as() {  # <before> <after>
  local k
  for k in files hkcu hklm; do
    if diff "$work/$1.$k" "$work/$2.$k" >"$work/diff-$2.$k"; then
      echo "ok: $k as before the install"
    else
      fail "$k differ from before the install:"
      cat "$work/diff-$2.$k"
    fi
  done
}
same_as before after

saver_value() { sed -n 's/^"SCRNSAVE.EXE"=//p' <<<"$(key_lines 'HKCU\Control Panel\Desktop')"; }

echo "== no saver was set before: install, uninstall"
wine reg delete 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /f >/dev/null 2>&1
wine reg delete 'HKCU\Control Panel\Desktop' /v ScreenSaveActive /f >/dev/null 2>&1
timeout 60 wineserver -w
snapshot before-none
win "$setup" /S
check '[ "$(saver_value)" = "\"$esc_inst\\\\Starvane.scr\"" ]' "Starvane is the active saver"
win "$inst_win\\uninstall.exe" /S
snapshot after-none
same_as before-none after-none

echo "== /NOACTIVE leaves the active saver alone; a saver chosen later is not taken back"
wine reg add 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1
timeout 60 wineserver -w
snapshot before-noactive
win "$setup" /S /NOACTIVE
check '[ "$(saver_value)" = "\"C:\\\\windows\\\\system32\\\\other.scr\"" ]' "active saver unchanged by /NOACTIVE"
check '[ -f "$inst/Starvane.scr" ]' "installed with /NOACTIVE"
win "$inst_win\\uninstall.exe" /S
snapshot after-noactive
same_as before-noactive after-noactive
win "$setup" /S
wine reg add 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE /d 'C:\windows\system32\third.scr' /f >/dev/null 2>&1
timeout 60 wineserver -w
win "$inst_win\\uninstall.exe" /S
check '[ "$(saver_value)" = "\"C:\\\\windows\\\\system32\\\\third.scr\"" ]' "a saver the user chose after the install stays active"

# The prefix is large: kept only when something failed.
[ "$failures" = 0 ] && rm -rf "$WINEPREFIX"

echo "== $failures failure(s)"
[ "$failures" = 0 ]
