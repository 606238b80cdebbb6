# Run by the install (cmake/KvInstall.cmake): the files that name the install's own prefix, the
# menu entry and the manual page, written for it; the manual and the changelog compressed as
# Debian keeps them (gzip -9n: no name or time stamp, the same bytes every time).
configure_file(${kv_source}/game.desktop.in ${kv_layout}/${KV_APP_ID}.desktop @ONLY)
configure_file(${kv_source}/kvrun.6 ${kv_layout}/kvrun.6 @ONLY)
foreach(name kvrun.6 changelog)
  set(from ${kv_layout}/${name})
  if(name STREQUAL "changelog")
    set(from ${kv_source}/changelog)
  endif()
  execute_process(COMMAND gzip -9n -c ${from} OUTPUT_FILE ${kv_layout}/${name}.gz RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${from}: failed")
  endif()
endforeach()
file(INSTALL ${kv_layout}/${KV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_PREFIX}/share/applications)
file(INSTALL ${kv_layout}/kvrun.6.gz DESTINATION ${CMAKE_INSTALL_PREFIX}/share/man/man6)
file(INSTALL ${kv_layout}/changelog.gz DESTINATION ${CMAKE_INSTALL_PREFIX}/share/doc/${KV_GAME_NAME})
