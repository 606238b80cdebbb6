# The install, as `cmake --install` lays it and the Debian package holds it (scripts/package), in
# the games folders of the prefix (<game>: the data's gameName, "kvdice"):
#   games/kvrun                           a link to the program below, the command on the PATH
#   lib/games/<game>/kvrun, libkvstore.so the program with its store library: native libraries load
#                                         only from the program's own folder
#   share/games/<game>/                   data.kvd, LOC_EN.txt, the fonts' .kv files, the floors'
#                                         layouts: kvrun finds them by its own place
#   share/applications, share/metainfo, share/icons/hicolor, share/man/man6, share/doc/<game>
# The package's dependencies are read from the libraries kvrun and libkvstore.so link.
file(READ ${CMAKE_SOURCE_DIR}/data/game.json kv_game_json)
string(JSON KV_GAME_NAME GET "${kv_game_json}" header gameName)
string(JSON KV_GAME_TITLE GET "${kv_game_json}" header displayName)
set(KV_APP_ID org.${KV_GAME_NAME}.${KV_GAME_NAME})

set(KV_INSTALL_GAMES_DIR games)
set(KV_INSTALL_PROGRAM_DIR lib/games/${KV_GAME_NAME})
set(KV_INSTALL_DATA_DIR share/games/${KV_GAME_NAME})
cmake_path(RELATIVE_PATH KV_INSTALL_DATA_DIR BASE_DIRECTORY ${KV_INSTALL_PROGRAM_DIR}
           OUTPUT_VARIABLE kv_data_from_program)
cmake_path(RELATIVE_PATH KV_INSTALL_PROGRAM_DIR BASE_DIRECTORY ${KV_INSTALL_GAMES_DIR}
           OUTPUT_VARIABLE kv_program_from_games)
# The data folder as the program sees it from its own folder (runtime/Win32/ProgramEntryPaths.cpp).
target_compile_definitions(kv_runtime_Win32 PRIVATE KV_INSTALL_DATA_FROM_PROGRAM="${kv_data_from_program}")

install(TARGETS kvrun RUNTIME DESTINATION ${KV_INSTALL_PROGRAM_DIR})
install(TARGETS kv_store LIBRARY DESTINATION ${KV_INSTALL_PROGRAM_DIR})
set(kv_layout ${CMAKE_BINARY_DIR}/install-layout)
file(MAKE_DIRECTORY ${kv_layout})
file(CREATE_LINK ${kv_program_from_games}/kvrun ${kv_layout}/kvrun SYMBOLIC)
install(FILES ${kv_layout}/kvrun DESTINATION ${KV_INSTALL_GAMES_DIR})

install(FILES ${CMAKE_BINARY_DIR}/data.kvd ${CMAKE_BINARY_DIR}/LOC_EN.txt DESTINATION ${KV_INSTALL_DATA_DIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/placeholder/kv/ ${CMAKE_SOURCE_DIR}/data/layouts/
        DESTINATION ${KV_INSTALL_DATA_DIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/placeholder/icons/ DESTINATION share/icons/hicolor)
configure_file(${CMAKE_SOURCE_DIR}/packaging/game.metainfo.xml.in ${kv_layout}/${KV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${kv_layout}/${KV_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/${KV_GAME_NAME})
# The menu entry and the manual name the installed program and data by the prefix of the install
# under way (the package's /usr, or cmake --install's), so they are written as it runs.
install(CODE "
  set(kv_source ${CMAKE_SOURCE_DIR}/packaging)
  set(kv_layout ${kv_layout})
  set(kv_exec \"\${CMAKE_INSTALL_PREFIX}/${KV_INSTALL_GAMES_DIR}/kvrun\")
  set(kv_data_folder \"\${CMAKE_INSTALL_PREFIX}/${KV_INSTALL_DATA_DIR}\")
  set(KV_GAME_NAME ${KV_GAME_NAME})
  set(KV_GAME_TITLE ${KV_GAME_TITLE})
  set(KV_APP_ID ${KV_APP_ID})
  set(PROJECT_VERSION ${PROJECT_VERSION})
  include(${CMAKE_SOURCE_DIR}/cmake/KvInstallWritten.cmake)
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KV_GAME_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The package installs under /usr (whatever `cmake --install` is given), and its install runs with
# that prefix, which the menu entry and the manual name.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGE_CONTACT "The KV engine's maintainers <maintainers@${KV_GAME_NAME}.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dice battle dungeon crawler")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A hero goes down into the dungeon below the town, floor by floor, and fights\n"
    "its monsters in turn-based battles with dice. The package holds kvrun, the\n"
    "engine that plays the game's data file, and the default game data.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# kvrun draws through the system's OpenGL, whose driver libglvnd loads at run time, unseen by the
# dependencies read from the links: Mesa's (software or the GPU's) unless the machine has its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libgl1-mesa-dri)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
