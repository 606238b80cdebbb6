# C++ files are compiled a few at a time: each batch is one source, written at build time by
# cmake/KvWriteBatch.cmake, that includes its files by their path in the checkout, so the headers
# they share (the engine's, the standard library's, the test framework's) are parsed once a batch,
# and the batch names no folder of this checkout (the compiler cache serves a clone in another
# folder). KV_BATCH 1 compiles each file alone, as a developer may want while editing one file of
# a large area.
set(KV_BATCH 8 CACHE STRING "C++ files compiled together as one source, on average")
# The files that define a file-local name a neighbour defines too, and the batches checked to
# compile together (tools/batch_clashes.py writes both).
include(${CMAKE_CURRENT_LIST_DIR}/CompiledAlone.cmake)
set(KV_BATCH_WRITER ${CMAKE_CURRENT_LIST_DIR}/KvWriteBatch.cmake)
# Every batch of this configuration, a line each: its target, a tab, its files (tools/batch_clashes.py
# reads it).
set(KV_BATCH_LIST ${CMAKE_BINARY_DIR}/batches/batches.txt)
file(WRITE ${KV_BATCH_LIST} "")
set_property(GLOBAL PROPERTY KV_UNCHECKED_FILES "")

# kv_batch_sources(<name> <sources> <out>): <out> is the batches of <sources> followed by the files
# that compile alone (C files, the listed ones, those of a batch not checked yet). The sorted C++
# files are cut into batches where a file's path hashes to a multiple of KV_BATCH (or a batch
# reaches twice that), so a file added or removed changes its own batch (and the next, where a
# batch is full), and a file listed to compile alone keeps its place, bringing no other two files
# together.
function(kv_batch_sources name sources out)
  if(NOT KV_BATCH GREATER 1)
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()
  math(EXPR cap "${KV_BATCH} * 2")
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
    math(EXPR cut "0x${hash} % ${KV_BATCH}")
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
# source if that set was checked, else each alone (and the configuration names them).
macro(kv_close_batch)
  if(members)
    file(APPEND ${KV_BATCH_LIST} "${name}\t${members}\n")
    set(together "")
    foreach(rel IN LISTS members)
      if(rel IN_LIST KV_COMPILED_ALONE)
        list(APPEND alone ${CMAKE_SOURCE_DIR}/${rel})
      else()
        list(APPEND together ${rel})
      endif()
    endforeach()
    list(LENGTH together count)
    string(SHA1 check "${together}")
    string(SUBSTRING "${check}" 0 12 check)
    if(count EQUAL 1)
      list(APPEND alone ${CMAKE_SOURCE_DIR}/${together})
    elseif(count GREATER 1 AND NOT check IN_LIST KV_CHECKED_BATCHES)
      list(TRANSFORM together PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE paths)
      list(APPEND alone ${paths})
      set_property(GLOBAL APPEND PROPERTY KV_UNCHECKED_FILES ${together})
    elseif(count GREATER 1)
      set(batch ${CMAKE_BINARY_DIR}/batches/${name}_${check}.cpp)
      list(TRANSFORM together PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE paths)
      string(REPLACE ";" "|" files "${together}")
      add_custom_command(OUTPUT ${batch}
        COMMAND ${CMAKE_COMMAND} -DKV_ROOT=${CMAKE_SOURCE_DIR} -DKV_FILES=${files} -DKV_OUT=${batch}
                -P ${KV_BATCH_WRITER}
        DEPENDS ${paths} ${KV_BATCH_WRITER} VERBATIM)
      list(APPEND batches ${batch})
    endif()
    set(members "")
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
