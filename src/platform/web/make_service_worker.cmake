# Writes the pages' service worker (service_worker.js.in) into WEB_DIR, its
# cache named after the contents of the files it caches, so that every build
# with other files has a cache of its own. PRECACHED and ON_FIRST_USE are the
# files' names, separated by commas.
#   cmake -DWEB_DIR=DIR -DTEMPLATE=FILE -DOUTPUT=NAME -DPRECACHED=... -DON_FIRST_USE=... -P make_service_worker.cmake
string(REPLACE "," ";" precached "${PRECACHED}")
string(REPLACE "," ";" on_first_use "${ON_FIRST_USE}")
set(digests "")
foreach(file IN LISTS precached on_first_use)
  file(SHA256 "${WEB_DIR}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)
set(ZOKII_CACHE "zokii-${version}")
# The names as a JavaScript list's items: 'a', 'b'.
function(quoted names out)
  set(items "")
  foreach(name IN LISTS names)
    list(APPEND items "'${name}'")
  endforeach()
  list(JOIN items ", " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()
quoted("${precached}" ZOKII_PRECACHED)
quoted("${on_first_use}" ZOKII_ON_FIRST_USE)
configure_file("${TEMPLATE}" "${WEB_DIR}/${OUTPUT}" @ONLY)
