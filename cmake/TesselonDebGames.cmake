# Run by CPack after it has installed into its staging folder and before it
# packs: moves the launcher from usr/bin to usr/games, where Debian keeps
# the programs of games. Only the Debian package is changed.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(from "${stage}/usr/bin/tesselon")
if(NOT EXISTS "${from}")
  message(FATAL_ERROR "the launcher is not where it was installed: ${from}")
endif()
file(MAKE_DIRECTORY "${stage}/usr/games")
file(RENAME "${from}" "${stage}/usr/games/tesselon")
file(GLOB left "${stage}/usr/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${stage}/usr/bin")
endif()
