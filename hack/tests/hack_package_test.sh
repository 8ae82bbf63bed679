#!/usr/bin/env bash
# The Debian package as a user gets it: built, lintian without errors, and installed into a
# scratch root (extracted as dpkg installs it) with every file where it belongs: the hack in
# /usr/libexec/xscreensaver, the scene module, engine, container, audio library and plug-ins under
# /usr/lib/x86_64-linux-gnu/starvane (each library's imports found), the data set under
# /usr/share/starvane, the settings description for xscreensaver-settings, the entry for MATE's
# screen saver, starvane-xscreensaver-add, the man pages, the copyright file with the MIT licence
# of LICENSE; dependencies declared from the linked libraries.
#   hack_package_test.sh <starvane_<version>_amd64.deb> <version> <LICENSE>
set -euo pipefail
here=$(dirname "$0")
. "$here/hack_test_lib.sh"
. "$here/hack_scene_lib.sh"
deb=$1 version=$2 license=$3
hk_work
[ "$(basename "$deb")" = "starvane_${version}_amd64.deb" ] || hk_fail "package named $(basename "$deb")"

# lintian: no error (warnings and notes are printed, not fatal).
lintian --fail-on error --no-tag-display-limit "$deb" >"$hk_dir/lintian.txt" 2>&1 ||
  hk_fail "lintian: $(cat "$hk_dir/lintian.txt")"
grep -v 'running with root privileges' "$hk_dir/lintian.txt" || true
hk_ok "lintian: no error"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = starvane ] && [ "$(field Version)" = "$version" ] &&
  [ "$(field Architecture)" = amd64 ] || hk_fail "control: $(dpkg-deb -f "$deb")"
depends=$(field Depends)
for lib in libc6 libstdc++6 libx11-6 libglx0 libopengl0 libpng16-16 libjpeg62-turbo libmpg123-0 libasound2; do
  grep -q "\b$lib\b" <<<"$depends" || hk_fail "Depends lacks $lib: $depends"
done
hk_ok "Depends: $depends"

root=$hk_dir/root
hs_install "$deb" "$root"
lib=$root/usr/lib/x86_64-linux-gnu/starvane
expected=(
  usr/libexec/xscreensaver/starvane
  usr/lib/x86_64-linux-gnu/starvane/SVan.so
  usr/lib/x86_64-linux-gnu/starvane/libVELO.so
  usr/lib/x86_64-linux-gnu/starvane/libKorPlugInC.so
  usr/lib/x86_64-linux-gnu/starvane/libbass.so
  usr/lib/x86_64-linux-gnu/starvane/PlugIns/ImagePngJpeg.dii
  usr/share/starvane/data/skyboxm.xml
  usr/share/starvane/data/res_med.usf
  usr/share/starvane/data/track.mp3
  usr/share/starvane/data/particle.png
  usr/share/starvane/data/shot.jpg
  usr/share/xscreensaver/config/starvane.xml
  usr/share/man/man6/starvane.6.gz
  usr/share/doc/starvane/copyright
  usr/share/doc/starvane/changelog.gz
  usr/share/applications/screensavers/starvane.desktop
  usr/bin/starvane-xscreensaver-add
  usr/share/starvane/xscreensaver-list.awk
  usr/share/man/man1/starvane-xscreensaver-add.1.gz
)
for f in "${expected[@]}"; do
  [ -f "$root/$f" ] || hk_fail "not installed: /$f"
done
[ -x "$root/$hk_hack_path" ] || hk_fail "the hack is not executable"
[ -x "$root/usr/bin/starvane-xscreensaver-add" ] || hk_fail "starvane-xscreensaver-add is not executable"
[ -d "$root/usr/share/starvane/PlugIns/" ] || hk_fail "usr/share/starvane/PlugIns does not lead to the plug-ins"
# Nothing anywhere else, no program or library among the architecture-independent data.
stray=$(cd "$root" && find . -type f | grep -vE '^\./usr/(libexec/xscreensaver|lib/x86_64-linux-gnu/starvane|share/(starvane|xscreensaver/config|applications/screensavers|man/man[16]|doc/starvane))/|^\./usr/bin/starvane-xscreensaver-add$' || true)
[ -z "$stray" ] || hk_fail "files elsewhere: $stray"
elves=$(find "$root/usr/share" -type f -exec sh -c 'head -c4 "$1" | grep -q "^.ELF"' _ {} \; -print)
[ -z "$elves" ] || hk_fail "binaries under /usr/share: $elves"
hk_ok "${#expected[@]} files where they belong, nothing elsewhere"

# Each library finds what it imports: the system's libraries and its neighbours (no build paths).
for so in "$lib"/*.so "$lib"/PlugIns/*; do
  missing=$(ldd "$so" | grep 'not found' || true)
  [ -z "$missing" ] || hk_fail "$(basename "$so"): $missing"
  [ -z "$(readelf -d "$so" | grep -E 'R(UN)?PATH' | grep -v '\$ORIGIN' || true)" ] ||
    hk_fail "$(basename "$so") has a run path outside the package: $(readelf -d "$so" | grep PATH)"
done
grep -q 'not found' <<<"$(ldd "$root/$hk_hack_path")" && hk_fail "the hack's imports are missing"
hk_ok "every library's imports resolve"

# The settings description: well formed, the hack's name, a GL hack, every option a widget.
xml=$root/usr/share/xscreensaver/config/starvane.xml
python3 - "$xml" <<'PY' || hk_fail "starvane.xml: see above"
import sys, xml.etree.ElementTree as ET
s = ET.parse(sys.argv[1]).getroot()
assert s.tag == "screensaver" and s.get("name") == "starvane" and s.get("gl") == "yes", s.attrib
assert s.get("_label") == "Starvane"
assert s.find("command").get("arg") == "--root"
args = " ".join(e.get(k, "") for e in s.iter() for k in ("arg", "arg-set", "arg-unset"))
for o in ["--sky low", "--sky high", "--sprites low", "--sprites high", "--no-fog", "--no-dust",
          "--no-planets", "--no-music", "--fps", "--delay %"]:
    assert o in args, o
assert s.find("_description").text.strip()
PY
hk_ok "starvane.xml names the hack and every option"

grep -q -- "--no-planets" <<<"$(man -l "$root/usr/share/man/man6/starvane.6.gz" 2>/dev/null)" || hk_fail "the man page does not render"
grep -q -- "--remove" <<<"$(man -l "$root/usr/share/man/man1/starvane-xscreensaver-add.1.gz" 2>/dev/null)" ||
  hk_fail "the man page of starvane-xscreensaver-add does not render"
copyright=$root/usr/share/doc/starvane/copyright
grep -q '^License: Expat' "$copyright" || hk_fail "copyright: no Expat (MIT) licence"
grep -q '^Copyright: The Starvane authors' "$copyright" || hk_fail "copyright: no holder"
sed -n '/^License: Expat/,$p' "$copyright" | tail -n +2 | sed -e 's/^ //' -e 's/^\.$//' | diff - "$license" >/dev/null ||
  hk_fail "copyright: the licence text is not that of LICENSE"
hk_ok "man page and copyright file (MIT, LICENSE's text)"

# The installed hack starts from the scratch root and knows its options.
grep -q "^usage: " <<<"$("$root/$hk_hack_path" --help)" || hk_fail "the installed hack does not run"
hk_ok "the installed hack runs"
