#!/usr/bin/env bash
# starvane-xscreensaver-add of the installed package, as a user runs it (nobody, a HOME of its
# own): its file handling as a table of ~/.xscreensaver files (none, one as xscreensaver-settings
# writes it, hand-written ones): every other line kept byte for byte, nothing changed the second
# time, --remove leaving the file as it was; then the real xscreensaver daemon, on a fresh HOME
# where the command wrote the list, runs the hack from Starvane's entry (selected by its number)
# and ends it on the unblank; --remove then takes the file away again.
#   hack_xscreensaver_add_test.sh <starvane_<version>_amd64.deb>
set -euo pipefail
here=$(dirname "$0")
. "$here/hack_test_lib.sh"
. "$here/hack_scene_lib.sh"
. "$here/hack_installed_lib.sh"
hi_enter "$0" "$@"
hk_work
hi_install "$1"
command=/usr/bin/starvane-xscreensaver-add
[ -x "$command" ] || hk_fail "no $command"

# Starvane's entry as xscreensaver-settings writes a GL hack's: the visual, tabs to column 32,
# the command, tabs and blanks to column 76, the separator \n and the backslash that goes on.
ours=$'  GL: \t\t\t\tstarvane --root\t\t\t\t    \\n\\'
ours_last=${ours%\\}
# The system's list as xscreensaver-settings 6.06 writes it into ~/.xscreensaver (measured): the
# app-defaults lines, the class prefix dropped, the last one going on too, then a blank line.
defaults=/etc/X11/app-defaults/XScreenSaver
system=$(sed -n '/^\*programs:/,/[^\\]$/p' "$defaults" | sed -e '1s/^\*programs:/programs:/' -e '$s/$/\\/')
[ "$(wc -l <<<"$system")" -gt 100 ] || hk_fail "no programs list in $defaults"
# The entries of a file's programs: list as xscreensaver reads them (a backslash at the end of a
# line joins the next, \n separates entries), blanks squeezed.
entries() {
  python3 - "$1" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
m = re.search(r"^\*?programs:(.*?)(?<!\\)$", text, re.M | re.S)
value = m.group(1).replace("\\\n", "") if m else ""
for e in value.split("\\n"):
    e = " ".join(e.split())
    if e:
        print(e)
PY
}

home=$hk_dir/home
hi_nobody_env "$home" "$hk_dir/run"
file=$home/.xscreensaver
run() { hi_as_nobody "$command" "$@" >>"$hk_dir/command.out" 2>&1; }
shows() { diff <(printf '%s' "$1") "$file" | head -8 | cat -A; }

# The table: a case's name, the file before (- for none), after the command (= for unchanged),
# after --remove then (= for as before, - for none).
names=() befores=() afters=() removeds=()
case_() { names+=("$1") befores+=("$2") afters+=("$3") removeds+=("$4"); }
settings_head=$'# XScreenSaver Preferences File\n\ntimeout:\t0:11:00\nlock:\t\tFalse\n\nmode:\t\tone\nselected:\t7\n\n'
settings_tail=$'\n\n\npointerHysteresis:  10\nauthWarningSlack:   20\n'
case_ "as xscreensaver-settings writes it" "$settings_head$system$settings_tail" \
  "$settings_head$system"$'\n'"$ours$settings_tail" =
case_ "the last entry ending the list" $'lock:\t\tFalse\nprograms:\t\\\n\t\t\t\tmaze --root\t\t\t\t    \\n\ntimeout:\t0:05:00\n' \
  $'lock:\t\tFalse\nprograms:\t\\\n\t\t\t\tmaze --root\t\t\t\t    \\n\\\n'"$ours_last"$'\ntimeout:\t0:05:00\n' =
case_ "an empty list" $'programs:\nlock:\t\tFalse\n' $'programs:\\\n'"$ours_last"$'\nlock:\t\tFalse\n' =
case_ "the list at the end, no newline after it" $'lock:\t\tFalse\nprograms: \\\n  qix --root \\n\\' \
  $'lock:\t\tFalse\nprograms: \\\n  qix --root \\n\\\n'"$ours" =
case_ "no list: the system's" $'timeout:\t0:05:00\nmode:\t\tone\nselected:\t3\n' \
  $'timeout:\t0:05:00\nmode:\t\tone\nselected:\t3\n'"$system"$'\n'"$ours"$'\n\n' =
case_ "an empty file" "" "$system"$'\n'"$ours"$'\n\n' =
case_ "listed as the old README said" $'programs: \\\n  maze --root \\n\\\n  GL: starvane --root \\n\\\n\n' = \
  $'programs: \\\n  maze --root \\n\\\n\n'
case_ "listed disabled, by its path" $'programs: \\\n- GL: /usr/libexec/xscreensaver/starvane --root --sky high \\n\\\n  maze --root \\n\\\n\n' = \
  $'programs: \\\n  maze --root \\n\\\n\n'
for i in "${!names[@]}"; do
  name=${names[$i]} before=${befores[$i]} after=${afters[$i]} removed=${removeds[$i]}
  [ "$after" = = ] && after=$before
  [ "$removed" = = ] && removed=$before
  printf '%s' "$before" >"$file"
  chown nobody "$file"
  chmod 0640 "$file"
  run || hk_fail "$name: the command failed: $(tail -3 "$hk_dir/command.out")"
  [ "$(cat "$file"; echo .)" = "$after." ] || hk_fail "$name: after the command: $(shows "$after")"
  [ "$(stat -c %a "$file")" = 640 ] || hk_fail "$name: the file's mode became $(stat -c %a "$file")"
  run || hk_fail "$name: the second run failed: $(tail -3 "$hk_dir/command.out")"
  [ "$(cat "$file"; echo .)" = "$after." ] || hk_fail "$name: the second run changed it: $(shows "$after")"
  run --remove || hk_fail "$name: --remove failed: $(tail -3 "$hk_dir/command.out")"
  [ "$(cat "$file"; echo .)" = "$removed." ] || hk_fail "$name: after --remove: $(shows "$removed")"
