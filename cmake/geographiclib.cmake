# GeographicLib as the target vanemark::geographiclib, for vanemark-track,
# the tests and the benchmarks: Debian's on Linux, and for Windows the one
# that scripts/build_geographiclib_mingw.sh cross-builds from Debian's
# sources.
# Where that has not been built, there is no such target.
include_guard(GLOBAL)

if(WIN32)
  set(geographiclib_prefix ${CMAKE_SOURCE_DIR}/build-geographiclib/${CMAKE_SYSTEM_PROCESSOR})
  if(NOT EXISTS ${geographiclib_prefix}/lib/libGeographicLib.a)
    message(STATUS "vanemark-track not built: no GeographicLib for ${CMAKE_SYSTEM_PROCESSOR} in "
                   "${geographiclib_prefix} (scripts/build_geographiclib_mingw.sh makes it)")
    return()
  endif()
  add_library(vanemark_geographiclib STATIC IMPORTED GLOBAL)
  set_target_properties(vanemark_geographiclib PROPERTIES
    IMPORTED_LOCATION ${geographiclib_prefix}/lib/libGeographicLib.a
    INTERFACE_INCLUDE_DIRECTORIES ${geographiclib_prefix}/include)
  add_library(vanemark::geographiclib ALIAS vanemark_geographiclib)
else()
  find_library(GEOGRAPHICLIB_LIBRARY NAMES Geographic GeographicLib REQUIRED)
  find_path(GEOGRAPHICLIB_INCLUDE_DIR GeographicLib/Geodesic.hpp REQUIRED)
  add_library(vanemark_geographiclib INTERFACE)
  target_include_directories(vanemark_geographiclib SYSTEM INTERFACE ${GEOGRAPHICLIB_INCLUDE_DIR})
  target_link_libraries(vanemark_geographiclib INTERFACE ${GEOGRAPHICLIB_LIBRARY})
  add_library(vanemark::geographiclib ALIAS vanemark_geographiclib)
endif()
