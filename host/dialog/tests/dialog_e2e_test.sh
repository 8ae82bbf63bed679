#!/usr/bin/env bash
# The settings dialog of the real Starvane.scr under Wine: registry "Sets" prepared with reg add,
# the dialog driven by dialog_probe.exe, the result read back with reg query.
# Installs into its own folder (with a blank in its name) with a scene module that only binds.
set -uo pipefail
# shellcheck source=tools/windows-path.sh
. "$(dirname "$0")/../../../tools/windows-path.sh"
: "${SV_SOURCE_DIR:?}" "${SV_TEST_BIN_DIR:?}" "${SV_DIST_DIR:?}" "${SV_WINE_DIR:?}"
. "$SV_WINE_DIR/env.sh"
export SV_DIST_DIR SV_TEST_BIN_DIR SV_WINE_DIR

run() { "$SV_SOURCE_DIR/tools/wine-run" "$@" 2>/dev/null | tr -d '\r'; }
# An English user unless a case says otherwise (the language file follows the UI language).
export LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8

product='HKCU\Software\Korvath\Starvane Nimbus'
sets="$product\\Sets"
install_win='C:\sv dialog test'
install="$WINEPREFIX/drive_c/sv dialog test"
fixtures="$SV_SOURCE_DIR/host/dialog/tests/lang"
scratch=$(mktemp -d)
failures=0
case_name=""

fail() { echo "FAIL [$case_name] $*"; failures=$((failures + 1)); }

# --- install folder ------------------------------------------------------------------------
rm -rf "$install"
mkdir -p "$install"
cp "$SV_DIST_DIR/Starvane.scr" "$SV_DIST_DIR"/*.dll "$SV_DIST_DIR"/lang*.xml "$SV_DIST_DIR/about.htm" "$install/"
cp "$SV_TEST_BIN_DIR/dialog/dialog_scene.ssp" "$install/SVan.ssp"
# The install-folder value is put back when the test ends (others may rely on their install).
previous_install=$(run reg query "$product" /ve | sed -n 's/^ *(Default) *REG_SZ *//p')
restore_install() {
  if [ -n "$previous_install" ]; then
    run reg add "$product" /ve /d "$previous_install" /f >/dev/null
  else
    run reg delete "$product" /ve /f >/dev/null
  fi
  rm -rf "$scratch"
}
trap restore_install EXIT
run reg add "$product" /ve /d "$install_win" /f >/dev/null
restore_lang() { cp "$SV_DIST_DIR/lang.xml" "$install/lang.xml"; }

