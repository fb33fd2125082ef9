# The Debian changelog and the metainfo's releases, made from NEWS.md, where
# each version is a heading "## VERSION (YYYY-MM-DD)" over its items, each
# "- text" with its further lines indented by two blanks. Backquotes of the
# Markdown go; the lines stay as they are broken.
#
# news_releases(NEWS CONTACT CHANGELOG_VARIABLE RELEASES_VARIABLE) sets the
# first to the changelog's text, each entry signed by CONTACT, and the second
# to the <release> elements, newest first as in NEWS.

# The weekday of a date, as "Mon" to "Sun" (days counted from 1970-01-01, a
# Thursday, by the proleptic Gregorian calendar).
function(weekday_of year month day variable)
  set(y ${year})
  set(shifted_month ${month})  # counted from March, so that a leap day ends the year
  if(month LESS_EQUAL 2)
    math(EXPR y "${year} - 1")
    math(EXPR shifted_month "${month} + 9")
  else()
    math(EXPR shifted_month "${month} - 3")
  endif()
  math(EXPR era "${y} / 400")  # the years here are positive
  math(EXPR year_of_era "${y} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR weekday "(${days} % 7 + 7 + 3) % 7")
  set(names Mon Tue Wed Thu Fri Sat Sun)
  list(GET names ${weekday} name)
  set(${variable} "${name}" PARENT_SCOPE)
endfunction()

# Text for XML: &, < and > as entities.
function(xml_text text variable)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

function(news_releases news contact changelog_variable releases_variable)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${news})
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  file(READ ${news} text)
  string(REPLACE "`" "" text "${text}")
  string(ASCII 31 semicolon)  # stands for ";" while the lines are list items
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "\n" ";" lines "${text};## end (0000-00-00)")
  set(changelog "")
  set(releases "")
  unset(version)
  foreach(line IN LISTS lines)
    string(REPLACE "${semicolon}" ";" line "${line}")
    if(line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
      if(DEFINED version)  # the entry before ends
        if(items STREQUAL "")
          message(FATAL_ERROR "${news}: ${version} has no item")
        endif()
        string(APPEND changelog "${entry}\n -- ${contact}  ${signed}\n\n")
        string(APPEND releases "    <release version=\"${version}\" date=\"${date}\">\n"
                               "      <description>\n        <ul>\n${items}</li>\n        </ul>\n"
                               "      </description>\n    </release>\n")
      endif()
      set(version "${CMAKE_MATCH_1}")
      set(date "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")
      math(EXPR month "${CMAKE_MATCH_3}")
      math(EXPR day "${CMAKE_MATCH_4}")
      if(NOT version STREQUAL "end")
        if(month LESS 1 OR month GREATER 12 OR day LESS 1 OR day GREATER 31)
          message(FATAL_ERROR "${news}: the date of ${version} is no date: ${date}")
        endif()
        math(EXPR month_index "${month} - 1")
        list(GET months ${month_index} month_name)
        weekday_of(${CMAKE_MATCH_2} ${month} ${day} weekday)
        set(signed "${weekday}, ${day} ${month_name} ${CMAKE_MATCH_2} 12:00:00 +0000")
      endif()
      set(entry "zokii (${version}) unstable; urgency=medium\n\n")
      set(items "")
    elseif(DEFINED version AND line MATCHES "^- (.+)$")
      string(APPEND entry "  * ${CMAKE_MATCH_1}\n")
      xml_text("${CMAKE_MATCH_1}" item)
      if(NOT items STREQUAL "")
        string(APPEND items "</li>\n")
      endif()
      string(APPEND items "          <li>${item}")
    elseif(DEFINED version AND line MATCHES "^  +(.+)$")
      string(APPEND entry "    ${CMAKE_MATCH_1}\n")
      xml_text("${CMAKE_MATCH_1}" more)
      string(APPEND items " ${more}")
    elseif(DEFINED version AND NOT line STREQUAL "")
      message(FATAL_ERROR "${news}: a line of ${version} is no item: \"${line}\"")
    endif()
  endforeach()
  if(releases STREQUAL "")
    message(FATAL_ERROR "${news} names no version as \"## VERSION (YYYY-MM-DD)\"")
  endif()
  string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
  set(${changelog_variable} "${changelog}" PARENT_SCOPE)
  set(${releases_variable} "${releases}" PARENT_SCOPE)
endfunction()
