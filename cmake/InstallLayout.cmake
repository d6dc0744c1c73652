# `cmake --install` lays out one self-contained installation folder:
#   <root>/bin/Velkor, <root>/bin/VelkorUpdater   the programs
#   <root>/lib/                                    the engine stand-in libquarn.so and the modules loaded when
#                                                  first needed (web engine, sound, game controllers, TIFF)
#   <root>/share/velkor/                           resources; share/velkor/updater/ holds the updater's own
# The updater replaces such a folder as a whole, so nothing outside it belongs to the installation.
set(VELKOR_UPDATER_CHANNEL "" CACHE STRING "Distribution channel shipped with the updater (empty: none)")

foreach(program Velkor VelkorUpdater)
  if(TARGET ${program})
    # Libraries of the installation are found next to it, wherever the folder is moved. The build tree's programs
    # carry the same search path rather than one edited at install: editing needs room kept by trailing
    # separators, empty entries that have the loader also search the current folder for every library.
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib" BUILD_WITH_INSTALL_RPATH ON)
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()
if(TARGET quarn)
  # The build tree keeps the engine stand-in in a folder of its own beside the program.
  set_property(TARGET Velkor APPEND PROPERTY INSTALL_RPATH "$ORIGIN/Quarn")
  install(TARGETS quarn LIBRARY DESTINATION lib)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/Resources/streamer-config.json DESTINATION share/velkor)
# The notices are only read: installed read-only for everyone, so opening them never needs to change them.
install(FILES ${CMAKE_SOURCE_DIR}/Resources/licenses.txt DESTINATION share/velkor
        PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Resources/en.lproj DESTINATION share/velkor)
install(DIRECTORY DESTINATION share/velkor/updater/channel)
if(VELKOR_UPDATER_CHANNEL)
  file(WRITE ${CMAKE_BINARY_DIR}/updater-channel/${VELKOR_UPDATER_CHANNEL} "")
  install(FILES ${CMAKE_BINARY_DIR}/updater-channel/${VELKOR_UPDATER_CHANNEL} DESTINATION share/velkor/updater/channel)
endif()
