#!/usr/bin/env bash
# The compiler launcher of a GCC build's test programs (tests/CMakeLists.txt): their own files and
# their precompiled header compile with clang, the libraries with GCC.
#   KvClangCompile.sh <clang++> [<launcher>...] -- <the build's compiler> <arguments>...
# runs <launcher>... <clang++> <arguments>: the arguments are already clang's (CMake leaves out
# GCC's own for these targets), and the compiler cache sees clang.
set -euo pipefail
clang=$1
shift
launcher=()
while [[ $1 != -- ]]; do
  launcher+=("$1")
  shift
done
shift 2
# The precompiled header: clang takes the header of -include <h> from <h>.gch when that file
# exists, so an older one (its own or GCC's) at the path a new one is written to would be read as
# the header: it goes first. It is compiled past the cache: clang's names the header by its path in
# the build folder, so one a clone in another folder made would be refused there (a second).
if [[ " $* " == *" -x c++-header "* ]]; then
  args=("$@")
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do
    if [[ ${args[i]} == -o ]]; then
      rm -f "${args[i + 1]}"
    fi
  done
  exec "$clang" "$@"
fi
exec "${launcher[@]}" "$clang" "$@"
