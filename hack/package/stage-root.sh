#!/usr/bin/env bash
# Lays out the installed tree of the Linux package in a staging root (the build runs it; the
# package and the tests are made from the root):
#   usr/libexec/xscreensaver/starvane            the hack (the build writes it there itself)
#   usr/lib/x86_64-linux-gnu/starvane/           the build's native install folder: scene
#                                                module, engine, container, audio, PlugIns/
#   usr/share/starvane/data/                     the data set (the install folder's data/)
#   usr/share/starvane/PlugIns                   -> the plug-ins (the scene opens "PlugIns"
#                                                beside "data", as in the Windows install folder)
#   usr/share/xscreensaver/config/starvane.xml, usr/share/man/man6/starvane.6.gz,
#   usr/share/doc/starvane/{copyright,changelog.gz}
#   usr/share/applications/screensavers/starvane.desktop   for MATE's screen saver
#   usr/bin/starvane-xscreensaver-add, usr/share/starvane/xscreensaver-list.awk,
#   usr/share/man/man1/starvane-xscreensaver-add.1.gz
# usage: stage-root.sh ROOT DIST_DIR HACK_SOURCE_DIR LICENSE VERSION [LIBRARY...]
#   DIST_DIR: the build's native install folder (libraries, PlugIns/, data/)
#   LIBRARY: a shipped library the build writes elsewhere than DIST_DIR, placed beside the others
set -euo pipefail
root=$1 dist=$2 src=$3 license=$4 version=$5
shift 5
lib=$root/usr/lib/x86_64-linux-gnu/starvane
share=$root/usr/share

# The libraries and plug-ins, afresh each time (a library dropped from the build must not stay).
rm -rf "$lib"
mkdir -p "$lib"
( cd "$dist" && find . -path ./data -prune -o \( -type f -o -type l \) -print ) | while read -r f; do
  mkdir -p "$lib/$(dirname "$f")"
  cp -a "$dist/$f" "$lib/$f"
done
for f in "$@"; do
  [ -e "$lib/$(basename "$f")" ] || cp -a "$f" "$lib/"
done

# The data set the build generated into its install folder, afresh too.
[ -f "$dist/data/skyboxm.xml" ] || { echo "stage-root: no data set in $dist/data" >&2; exit 1; }
rm -rf "$share/starvane/data"
mkdir -p "$share/starvane"
cp -a "$dist/data" "$share/starvane/data"
ln -sfn ../../lib/x86_64-linux-gnu/starvane/PlugIns "$share/starvane/PlugIns"

install -D -m 0644 "$src/starvane.xml" "$share/xscreensaver/config/starvane.xml"
mkdir -p "$share/man/man6"
sed "s/@SV_VERSION@/$version/" "$src/starvane.6.in" | gzip -9n >"$share/man/man6/starvane.6.gz"
# Where the saver lists are: MATE's (.desktop files) and the command for xscreensaver's.
install -D -m 0644 "$src/package/starvane.desktop" "$share/applications/screensavers/starvane.desktop"
install -D -m 0755 "$src/starvane-xscreensaver-add" "$root/usr/bin/starvane-xscreensaver-add"
install -D -m 0644 "$src/xscreensaver-list.awk" "$share/starvane/xscreensaver-list.awk"
mkdir -p "$share/man/man1"
sed "s/@SV_VERSION@/$version/" "$src/starvane-xscreensaver-add.1.in" | gzip -9n >"$share/man/man1/starvane-xscreensaver-add.1.gz"

# The copyright file in Debian's machine-readable form, the licence text being LICENSE's.
doc=$share/doc/starvane
mkdir -p "$doc"
{
  cat "$src/package/copyright.head"
  sed -e 's/^$/./' -e 's/^/ /' "$license"
} >"$doc/copyright"
gzip -9n <"$src/package/changelog" >"$doc/changelog.gz"
# The changelog's newest entry is the version being built.
top=$(sed -n '1s/^starvane (\([^)]*\)).*/\1/p' "$src/package/changelog")
if [ "$top" != "$version" ]; then
  echo "stage-root: hack/package/changelog starts at $top, the version is $version" >&2
  exit 1
fi
