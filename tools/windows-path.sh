# sv_windows_path PATH: the Windows form of a Linux path through drive Z: (the root in every
# Wine prefix). Sourced by the test scripts: asking winepath costs a Wine process per path, and
# one that fails under load leaves an empty path behind.
sv_windows_path() {
  local dir base
  dir=$(cd "$(dirname "$1")" 2>/dev/null && pwd -P) || dir=$(dirname "$1")
  base=$(basename "$1")
  [ "$base" = / ] && base=
  local p=$dir/$base
  p=${p//\/\//\/}
  echo "Z:${p//\//\\}"
}
