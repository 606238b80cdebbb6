# kv_add_area(<folder> [EXCLUDE file...]): one static library per area folder, named after the
# folder (runtime/Files/Code -> kv_runtime_Files_Code). Sources are found by glob so a new file
# needs no build edit. Folders without sources are skipped.
set(KV_AREA_LIBRARIES "")

function(kv_area_target_name folder out)
  string(REPLACE "/" "_" name "kv_${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(kv_add_area folder)
  cmake_parse_arguments(ARG "TOP_LEVEL" "" "EXCLUDE" ${ARGN})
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
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_include_directories(${target} SYSTEM PRIVATE ${KV_EXTERNAL_INCLUDE_DIRS})
  set(KV_AREA_LIBRARIES ${KV_AREA_LIBRARIES} ${target} PARENT_SCOPE)
endfunction()
