# Run by `cmake --install` (and by CPack's install): writes the launcher into
# the bin directory, from packaging/zokii.in, with the ways from there to the
# data and to the game program. They are worked out now, from the directories
# of this install: `--prefix` moves the relative ones and leaves absolute ones
# where they are, and DESTDIR stages them all alike, so the launcher finds
# both wherever the tree is installed, staged, packed or unpacked.
#
# Set by the caller: ZOKII_LAUNCHER_TEMPLATE, ZOKII_VERSION, and the install
# directories ZOKII_BINDIR, ZOKII_DATADIR, ZOKII_GAMEDIR, each relative to
# CMAKE_INSTALL_PREFIX or absolute.

# The directory as the install places it, without DESTDIR.
function(full_directory dir variable)
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  cmake_path(NORMAL_PATH dir)
  set(${variable} "${dir}" PARENT_SCOPE)
endfunction()

full_directory("${ZOKII_BINDIR}" bindir)
full_directory("${ZOKII_DATADIR}/zokii" datadir)
full_directory("${ZOKII_GAMEDIR}" gamedir)
file(RELATIVE_PATH ZOKII_DATA_FROM_BIN "${bindir}" "${datadir}")
file(RELATIVE_PATH ZOKII_GAME_FROM_BIN "${bindir}" "${gamedir}/zokii")
set(PROJECT_VERSION "${ZOKII_VERSION}")

set(launcher "$ENV{DESTDIR}${bindir}/zokii")
message(STATUS "Installing: ${launcher}")
file(READ "${ZOKII_LAUNCHER_TEMPLATE}" text)
file(CONFIGURE OUTPUT "${launcher}" CONTENT "${text}" @ONLY)
file(CHMOD "${launcher}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                     WORLD_READ WORLD_EXECUTE)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${bindir}/zokii")  # as the manifest names files: without DESTDIR
