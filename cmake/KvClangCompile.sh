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
# clang takes the header of -include <h> from <h>.gch when that file exists, so an older
# precompiled header (its own or GCC's) at the path a new one is written to would be read as the
# header: it goes first.
if [[ " $* " == *" -x c++-header "* ]]; then
  args=("$@")
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do
    if [[ ${args[i]} == -o ]]; then
      rm -f "${args[i + 1]}"
    fi
  done
fi
exec "${launcher[@]}" "$clang" "$@"
