# C++ files are compiled a few at a time: each batch is one generated source that includes its
# files by their path in the checkout, so the headers they share (the engine's, the standard
# library's, the test framework's) are parsed once a batch, and the batch names no folder of this
# checkout (the compiler cache serves a clone in another folder). KV_BATCH 1 compiles each file
# alone, as a developer may want while editing one file of a large area.
set(KV_BATCH 8 CACHE STRING "C++ files compiled together as one source")
# Files that define a file-local name a neighbour defines too (tools/batch_clashes.py).
include(${CMAKE_CURRENT_LIST_DIR}/CompiledAlone.cmake)

# kv_batch_sources(<name> <sources> <out>): <out> is the batches of <sources> followed by the files
# that compile alone (C files, the listed ones). Batch k holds the k-th eight of the sorted C++
# files, less the ones that compile alone, so listing a file to compile alone brings no other
# file together with a new neighbour.
function(kv_batch_sources name sources out)
  if(NOT KV_BATCH GREATER 1)
    set(${out} ${sources} PARENT_SCOPE)
    return()
  endif()
  list(SORT sources)
  set(batches "")
  set(alone "")
  set(content "")
  set(count 0)
  set(index 0)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$")
      list(APPEND alone ${src})
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    if(rel IN_LIST KV_COMPILED_ALONE)
      list(APPEND alone ${src})
    else()
      string(APPEND content "#include \"${rel}\"\n")
    endif()
    math(EXPR count "${count} + 1")
    if(count EQUAL KV_BATCH)
      kv_write_batch(${name} ${index} "${content}" batches)
      math(EXPR index "${index} + 1")
      set(content "")
      set(count 0)
    endif()
  endforeach()
  kv_write_batch(${name} ${index} "${content}" batches)
  set(${out} ${batches} ${alone} PARENT_SCOPE)
endfunction()

# Writes one batch (only when its text changed, so an unchanged batch is not rebuilt) and adds it
# to <list>; a batch left empty is none.
function(kv_write_batch name index content list)
  if(content STREQUAL "")
    return()
  endif()
  set(batch ${CMAKE_BINARY_DIR}/batches/${name}_${index}.cpp)
  file(CONFIGURE OUTPUT ${batch} CONTENT "${content}")
  set(${list} ${${list}} ${batch} PARENT_SCOPE)
endfunction()
