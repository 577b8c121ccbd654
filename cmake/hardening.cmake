# The Linux program is built with Debian's hardening flags as dpkg-buildflags
# gives them to packages: fortified libc calls, stack protection, and
# relocations made read-only and bound at start. Optimisation and debug
# information stay the build type's. Without dpkg-dev (a first ./run) the
# build goes on without them.
find_program(PRESSOMAT_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT PRESSOMAT_DPKG_BUILDFLAGS)
  return()
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${PRESSOMAT_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O|g)")
  # Fortifying needs optimisation: none in a Debug build.
  if(kind STREQUAL LDFLAGS)
    add_link_options("$<$<NOT:$<CONFIG:Debug>>:${flags}>")
  else()
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${flags}>")
  endif()
endforeach()
