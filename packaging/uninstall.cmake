# `cmake --build BUILD --target uninstall`: removes what the last
# `cmake --install` of this build directory put there, as its
# install_manifest.txt lists it (under DESTDIR, when that is set, as the
# install was), and then the game's own directories, those named zokii and
# zokii/licenses, that are left empty. Nothing else is touched: a directory
# shared with other programs (bin/, share/icons/...) stays, and so does a
# file the player or another package put into one of the game's directories.
#
# Set by the caller: ZOKII_MANIFEST, the manifest's path.
if(NOT EXISTS "${ZOKII_MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: there is no ${ZOKII_MANIFEST}, which cmake --install writes")
endif()
file(STRINGS "${ZOKII_MANIFEST}" files)
set(failed "")
set(dirs "")
foreach(file IN LISTS files)
  set(file "$ENV{DESTDIR}${file}")
  get_filename_component(dir "${file}" DIRECTORY)
  list(APPEND dirs "${dir}")
  if(NOT EXISTS "${file}" AND NOT IS_SYMLINK "${file}")
    message(STATUS "Already gone: ${file}")
    continue()
  endif()
  message(STATUS "Removing: ${file}")
  file(REMOVE "${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    list(APPEND failed "${file}")
  endif()
endforeach()

# The game's own directories, deepest first, when nothing is left in them.
list(REMOVE_DUPLICATES dirs)
list(SORT dirs ORDER DESCENDING)
foreach(dir IN LISTS dirs)
  while(dir MATCHES "/zokii(/licenses)?$" AND IS_DIRECTORY "${dir}" AND NOT IS_SYMLINK "${dir}")
    file(GLOB left LIST_DIRECTORIES true "${dir}/*")
    if(left)
      break()
    endif()
    message(STATUS "Removing: ${dir}/")
    file(REMOVE_RECURSE "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()

if(failed)
  list(JOIN failed "\n  " failed)
  message(FATAL_ERROR "Could not remove (without the rights to?):\n  ${failed}")
endif()