# --- registry ------------------------------------------------------------------------------
sets_clear() { run reg delete "$sets" /f >/dev/null; }
sets_put() {  # name=value ... (each read back: a case must not start on values it did not get)
  local pair value
  for pair in "$@"; do
    value=$(( ${pair#*=} & 0xffffffff ))
    run reg add "$sets" /v "${pair%%=*}" /t REG_DWORD /d "$value" /f >/dev/null
    grep -Fxq "${pair%%=*} REG_DWORD $(printf '0x%x' "$value")" <<<"$(sets_read)" ||
      fail "setup: ${pair%%=*} not written (reg add gave: $(run reg query "$sets" /v "${pair%%=*}"))"
  done
}
# The values as reg shows them: "name type hex", one per line.
sets_read() { run reg query "$sets" | awk 'NF == 3 && $1 ~ /^i/ { print $1, $2, $3 }'; }
expect_sets() {  # name=value ... : exactly these values, all REG_DWORD
  local want="" pair got
  for pair in "$@"; do
    want+="${pair%%=*} REG_DWORD $(printf '0x%x' $(( ${pair#*=} & 0xffffffff )))"$'\n'
  done
  got=$(sets_read | sort)
  want=$(printf '%s' "$want" | sort)
  [ "$got" = "$want" ] || fail "registry: want [${want//$'\n'/; }] got [${got//$'\n'/; }]"
}
expect_no_sets() {
  local got; got=$(sets_read)
  [ -z "$got" ] || fail "registry written: ${got//$'\n'/; }"
}

# --- the dialog ----------------------------------------------------------------------------
out=""
probe() {  # steps...
  out=$(run "$SV_TEST_BIN_DIR/dialog_probe.exe" "$install_win\\Starvane.scr" /c "$@")
  grep -q '^fail=' <<<"$out" && fail "probe: $(grep '^fail=' <<<"$out")"
}
expect() {  # exact lines of the probe's output
  local line missing=0
  for line in "$@"; do
    grep -Fxq -- "$line" <<<"$out" || { fail "missing line: $line"; missing=1; }
  done
  [ "$missing" = 0 ] || echo "probe output of [$case_name]:"$'\n'"$out"
}
expect_count() {  # count pattern
  local n; n=$(grep -c -- "$2" <<<"$out")
  [ "$n" = "$1" ] || fail "want $1 lines matching '$2', got $n"
}

warning='box=Can'"'"'t load language file!\nUse default language. owner=none'
template_texts=(
  "caption=Starvane Settings Dialog"
  "1015 enabled=1 text=Engine mode:" "1001 enabled=1 text=Resolution:"
  "1011 enabled=1 text=Ambience quality:" "1013 enabled=1 text=Sprite quality:"
  "1005 enabled=1 text=About Starvane" "1003 enabled=1 text=Apply" "1004 enabled=1 text=Cancel")
standard='640x480|800x600|1024x768|1280x1024'
wide='1024x600|1280x600|1280x768|1280x800'

# ---------------------------------------------------------------------------------------------
case_name="the compiled template"
sets_clear; restore_lang
probe template open click:1004 exit
label=50000000 list=50210003 check=50010003 radio=50000009 button=50010000
expect \
  "template style=80c00840 exstyle=00000088 box=0,0,177x148 items=19 font=8,Verdana caption=Starvane Settings Dialog" \
  "item 1015 Static style=$label exstyle=00000000 at=1,3,57x10 text=Engine mode:" \
  "item 1016 ComboBox style=$list exstyle=00000000 at=61,1,113x46 text=" \
  "item 1001 Button style=50000007 exstyle=00000000 at=-1,14,177x92 text=Resolution:" \
  "item 1008 Button style=$check exstyle=00000000 at=6,27,84x11 text=Use default resolution" \
  "item 1010 Button style=$radio exstyle=00000000 at=6,38,79x11 text=Standart screen" \
  "item 1009 Button style=$radio exstyle=00000000 at=6,49,79x11 text=Wide screen" \
  "item 1002 ComboBox style=$list exstyle=00000000 at=6,62,58x46 text=" \
  "item 1011 Static style=$label exstyle=00000000 at=101,25,70x11 text=Ambience quality:" \
  "item 1012 ComboBox style=$list exstyle=00000000 at=101,35,70x46 text=" \
  "item 1013 Static style=$label exstyle=00000000 at=101,51,70x11 text=Sprite quality:" \
  "item 1014 ComboBox style=$list exstyle=00000000 at=101,62,70x46 text=" \
  "item 1017 Button style=$check exstyle=00000000 at=6,79,74x11 text=Gaz clouds" \
  "item 1018 Button style=$check exstyle=00000000 at=94,79,74x11 text=Gas-dust clouds" \
  "item 1019 Button style=$check exstyle=00000000 at=6,92,74x11 text=Planets" \
  "item 1020 Button style=$check exstyle=00000000 at=94,92,74x11 text=Every monitor" \
  "item 1006 Button style=$check exstyle=00000000 at=0,108,173x9 text=Use sound track" \
  "item 1005 Button style=$button exstyle=00000000 at=0,120,86x11 text=About Starvane" \
  "item 1003 Button style=$button exstyle=00000000 at=89,120,86x11 text=Apply" \
  "item 1004 Button style=$button exstyle=00000000 at=89,134,86x11 text=Cancel"
expect_count 19 '^item '

# ---------------------------------------------------------------------------------------------
case_name="defaults from an empty key, Cancel writes nothing"
probe open dump click:1004 exit
expect_count 0 '^box='
expect "${template_texts[@]}" \
  "awareness=2" "minvisible=30" \
  `# 30: the lists are common controls 6 (the manifest works); user32 lists answer 0` \
  "1016 list enabled=1 sel=0 count=1 items=Direct 3D" \
  "1008 enabled=1 checked=1 text=Use default resolution" \
  "1010 enabled=0 checked=1 text=Standard screen" "1009 enabled=0 checked=0 text=Wide screen" \
  "1002 list enabled=0 sel=2 count=4 items=$standard" \
  "1012 list enabled=1 sel=1 count=3 items=LOW|MEDIUM|HIGH" \
  "1014 list enabled=1 sel=1 count=3 items=LOW|MEDIUM|HIGH" \
  "1017 enabled=1 checked=1 text=Gas clouds" "1018 enabled=1 checked=1 text=Gas-dust clouds" \
  "1019 enabled=1 checked=1 text=Planets" "1006 enabled=1 checked=1 text=Use sound track" \
  "1020 enabled=1 checked=1 text=Every monitor" "exit=0"
expect_no_sets

case_name="Apply writes every value of the dialog; disabled list still saved"
sets_clear
sets_put iDef=0 iScr=1 iRes=1 iMus=0 iSky=2 iSpr=0 iFog=0 iCld=1 iPln=0 iAll=0
probe open dump click:1003 exit
expect "1002 list enabled=0 sel=1 count=4 items=$wide" \
  "1010 enabled=0 checked=0 text=Standard screen" "1009 enabled=0 checked=1 text=Wide screen" \
  "1006 enabled=1 checked=0 text=Use sound track" "1012 list enabled=1 sel=2 count=3 items=LOW|MEDIUM|HIGH" \
  "1014 list enabled=1 sel=0 count=3 items=LOW|MEDIUM|HIGH" "1017 enabled=1 checked=0 text=Gas clouds" \
  "1019 enabled=1 checked=0 text=Planets" "1020 enabled=1 checked=0 text=Every monitor" "exit=0"
expect_sets iMod=0 iRes=1 iDef=0 iScr=1 iMus=0 iSky=2 iSpr=0 iFog=0 iCld=1 iPln=0 iAll=0

case_name="edits: radio refills and reselects stored iRes, 1008 toggles, lists and boxes"
sets_clear
sets_put iDef=1 iScr=0 iRes=3
probe open select:1002:0 click:1009 dump click:1008 dump click:1008 dump \
  click:1006 click:1018 click:1020 select:1012:0 select:1014:2 click:1003 exit
# After the switch to wide: the stored 3 again, not the 0 picked before; then disabled, enabled.
expect "1002 list enabled=1 sel=3 count=4 items=$wide" "1002 list enabled=0 sel=3 count=4 items=$wide" \
  "1010 enabled=0 checked=0 text=Standard screen" "1009 enabled=1 checked=1 text=Wide screen" "exit=0"
expect_count 2 '^1002 list enabled=1 sel=3 count=4 items='"$wide"
expect_sets iMod=0 iRes=3 iDef=1 iScr=1 iMus=0 iSky=0 iSpr=2 iFog=1 iCld=0 iPln=1 iAll=0

case_name="stored odd values: iScr 2, iMod 1, iRes 7, iRes -1"
sets_clear
sets_put iDef=1 iScr=2 iMod=1 iRes=7
probe open dump click:1003 exit
expect "1010 enabled=1 checked=0 text=Standard screen" "1009 enabled=1 checked=0 text=Wide screen" \
  "1002 list enabled=1 sel=2 count=4 items=$wide" "1016 list enabled=1 sel=0 count=1 items=Direct 3D" \
  "1008 enabled=1 checked=0 text=Use default resolution" "exit=0"
expect_sets iMod=0 iRes=2 iDef=1 iScr=2 iMus=1 iSky=1 iSpr=1 iFog=1 iCld=1 iPln=1 iAll=1
sets_clear
sets_put iRes=-1 iSky=5 iSpr=-1
probe open dump click:1004 exit
expect "1002 list enabled=0 sel=2 count=4 items=$standard" \
  "1012 list enabled=1 sel=1 count=3 items=LOW|MEDIUM|HIGH" "1014 list enabled=1 sel=1 count=3 items=LOW|MEDIUM|HIGH"

case_name="Cancel and Alt+F4 after edits write nothing"
for closing in click:1004 altf4; do
  sets_clear
  sets_put iDef=1 iRes=0
  probe open click:1009 click:1006 select:1002:3 "$closing" exit
  expect "exit=0"
  expect_sets iDef=1 iRes=0
done

case_name="Esc closes like Cancel: nothing written"
sets_clear
sets_put iDef=1 iRes=0
probe open click:1009 click:1006 select:1002:3 key:27 exit  # VK_ESCAPE
expect "exit=0"
expect_sets iDef=1 iRes=0

case_name="Enter applies like Apply"
sets_clear
sets_put iDef=1 iRes=0 iSky=2
probe open click:1009 click:1006 select:1002:3 key:13 exit  # VK_RETURN
expect "exit=0"
expect_sets iMod=0 iRes=3 iDef=1 iScr=1 iMus=0 iSky=2 iSpr=1 iFog=1 iCld=1 iPln=1 iAll=1

# --- the language file ---------------------------------------------------------------------
sets_clear
lang_case() {  # fixture (or "missing"), then steps
  case_name="language file: $1"
  if [ "$1" = missing ]; then rm -f "$install/lang.xml"; else cp "$fixtures/$1" "$install/lang.xml"; fi
  shift
  probe open dump click:1004 exit
}
lang_case mixed.xml
cut=$(printf 'abcdefghijklmnopqrstuvwxyz%.0s' 1 2 3 4 5 6 7 8); cut=${cut:0:127}
expect_count 0 '^box='
expect "caption=Starvane Settings Dialog" "1003 enabled=1 text=Save & close" "1004 enabled=1 text=Cancel" \
  "1006 enabled=1 checked=1 text=$cut" "1009 enabled=0 checked=0 text=Wide screen" \
  "1019 enabled=1 checked=1 text=Worlds" "1015 enabled=1 text=Engine mode:" \
  `# the fixture has no CHECK_EVERYMONITOR: the template's English stays` \
  "1020 enabled=1 checked=1 text=Every monitor" \
  "1012 list enabled=1 sel=1 count=3 items=Lo|Mid|Hi" "1014 list enabled=1 sel=1 count=3 items=Lo|Mid|Hi"

lang_case no_lang.xml
expect "$warning" "${template_texts[@]}" "1012 list enabled=1 sel=1 count=3 items=Low|Medium|High"
expect_count 1 '^box='

for broken in nested.xml no_item.xml malformed.xml missing; do
  lang_case "$broken"
  expect "$warning" "${template_texts[@]}" "1010 enabled=0 checked=1 text=Standart screen" \
    "1012 list enabled=1 sel=1 count=3 items=||" "1014 list enabled=1 sel=1 count=3 items=||" "exit=0"
  expect_count 1 '^box='
done

# The shipped translations as a user of each language sees them: Wine takes the ANSI code page
# from LANG, and the probe prints the controls' Unicode texts as UTF-8.
translation_case() {  # file locale expected-lines...
  case_name="translation $1 under $2"
  cp "$SV_SOURCE_DIR/assets/lang/$1" "$install/lang.xml"
  local locale=$2
  shift 2
  LANG=$locale LC_ALL=$locale probe open utf8 dump click:1004 exit
  expect_count 0 '^box='
  expect "$@" "exit=0"
}
translation_case lang_de.xml de_DE.UTF-8 "caption=Starvane-Einstellungen" \
  "1003 enabled=1 text=Übernehmen" "1011 enabled=1 text=Umgebungsqualität:" \
  "1012 list enabled=1 sel=1 count=3 items=NIEDRIG|MITTEL|HOCH"
translation_case lang_fr.xml fr_FR.UTF-8 "caption=Paramètres de Starvane" \
  "1010 enabled=0 checked=1 text=Écran standard" "1019 enabled=1 checked=1 text=Planètes" \
  "1014 list enabled=1 sel=1 count=3 items=BASSE|MOYENNE|HAUTE"
translation_case lang_es.xml es_ES.UTF-8 "caption=Configuración de Starvane" \
  "1009 enabled=0 checked=0 text=Panorámica" "1015 enabled=1 text=Modo gráfico:" \
  "1012 list enabled=1 sel=1 count=3 items=BAJA|MEDIA|ALTA"
translation_case lang_ru.xml ru_RU.UTF-8 "caption=Настройки Starvane" \
  "1003 enabled=1 text=Применить" "1013 enabled=1 text=Качество звёзд:" \
  "1014 list enabled=1 sel=1 count=3 items=НИЗКОЕ|СРЕДНЕЕ|ВЫСОКОЕ"

# The file follows the user's UI language: a shipped translation, else lang.xml.
ui_language_case() {  # locale expected-lines...
  case_name="UI language $1"
  local locale=$1
  shift
  LANG=$locale LC_ALL=$locale probe open utf8 dump click:1004 exit
  expect_count 0 '^box='
  expect "$@" "exit=0"
}
restore_lang
ui_language_case de_DE.UTF-8 "caption=Starvane-Einstellungen" "1003 enabled=1 text=Übernehmen"
ui_language_case fr_FR.UTF-8 "caption=Paramètres de Starvane" "1019 enabled=1 checked=1 text=Planètes"
ui_language_case es_ES.UTF-8 "caption=Configuración de Starvane" "1015 enabled=1 text=Modo gráfico:"
ui_language_case ru_RU.UTF-8 "caption=Настройки Starvane" "1013 enabled=1 text=Качество звёзд:"
for english in en_US.UTF-8 it_IT.UTF-8 ja_JP.UTF-8; do
  ui_language_case "$english" "caption=Starvane Settings Dialog" \
    "1010 enabled=0 checked=1 text=Standard screen" "1017 enabled=1 checked=1 text=Gas clouds" \
    "1018 enabled=1 checked=1 text=Gas-dust clouds" "1012 list enabled=1 sel=1 count=3 items=LOW|MEDIUM|HIGH"
done
mv "$install/lang_de.xml" "$scratch/lang_de.xml"
ui_language_case "de_DE.UTF-8 without lang_de.xml" "caption=Starvane Settings Dialog"
# A translation of an earlier version, without the every-monitor text: that one in English.
grep -v 'id="CHECK_EVERYMONITOR"' "$scratch/lang_de.xml" >"$install/lang_de.xml"
ui_language_case "de_DE.UTF-8, lang_de.xml without CHECK_EVERYMONITOR" \
  "caption=Starvane-Einstellungen" "1020 enabled=1 checked=1 text=Every monitor"
mv "$scratch/lang_de.xml" "$install/lang_de.xml"
ui_language_case "de_DE.UTF-8, the shipped lang_de.xml" "1020 enabled=1 checked=1 text=Alle Monitore"

# Every shipped language fits the fixed layout: no label or check-box text is wider than its
# control (measured in the template's font; Wine draws Verdana with a substitute of its own).
for pair in lang.xml:en_US.UTF-8 lang_de.xml:de_DE.UTF-8 lang_fr.xml:fr_FR.UTF-8 \
  lang_es.xml:es_ES.UTF-8 lang_ru.xml:ru_RU.UTF-8; do
  case_name="${pair%%:*} fits the dialog"
  restore_lang
  LANG=${pair#*:} LC_ALL=${pair#*:} probe open utf8 fit click:1004 exit
  expect_count 0 '^box='
  expect_count 11 '^fit .* ok$'
  expect "exit=0"
  grep ' cut$' <<<"$out" && fail "text wider than its control (see the lines above)"
done

# Converted from the declared encoding, whatever the system's ANSI code page.
encoding_case() {  # file locale expected-lines...: the file as lang.xml, no translation beside it
  case_name="encoding: $1 under $2"
  mkdir -p "$scratch/shipped"
  mv "$install"/lang_*.xml "$scratch/shipped/"
  cp "$1" "$install/lang.xml"
  local locale=$2
  shift 2
  LANG=$locale LC_ALL=$locale probe open utf8 dump click:1004 exit
  mv "$scratch/shipped"/lang_*.xml "$install/"
  expect_count 0 '^box='
  expect "$@" "exit=0"
}
encoding_case "$SV_SOURCE_DIR/assets/lang/lang_ru.xml" en_US.UTF-8 "caption=Настройки Starvane" \
  "1003 enabled=1 text=Применить" "1014 list enabled=1 sel=1 count=3 items=НИЗКОЕ|СРЕДНЕЕ|ВЫСОКОЕ"
encoding_case "$SV_SOURCE_DIR/assets/lang/lang_fr.xml" ru_RU.UTF-8 "caption=Paramètres de Starvane" \
  "1010 enabled=0 checked=1 text=Écran standard"
for locale in en_US.UTF-8 ru_RU.UTF-8; do
  encoding_case "$fixtures/numeric.xml" "$locale" "caption=Café ф Résumé" "1003 enabled=1 text=€ € €" \
    "1012 list enabled=1 sel=1 count=3 items=низ|Médium|🌌"
  encoding_case "$fixtures/utf8_undeclared.xml" "$locale" "caption=Größe – Звёзды" \
    "1012 list enabled=1 sel=1 count=3 items=ß||"
done
restore_lang
restore_lang

# --- the web-site button -------------------------------------------------------------------
case_name="web-site button starts the .htm program with one quoted address"
# Wine 8 does not look in HKCU\Software\Classes for associations: the handler goes into HKCR,
# and whatever ".htm" meant before comes back afterwards.
saved_htm="$scratch/htm.reg"
run reg export 'HKCR\.htm' "$(sv_windows_path "$saved_htm")" >/dev/null
recorder=$(sv_windows_path "$SV_TEST_BIN_DIR/page_recorder.exe")
run reg add 'HKCR\.htm' /ve /d SvTestPage /f >/dev/null
run reg add 'HKCR\SvTestPage\shell\open\command' /ve /d "\"$recorder\" \"%1\"" /f >/dev/null
export SV_PAGE_RECORD
SV_PAGE_RECORD=$(sv_windows_path "$scratch/page.txt")
probe open click:1005 dump click:1004 exit
for _ in $(seq 100); do [ -s "$scratch/page.txt" ] && break; sleep 0.1; done
page=$(tr -d '\r' <"$scratch/page.txt" 2>/dev/null)
address='file:///C:/sv%20dialog%20test/about.htm'
grep -Fxq "argc=2" <<<"$page" || fail "browser arguments: $page"
grep -Fxq "arg1=$address" <<<"$page" || fail "browser address: $page"
grep -Fq "\"$address\"" <<<"$page" || fail "address not quoted: $page"
expect "caption=Starvane Settings Dialog" "exit=0"  # the dialog stayed open
run reg delete 'HKCR\.htm' /f >/dev/null
run reg delete 'HKCR\SvTestPage' /f >/dev/null
[ -s "$saved_htm" ] && run reg import "$(sv_windows_path "$saved_htm")" >/dev/null
unset SV_PAGE_RECORD

# --- DPI awareness at 144 dpi: the saver still covers the whole screen ---------------------
# Wine 8 treats every process as per-monitor aware, so the running saver shows the sizes, and the
# manifest step shows what the program declares for Windows (read by Wine's own manifest parser).
case_name="per-monitor DPI awareness at 144 dpi"
desktop='HKCU\Control Panel\Desktop'
run reg add "$desktop" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
out=$(run "$SV_TEST_BIN_DIR/dialog_probe.exe" "$install_win\\Starvane.scr" /s manifest saver exit)
run reg delete "$desktop" /v LogPixels /f >/dev/null
grep -q '^fail=' <<<"$out" && fail "probe: $out"
screen=$(sed -n 's/^screen=//p' <<<"$out")
expect "system-dpi=144" "saver=0,0,$screen" "saver-awareness=2" "exit=0" \
  "manifest-dpiAwareness=PerMonitorV2, PerMonitor" "manifest-dpiAware=true/pm"

sets_clear
if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all dialog cases passed"
