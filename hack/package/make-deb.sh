#!/usr/bin/env bash
# Makes starvane_<version>_amd64.deb from a staging root (stage-root.sh): the dependencies come
# from the shared libraries that its programs link (dpkg-shlibdeps), the package's own libraries
# under usr/lib/x86_64-linux-gnu/starvane aside; binaries are stripped of their debugging
# sections; files belong to root. The same root gives the same bytes: file modes are Debian's,
# every file's time is SOURCE_DATE_EPOCH (dpkg-deb also writes it into the archives' headers),
# and lists are sorted bytewise.
# usage: SOURCE_DATE_EPOCH=<seconds> make-deb.sh ROOT CONTROL_IN VERSION OUT_DEB
set -euo pipefail
export LC_ALL=C
: "${SOURCE_DATE_EPOCH:?make-deb: SOURCE_DATE_EPOCH must be set (the build sets it)}"
root=$1 control_in=$2 version=$3 out=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/sv-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The package tree, where dpkg-shlibdeps looks for it in a source tree (debian/<package>): a copy
# of the root, stripped, with modes as Debian has them.
mkdir -p "$work/src/debian"
tree=$work/src/debian/starvane
cp -a "$root" "$tree"
mapfile -t elves < <(find "$tree" -type f -exec sh -c 'head -c4 "$1" | grep -q "^.ELF"' _ {} \; -print | sort)
[ "${#elves[@]}" -gt 0 ] || { echo "make-deb: no programs or libraries in $root" >&2; exit 1; }
for f in "${elves[@]}"; do
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$f"
done
find "$tree" -type d -exec chmod 0755 {} +
find "$tree" -type f -exec chmod 0644 {} +
chmod 0755 "$tree/usr/libexec/xscreensaver/starvane" "$tree/usr/bin/starvane-xscreensaver-add"

# dpkg-shlibdeps reads the source tree's debian/control (a minimal one) and knows the package's
# root by its DEBIAN folder.
mkdir -p -m 0755 "$tree/DEBIAN"
printf 'Source: starvane\n\nPackage: starvane\nArchitecture: amd64\n' >"$work/src/debian/control"
depends=$(cd "$work/src" && dpkg-shlibdeps -O \
  -l"$tree/usr/lib/x86_64-linux-gnu/starvane" "${elves[@]#"$work/src/"}" 2>"$work/shlibdeps.log" |
  sed -n 's/^shlibs:Depends=//p') || { cat "$work/shlibdeps.log" >&2; exit 1; }
grep -v '^$' "$work/shlibdeps.log" >&2 || true
[ -n "$depends" ] || { echo "make-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

# Installed-Size as dpkg-gencontrol counts it: KiB of each file rounded up, one for any other
# entry (du would count directories by what the file system gives them).
size=$(find "$tree/usr" -printf '%y %s\n' | awk '$1 == "f" { k += int(($2 + 1023) / 1024); next } { k++ } END { print k }')
sed -e "s/@VERSION@/$version/" -e "s/@SIZE@/$size/" -e "s/@DEPENDS@/$depends/" "$control_in" \
  >"$tree/DEBIAN/control"
( cd "$tree" && find usr -type f -print0 | sort -z | xargs -0 md5sum ) >"$tree/DEBIAN/md5sums"
chmod 0644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

mkdir -p "$(dirname "$out")"
dpkg-deb --root-owner-group -Zxz --build "$tree" "$out.part" >/dev/null
mv "$out.part" "$out"
echo "make-deb: $out ($depends)"
