# The default game data, built from data/ into the build folder beside kvrun:
#   data.kvd                 packed by kvdpack from data/game.json and the files it includes
#   LOC_EN.txt               the English texts, copied from data/LOC_EN.txt
#   placeholder/             the placeholder sprite pictures, sounds and fonts kvdgen makes
#   <font>.kv                the fonts' description files kvdgen makes, for the text engine
#   Q<quest>F<floor>.txt     the campaign floors' layouts (and r<name>.txt room files), from data/layouts
# Both steps depend on every file under data/ (and on their tool), so editing data/ rebuilds them,
# in a full build and in a build of any game test.
add_executable(kvdgen tools/kvdgen/main.cpp)
target_link_libraries(kvdgen PRIVATE kv_tools_kvdgen kv_tools_kvdpack json-c::json-c PNG::PNG)
target_include_directories(kvdgen PRIVATE ${CMAKE_SOURCE_DIR})

file(GLOB_RECURSE kv_game_data_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)

# KV_DATA_TOOLS names another build folder of this checkout whose kvdgen and kvdpack make the data
# here: the sanitizer pass of scripts/test takes build/'s, which pack the same bytes from the same
# data/ in seconds, so that folder neither builds the two tools nor runs them sanitized. Their own
# targets stay, built when named.
set(KV_DATA_TOOLS "" CACHE PATH "Build folder whose kvdgen and kvdpack make the default data (empty: this one's)")
if(KV_DATA_TOOLS)
  set(kv_kvdgen ${KV_DATA_TOOLS}/kvdgen)
  set(kv_kvdpack ${KV_DATA_TOOLS}/kvdpack)
  foreach(tool IN ITEMS ${kv_kvdgen} ${kv_kvdpack})
    if(NOT EXISTS ${tool})
      message(FATAL_ERROR "KV_DATA_TOOLS: no ${tool}; build that folder first, or leave KV_DATA_TOOLS empty")
    endif()
  endforeach()
  set_target_properties(kvdgen kvdpack PROPERTIES EXCLUDE_FROM_ALL ON)
else()
  set(kv_kvdgen kvdgen)
  set(kv_kvdpack kvdpack)
endif()

# The sprites come from the pictures kvdgen makes: it writes their manifest beside them.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/data.kvd
  COMMAND ${kv_kvdpack} ${CMAKE_SOURCE_DIR}/data/game.json ${CMAKE_BINARY_DIR}/placeholder/sprites.json
          ${CMAKE_BINARY_DIR}/placeholder/sounds.json ${CMAKE_BINARY_DIR}/placeholder/tilesets.json
          ${CMAKE_BINARY_DIR}/data.kvd
  DEPENDS ${kv_kvdpack} ${kv_game_data_sources} ${CMAKE_BINARY_DIR}/placeholder/made
  COMMENT "Packing the default game data into data.kvd"
  VERBATIM)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/LOC_EN.txt ${CMAKE_BINARY_DIR}/placeholder/made
  COMMAND ${kv_kvdgen} ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/placeholder
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/LOC_EN.txt ${CMAKE_BINARY_DIR}/LOC_EN.txt
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/placeholder/kv ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data/layouts ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/placeholder/made
  DEPENDS ${kv_kvdgen} ${kv_game_data_sources}
  COMMENT "Making the placeholder sprites, sounds, fonts and texts of the default game data"
  VERBATIM)

add_custom_target(game_data ALL DEPENDS ${CMAKE_BINARY_DIR}/data.kvd ${CMAKE_BINARY_DIR}/LOC_EN.txt
                                        ${CMAKE_BINARY_DIR}/placeholder/made)
# The game tests run on data.kvd: building one of them packs the data anew when data/ changed.
set(KV_DEFAULT_DATA_TARGET game_data)
