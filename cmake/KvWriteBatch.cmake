# Writes one batch source (cmake -DKV_ROOT=<checkout> -DKV_FILES=<a|b|...> -DKV_OUT=<file>
# [-DKV_COMPILER=<CMAKE_CXX_COMPILER_ID>] -P):
# an include of each file by its checkout path. The name records a file declares (KV_VARIABLE,
# KV_GLOBAL, KV_FUNCTION: file-local, and most files of an area declare some of the same) take the
# file's place in the batch as a suffix while it is included, so each file keeps records of its
# own, registering the same names as when it compiles alone. The file is rewritten only when its
# text changes.
string(REPLACE "|" ";" files "${KV_FILES}")
# Each file of a batch is a source of its own, so a file's tests deriving from a fixture in its
# anonymous namespace is no fault, though the compiler sees the file as an included header. That
# warning is GCC's alone; clang would warn of the pragma naming it.
set(text "")
if(NOT KV_COMPILER MATCHES "Clang")
  set(text "#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"\n")
endif()
set(index 0)
foreach(file IN LISTS files)
  file(STRINGS ${KV_ROOT}/${file} lines REGEX "^[ \t]*KV_(VARIABLE|GLOBAL|FUNCTION)\\([A-Za-z0-9_]+\\)")
  set(records "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "KV_([A-Z]+)\\(([A-Za-z0-9_]+)\\)" record "${line}")
    if(CMAKE_MATCH_1 STREQUAL "FUNCTION")
      list(APPEND records f_${CMAKE_MATCH_2})
    else()
      list(APPEND records v_${CMAKE_MATCH_2})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES records)
  foreach(record IN LISTS records)
    string(APPEND text "#define ${record} ${record}_kvbatch${index}\n")
  endforeach()
  string(APPEND text "#include \"${file}\"\n")
  foreach(record IN LISTS records)
    string(APPEND text "#undef ${record}\n")
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()
file(CONFIGURE OUTPUT ${KV_OUT} CONTENT "${text}" @ONLY)
