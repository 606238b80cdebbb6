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

# The sprites come from the pictures kvdgen makes: it writes their manifest beside them.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/data.kvd
  COMMAND kvdpack ${CMAKE_SOURCE_DIR}/data/game.json ${CMAKE_BINARY_DIR}/placeholder/sprites.json
          ${CMAKE_BINARY_DIR}/placeholder/sounds.json ${CMAKE_BINARY_DIR}/placeholder/tilesets.json
          ${CMAKE_BINARY_DIR}/data.kvd
  DEPENDS kvdpack ${kv_game_data_sources} ${CMAKE_BINARY_DIR}/placeholder/made
  COMMENT "Packing the default game data into data.kvd"
  VERBATIM)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/LOC_EN.txt ${CMAKE_BINARY_DIR}/placeholder/made
  COMMAND kvdgen ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/placeholder
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/LOC_EN.txt ${CMAKE_BINARY_DIR}/LOC_EN.txt
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/placeholder/kv ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data/layouts ${CMAKE_BINARY_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/placeholder/made
  DEPENDS kvdgen ${kv_game_data_sources}
  COMMENT "Making the placeholder sprites, sounds, fonts and texts of the default game data"
  VERBATIM)

add_custom_target(game_data ALL DEPENDS ${CMAKE_BINARY_DIR}/data.kvd ${CMAKE_BINARY_DIR}/LOC_EN.txt
                                        ${CMAKE_BINARY_DIR}/placeholder/made)
# The game tests run on data.kvd: building one of them packs the data anew when data/ changed.
set(KV_DEFAULT_DATA_TARGET game_data)
