# The AppStream metainfo, made from facts kept elsewhere: the screenshots are
# the pictures the README shows, the releases (ZOKII_RELEASES, from
# news.cmake) the versions of NEWS.md. Sets ZOKII_METAINFO to the file made
# in the build directory.

# A <screenshot> for every ![CAPTION](docs/screenshots/NAME) of the README,
# the first one the default, each image under the homepage's screenshots/.
function(readme_screenshots readme variable)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
  file(READ ${readme} text)
  string(REGEX MATCHALL "!\\[[^]\n]*\\]\\(docs/screenshots/[^)\n]*\\)" pictures "${text}")
  set(xml "")
  set(kind " type=\"default\"")
  foreach(picture IN LISTS pictures)
    string(REGEX MATCH "^!\\[([^]]*)\\]\\(docs/screenshots/([^)]*)\\)$" picture "${picture}")
    xml_text("${CMAKE_MATCH_1}" caption)
    string(APPEND xml "    <screenshot${kind}>\n      <caption>${caption}</caption>\n"
                      "      <image>${ZOKII_HOMEPAGE}/screenshots/${CMAKE_MATCH_2}</image>\n    </screenshot>\n")
    set(kind "")
  endforeach()
  set(${variable} "${xml}" PARENT_SCOPE)
endfunction()

readme_screenshots(${PROJECT_SOURCE_DIR}/README.md ZOKII_SCREENSHOTS)
# Each stands for lines of its own in the template: its last line end goes.
foreach(elements ZOKII_SCREENSHOTS ZOKII_RELEASES)
  if("${${elements}}" STREQUAL "")
    message(FATAL_ERROR "no ${elements} for the metainfo (README.md shows no docs/screenshots/?)")
  endif()
  string(REGEX REPLACE "\n$" "" ${elements} "${${elements}}")
endforeach()
string(REGEX REPLACE "^.*<(.*)>$" "\\1" ZOKII_CONTACT_ADDRESS "${ZOKII_CONTACT}")
set(ZOKII_METAINFO ${CMAKE_CURRENT_BINARY_DIR}/${ZOKII_APP_ID}.metainfo.xml)
configure_file(zokii.metainfo.xml.in ${ZOKII_METAINFO} @ONLY)
