# Run by CPack between the install into its staging tree and the packing:
# Debian keeps the programs of a game in /usr/games, not /usr/bin, and the
# game's own program in /usr/lib/games/zokii. The launcher finds the data
# and the game relative to itself; games/ is as deep as bin/, so the data's
# path holds unchanged, and the game's is written anew.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(deb_gamedir lib/games/zokii)

file(GLOB programs "${usr}/bin/*")
file(MAKE_DIRECTORY "${usr}/games")
foreach(program IN LISTS programs)
  get_filename_component(name "${program}" NAME)
  file(RENAME "${program}" "${usr}/games/${name}")
endforeach()

file(MAKE_DIRECTORY "${usr}/lib/games")
file(RENAME "${usr}/${CPACK_ZOKII_GAMEDIR}" "${usr}/${deb_gamedir}")
set(launcher "${usr}/games/zokii")
file(READ "${launcher}" text)
string(REPLACE "\"$here/${CPACK_ZOKII_GAME_FROM_BIN}\"" "\"$here/../${deb_gamedir}/zokii\"" moved "${text}")
if(moved STREQUAL text)
  message(FATAL_ERROR "the launcher does not name the game as \"$here/${CPACK_ZOKII_GAME_FROM_BIN}\"")
endif()
file(WRITE "${launcher}" "${moved}")

# Directories the moves left empty.
foreach(dir bin ${CPACK_ZOKII_GAMEDIR})
  while(NOT dir STREQUAL "")
    if(IS_DIRECTORY "${usr}/${dir}")
      file(GLOB left "${usr}/${dir}/*")
      if(left)
        break()
      endif()
      file(REMOVE_RECURSE "${usr}/${dir}")
    endif()
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
