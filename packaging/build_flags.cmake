# The flags a packager passes, and the hardening every native build gets.
#
# CFLAGS, CXXFLAGS and LDFLAGS reach CMake's own flag variables at the first
# configure; CPPFLAGS (which dpkg-buildflags gives apart) is kept likewise in
# ZOKII_CPPFLAGS. When the packager's flags choose an optimisation level, the
# build type's own (-O3 of Release, -O2 of RelWithDebInfo) is dropped, so that
# theirs holds.
set(ZOKII_CPPFLAGS "$ENV{CPPFLAGS}" CACHE STRING
    "Preprocessor flags for every compilation (taken from CPPFLAGS at the first configure)")
separate_arguments(zokii_cppflags UNIX_COMMAND "${ZOKII_CPPFLAGS}")
add_compile_options(${zokii_cppflags})
foreach(lang C CXX)
  if(" ${CMAKE_${lang}_FLAGS} " MATCHES " -O")
    foreach(config DEBUG RELEASE RELWITHDEBINFO MINSIZEREL)
      string(REGEX REPLACE "(^| )-O[^ ]*" "" CMAKE_${lang}_FLAGS_${config} "${CMAKE_${lang}_FLAGS_${config}}")
    endforeach()
  endif()
endforeach()

# Hardening: the stack protector on every function with an array or an
# address taken, full RELRO with every symbol bound at start, position-
# independent executables; and _FORTIFY_SOURCE's checked string and memory
# functions where the compiler optimises (it needs that) and no sanitizer
# runs (it would hide the calls from them). A _FORTIFY_SOURCE the packager's
# flags set is left as it is.
if(NOT ZOKII_HARDEN OR EMSCRIPTEN)
  return()
endif()
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)
if(NOT ZOKII_SANITIZE AND NOT ZOKII_FUZZ
   AND NOT "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS} ${ZOKII_CPPFLAGS}" MATCHES "_FORTIFY_SOURCE")
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
endif()
