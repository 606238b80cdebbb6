# kv_add_area(<folder> [EXCLUDE file...]): one static library per area folder, named after the
# folder (runtime/Files/Code -> kv_runtime_Files_Code). Sources are found by glob so a new file
# needs no build edit; they compile in batches (cmake/KvBatch.cmake). Folders without sources are
# skipped. GAME areas (game/<area>) go to the game list: their sources register compiled
# functions that nothing else refers to, so they are linked whole (kv_link_whole) for the linker
# not to drop them.
set(KV_AREA_LIBRARIES "")
set(KV_GAME_LIBRARIES "")

function(kv_area_target_name folder out)
  string(REPLACE "/" "_" name "kv_${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(kv_add_area folder)
  cmake_parse_arguments(ARG "TOP_LEVEL;GAME" "" "EXCLUDE" ${ARGN})
  # TOP_LEVEL: only the folder's own files, for a folder whose subfolders are areas of their own.
  if(ARG_TOP_LEVEL)
    set(glob_mode GLOB)
  else()
    set(glob_mode GLOB_RECURSE)
  endif()
  file(${glob_mode} sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${folder}/${ex})
  endforeach()
  if(NOT sources)
    return()
  endif()
  kv_area_target_name(${folder} target)
  kv_batch_sources(${target} "${sources}" sources)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_include_directories(${target} SYSTEM PRIVATE ${KV_EXTERNAL_INCLUDE_DIRS})
  if(ARG_GAME)
    set(KV_GAME_LIBRARIES ${KV_GAME_LIBRARIES} ${target} PARENT_SCOPE)
  else()
    set(KV_AREA_LIBRARIES ${KV_AREA_LIBRARIES} ${target} PARENT_SCOPE)
  endif()
endfunction()

# kv_link_whole(<target> <scope> lib...): links every object file of the libraries into the
# target, referenced or not (self-registering compiled functions), ahead of what it links after.
function(kv_link_whole target scope)
  if(ARGN)
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${ARGN}>")
  endif()
endfunction()
