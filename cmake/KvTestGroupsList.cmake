# Run by ctest at its start for one test program (cmake/KvTestGroups.cmake sets the kv_groups_*
# variables): lists the program's cases, writes the ctest entries of its groups to kv_groups_list
# and reads them in. A group is named <program>.<suite> (a suite's name may recur in another
# program), suites run together <program>.<suite>+<suite>..., a part of a long suite
# <program>.<suite>:<n>; a display case keeps its case's name.
# The list is written again when the program, the group size (kv_groups_include, written anew only
# when it changes) or this script is newer than it.
if(NOT EXISTS "${kv_groups_list}" OR "${kv_groups_program}" IS_NEWER_THAN "${kv_groups_list}"
   OR "${kv_groups_include}" IS_NEWER_THAN "${kv_groups_list}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${kv_groups_list}")
  execute_process(COMMAND "${kv_groups_program}" --gtest_list_tests
                  WORKING_DIRECTORY "${kv_groups_folder}" TIMEOUT 120
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${kv_groups_program} could not list its tests (${status}):\n${listing}${errors}")
  endif()
  # The listing: a suite's line ("Suite." or "Prefix/Suite/0."), then its cases indented two
  # spaces ("Case" or "Case/3"), either perhaps followed by "  # <parameter>", which may hold
  # anything, so it goes first. Disabled cases are left out, as the framework leaves them.
  string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
  string(REPLACE ";" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(entries "")
  set(suite "")
  set(cases "")
  set(names "")
  # No sound device; the software rasteriser's shader cache off, so that no test writes into the
  # user's ~/.cache (the driver takes that folder from the password entry, past any HOME a test sets),
  # unless KV_TEST_SHADER_CACHE names a folder of the test run's (tests/support/DriverShaderCache.cpp).
  set(kv_groups_environment "SDL_AUDIODRIVER=dummy;MESA_SHADER_CACHE_DISABLE=true")
  set(part 0)

  # A long test's COST (KV_TEST_COSTS, cmake/KvTestGroups.cmake), so a pass with no timings of its
  # own starts it first.
  macro(kv_groups_cost test)
    foreach(kv_cost IN LISTS kv_groups_costs)
      if(kv_cost MATCHES "^(.*)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL "${test}")
        string(APPEND entries "set_tests_properties([==[${test}]==] PROPERTIES COST ${CMAKE_MATCH_2})\n")
      endif()
    endforeach()
  endmacro()

  macro(kv_groups_close)
    if(cases)
      list(JOIN names "+" name)
      set(name "${kv_groups_name}.${name}")
      if(part GREATER 0 OR more)
        math(EXPR part "${part} + 1")
        string(APPEND name ":${part}")
      endif()
      list(JOIN cases ":" filter)
      string(APPEND entries
        "add_test([==[${name}]==] [==[${kv_groups_program}]==] [==[--gtest_filter=${filter}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${kv_groups_folder}]==]"
        " ENVIRONMENT [==[${kv_groups_environment}]==])\n")
      kv_groups_cost("${name}")
      set(cases "")
    endif()
    set(names "")
  endmacro()

  # The cases of each suite first, so a suite knows whether it needs parts.
  set(suites "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" item)
    if(item STREQUAL "")
      continue()
    elseif(NOT line MATCHES "^ ")
      if(item MATCHES "\\.$" AND NOT item MATCHES "^DISABLED_")
        string(REGEX REPLACE "\\.$" "" suite "${item}")
        list(APPEND suites "${suite}")
        set(kv_suite_${suite} "")
      else()
        set(suite "")
      endif()
    elseif(suite AND NOT item MATCHES "^DISABLED_")
      list(APPEND kv_suite_${suite} "${item}")
    endif()
  endforeach()

  foreach(suite IN LISTS suites)
    set(own "")
    foreach(item IN LISTS kv_suite_${suite})
      if(item MATCHES "OnADisplay(/[0-9]+)?$")
        # A display case alone, and reported skipped where it finds no display.
        set(name "${suite}.${item}")
        string(APPEND entries
          "add_test([==[${name}]==] [==[${kv_groups_program}]==] [==[--gtest_filter=${name}]==])\n"
          "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${kv_groups_folder}]==]"
          " ENVIRONMENT [==[${kv_groups_environment}]==] SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
        kv_groups_cost("${name}")
      else()
        list(APPEND own "${suite}.${item}")
      endif()
    endforeach()
    list(LENGTH own count)
    if(count EQUAL 0)
      continue()
    endif()
    # A suite that fits joins the group of the suites before it while the group holds at most the
    # group size (each process starts the program and its first game run once), unless the program
    # keeps its suites apart; a larger one runs in parts of its own.
    list(LENGTH cases taken)
    math(EXPR together "${taken} + ${count}")
    if(count GREATER kv_groups_size OR together GREATER kv_groups_size OR NOT kv_groups_pack)
      kv_groups_close()
    endif()
    set(part 0)
    set(more FALSE)
    if(count GREATER kv_groups_size)
      set(more TRUE)
    endif()
    list(APPEND names "${suite}")
    foreach(full IN LISTS own)
      list(APPEND cases "${full}")
      list(LENGTH cases taken)
      if(more AND taken EQUAL kv_groups_size)
        kv_groups_close()
        list(APPEND names "${suite}")
      endif()
    endforeach()
    if(more)
      kv_groups_close()
    endif()
  endforeach()
  kv_groups_close()
  file(WRITE "${kv_groups_list}" "${entries}")
endif()
include("${kv_groups_list}")
