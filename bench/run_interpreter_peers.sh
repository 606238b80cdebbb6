#!/bin/sh
# The interpreter's rows beside `luajit -joff` and the value rows beside Lua 5.4, each pair on one
# core, interleaved, medians of 3, with each row's ratio (bench/interpreter_peers.py says how).
#
# Usage: bench/run_interpreter_peers.sh [BUILD] [core] [rounds] [--instructions]
#   BUILD defaults to build/ beside this folder (its bench programs built); core to 12; rounds to 3.
#   --instructions also counts each row with callgrind (valgrind).
# The peers are Debian's luajit and lua5.4; a missing one is installed with apt-get when run as
# root, otherwise the script says how. CI does not run this.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
[ $# -gt 0 ] && shift

need() {  # need COMMAND PACKAGE
  command -v "$1" >/dev/null 2>&1 && return 0
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing $2 (the peer $1)" >&2
    apt-get install -y --no-install-recommends "$2" >/dev/null
  else
    echo "$1 is missing: sudo apt-get install --no-install-recommends $2" >&2
    exit 1
  fi
}
need luajit luajit
need lua5.4 lua5.4
case " $* " in *" --instructions "*) need valgrind valgrind ;; esac
for program in bench_interpreter bench_vm_dispatch bench_game_hot_paths; do
  if [ ! -x "$build/bench/$program" ]; then
    echo "$build/bench/$program is not built: cmake --build $build --target $program" >&2
    exit 1
  fi
done
exec python3 "$here/interpreter_peers.py" "$build/bench" "$@"
