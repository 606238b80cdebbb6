# C++ files are compiled a few at a time: each batch is one source, written at build time by
# cmake/KvWriteBatch.cmake, that includes its files by their path in the checkout, so the headers
# they share (the engine's, the standard library's, the test framework's) are parsed once a batch,
# and the batch names no folder of this checkout (the compiler cache serves a clone in another
# folder). KV_BATCH 1 compiles each file alone, as a developer may want while editing one file of
# a large area.
set(KV_BATCH 8 CACHE STRING "C++ files compiled together as one source, on average")
# The test programs' batches are larger: a test batch pays its headers' parse and their inline
# code (some 2.5 CPU s) once, whatever its size, and its files' clashes go to a second batch.
set(KV_TEST_BATCH 32 CACHE STRING "C++ files of a test program compiled together, on average")
# The files that define a file-local name a neighbour defines too (compiled alone, or together as
# a second batch of their cut where they do not clash with each other), and the batches checked
# to compile together (tools/batch_clashes.py writes them).
include(${CMAKE_CURRENT_LIST_DIR}/CompiledAlone.cmake)
set(KV_BATCH_WRITER ${CMAKE_CURRENT_LIST_DIR}/KvWriteBatch.cmake)
# Every batch of this configuration, a line each: its target, a tab, its files (tools/batch_clashes.py
# reads it).
set(KV_BATCH_LIST ${CMAKE_BINARY_DIR}/batches/batches.txt)
file(WRITE ${KV_BATCH_LIST} "")
set_property(GLOBAL PROPERTY KV_UNCHECKED_FILES "")

# kv_batch_sources(<name> <sources> <out>): <out> is the batches of <sources> followed by the files
# that compile alone (C files, the listed ones, those of a batch not checked yet). The sorted C++
# files are cut into batches where a file's path hashes to a multiple of KV_BATCH (KV_TEST_BATCH
# for a test program, test_*) or a batch reaches twice that, so a file added or removed changes
# its own batch (and the next, where a batch is full), and a file listed to compile alone or in a
# second batch keeps its place, bringing no files of other cuts together.
function(kv_batch_sources name sources out)
  set(size ${KV_BATCH})
  if(name MATCHES "^test_")
    set(size ${KV_TEST_BATCH})
  endif()
  if(NOT size GREATER 1)
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()
  math(EXPR cap "${size} * 2")
  # The compiler of the batches: KV_BATCH_COMPILER_ID where a folder's targets compile with
  # another than the build's (tests/CMakeLists.txt).
  set(compiler ${CMAKE_CXX_COMPILER_ID})
  if(KV_BATCH_COMPILER_ID)
    set(compiler ${KV_BATCH_COMPILER_ID})
  endif()
  list(SORT sources)
  set(batches "")
  set(alone "")
  set(members "")
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$")
      list(APPEND alone ${src})
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    string(SHA1 hash "${rel}")
    string(SUBSTRING "${hash}" 0 6 hash)
    math(EXPR cut "0x${hash} % ${size}")
    list(LENGTH members count)
    if(members AND (cut EQUAL 0 OR count EQUAL cap))
      kv_close_batch()
    endif()
    list(APPEND members ${rel})
  endforeach()
  kv_close_batch()
  set(${out} ${batches} ${alone} PARENT_SCOPE)
endfunction()

# Ends the batch of <members> in kv_batch_sources: its files less the listed ones compile as one
# source, and the files listed to leave it for a second batch as another, each set if it was
# checked, else each of its files alone (and the configuration names them).
macro(kv_close_batch)
  if(members)
    file(APPEND ${KV_BATCH_LIST} "${name}\t${members}\n")
    set(together "")
    set(second "")
    foreach(rel IN LISTS members)
      if(rel IN_LIST KV_COMPILED_ALONE)
        list(APPEND alone ${CMAKE_SOURCE_DIR}/${rel})
      elseif(rel IN_LIST KV_SECOND_BATCH)
        list(APPEND second ${rel})
      else()
        list(APPEND together ${rel})
      endif()
    endforeach()
    kv_add_batch(together)
    kv_add_batch(second)
    set(members "")
  endif()
endmacro()

# One source of the files in the list <group> (checkout paths), appended to batches; a single
# file or a set not checked goes to alone.
macro(kv_add_batch group)
  list(LENGTH ${group} count)
  string(SHA1 check "${${group}}")
  string(SUBSTRING "${check}" 0 12 check)
  list(TRANSFORM ${group} PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE paths)
  if(count EQUAL 1)
    list(APPEND alone ${paths})
  elseif(count GREATER 1 AND NOT check IN_LIST KV_CHECKED_BATCHES)
    list(APPEND alone ${paths})
    set_property(GLOBAL APPEND PROPERTY KV_UNCHECKED_FILES ${${group}})
  elseif(count GREATER 1)
    set(batch ${CMAKE_BINARY_DIR}/batches/${name}_${check}.cpp)
    string(REPLACE ";" "|" files "${${group}}")
    add_custom_command(OUTPUT ${batch}
      COMMAND ${CMAKE_COMMAND} -DKV_ROOT=${CMAKE_SOURCE_DIR} -DKV_FILES=${files} -DKV_OUT=${batch}
              -DKV_COMPILER=${compiler} -P ${KV_BATCH_WRITER}
      DEPENDS ${paths} ${KV_BATCH_WRITER} VERBATIM)
    list(APPEND batches ${batch})
  endif()
endmacro()

# At the end of the configuration: the files of batches not checked yet compile alone, which is
# slower but sound; the message says how to check them. With KV_BATCH_STALE_FAILS set in the
# environment (scripts/test sets it) the configuration fails instead, so a stale list is found
# before the build, not as a compile error in a batch.
function(kv_report_unchecked_batches)
  get_property(files GLOBAL PROPERTY KV_UNCHECKED_FILES)
  if(NOT files)
    return()
  endif()
  list(JOIN files "\n  " text)
  set(what "These files are in batches not checked to compile together, so each compiles alone:\n  ${text}\nRun tools/batch_clashes.py ${CMAKE_BINARY_DIR} and commit cmake/CompiledAlone.cmake.")
  if(DEFINED ENV{KV_BATCH_STALE_FAILS})
    message(FATAL_ERROR "${what}")
  endif()
  message(WARNING "${what}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kv_report_unchecked_batches)