done
hk_ok "${#names[@]} kinds of ~/.xscreensaver: Starvane's entry added, the rest byte for byte, nothing done twice, --remove undoes it"

# A list whose last entry has no \n: refused, the file as it was.
printf 'programs: maze --root\n' >"$file"
run && hk_fail "a list without its last \\n was taken"
[ "$(cat "$file")" = "programs: maze --root" ] || hk_fail "a refused file was changed: $(cat -A "$file")"
grep -q 'does not end its last entry' "$hk_dir/command.out" || hk_fail "no reason given: $(tail -2 "$hk_dir/command.out")"
# A symbolic link (a dotfiles folder): the file it leads to changes, the link stays.
mkdir -p "$home/dotfiles"
printf 'programs: \\\n  maze --root \\n\\\n\n' >"$home/dotfiles/xscreensaver"
ln -sfn dotfiles/xscreensaver "$file"
chown -R -h nobody "$home"
run || hk_fail "through a link: $(tail -3 "$hk_dir/command.out")"
[ -L "$file" ] && grep -qF "$ours" "$home/dotfiles/xscreensaver" || hk_fail "through a link: $(ls -l "$file")"
rm -f "$file"
# Run as root: refused (the daemon runs no hacks as root; the file would be root's).
HOME=$home "$command" >"$hk_dir/root.out" 2>&1 && hk_fail "it ran as root"
[ ! -e "$file" ] || hk_fail "as root it wrote $file"
hk_ok "a list it cannot extend, a link and root are refused or followed, nothing lost"

# No ~/.xscreensaver: the command writes the system's list and Starvane's entry, as
# xscreensaver-settings would write that list.
run || hk_fail "no file: $(tail -3 "$hk_dir/command.out")"
[ "$(sed -n '/^programs:/,$p' "$file")" = "$system"$'\n'"$ours" ] ||
  hk_fail "no file: the list written is not the system's and Starvane's: $(diff <(echo "$system") "$file" | head -5)"
[ -z "$(sed '/^programs:/,$d' "$file" | grep -v -e '^#' -e '^$')" ] || hk_fail "no file: more than the list: $(head -5 "$file")"
mapfile -t listed < <(entries "$file")
mapfile -t wanted < <(entries "$defaults")
wanted+=("GL: starvane --root")
[ "${listed[*]}" = "${wanted[*]}" ] || hk_fail "no file: its entries are not the system's and Starvane's"
hk_ok "no ~/.xscreensaver: written with the system's ${#listed[@]} entries, Starvane's the last"

# The daemon reads that file and runs Starvane's entry, found under its name in the hack folder.
hs_audio_home "$home" "$home/capture.raw"
chown -R nobody "$home"
hi_start_nobody "$hk_dir/daemon.log" xscreensaver -no-splash -verbose
daemon=$hi_pid
hk_wait 60 hi_as_nobody xscreensaver-command -version >/dev/null ||
  hk_fail "the daemon did not start: $(tail -5 "$hk_dir/daemon.log")"
hi_as_nobody xscreensaver-command -select "${#listed[@]}" >/dev/null
forked() { grep -q 'forked "starvane --root"' "$hk_dir/daemon.log"; }
hk_wait 30 forked || hk_fail "the daemon did not run entry ${#listed[@]} as starvane: $(grep -E 'forked|select' "$hk_dir/daemon.log" | tail -3)"
# "forked "starvane --root" in pid <pid> on window <id>"
forked_line=$(grep -m1 'forked "starvane --root"' "$hk_dir/daemon.log")
pid=$(sed -n 's/.* in pid \([0-9]*\) .*/\1/p' <<<"$forked_line")
window=$(sed -n 's/.* on window \(0x[0-9a-f]*\).*/\1/p' <<<"$forked_line")
[ -n "$pid" ] && [ -n "$window" ] || hk_fail "no pid or window in: $forked_line"
hk_wait 20 test /proc/$pid/exe -ef "$hack" || hk_fail "the daemon's pid $pid runs $(readlink "/proc/$pid/exe"), not $hack"
log=$home/.local/state/starvane/log.htm
hk_wait 60 hs_log_started "$log" || hk_fail "no clean start: $(hs_log_text "$log")"
hk_wait 20 hs_scene_drawn "$window" || hk_fail "the daemon's window $window shows $(hk_colours "$window") colours"
hk_ok "the daemon ran Starvane from the list the command wrote (entry ${#listed[@]}) on its window $window, drawn"
hi_as_nobody xscreensaver-command -deactivate >/dev/null
ended() { ! kill -0 "$pid" 2>/dev/null; }
hk_wait 5 ended || hk_fail "the hack still runs 5 s after the unblank"
hs_log_closed "$log" || hk_fail "the log was not closed: $(tail -c 200 "$log")"
hk_ok "unblanked: the hack ended, its log closed"
kill "$daemon"

# --remove: the file it wrote goes, as there was none.
run --remove || hk_fail "--remove of the file it wrote: $(tail -3 "$hk_dir/command.out")"
[ ! -e "$file" ] || hk_fail "--remove left the file it wrote: $(head -3 "$file")"
hk_ok "--remove took away the file it wrote"
