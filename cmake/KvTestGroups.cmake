# kv_add_test_groups(<target> [APART]): <target>'s GoogleTest cases reach ctest a few suites at a
# time, the suites that follow each other in one process while it holds at most KV_TEST_GROUP
# cases (a larger suite runs alone, in parts of that many), so a pass starts a few hundred
# processes instead of one per case: a game case then pays the program's start, the software
# rasteriser's load and its first pages once a process, not once a case, which was about half of
# what a game program's cases cost through ctest; a suite a process, the game programs cost some
# 15% more than with their suites together. Of 16 and 32 cases a process, 32 took game_battle's
# and game_ui's sanitized cases 9% less CPU on two quiet cores (84.6, 86.3 -> 78.8, 77.4 s, in
# turns), most of it the kernel's: a process's start and first game run map and fault in its
# pages. APART: each suite a process of its own (the long
# roads, so that no two of them add up in one process). A case that opens the display
# (its name ends in OnADisplay, tests/support/TestDisplay.h) stays a process of its own under its
# own name, since the windowed passes pick those by name and each holds a display for its life.
# The list is read from the program when ctest starts (as the test framework's own discovery
# does), again only when the program is newer than the list.
set(KV_TEST_GROUP 32 CACHE STRING "GoogleTest cases of one suite run by one test process, at most")
set(KV_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KvTestGroupsList.cmake)
# The tests that run longest, as <ctest name>=<seconds>, each given that COST: a pass with no
# timings of its own (a fresh clone: CI) starts them first instead of in the order of their
# programs, so none of them runs alone at the pass's end (the window's whole-game road took 74 s
# of a two-core windowed pass and ran alone its last 28 s). A run that has timings
# (Testing/Temporary/CTestCostData.txt) orders by those instead. The three longest roads of the
# off-screen passes start first too, so that no pass can end on one of them alone. The seconds are
# the sanitizer passes' on two cores (a cold CI run at abad9b4d, the other cores at load 13): the
# off-screen pass took 798 s for 1,584 test-seconds, the windowed one's road 64 s.
set(KV_TEST_COSTS
  "game_playthrough.Plays/FinaleFromTheSave=184"
  "game_playthrough.LastChapterRun=95"
  "game_playthrough.CampaignRoadRun=94"
  "PlayInAWindow.TheTitleTheTutorialFightTheTownAndAFloorShowInTheWindowOnADisplay=64"
  "BurstsByInput.TheNecromancersBurstShowsInAWindowOnADisplay=31"
  "BurstsByInput.ABurstAndTheHitEffectShowInAWindowOnADisplay=17")

function(kv_add_test_groups target)
  set(pack TRUE)
  if("APART" IN_LIST ARGN)
    set(pack FALSE)
  endif()
  string(REGEX REPLACE "^test_" "" program ${target})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(kv_groups_program [==[$<TARGET_FILE:${target}>]==])
set(kv_groups_name [==[${program}]==])
set(kv_groups_folder [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(kv_groups_list [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake]==])
set(kv_groups_size ${KV_TEST_GROUP})
set(kv_groups_pack ${pack})
set(kv_groups_costs [==[${KV_TEST_COSTS}]==])
set(kv_groups_include [==[${include_file}]==])
include([==[${KV_TEST_GROUPS_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
