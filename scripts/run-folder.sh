#!/usr/bin/env bash
# Makes the players' working folder run/ from data/ and prints its path.
#
#   scripts/run-folder.sh
#
# A file of data/ is copied into run/ when run/ lacks it or data/'s copy is
# newer (the copy keeps data/'s time). What the players write there, such as
# the case base formations/cbr.conf they learn, stays from game to game until
# data/'s own file changes. data/ itself is never written. Start afresh with
# rm -rf run/.
set -euo pipefail
case "${1:-}" in
  -h|--help) sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
esac
here=$(cd "$(dirname "$0")/.." && pwd)
run="$here/run"

mkdir -p "$run"
# Two teams may start at once: one copy at a time.
exec 9>"$run/.lock"
flock 9
cp -R -u --preserve=timestamps "$here/data/." "$run/"
echo "$run"
