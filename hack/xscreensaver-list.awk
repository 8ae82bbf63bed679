# xscreensaver-list.awk - Starvane's entry in the programs: resource of an xscreensaver settings
# file (starvane-xscreensaver-add runs it). The resource as xscreensaver reads it: a line ending in
# a backslash goes on in the next one, entries are separated by \n, an entry is
# [-] [visual:] ["name"] command. The entry is written as xscreensaver-settings writes one.
#   mode=block   the system's resource as a user's file holds it, Starvane's entry last
#   mode=add     the user's file with Starvane's entry added
#   mode=remove  the user's file without the entries that run starvane
# Exit: 0 the result is on stdout, 10 nothing to change, 11 refused (said on stderr), 12 (add)
# the file has no programs: resource.
function bs(s) { return s ~ /\\$/ }
function unbs(s) { sub(/\\$/, "", s); return s }
function rtrim(s) { sub(/[ \t]+$/, "", s); return s }
# The text of a value: the escapes \n, \t, \r and \<c> as xscreensaver reads them.
function unescape(s,   out, i, c) {
  out = ""
  for (i = 1; i <= length(s); i++) {
    c = substr(s, i, 1)
    if (c == "\\" && i < length(s)) {
      c = substr(s, ++i, 1)
      if (c == "n") c = "\n"; else if (c == "t") c = "\t"; else if (c == "r") c = "\r"
    }
    out = out c
  }
  return out
}
# Whether an entry runs starvane (the command by any path, with any options).
function runs_starvane(e,   w) {
  sub(/^[ \t]+/, "", e); sub(/^-[ \t]*/, "", e)
  sub(/^[A-Za-z0-9_]+:[ \t]*/, "", e)
  sub(/^"[^"]*"[ \t]*/, "", e)
  w = e; sub(/[ \t].*/, "", w); sub(/.*\//, "", w)
  return w == "starvane"
}
function lists_starvane(value,   n, part, i) {
  n = split(unescape(value), part, "\n")
  for (i = 1; i <= n; i++) if (runs_starvane(part[i])) return 1
  return 0
}
# A value whose last entry is ended by \n (or that has none): an entry can follow.
function entry_ends(value) { value = rtrim(value); return value == "" || value ~ /\\n$/ }
function emit(   i) { for (i = 1; i <= n; i++) if (!(i in gone)) print line[i] }
function refuse(why) { print "the programs: list of " name " " why > "/dev/stderr"; exit 11 }
function refuse_add() {
  refuse("does not end its last entry with \\n: end it so, or add Starvane by hand: GL: starvane --root \\n\\")
}

{ line[++n] = $0 }
END {
  header = mode == "block" ? "^[ \t]*([A-Za-z]*[.*])?programs:" : "^[ \t]*programs:"
  # The resource: lines start..stop (stop: the first one that does not go on; at the end of the
  # file while going on, open is set).
  start = 0
  for (i = 1; i <= n && !start; i = j + 1) {
    for (j = i; j < n && bs(line[j]); j++) ;
    if (line[i] ~ header) { start = i; stop = j; open = bs(line[j]) }
  }
  if (!start) { if (mode == "block") refuse("was not found"); exit 12 }
  ours = "  GL: \t\t\t\tstarvane --root\t\t\t\t    \\n\\"
  # value[k]: the value from its start through line k (the backslashes that join lines dropped).
  value[start] = line[start]; sub(/^[^:]*:/, "", value[start])
  if (start < stop || open) value[start] = unbs(value[start])
  for (k = start + 1; k <= stop; k++) value[k] = value[k - 1] (k < stop || open ? unbs(line[k]) : line[k])

  if (mode == "block") {
    # The lines as the user file holds them: no class prefix, the last entry going on into ours.
    sub(/^[ \t]*[A-Za-z]*[.*]programs:/, "programs:", line[start])
    last = stop
    if (!open && line[stop] ~ /^[ \t]*$/ && stop > start) last = stop - 1
    if (!entry_ends(value[last])) refuse("does not end its last entry with \\n")
    for (k = start; k <= last; k++) print (k == last && !bs(line[k]) ? line[k] "\\" : line[k])
    if (with_ours) print ours
    print ""
    exit 0
  }
  if (mode == "add") {
    if (lists_starvane(value[stop])) exit 10
    if (open) {
      if (!entry_ends(value[stop])) refuse_add()
      emit(); print ours
    } else if (stop > start && line[stop] ~ /^[ \t]*$/) {
      if (!entry_ends(value[stop - 1])) refuse_add()
      line[stop] = ours "\n" line[stop]; emit()
    } else {
      if (!entry_ends(value[stop])) refuse_add()
      line[stop] = line[stop] "\\\n" unbs(ours); emit()
    }
    exit 0
  }
  # remove: lines that hold one whole entry, which runs starvane.
  if (!lists_starvane(value[stop])) exit 10
  last = stop
  for (k = stop; k > start; k--) {
    text = k < stop || open ? unbs(line[k]) : line[k]
    whole = entry_ends(value[k - 1]) && rtrim(text) ~ /\\n$/ && split(unescape(text), part, "\n") <= 2
    if (!whole || !runs_starvane(unescape(text))) continue
    gone[k] = 1
    # The last line of the resource gone, the one before it ends it.
    if (k == last && !open) { line[k - 1] = unbs(line[k - 1]); last = k - 1 }
  }
  if (lists_starvane(value_without_gone())) refuse("names starvane inside a line with other text: take it out by hand")
  emit()
}
function value_without_gone(   k, v) {
  v = value[start]
  for (k = start + 1; k <= stop; k++) if (!(k in gone)) v = v unbs(line[k])
  return v
}
